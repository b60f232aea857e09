#include "sim/driver.hpp"

#include "sim/greedy_bot.hpp"

#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/rendering.hpp"
#include "game/application.hpp"
#include "game/game_manager.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "platform/local_services.hpp"
#include "sim/condition.hpp"

namespace sim {

using nlohmann::json;

namespace {

struct RequestError {
    std::string message;
};

[[noreturn]] void fail(std::string message) {
    throw RequestError{std::move(message)};
}

void allowOnly(const json& request, std::initializer_list<const char*> names) {
    for (auto& [key, value] : request.items()) {
        bool known = key == "op";
        for (const char* n : names)
            known = known || key == n;
        if (!known)
            fail("unknown field '" + key + "' for op '" + request["op"].get<std::string>() + "'");
    }
}

double number(const json& request, const char* name, double minimum) {
    const json& v = request[name];
    if (!v.is_number()) fail(std::string("'") + name + "' must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < minimum)
        fail(std::string("'") + name + "' must be at least " + std::to_string(minimum));
    return d;
}

uint64_t wholeNumber(const json& request, const char* name) {
    const json& v = request[name];
    if (!v.is_number_integer() && !v.is_number_unsigned())
        fail(std::string("'") + name + "' must be a whole number");
    if (v.is_number_integer() && v.get<int64_t>() < 0)
        fail(std::string("'") + name + "' must not be negative");
    return v.get<uint64_t>();
}

uint64_t framesFor(double seconds) {
    // A whole number of frames covering the time; tolerant of 0.1 * 60 = 5.9999...
    return static_cast<uint64_t>(std::ceil(seconds * 60.0 - 1e-6));
}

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
    if (first == std::string::npos || line[first] == '#') return {};
    json reply;
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded())
        reply = {{"ok", false}, {"error", "request is not valid JSON"}};
    else
        reply = handle(request);
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        std::string reply = handleLine(line);
        if (reply.empty()) continue;
        out << reply << '\n';
        out.flush();
    }
}

json Driver::handle(const json& request) {
    try {
        if (!request.is_object()) fail("request must be a JSON object");
        auto op = request.find("op");
        if (op == request.end() || !op->is_string()) fail("request needs an 'op' string");
        const std::string& name = op->get_ref<const std::string&>();
        if (name == "boot") return boot(request);
        if (name == "quit") return quit(request);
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

json Driver::boot(const json& request) {
    if (session_.booted()) fail("already booted: send 'quit' first");
    allowOnly(request, {"seed", "screen", "store", "remote", "sdkReadyAfter", "online", "config"});
    HostOptions b;
    json config = json::object();
    if (request.contains("seed")) b.seed = wholeNumber(request, "seed");
    if (request.contains("screen")) {
        const json& s = request["screen"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() ||
            s[0].get<double>() < 1 || s[1].get<double>() < 1)
            fail("'screen' must be [width, height] in pixels");
        b.screen = {s[0].get<float>(), s[1].get<float>()};
    }
    if (request.contains("store")) {
        const json& st = request["store"];
        if (!st.is_object()) fail("'store' must be an object with 'ints' and 'strings'");
        for (auto& [key, value] : st.items()) {
            if (key != "ints" && key != "strings") fail("unknown field 'store." + key + "'");
            if (!value.is_object()) fail("'store." + key + "' must be an object");
            for (auto& [k, v] : value.items()) {
                if (key == "ints") {
                    if (!v.is_number_integer() ||
                        v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                        v.get<int64_t>() > std::numeric_limits<int32_t>::max())
                        fail("'store.ints." + k + "' must be a 32-bit integer");
                } else if (!v.is_string()) {
                    fail("'store.strings." + k + "' must be a string");
                }
            }
        }
        if (st.contains("ints"))
            for (auto& [k, v] : st["ints"].items())
                b.storeInts[k] = v.get<int32_t>();
        if (st.contains("strings"))
            for (auto& [k, v] : st["strings"].items())
                b.storeStrings[k] = v.get<std::string>();
    }
    if (request.contains("remote")) {
        const json& r = request["remote"];
        if (!r.is_object()) fail("'remote' must be an object of integers");
        for (auto& [k, v] : r.items()) {
            if (!v.is_number_integer()) fail("'remote." + k + "' must be an integer");
            b.remote[k] = v.get<int>();
        }
    }
    if (request.contains("sdkReadyAfter")) {
        if (request["sdkReadyAfter"].is_null())
            b.sdkReadyAfter.reset();
        else
            b.sdkReadyAfter = number(request, "sdkReadyAfter", 0);
    }
    if (request.contains("online")) {
        if (!request["online"].is_boolean()) fail("'online' must be true or false");
        b.online = request["online"].get<bool>();
    }
    if (request.contains("config")) {
        const json& c = request["config"];
        if (!c.is_object()) fail("'config' must be an object of components");
        for (auto& [component, fields] : c.items())
            if (!fields.is_object()) fail("'config." + component + "' must be an object of fields");
        config = c;
    }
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

json Driver::step(const json& request) {
    allowOnly(request, {"frames", "seconds"});
    bool hasFrames = request.contains("frames"), hasSeconds = request.contains("seconds");
    if (hasFrames == hasSeconds) fail("'step' takes either 'frames' or 'seconds'");
    uint64_t frames =
        hasFrames ? wholeNumber(request, "frames") : framesFor(number(request, "seconds", 0));
    session_.step(frames);
    return frameReply(session_);
}

json Driver::until(const json& request) {
    allowOnly(request, {"cond", "maxSeconds"});
    if (!request.contains("cond") || !request["cond"].is_string())
        fail("'until' needs a 'cond' string");
    std::string error;
    auto cond = parseCondition(request["cond"].get<std::string>(), error);
    if (!cond) fail(error);
    if (!Session::fieldNames().count(cond->field()))
        fail("condition path '" + cond->path + "' does not start with a snapshot field");
    double maxSeconds = request.contains("maxSeconds") ? number(request, "maxSeconds", 0) : 60.0;
    uint64_t maxFrames = framesFor(maxSeconds);
    std::set<std::string> fields{cond->field()};
    for (uint64_t frames = 0;; ++frames) {
        bool met = evaluate(*cond, session_.snapshot(fields, false), error);
        if (!error.empty()) fail(error);
        if (met || frames >= maxFrames)
            return {{"ok", true},
                    {"met", met},
                    {"seconds", static_cast<double>(frames) * Session::kFrameSeconds}};
        session_.step(1);
    }
}

json Driver::pointer(const json& request) {
    allowOnly(request, {"phase", "x", "y"});
    if (!request.contains("phase") || !request["phase"].is_string())
        fail("'pointer' needs a 'phase'");
    const std::string phase = request["phase"].get<std::string>();
    eng::Vec2 at{static_cast<float>(number(request, "x", -1e9)),
                 static_cast<float>(number(request, "y", -1e9))};
    eng::Pointer& p = session_.engine().world().pointer();
    if (phase == "down")
        p.press(at);
    else if (phase == "move")
        p.move(at);
    else if (phase == "up")
        p.release(at);
    else
        fail("'phase' must be down, move or up");
    return {{"ok", true}};
}

namespace {

// The video card of the building the runner stands at is an object of the town, not of
// the UI: it is tapped where the main camera shows it, so the tap takes the game's own
// ray to the card.
constexpr const char* kTownCard = "activeMetaBuilding.rvPromptUiContainer";

eng::Vec2 townCardOnScreen(Session& session) {
    eng::World& world = session.engine().world();
    const GameManager& gm = session.application().gameManager();
    const MetaBuildableItemController* building = gm.ads.activeMetaBuilding.get();
    eng::Node* card = building ? building->rvPromptUiContainer.get() : nullptr;
    if (!card || !card->activeInHierarchy() || !building->showingRvPromptUI)
        fail(std::string("target '") + kTownCard + "' is hidden");
    const auto* button = card->getInChildren<MetaButtonPopupController>();
    auto* rendering = world.system<eng::Rendering>();
    eng::Camera* camera = rendering ? rendering->mainCamera() : nullptr;
    if (!button || !camera) fail(std::string("target '") + kTownCard + "' has no card to tap");
    const eng::Vec3 p = camera->worldToScreenPoint(button->node().position());
    if (p.z <= 0) fail(std::string("target '") + kTownCard + "' is behind the camera");
    return {p.x, p.y};
}

}  // namespace

json Driver::press(const json& request) {
    allowOnly(request, {"target"});
    if (!request.contains("target") || !request["target"].is_string())
        fail("'press' needs a 'target' name");
    const std::string target = request["target"].get<std::string>();
    if (target == kTownCard) {
        session_.tap(townCardOnScreen(session_));
        return frameReply(session_);
    }
    eng::Engine& e = session_.engine();
    eng::Node* node = e.uiNames().find(target);
    if (!node) fail("target not found: '" + target + "'");
    if (!e.ui().isShown(*node)) fail("target '" + target + "' is hidden");
    auto centre = e.ui().screenCenterOf(*node);
    if (!centre) fail("target '" + target + "' is not a UI element");
    if (!e.ui().isInteractable(*node)) fail("target '" + target + "' is not interactable");
    session_.tap(*centre);
    return frameReply(session_);
}

json Driver::query(const json& request) {
    allowOnly(request, {"fields"});
    std::set<std::string> fields;
    if (request.contains("fields")) {
        const json& f = request["fields"];
        if (!f.is_array()) fail("'fields' must be an array of names");
        for (const json& name : f) {
            if (!name.is_string()) fail("'fields' must be an array of names");
            if (!Session::fieldNames().count(name.get<std::string>()))
                fail("unknown snapshot field '" + name.get<std::string>() + "'");
            fields.insert(name.get<std::string>());
        }
    }
    json s = session_.snapshot(fields, true);
    s["ok"] = true;
    return s;
}

json Driver::ads(const json& request) {
    platform::AdBehaviour behaviour = session_.services().simulatedAds().behaviour();
    std::string error = platform::applyAdBehaviour(request, behaviour);
    if (!error.empty()) fail(error);
    session_.services().simulatedAds().setBehaviour(behaviour);
    return {{"ok", true}};
}

json Driver::online(const json& request) {
    allowOnly(request, {"value"});
    if (!request.contains("value") || !request["value"].is_boolean())
        fail("'online' needs a 'value' of true or false");
    session_.services().localConnectivity().setOnline(request["value"].get<bool>());
    return {{"ok", true}};
}

json Driver::bot(const json& request) {
    allowOnly(request, {"policy"});
    if (!request.contains("policy") || !request["policy"].is_string())
        fail("'bot' needs a 'policy': none, straight or greedy");
    const std::string policy = request["policy"].get<std::string>();
    if (policy != "straight" && policy != "none" && policy != "greedy")
        fail("unknown bot policy '" + policy + "' (none, straight or greedy)");
    if (!session_.booted()) fail("not booted");
    eng::Pointer& p = session_.engine().world().pointer();
    eng::Vec2 centre = session_.engine().world().screenSize() * 0.5f;
    session_.setBeforeFrame(nullptr);
    if (policy == "straight") {
        // A finger held still in the middle of the screen.
        if (!p.held()) p.press(centre);
    } else if (policy == "none") {
        if (p.held()) p.release(p.position());
    } else {
        // The bot goes with the host, which may outlive this session (a window plays on).
        auto bot = std::make_shared<GreedyBot>();
        GameHost* host = &session_.host();
        session_.setBeforeFrame([bot, host] {
            if (!host->booted()) return;
            bot->beforeFrame(host->engine().world(), host->application().gameManager());
        });
    }
    return {{"ok", true}};
}

json Driver::quit(const json& request) {
    allowOnly(request, {"crash"});
    if (!session_.booted()) fail("not booted");
    bool crash = false;
    if (request.contains("crash")) {
        if (!request["crash"].is_boolean()) fail("'crash' must be true or false");
        crash = request["crash"].get<bool>();
    }
    session_.quit(crash);
    return {{"ok", true}};
}

}  // namespace sim
