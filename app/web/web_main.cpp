// bonerun in a browser page: the game starts when the page has loaded its content, and
// runs on the browser's animation frames.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/web/web_app.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/application.hpp"
#include "game/game_host.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "sim/driver.hpp"

namespace {

void frame(void* page) {
    static_cast<app::WebApp*>(page)->frame();
}

}  // namespace

// The page's entry points, for its own script and for tests that drive the page.
extern "C" {

// Plays the first level from the start screen with the greedy bot; the outcome as JSON
// ({"outcome":"won"|"lost"|"notStarted"|"unfinished", "levelBefore", "levelAfter", ...}).
// The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bonerun_play_first_level() {
    static std::string outcome;
    app::WebApp* page = app::webApp();
    outcome = page ? page->playFirstLevelWithBot() : R"({"outcome":"notRunning"})";
    return outcome.c_str();
}

// The stored level counter (the level the player has reached, counting from 1), or -1
// before the game runs.
EMSCRIPTEN_KEEPALIVE int bonerun_stored_level() {
    app::WebApp* page = app::webApp();
    if (!page) return -1;
    return page->host().store().getInt(keys::LevelSequenceCounter,
                                       keys::kLevelSequenceCounterDefault);
}

// Runs driver requests (one JSON object a line, as bonerun-sim reads them) on a game of
// their own with a throw-away store, beside the page's game; the replies, one a line. The
// same script gives the same replies as the native driver. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bonerun_run_script(const char* lines) {
    static std::string replies;
    sim::Driver driver(eng::KeyValueStore::kInMemory, app::WebApp::kContentDir);
    std::istringstream in(lines ? lines : "");
    std::ostringstream out;
    driver.run(in, out);
    replies = out.str();
    return replies.c_str();
}

// The page's game state: 0 preloading, 1 loading a level, 2 waiting for the start, 3 in
// play, 4 complete, 5 in the shop, 6 in the settings; -1 before the game runs.
EMSCRIPTEN_KEEPALIVE int bonerun_game_state() {
    app::WebApp* page = app::webApp();
    if (!page) return -1;
    return static_cast<int>(page->host().application().gameManager().state);
}

// The loudest sample the page sent to Web Audio since the last call (0 to 1).
EMSCRIPTEN_KEEPALIVE float bonerun_sound_peak() {
    app::WebApp* page = app::webApp();
    return page ? page->takeSoundPeak() : 0.0f;
}

// 1 when the page draws text (its glyph atlas was found and read), else 0.
EMSCRIPTEN_KEEPALIVE int bonerun_draws_text() {
    app::WebApp* page = app::webApp();
    return page && page->drawsText() ? 1 : 0;
}

// The page's own game as the driver's query sees it: `fields` is a JSON array of snapshot
// field names (["player","gameState"]; empty for all). Errors come back as
// {"ok":false,"error":...}. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bonerun_page_query(const char* fields) {
    static std::string reply;
    nlohmann::json names = nlohmann::json::parse(fields ? fields : "", nullptr, false);
    app::WebApp* page = app::webApp();
    if (!page) {
        reply = R"({"ok":false,"error":"the game is not running"})";
    } else if (!names.is_array()) {
        reply = R"({"ok":false,"error":"fields must be a JSON array of names"})";
    } else {
        std::set<std::string> wanted;
        for (const nlohmann::json& name : names)
            if (name.is_string() && sim::Session::fieldNames().count(name.get<std::string>()))
                wanted.insert(name.get<std::string>());
        if (wanted.size() != names.size()) {
            reply = R"({"ok":false,"error":"fields names an unknown snapshot field"})";
        } else {
            sim::Session session(page->host());
            nlohmann::json snapshot = session.snapshot(wanted, false);
            snapshot["ok"] = true;
            reply = snapshot.dump();
        }
    }
    return reply.c_str();
}

// Whether the store is kept in the browser's storage (false: in memory for this visit).
EMSCRIPTEN_KEEPALIVE int bonerun_store_persistent() {
    app::WebApp* page = app::webApp();
    return page && page->host().store().persistent() ? 1 : 0;
}

}  // extern "C"

int main() {
    // Lives as long as the page: the main loop never returns here.
    auto* page = new app::WebApp();
    if (!page->start()) {
        EM_ASM({ document.title = "Bonerun cannot start"; });
        return 1;
    }
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    emscripten_set_main_loop_arg(&frame, page, 0, false);
    return 0;
}
