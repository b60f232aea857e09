// One frame of a team arena with 40 matches fighting at once: the runner and 39 team-mates
// paired with 40 opponents, every fighter with its skeleton, strikes and damage clock.
// Reports heap allocations per frame next to the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "counted_allocations.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_match.hpp"
#include "engine/core/json_read.hpp"
#include "engine/engine.hpp"
#include "frame_meter.hpp"
#include "game/application.hpp"
#include "platform/local_services.hpp"
#include "player/player_controller.hpp"

namespace {

namespace fs = std::filesystem;
using MatchState = EndSequenceMatch::MatchState;

constexpr int kMatches = 40;
// Where the level sequence reaches the first team level: the fifth level of the third set.
constexpr int kFirstTeamLevelInSequence = 15;

nlohmann::json readJson(const fs::path& file) {
    std::string error;
    std::optional<std::string> text = eng::readTextFile(file, error);
    std::optional<nlohmann::json> json;
    if (text) json = eng::parseJsonText(*text, error);
    if (!json) throw std::runtime_error(file.filename().string() + ": " + error);
    return *json;
}

// The shipped content with an arena layout for 40 matches, 5 rows of 8 on the arena floor,
// and the camera's framing of them.
fs::path contentWithFortyMatchArena() {
    // One folder per run: two runs at once must not clear each other's copy.
    fs::path dir =
        fs::temp_directory_path() / ("bonerun-bench-arena-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);

    const fs::path stagesFile = dir / "templates" / "end_sequence.json";
    nlohmann::json stages = readJson(stagesFile);
    nlohmann::json centres = nlohmann::json::array();
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8; ++column)
            centres.push_back({-5.25 + 1.5 * column, 7 + 3 * row});
    stages["endSequenceTeamCollection"]["matchPositions"].push_back(
        {{"useForMatchCounts", {kMatches}}, {"positions", centres}});
    std::ofstream(stagesFile) << stages.dump(2);

    const fs::path managerFile = dir / "game_manager.json";
    nlohmann::json manager = readJson(managerFile);
    manager["GameManager"]["camDistances"].push_back(
        {{"matchCount", kMatches}, {"camDistance", -24}, {"rotation", 10}});
    std::ofstream(managerFile) << manager.dump(2);
    return dir;
}

int fightingMatches(const EndSequenceController& arena) {
    return static_cast<int>(std::count_if(arena.matches.begin(), arena.matches.end(),
                                          [](const std::shared_ptr<EndSequenceMatch>& m) {
                                              return m->state == MatchState::Fighting;
                                          }));
}

// The game booted on that content into the team level, with all 40 matches fighting.
struct FightingArena {
    eng::KeyValueStore store;
    eng::Engine engine{store, {}};
    platform::LocalServices services{engine, {}};
    std::unique_ptr<Application> app;
    EndSequenceController* arena = nullptr;

    std::string start() {
        // Removed again when the program ends.
        static const struct ArenaContent {
            fs::path dir = contentWithFortyMatchArena();
            ~ArenaContent() {
                std::error_code ignored;
                fs::remove_all(dir, ignored);
            }
        } arenaContent;
        const fs::path& contentDir = arenaContent.dir;
        store.setInt("LevelSequenceCounter", kFirstTeamLevelInSequence);
        content::Problems problems;
        GameContent content = GameContent::load(contentDir, problems);
        app = Application::create(engine, services, content, nlohmann::json::object(), problems);
        if (!app) return "the game did not start";
        GameManager& gm = app->gameManager();
        for (int i = 0; i < 900 && gm.state != GameManager::GameState::WaitingForStart; ++i)
            engine.frame(1.0 / 60);
        // The first team level offering 39 team-mates, so its arena holds 40 matches. A
        // level file may offer only as many as the runner has follower slots, so the level
        // is reshaped here; the fighters are as big as they grow, so nobody falls within
        // the measured frames.
        const LevelCatalogue::SpecialLevelTrack* team =
            gm.GetSpecialLevelTrack(LevelController::LevelType::TeamCollect);
        LevelController* plan = team && !team->levels.empty() && team->levels[0]
                                    ? team->levels[0]->get<LevelController>()
                                    : nullptr;
        if (!plan) return "no team level";
        plan->levelPlanner.items.clear();
        for (int i = 0; i < kMatches - 1; ++i) {
            LevelController::LevelItem mate;
            mate.itemType = LevelController::LevelItem::ItemType::CollectibleNPC;
            mate.spaceAfer = 4;
            mate.collectibleNpcPosition =
                static_cast<LevelController::LevelItem::CollectibleNpcPosition>(i % 5);
            plan->levelPlanner.items.push_back(mate);
        }
        plan->levelPlanner.levelLength = 200;
        plan->collectibleMatchWidthHeight = {1, 10};
        gm.LoadLevel();
        LevelController* level = gm.currentLevel.get();
        arena = level ? level->endSequence.get() : nullptr;
        if (!arena || arena->matches.size() != kMatches) return "no arena of 40 matches";
        gm.OnPlayerTappedStart();
        engine.frame(1.0 / 60);
        // The team-mates stand across the arena's entrance and go to their matches as the
        // start-fight trigger sends them; the runner crosses the finish line behind them.
        const eng::Vec3 entrance = arena->node().position() + eng::Vec3(0, 0, 5);
        int lane = 0;
        for (const eng::Ref<PlayerController>& ref : level->npcs) {
            PlayerController* mate = ref.get();
            if (!mate || mate->playerMode != PlayerController::PlayerMode::Collectible) continue;
            mate->node().setPosition(entrance + eng::Vec3(-5 + 0.25f * (lane++ % 40), 0, 0));
            mate->SetWidthHeight(mate->maxWidth, mate->maxHeight);
            arena->GetNextMatch(*mate);
        }
        PlayerController& runner = *gm.cast.player;
        runner.SetWidthHeight(runner.maxWidth, runner.maxHeight);
        runner.node().setPosition(arena->node().position() - eng::Vec3(0, 0, 1));
        for (int i = 0; i < 20 * 60 && fightingMatches(*arena) < kMatches; ++i)
            engine.frame(1.0 / 60);
        if (fightingMatches(*arena) < kMatches) return "the 40 matches did not all fight";
        for (int i = 0; i < 120; ++i)
            engine.frame(1.0 / 60);  // every strike and pool used, the records grown
        return {};
    }
};

// The game's frame as the headless driver runs it, while every match fights.
void BM_ArenaFrameFortyAgainstForty(benchmark::State& state) {
    FightingArena fight;
    if (std::string error = fight.start(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // 480 frames, eight seconds of fighting: the first fighters fall some 12 seconds after
    // the last match started, so every match fights to the end of the measure.
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] { fight.engine.frame(1.0 / 60); });
    }
    if (fightingMatches(*fight.arena) < kMatches) {
        state.SkipWithError("a fighter fell within the measured frames");
        return;
    }
    meter.report(state);
    state.counters["nodes"] = static_cast<double>(fight.engine.world().liveNodeCount());
}
BENCHMARK(BM_ArenaFrameFortyAgainstForty)->Unit(benchmark::kMicrosecond)->Iterations(480);

}  // namespace
