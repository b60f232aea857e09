#pragma once
// The publisher's service as it behaves on a desktop or under the headless driver, with
// switches for tests: when it gets ready, what remote values it holds, how it answers
// level reports, and what the interstitial gate says.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/callback.hpp"
#include "platform/deliveries.hpp"
#include "platform/event_log.hpp"
#include "platform/publisher_service.hpp"

namespace platform {

// How the level reports are answered.
enum class LevelAnswer {
    Once,       // one answer after the latency
    Never,      // no answer at all
    Duplicate,  // the service answers twice; the repeat is logged and not passed on
    Twice,      // the service answers twice and both answers reach the game
};

struct PublisherSettings {
    // Real seconds from initialize() to the ready report; none: it never gets ready.
    std::optional<double> readyAfter = 0.0;
    std::map<std::string, int, std::less<>> remote;
    LevelAnswer levelAnswer = LevelAnswer::Once;
    double levelAnswerLatency = 0;  // real seconds (a repeat comes as long again later)
    bool interstitialAllowed = true;
};

class LocalPublisher final : public PublisherService {
  public:
    LocalPublisher(Deliveries& deliveries, EventLog& log, PublisherSettings settings = {});

    // Switches; each call reads them as they are when it is made.
    PublisherSettings& settings() { return settings_; }

    void initialize(std::function<void()> onReady, eng::ObjectRef owner = {}) override;
    bool isReady() const override { return ready_; }
    int remoteConfigInt(const std::string& key, int defaultValue) override;
    void levelStarted(int level) override;
    void levelCompleted(int level, std::function<void()> onDone,
                        eng::ObjectRef owner = {}) override;
    void levelFailed(int level, std::function<void()> onDone, eng::ObjectRef owner = {}) override;
    bool interstitialAllowed() override;
    void openPrivacyPolicy() override;
    void showCrossPromo() override;
    void hideCrossPromo() override;

    bool crossPromoShown() const { return crossPromoShown_; }
    int privacyPolicyOpens() const { return privacyPolicyOpens_; }

  private:
    struct Report {
        std::string answerEvent;
        int level = 0;
        Callback<> onDone;
        int answers = 0;
        bool passRepeats = false;
    };
    void report(const char* event, const char* answerEvent, int level, std::function<void()> onDone,
                eng::ObjectRef owner);
    void answer(Report& report);
    void becomeReady();

    Deliveries& deliveries_;
    EventLog& log_;
    PublisherSettings settings_;
    bool initialized_ = false;
    bool ready_ = false;
    std::vector<Callback<>> readyListeners_;
    bool crossPromoShown_ = false;
    int privacyPolicyOpens_ = 0;
};

}  // namespace platform
