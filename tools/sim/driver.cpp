/*
 * Turns lines of JSON into actions on a Session and answers each request with a JSON object. A
 * line is parsed by handleLine and passed to handle, which picks a method by the request's "op";
 * that method checks the fields, acts on the session and builds the reply. A failed check leaves
 * by exception, and handle makes the error reply from it, so the methods themselves return only
 * successes. Apart from boot and quit, operations are refused until the session is booted. The
 * pointer's state and the bot's frame hook outlast the request that set them.
 */
#include "sim/driver.hpp"

#include "sim/greedy_bot.hpp"

#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "engine/core/json_read.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/rendering.hpp"
#include "game/application.hpp"
#include "game/game_manager.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "platform/local_services.hpp"
#include "sim/condition.hpp"
#include "sim/request_fields.hpp"

namespace sim {

using nlohmann::json;

namespace {

// The largest values a request may carry: generous for any script, small enough that
// nothing converts out of range or runs for ever.
constexpr double kMaxSeconds = 3600;                // an hour of play in one request
// 216000, which is also what framesFor gives for kMaxSeconds, so both ways of asking for a step
// share one limit.
constexpr uint64_t kMaxFrames = 60 * 3600;          // the same hour in frames
constexpr double kMaxPixels = 100000;               // screen sizes and pointer positions
constexpr size_t kMaxNameLength = 256;              // targets, keys, fields, policies
constexpr size_t kMaxConditionLength = 1024;        // an 'until' condition
constexpr size_t kMaxStoredTextLength = 64 * 1024;  // a store string

// A key of an object the game keeps by name: store and remote keys, components.
const std::string& checkedName(const Field& object, const std::string& key) {
    if (key.size() > kMaxNameLength)
        fail(object.label() + " names must be at most " + std::to_string(kMaxNameLength) +
             " bytes");
    return key;
}

// Rounds up: 0.11 s is 6.6 frames and gives 7, 0.5 s gives 30 and 0 s gives 0. Taking off 1e-6
// first keeps a product that lands a hair above a whole number from costing one more frame.
uint64_t framesFor(double seconds) {
    // A whole number of frames covering the time; tolerant of 0.1 * 60 = 5.9999...
    return static_cast<uint64_t>(std::ceil(seconds * 60.0 - 1e-6));
}

// Reads the clock of the running world, so the session must be booted. Boot, step and press call
// it last, which makes the reply show the time after the request.
json frameReply(Session& s) {
    const eng::Clock& c = s.engine().world().clock();
    return {{"ok", true},
            {"frame", c.frameCount()},
            {"sceneTime", c.sceneTime()},
            {"realTime", c.realTime()}};
}

}  // namespace

std::string Driver::handleLine(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    // A carriage return counts as blank, so the empty lines of a script with CRLF line ends are
    // skipped too.
    if (first == std::string::npos || line[first] == '#') return {};
    json reply;
    std::string error;
    std::optional<json> request = eng::parseJsonText(line, error);
    if (!request)
        reply = {{"ok", false}, {"error", "request is not valid JSON: " + error}};
    else
        reply = handle(*request);
    // Without indentation the reply stays on one line, as line breaks inside strings are escaped.
    // The replace handler matters because a message may quote bytes that are not UTF-8: dump would
    // throw on them, and it runs outside the try block of handle.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        std::string reply = handleLine(line);
        if (reply.empty()) continue;
        out << reply << '\n';
        // A program at the other end of a pipe may wait for this reply before it sends its next
        // request; a reply left in the buffer would stall both.
        out.flush();
    }
}

json Driver::handle(const json& request) {
    try {
        if (!request.is_object()) fail("request must be a JSON object");
        auto op = request.find("op");
        if (op == request.end() || !op->is_string()) fail("request needs an 'op' string");
        const std::string& name = op->get_ref<const std::string&>();
        // These two come before the check for a booted session: boot requires the opposite, and
        // quit makes the check itself.
        if (name == "boot") return boot(request);
        if (name == "quit") return quit(request);
        // Names are checked before the session's state, so a misspelled op is reported as unknown
        // even when nothing is booted. A new op needs an entry here and a branch below: without
        // the entry it counts as unknown, without the branch it ends in the last fail.
        static const char* const ops[] = {"step",  "until", "pointer", "press",
                                          "query", "bot",   "ads",     "online"};
        bool known = false;
        for (const char* o : ops)
            known = known || name == o;
        if (!known) fail("unknown op '" + name + "'");
        if (!session_.booted())
            fail("op '" + name + "' needs a booted application: send 'boot' first");
        if (name == "step") return step(request);
        if (name == "until") return until(request);
        if (name == "pointer") return pointer(request);
        if (name == "press") return press(request);
        if (name == "query") return query(request);
        if (name == "ads") return ads(request);
        if (name == "online") return online(request);
        if (name == "bot") return bot(request);
        fail("op '" + name + "' is not available in this build yet");
    } catch (const RequestError& e) {
        return {{"ok", false}, {"error", e.message}};
    } catch (const std::exception& e) {
        // A request whose values have the wrong shape deep inside (e.g. a store int
        // that is a string) is still just a bad request.
        return {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    }
}

// All fields are read into local options first and the session is touched only at the end, so a
// bad field leaves it unbooted. Fields left out keep the defaults of HostOptions.
json Driver::boot(const json& body) {
    if (session_.booted()) fail("already booted: send 'quit' first");
    const Request request(body);
    request.allowOnly({"seed", "screen", "store", "remote", "sdkReadyAfter", "online", "config"});
    HostOptions b;
    json config = json::object();
    if (request.has("seed"))
        b.seed = request["seed"].whole(0, std::numeric_limits<uint64_t>::max());
    if (request.has("screen")) {
        const Field screen = request["screen"];
        if (screen.array().size() != 2) fail(screen.label() + " must be [width, height] in pixels");
        b.screen = {static_cast<float>(screen.element(0).number(1, kMaxPixels)),
                    static_cast<float>(screen.element(1).number(1, kMaxPixels))};
    }
    if (request.has("store")) {
        const Field store = request["store"];
        // This pass settles that only the two known groups are present and that both are objects,
        // before any entry is copied.
        for (auto& [key, value] : store.object().items()) {
            if (key != "ints" && key != "strings") fail("unknown field 'store." + key + "'");
            store.member(key).object();
        }
        if (store.object().contains("ints"))
            for (auto& [key, value] : store.object()["ints"].items())
                b.storeInts[checkedName(store.member("ints"), key)] =
                    store.member("ints").member(key).int32();
        if (store.object().contains("strings"))
            for (auto& [key, value] : store.object()["strings"].items())
                b.storeStrings[checkedName(store.member("strings"), key)] =
                    store.member("strings").member(key).text(kMaxStoredTextLength);
    }
    if (request.has("remote")) {
        const Field remote = request["remote"];
        for (auto& [key, value] : remote.object().items())
            b.remote[checkedName(remote, key)] = remote.member(key).int32();
    }
    if (request.has("sdkReadyAfter")) {
        const Field after = request["sdkReadyAfter"];
        // Null and a missing field differ: null empties the optional, a missing field keeps its
        // default.
        if (after.isNull())
            b.sdkReadyAfter.reset();
        else
            b.sdkReadyAfter = after.number(0, kMaxSeconds);
    }
    if (request.has("online")) b.online = request["online"].flag();
    if (request.has("config")) {
        // The fields themselves are checked against the content's own when it is read.
        const Field fields = request["config"];
        for (auto& [component, values] : fields.object().items())
            fields.member(checkedName(fields, component)).object();
        config = fields.object();
    }
    // An empty list means success. Otherwise all problems go into one message, so that the content
    // can be mended in one go; its line breaks are escaped when the reply is written.
    std::vector<std::string> problems = session_.boot(b, config);
    if (!problems.empty()) {
        std::string message =
            "cannot boot: " + std::to_string(problems.size()) + " problem(s) with the content";
        for (const std::string& p : problems)
            message += "\n" + p;
        fail(message);
    }
    return frameReply(session_);
}

json Driver::step(const json& body) {
    const Request request(body);
    request.allowOnly({"frames", "seconds"});
    // Equal answers mean both fields or neither, and both cases are refused.
    if (request.has("frames") == request.has("seconds"))
        fail("'step' takes either 'frames' or 'seconds'");
    const uint64_t frames = request.has("frames")
                                ? request["frames"].whole(0, kMaxFrames)
                                : framesFor(request["seconds"].number(0, kMaxSeconds));
    session_.step(frames);
    return frameReply(session_);
}

// Tests before each step, so a condition that already holds replies with met true and 0 seconds
// without running a frame. With maxSeconds 1 it steps at most 60 frames and tests up to 61 times.
// Running out of time is no error: the reply is ok with met false.
json Driver::until(const json& body) {
    const Request request(body);
    request.allowOnly({"cond", "maxSeconds"});
    std::string error;
    auto cond = parseCondition(request["cond"].text(kMaxConditionLength), error);
    if (!cond) fail(error);
    if (!Session::fieldNames().count(cond->field()))
        fail("condition path '" + cond->path + "' does not start with a snapshot field");
    const double maxSeconds =
        request.has("maxSeconds") ? request["maxSeconds"].number(0, kMaxSeconds) : 60.0;
    const uint64_t maxFrames = framesFor(maxSeconds);
    // The snapshot is built anew for every frame, so only the field the condition reads is asked
    // for.
    std::set<std::string> fields{cond->field()};
    for (uint64_t frames = 0;; ++frames) {
        bool met = evaluate(*cond, session_.snapshot(fields, false), error);
        // The string is still empty from parsing, so text in it comes from evaluate. A path that
        // does not resolve ends the request at once, even if a later frame would have brought the
        // value.
        if (!error.empty()) fail(error);
        if (met || frames >= maxFrames)
            return {{"ok", true},
                    {"met", met},
                    {"seconds", static_cast<double>(frames) * Session::kFrameSeconds}};
        session_.step(1);
    }
}

json Driver::pointer(const json& body) {
    const Request request(body);
    request.allowOnly({"phase", "x", "y"});
    const std::string& phase = request["phase"].text(kMaxNameLength);
    if (phase != "down" && phase != "move" && phase != "up")
        fail("'phase' must be down, move or up");
    // Negative positions are allowed, so a drag may leave the screen. All phases read both
    // coordinates, "up" included.
    const eng::Vec2 at{static_cast<float>(request["x"].number(-kMaxPixels, kMaxPixels)),
                       static_cast<float>(request["y"].number(-kMaxPixels, kMaxPixels))};
    eng::Pointer& p = session_.engine().world().pointer();
    if (phase == "down")
        p.press(at);
    else if (phase == "move")
        p.move(at);
    else
        p.release(at);
    return {{"ok", true}};
}

namespace {

// The video card of the building the runner stands at is an object of the town, not of
// the UI: it is tapped where the main camera shows it, so the tap takes the game's own
// ray to the card.
constexpr const char* kTownCard = "activeMetaBuilding.rvPromptUiContainer";

// The kiosk's card likewise, while the runner stands on the kiosk's pad.
constexpr const char* kKioskCard = "activeMetaKiosk.rvPromptUiContainer";

// Gives the screen point of the button below `card`. Both the card's node and its owner's
// `showing` flag must agree that it is visible; a null card counts as hidden.
eng::Vec2 cardOnScreen(Session& session, const std::string& target, eng::Node* card, bool showing) {
    eng::World& world = session.engine().world();
    if (!card || !card->activeInHierarchy() || !showing) fail("target '" + target + "' is hidden");
    const auto* button = card->getInChildren<MetaButtonPopupController>();
    auto* rendering = world.system<eng::Rendering>();
    eng::Camera* camera = rendering ? rendering->mainCamera() : nullptr;
    if (!button || !camera) fail("target '" + target + "' has no card to tap");
    const eng::Vec3 p = camera->worldToScreenPoint(button->node().position());
    // A point behind the camera still projects to x and y that look usable, so the depth has to be
    // tested before they are taken.
    if (p.z <= 0) fail("target '" + target + "' is behind the camera");
    return {p.x, p.y};
}

eng::Vec2 townCardOnScreen(Session& session) {
    const GameManager& gm = session.application().gameManager();
    // With no building at hand the card is null and the flag false, so the request fails with the
    // "hidden" message.
    const MetaBuildableItemController* building = gm.ads.activeMetaBuilding.get();
    return cardOnScreen(session, kTownCard,
                        building ? building->rvPromptUiContainer.get() : nullptr,
                        building && building->showingRvPromptUI);
}

eng::Vec2 kioskCardOnScreen(Session& session) {
    const GameManager& gm = session.application().gameManager();
    const MetaRvKioskController* kiosk = gm.ads.activeMetaKiosk.get();
    return cardOnScreen(session, kKioskCard, kiosk ? kiosk->rvPromptUiContainer.get() : nullptr,
                        kiosk && kiosk->showingRvPromptUI);
}

}  // namespace

json Driver::press(const json& body) {
    const Request request(body);
    request.allowOnly({"target"});
    const std::string target = request["target"].text(kMaxNameLength);
    // The two cards are handled before the lookup by name, since they are placed by the camera and
    // not by the UI layout.
    if (target == kTownCard || target == kKioskCard) {
        session_.tap(target == kTownCard ? townCardOnScreen(session_)
                                         : kioskCardOnScreen(session_));
        return frameReply(session_);
    }
    eng::Engine& e = session_.engine();
    eng::Node* node = e.uiNames().find(target);
    // The checks run from the broadest to the narrowest, so the message names the first thing that
    // stands in the way. The centre must be tested before it is dereferenced below.
    if (!node) fail("target not found: '" + target + "'");
    if (!e.ui().isShown(*node)) fail("target '" + target + "' is hidden");
    auto centre = e.ui().screenCenterOf(*node);
    if (!centre) fail("target '" + target + "' is not a UI element");
    if (!e.ui().isInteractable(*node)) fail("target '" + target + "' is not interactable");
    session_.tap(*centre);
    return frameReply(session_);
}

json Driver::query(const json& body) {
    const Request request(body);
    request.allowOnly({"fields"});
    // As a set it takes a field named twice only once. With no list it stays empty, and the choice
    // is left to snapshot.
    std::set<std::string> fields;
    if (request.has("fields")) {
        const Field names = request["fields"];
        for (size_t i = 0; i < names.array().size(); ++i) {
            const std::string& name = names.element(i).text(kMaxNameLength);
            if (!Session::fieldNames().count(name)) fail("unknown snapshot field '" + name + "'");
            fields.insert(name);
        }
    }
    json s = session_.snapshot(fields, true);
    s["ok"] = true;
    return s;
}

// The request is applied to a copy of the current behaviour, which is stored only when there was
// no error, so a refused request changes nothing.
json Driver::ads(const json& body) {
    // The ad network reads its own fields, each checked with its range.
    platform::AdBehaviour behaviour = session_.services().simulatedAds().behaviour();
    std::string error = platform::applyAdBehaviour(body, behaviour);
    if (!error.empty()) fail("ads: " + error);
    session_.services().simulatedAds().setBehaviour(behaviour);
    return {{"ok", true}};
}

json Driver::online(const json& body) {
    const Request request(body);
    request.allowOnly({"value"});
    session_.services().localConnectivity().setOnline(request["value"].flag());
    return {{"ok", true}};
}

json Driver::bot(const json& body) {
    const Request request(body);
    request.allowOnly({"policy"});
    const std::string policy = request["policy"].text(kMaxNameLength);
    if (policy != "straight" && policy != "none" && policy != "greedy")
        fail("unknown bot policy '" + policy + "' (none, straight or greedy)");
    if (!session_.booted()) fail("not booted");
    eng::Pointer& p = session_.engine().world().pointer();
    eng::Vec2 centre = session_.engine().world().screenSize() * 0.5f;
    // Each policy replaces the one before. Were the hook left in place, a greedy bot would go on
    // steering after a change to "straight" or "none".
    session_.setBeforeFrame(nullptr);
    if (policy == "straight") {
        // A finger held still in the middle of the screen.
        if (!p.held()) p.press(centre);
    } else if (policy == "none") {
        // Lifting the finger where it is avoids a last jump of the pointer.
        if (p.held()) p.release(p.position());
    } else {
        // The bot goes with the host, which may outlive this session (a window plays on).
        auto bot = std::make_shared<GreedyBot>();
        GameHost* host = &session_.host();
        // The hook shares ownership of the bot, which keeps the same bot from frame to frame and
        // alive as long as the hook is.
        session_.setBeforeFrame([bot, host] {
            // The hook may still be installed after a quit, when there is no engine or application
            // to hand to the bot.
            if (!host->booted()) return;
            bot->beforeFrame(host->engine().world(), host->application().gameManager());
        });
    }
    return {{"ok", true}};
}

json Driver::quit(const json& body) {
    const Request request(body);
    request.allowOnly({"crash"});
    // Needed here because handle lets quit through without looking at the session's state.
    if (!session_.booted()) fail("not booted");
    const bool crash = request.has("crash") && request["crash"].flag();
    session_.quit(crash);
    return {{"ok", true}};
}

}  // namespace sim
