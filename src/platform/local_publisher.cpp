/*
 * Acts as a publisher driven by fixed settings: calls are logged, and answers come back through
 * the delivery queue. initialize() leads to becomeReady(), after which the configured remote
 * values apply; level results go through report(), which schedules up to two calls of answer() on
 * one shared Report. The queued actions hold a plain pointer to this object, so it must still
 * exist when they run.
 */
#include "platform/local_publisher.hpp"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kService = "publisher";
}

LocalPublisher::LocalPublisher(Deliveries& deliveries, EventLog& log, PublisherSettings settings)
    : deliveries_(deliveries), log_(log), settings_(std::move(settings)) {}

void LocalPublisher::initialize(std::function<void()> onReady, eng::ObjectRef owner) {
    log_.record(kService, "initialize");
    Callback<> listener(std::move(onReady), owner);
    if (ready_) {
        // Ready already: this caller still gets its answer, on a later frame.
        deliveries_.schedule(0, [this, listener] {
            log_.record(kService, "ready");
            listener();
        });
        return;
    }
    readyListeners_.push_back(std::move(listener));
    // Later callers only join the waiting list: the delay counts from the first call, and without
    // readyAfter nobody on the list is answered.
    if (initialized_) return;
    initialized_ = true;
    if (settings_.readyAfter)
        deliveries_.schedule(*settings_.readyAfter, [this] { becomeReady(); });
}

void LocalPublisher::becomeReady() {
    // Set before the listeners run, so one that reads remote config gets the configured values,
    // and one that calls initialize() again is answered through the queue.
    ready_ = true;
    log_.record(kService, "ready");
    std::vector<Callback<>> listeners = std::move(readyListeners_);
    readyListeners_.clear();
    for (const Callback<>& l : listeners)
        l();
}

int LocalPublisher::remoteConfigInt(const std::string& key, int defaultValue) {
    nlohmann::json fields{{"key", key}, {"default", defaultValue}};
    int value = defaultValue;
    if (!ready_) {
        // Nothing has been fetched before the service is ready.
        fields["beforeReady"] = true;
    } else if (auto it = settings_.remote.find(key); it != settings_.remote.end()) {
        value = it->second;
    }
    fields["value"] = value;
    log_.record(kService, "remoteConfigInt", std::move(fields));
    return value;
}

void LocalPublisher::levelStarted(int level) {
    log_.record(kService, "levelStarted", {{"level", level}});
}

void LocalPublisher::levelCompleted(int level, std::function<void()> onDone, eng::ObjectRef owner) {
    report("levelCompleted", "levelCompletedAnswer", level, std::move(onDone), owner);
}

void LocalPublisher::levelFailed(int level, std::function<void()> onDone, eng::ObjectRef owner) {
    report("levelFailed", "levelFailedAnswer", level, std::move(onDone), owner);
}

void LocalPublisher::report(const char* event, const char* answerEvent, int level,
                            std::function<void()> onDone, eng::ObjectRef owner) {
    log_.record(kService, event, {{"level", level}});
    const LevelAnswer mode = settings_.levelAnswer;
    // The call stays in the log, but onDone is dropped and never runs.
    if (mode == LevelAnswer::Never) return;
    // Shared by both scheduled answers, so the second sees the count left by the first.
    auto r = std::make_shared<Report>();
    r->answerEvent = answerEvent;
    r->level = level;
    r->onDone = Callback<>(std::move(onDone), owner);
    r->passRepeats = mode == LevelAnswer::Twice;
    const double latency = settings_.levelAnswerLatency;
    // With a latency of 0.5 the answers fall due after 0.5 and 1.0 seconds; with 0 both are due as
    // soon as possible, in this order.
    deliveries_.schedule(latency, [this, r] { answer(*r); });
    if (mode == LevelAnswer::Duplicate || mode == LevelAnswer::Twice)
        deliveries_.schedule(latency > 0 ? 2 * latency : 0, [this, r] { answer(*r); });
}

void LocalPublisher::answer(Report& r) {
    ++r.answers;
    nlohmann::json fields{{"level", r.level}};
    // The first answer is passed on. A second is logged as a duplicate and reaches onDone only in
    // Twice mode; in Duplicate mode it carries "delivered": false.
    const bool repeat = r.answers > 1;
    const bool deliver = !repeat || r.passRepeats;
    if (repeat) {
        fields["duplicate"] = true;
        fields["delivered"] = deliver;
    }
    log_.record(kService, r.answerEvent, std::move(fields));
    if (deliver) r.onDone();
}

bool LocalPublisher::interstitialAllowed() {
    log_.record(kService, "interstitialAllowed", {{"value", settings_.interstitialAllowed}});
    return settings_.interstitialAllowed;
}

void LocalPublisher::openPrivacyPolicy() {
    ++privacyPolicyOpens_;
    log_.record(kService, "openPrivacyPolicy");
}

void LocalPublisher::showCrossPromo() {
    crossPromoShown_ = true;
    log_.record(kService, "showCrossPromo");
}

void LocalPublisher::hideCrossPromo() {
    crossPromoShown_ = false;
    log_.record(kService, "hideCrossPromo");
}

}  // namespace platform
