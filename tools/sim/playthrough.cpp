#include "sim/playthrough.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "game/application.hpp"
#include "game/content/game_flow_enum_names.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "platform/local_services.hpp"
#include "player/player_controller.hpp"
#include "sim/game_snapshot.hpp"
#include "sim/greedy_bot.hpp"
#include "sim/random_bot.hpp"
#include "sim/session.hpp"

namespace sim {

namespace {

using State = GameManager::GameState;
using LevelType = GameManager::LevelType;
using Outcome = LevelRun::Outcome;
using PlayerState = PlayerController::PlayerState;

// What a player taps on the way from a level's panel to the town or the next level, with
// no video to watch: every offer declined.
constexpr const char* kWaysOn[] = {
    "declineWinningsMultipliedButton", "noThanksButton",      "declineSkipLevelButton",
    "declineBonusLevelButton",         "closeMiniGameButton", "metaItemsCompleteOkButton",
    "adOverlay.closeButton",
};

// Game seconds from a level's panel to its town before the town counts as missing.
constexpr double kTownWaitSeconds = 60;
// Frames between two taps on the panels, as a player reads before tapping.
constexpr int kFramesBetweenTaps = 15;

// The runner has left the track for the end of the level: the trampoline, the finish of a
// bonus level, its place in the arena, or the dance at a plain finish line.
bool atTheFinish(PlayerState state) {
    switch (state) {
        case PlayerState::FinalJumpToEnd:
        case PlayerState::EndRun:
        case PlayerState::EndFall:
        case PlayerState::BossJump:
        case PlayerState::BossHit:
        case PlayerState::BonusLevelComplete:
        case PlayerState::WaitingToFight:
        case PlayerState::Fighting:
        case PlayerState::PinataLevelComplete:
        case PlayerState::PinataLevelCompleteEarly:
        case PlayerState::Dance:
            return true;
        default:
            return false;
    }
}

// A runner dies of running out of width on the track, or of falling off the end of the
// level; the game keeps no reason, so the size tells.
const char* diedBecause(const PlayerController& player, bool finished) {
    if (player.currentWidth <= player.minWidthPadded) return "its width ran out";
    return finished ? "it fell off the end of the level" : "it died";
}

// A level of the catalogue and the store that boots the game on it.
struct PlannedLevel {
    LevelReport report;
    std::string templateName;  // the level template the game must load
    std::map<std::string, int32_t> store;
    std::string unreachable;  // why no store can boot on it
    uint64_t order = 0;       // its place in the playthrough
};

// The level number at which the level sets play `type` for the `occurrence`th time
// (0-based), as a player meets it; 0 when no position of the sets plays it.
int levelNumberOf(GameManager& gm, LevelType type, int occurrence) {
    const int cycle = std::max(1, gm.LevelSetLength()) *
                      std::max<int>(1, static_cast<int>(gm.catalogue.levelSets.size()));
    const int limit = (occurrence + 1) * cycle + 1;
    int seen = 0;
    for (int number = 1; number <= limit; ++number) {
        gm.PopulateLevelSetProps(number);
        if (gm.catalogue.currentLevelSetProps.positionLevelType != type) continue;
        if (seen++ == occurrence) return number;
    }
    return 0;
}

class Playthrough {
  public:
    Playthrough(const PlaythroughOptions& options, std::ostream& progress)
        : options_(options), progress_(progress) {}

    PlaythroughReport run() {
        report_.bot = playthroughBotName(options_.bot);
        report_.seeds = options_.seeds;
        std::vector<PlannedLevel> plan = planLevels();
        if (!report_.problems.empty()) return report_;
        const uint64_t total = plan.size() * options_.seeds;
        uint64_t done = 0;
        for (PlannedLevel& level : plan) {
            for (uint64_t seed = 1; seed <= options_.seeds; ++seed) {
                LevelRun run = level.unreachable.empty() ? play(level, seed) : notPlayed(level);
                run.seed = seed;
                progressLine(++done, total, level.report, run);
                level.report.runs.push_back(std::move(run));
                if (!report_.problems.empty()) break;  // the game stopped booting
            }
            report_.levels.push_back(std::move(level.report));
            if (!report_.problems.empty()) break;
        }
        return report_;
    }

  private:
    GameHost& host() { return session_->host(); }
    GameManager& game() { return session_->application().gameManager(); }

    // A fresh host for every run: the store of a host outlives its boots, and no run may
    // start on what another left.
    bool boot(uint64_t seed, const std::map<std::string, int32_t>& store) {
        session_ = std::make_unique<Session>(":memory:", options_.contentDir);
        session_->setBeforeFrame([this] { moveFinger(); });
        HostOptions options;
        options.seed = seed;
        options.storeInts = store;
        // The fly-over belongs to a first start, not to every level.
        options.storeInts[keys::PregrameAnimationComplete] = 1;
        std::vector<std::string> problems = session_->boot(options, nlohmann::json::object());
        for (const std::string& p : problems)
            report_.problems.push_back("cannot boot: " + p);
        return problems.empty();
    }

    // The catalogue as the game holds it, with the level number and track index that
    // boot the game on each level.
    std::vector<PlannedLevel> planLevels() {
        std::vector<PlannedLevel> plan;
        if (!boot(1, {})) return plan;
        GameManager& gm = game();
        auto add = [&](const std::vector<eng::Ref<eng::Node>>& levels, LevelKind kind,
                       LevelType type, const char* indexKey) {
            for (size_t i = 0; i < levels.size(); ++i) {
                PlannedLevel level;
                level.order = plan.size();
                level.templateName = levels[i] ? levels[i]->name() : std::string();
                level.report.file = levelFileOf(level.templateName);
                level.report.kind = kind;
                level.report.position = static_cast<int>(i) + 1;
                const int number = levelNumberOf(gm, type, static_cast<int>(i));
                if (number == 0)
                    level.unreachable = "no level set position plays " +
                                        std::string(content::enumName(type)) + " levels";
                level.store = {{keys::LevelSequenceCounter, number},
                               {indexKey, static_cast<int32_t>(i)}};
                plan.push_back(std::move(level));
            }
        };
        const int track = gm.catalogue.levelTrackIndex;
        if (track >= 0 && track < static_cast<int>(gm.catalogue.levelTracks.size()))
            add(gm.catalogue.levelTracks[static_cast<size_t>(track)].levels, LevelKind::Main,
                LevelType::Default, keys::LevelIndex);
        for (LevelType type : {LevelType::GemCollect, LevelType::TeamCollect})
            if (const auto* bonus = gm.GetSpecialLevelTrack(type))
                add(bonus->levels,
                    type == LevelType::GemCollect ? LevelKind::GemCollect : LevelKind::TeamCollect,
                    type,
                    type == LevelType::GemCollect ? keys::GemCollectLevelIndex
                                                  : keys::TeamCollectLevelIndex);
        session_->quit(false);
        return plan;
    }

    // Level templates are named after their file.
    static std::string levelFileOf(const std::string& templateName) {
        const std::string prefix = "Level ";
        return templateName.rfind(prefix, 0) == 0 ? templateName.substr(prefix.size())
                                                  : templateName;
    }

    LevelRun notPlayed(const PlannedLevel& level) {
        LevelRun run;
        run.note = level.unreachable;
        return run;
    }

    bool shown(const char* name) {
        eng::Engine& e = session_->engine();
        eng::Node* node = e.uiNames().find(name);
        return node && e.ui().isShown(*node) && e.ui().screenCenterOf(*node) &&
               e.ui().isInteractable(*node);
    }

    void press(const char* name) {
        eng::Engine& e = session_->engine();
        session_->tap(*e.ui().screenCenterOf(*e.uiNames().find(name)));
    }

    static bool active(const eng::Ref<eng::Node>& node) {
        return node && node->activeInHierarchy();
    }

    // Before every frame: the bot plays while the runner runs; otherwise the finger is off
    // the screen, so that a tap on a panel is a tap.
    void moveFinger() {
        if (!host().booted()) return;
        eng::World& world = session_->engine().world();
        eng::Pointer& pointer = world.pointer();
        if (!fingerOnTrack_) {
            if (pointer.held()) pointer.release(pointer.position());
            return;
        }
        switch (options_.bot) {
            case PlaythroughBot::Greedy:
                greedyBot_.beforeFrame(world, game());
                break;
            case PlaythroughBot::Straight:
                if (!pointer.held()) pointer.press(world.screenSize() * 0.5f);
                break;
            case PlaythroughBot::Random:
                if (randomBot_) randomBot_->beforeFrame(world);
                break;
        }
    }

    // One run of a level: boot on it, tap start, let the bot play to the outcome, then
    // decline every offer until the town starts or the next level loads.
    LevelRun play(const PlannedLevel& level, uint64_t seed) {
        LevelRun run;
        if (!boot(seed, level.store)) return run;
        platform::AdBehaviour ads;
        ads.rewarded = platform::RewardedMode::NoFill;
        ads.interstitial = platform::InterstitialMode::NoFill;
        ads.latency = 0;
        session_->services().simulatedAds().setBehaviour(ads);
        greedyBot_ = GreedyBot();
        // Each level has its own finger, so that one level's run does not move another's.
        randomBot_ = std::make_unique<RandomBot>(seed * 1000003u + level.order);
        fingerOnTrack_ = false;
        playFrames(level, run);
        fingerOnTrack_ = false;
        session_->quit(false);
        return run;
    }

    void playFrames(const PlannedLevel& level, LevelRun& run) {
        enum class Phase { Starting, Running, ToTheTown } phase = Phase::Starting;
        const auto maxFrames = static_cast<int64_t>(options_.maxLevelSeconds * 60);
        const auto townFrames = static_cast<int64_t>(kTownWaitSeconds * 60);
        int64_t frames = 0, startFrame = 0, outcomeFrame = 0;
        bool finished = false;
        run.outcome = Outcome::Unfinished;
        while (true) {
            GameManager& gm = game();
            PlayerController* player = gm.cast.player.get();
            if (phase == Phase::Starting && gm.state == State::WaitingForStart &&
                shown("panelStart")) {
                LevelController* loaded = gm.currentLevel.get();
                const std::string name = loaded ? loaded->node().name() : std::string();
                if (name != level.templateName) {
                    run.outcome = Outcome::NotPlayed;
                    run.note = "the game passed over it and loaded " +
                               (name.empty() ? std::string("no level") : levelFileOf(name));
                    return;
                }
                press("panelStart");
                frames += 2;
                startFrame = frames;
                fingerOnTrack_ = true;
                phase = Phase::Running;
                continue;
            }
            if (phase == Phase::Running && player) {
                if (!finished && atTheFinish(player->playerState)) {
                    finished = true;
                    run.height = player->currentHeight;
                    run.width = player->currentWidth;
                }
                if (gm.state == State::Complete) {
                    decide(run, gm, *player, finished);
                    run.seconds = static_cast<double>(frames - startFrame) * Session::kFrameSeconds;
                    fingerOnTrack_ = false;
                    outcomeFrame = frames;
                    phase = Phase::ToTheTown;
                }
            }
            if (phase == Phase::ToTheTown) {
                if (gm.mode == GameManager::GameMode::Meta) {
                    if (player) run.townUnits = player->GetMetaSizeUnitCount();
                    return;
                }
                if (gm.state == State::LoadingLevel || gm.state == State::WaitingForStart)
                    return;  // no town: the next level is on its way
                if (frames - outcomeFrame > townFrames) {
                    run.note += std::string(run.note.empty() ? "" : "; ") +
                                "neither the town nor the next level came after the panel";
                    return;
                }
                if ((frames - outcomeFrame) % kFramesBetweenTaps == kFramesBetweenTaps - 1)
                    if (tapAWayOn()) {
                        frames += 2;
                        continue;
                    }
            }
            if (frames >= maxFrames && phase != Phase::ToTheTown) {
                std::ostringstream what;
                what << "no outcome after " << options_.maxLevelSeconds << " s (state "
                     << gameStateName(gm.state) << ", mode " << gameModeName(gm.mode) << ")";
                run.note = what.str();
                return;
            }
            session_->step(1);
            ++frames;
        }
    }

    // The panel the level ended on says how it went.
    void decide(LevelRun& run, GameManager& gm, PlayerController& player, bool finished) {
        run.outcome = active(gm.ui.panelComplete) ? Outcome::Won : Outcome::Lost;
        if (!finished) {
            run.height = player.currentHeight;
            run.width = player.currentWidth;
        }
        run.gems = gm.wallet.currentGemCount - gm.wallet.gemCountAtStartOfLevel;
        run.bossKicked = gm.bonus.playerHitBoss;
        if (run.outcome == Outcome::Lost)
            run.note = std::string(finished ? "after the finish: " : "on the track: ") +
                       diedBecause(player, finished);
    }

    bool tapAWayOn() {
        for (const char* name : kWaysOn)
            if (shown(name)) {
                press(name);
                return true;
            }
        return false;
    }

    void progressLine(uint64_t done, uint64_t total, const LevelReport& level,
                      const LevelRun& run) {
        progress_ << "playthrough: " << done << '/' << total << ' ' << level.file;
        if (options_.seeds > 1) progress_ << " seed " << run.seed;
        switch (run.outcome) {
            case Outcome::Won:
                progress_ << " won";
                break;
            case Outcome::Lost:
                progress_ << " LOST";
                break;
            case Outcome::Unfinished:
                progress_ << " UNFINISHED";
                break;
            case Outcome::NotPlayed:
                progress_ << " not played";
                break;
        }
        if (!run.note.empty()) progress_ << " (" << run.note << ')';
        progress_ << '\n';
        progress_.flush();
    }

    const PlaythroughOptions& options_;
    std::ostream& progress_;
    std::unique_ptr<Session> session_;
    PlaythroughReport report_;
    bool fingerOnTrack_ = false;
    GreedyBot greedyBot_;
    std::unique_ptr<RandomBot> randomBot_;
};

}  // namespace

const char* playthroughBotName(PlaythroughBot bot) {
    switch (bot) {
        case PlaythroughBot::Greedy:
            return "greedy";
        case PlaythroughBot::Straight:
            return "straight";
        case PlaythroughBot::Random:
            return "random";
    }
    return "greedy";
}

std::optional<PlaythroughBot> playthroughBotNamed(std::string_view name) {
    for (PlaythroughBot bot :
         {PlaythroughBot::Greedy, PlaythroughBot::Straight, PlaythroughBot::Random})
        if (name == playthroughBotName(bot)) return bot;
    return std::nullopt;
}

PlaythroughReport runPlaythrough(const PlaythroughOptions& options, std::ostream& progress) {
    return Playthrough(options, progress).run();
}

}  // namespace sim
