#include "sim/soak.hpp"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/core/random.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/application.hpp"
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

// What a player taps between levels to go on, whatever the panel offers: videos or not,
// bonus or not, revive or skip, a skin claimed or passed by. Settings, shop and privacy
// lead nowhere new.
constexpr const char* kWaysOn[] = {
    "declineWinningsMultipliedButton",
    "getWinningsMultipledButton",
    "playBonusLevelButton",
    "declineBonusLevelButton",
    "reviveButton",
    "skipLevelButton",
    "declineSkipLevelButton",
    "panelRevive",
    "closeMetaGameButton",
    "closeMiniGameButton",
    "metaItemsCompleteOkButton",
    "claimSkinButton",
    "noThanksButton",
    "adOverlay.closeButton",
};

// An ad network having a bad day, a different one every level: failures, no fill, slow
// answers, ads that wait for their close button, rewards that come late, closes never
// reported.
platform::AdBehaviour randomAdBehaviour(eng::Random& random) {
    using platform::InterstitialMode;
    using platform::RewardedMode;
    platform::AdBehaviour b;
    const int rewarded = random.range(0, 20);
    b.rewarded = rewarded < 10   ? RewardedMode::Complete
                 : rewarded < 13 ? RewardedMode::CloseEarly
                 : rewarded < 16 ? RewardedMode::Fail
                                 : RewardedMode::NoFill;
    const int interstitial = random.range(0, 10);
    b.interstitial = interstitial < 6   ? InterstitialMode::Complete
                     : interstitial < 8 ? InterstitialMode::Fail
                                        : InterstitialMode::NoFill;
    b.banner = random.range(0, 5) == 0 ? platform::BannerMode::Fail : platform::BannerMode::Ok;
    b.latency = random.range(0, 2) == 0 ? 0.0 : random.range(0.0f, 3.0f);
    b.length = random.range(0.2f, 4.0f);
    b.autoClose = random.range(0, 5) != 0;
    b.rewardAfterClose = random.range(0, 3) == 0;
    b.rewardDelayAfterClose = random.range(0.0f, 1.5f);
    // Now and then the network forgets to say an ad closed: the game has to give up on it.
    b.loseCloseEvent = random.range(0, 8) == 0;
    return b;
}

class Soak {
  public:
    Soak(const SoakOptions& options, std::ostream& out)
        : options_(options),
          out_(out),
          random_(options.seed),
          session_(options.storePath, options.contentDir) {
        session_.setBeforeFrame([this] { moveFinger(); });
    }

    SoakResult run() {
        if (!boot()) return result_;
        while (!stopped_ && result_.played < options_.levels)
            playLevel();
        if (session_.booted()) session_.quit(false);
        return result_;
    }

  private:
    GameHost& host() { return session_.host(); }
    GameManager& game() { return session_.application().gameManager(); }
    int32_t counter() { return host().store().getInt(keys::LevelSequenceCounter, 1); }

    bool boot() {
        HostOptions options;
        bootSeed_ = random_.next();
        options.seed = bootSeed_;
        std::vector<std::string> problems = session_.boot(options, nlohmann::json::object());
        for (const std::string& p : problems)
            fault("cannot boot: " + p);
        return problems.empty();
    }

    void fault(const std::string& what) {
        out_ << "soak: FAULT " << what << '\n';
        out_.flush();
        result_.faults.push_back(what);
    }

    // Where a level can be played again: the soak's seed and level, the boot seed since
    // the last start, and the game's own level numbers.
    std::string whereAmI() {
        std::ostringstream s;
        s << "soak seed " << options_.seed << ", level " << result_.played + 1
          << " of the soak, boot seed " << bootSeed_ << ", LevelSequenceCounter " << counter()
          << ", LevelIndex " << host().store().getInt(keys::LevelIndex, 0) << ", " << policyName();
        return s.str();
    }

    const char* policyName() const { return greedy_ ? "greedy bot" : "random bot"; }

    // Before every frame: the bot plays while the runner runs; between levels the finger
    // is off the screen so that a tap on a panel is a tap.
    void moveFinger() {
        if (!host().booted()) return;
        eng::World& world = session_.engine().world();
        if (!fingerOnTrack_) {
            if (world.pointer().held()) world.pointer().release(world.pointer().position());
            return;
        }
        if (greedy_)
            greedyBot_.beforeFrame(world, game());
        else if (randomBot_)
            randomBot_->beforeFrame(world);
    }

    bool shown(const char* name) {
        eng::Engine& e = session_.engine();
        eng::Node* node = e.uiNames().find(name);
        return node && e.ui().isShown(*node) && e.ui().screenCenterOf(*node) &&
               e.ui().isInteractable(*node);
    }

    void press(const char* name) {
        eng::Engine& e = session_.engine();
        session_.tap(*e.ui().screenCenterOf(*e.uiNames().find(name)));
    }

    // Taps one of the ways on that is shown, picked at random; false when none is.
    bool tapAWayOn() {
        std::vector<const char*> offered;
        for (const char* name : kWaysOn)
            if (shown(name)) offered.push_back(name);
        if (offered.empty()) return false;
        press(offered[static_cast<size_t>(random_.range(0, static_cast<int>(offered.size())))]);
        return true;
    }

    void startLevel() {
        greedy_ = random_.range(0, 2) == 0;
        randomBot_ = std::make_unique<RandomBot>(random_.next());
        session_.services().simulatedAds().setBehaviour(randomAdBehaviour(random_));
        // About one level in six is cut short by a crash, somewhere in its first minute.
        crashAtFrame_ = random_.range(0, 6) == 0 ? random_.range(1, 3600) : -1;
    }

    // Plays frames until the level ends, the game is killed, or the level is stuck.
    void playLevel() {
        startLevel();
        const auto maxFrames = static_cast<int64_t>(options_.stuckSeconds * 60);
        bool ended = false, lost = false;
        int64_t frame = 0, waitBeforeTap = 0, framesInTown = 0;
        const int64_t townStay = random_.range(60, 900);
        while (frame < maxFrames) {
            if (crashAtFrame_ >= 0 && frame >= crashAtFrame_) {
                result_.gameSeconds += static_cast<double>(frame) * Session::kFrameSeconds;
                crashAndBoot();
                return;
            }
            const State state = game().state;
            if (ended && state == State::WaitingForStart) break;
            const bool overlay = session_.services().simulatedAds().overlay() != nullptr;
            // In the town the finger walks the runner to the buildings for a while first.
            const bool inTown = game().mode == GameManager::GameMode::Meta;
            framesInTown = inTown ? framesInTown + 1 : 0;
            const bool between =
                overlay || (inTown ? framesInTown > townStay : state == State::Complete);
            if (state == State::Complete) {
                ended = true;
                PlayerController* player = game().cast.player.get();
                lost = player && player->isDead;
            }
            if (state == State::WaitingForStart && shown("panelStart")) {
                fingerOnTrack_ = false;
                press("panelStart");
                frame += 2;
                continue;
            }
            fingerOnTrack_ =
                !between && (inTown || state == State::InPlay || state == State::WaitingForStart);
            // A player reads a panel before tapping it.
            if (between && --waitBeforeTap <= 0) {
                waitBeforeTap = random_.range(10, 90);
                if (tapAWayOn()) {
                    frame += 2;
                    checkProgress();
                    continue;
                }
            }
            session_.step(1);
            ++frame;
            checkProgress();
        }
        result_.gameSeconds += static_cast<double>(frame) * Session::kFrameSeconds;
        if (frame >= maxFrames) {
            std::ostringstream what;
            what << "stuck level (no next level after " << options_.stuckSeconds << " s, state "
                 << gameStateName(game().state) << ", mode " << gameModeName(game().mode)
                 << "): " << whereAmI();
            fault(what.str());
            // Played on from a fresh start, so that one stuck level does not end the soak.
            session_.quit(false);
            stopped_ = !boot();
            ++result_.played;
            return;
        }
        ++result_.played;
        ++(lost ? result_.lost : result_.won);
        if (result_.played % options_.progressEvery == 0) progressLine();
    }

    // The counter of levels played only ever goes up; each step back is reported once.
    void checkProgress() {
        const int32_t now = counter();
        if (now < lastCounter_)
            fault("progress went backwards: LevelSequenceCounter " + std::to_string(lastCounter_) +
                  " -> " + std::to_string(now) + ": " + whereAmI());
        lastCounter_ = now;
    }

    // Kills the game without its quit-time flush and starts it again on the same file.
    // Every write is committed at once, so the file must hold all that was written.
    void crashAndBoot() {
        ++result_.crashes;
        const std::string where = whereAmI();
        const StoredValues before{host().store().ints(), host().store().strings()};
        fingerOnTrack_ = false;
        session_.quit(true);
        {
            eng::KeyValueStore reopened(options_.storePath);
            for (const std::string& loss :
                 lostToACrash(before, {reopened.ints(), reopened.strings()}))
                fault(loss + ": " + where);
        }
        stopped_ = !boot();
        if (!stopped_) checkProgress();
    }

    void progressLine() {
        out_ << "soak: " << result_.played << '/' << options_.levels << " levels, " << result_.won
             << " won, " << result_.lost << " lost, " << result_.crashes << " crashes, "
             << static_cast<int64_t>(result_.gameSeconds / 60) << " min of play\n";
        out_.flush();
    }

    const SoakOptions& options_;
    std::ostream& out_;
    eng::Random random_;
    Session session_;
    SoakResult result_;
    uint64_t bootSeed_ = 0;
    int32_t lastCounter_ = 0;
    bool greedy_ = true;
    bool fingerOnTrack_ = false;
    GreedyBot greedyBot_;
    std::unique_ptr<RandomBot> randomBot_;
    int64_t crashAtFrame_ = -1;
    bool stopped_ = false;  // the game would not boot again
};

template <class Value>
void lost(const char* kind, const std::map<std::string, Value>& before,
          const std::map<std::string, Value>& after, std::vector<std::string>& out) {
    for (auto& [key, value] : before) {
        auto found = after.find(key);
        if (found == after.end())
            out.push_back(std::string("crash lost the stored ") + kind + " '" + key + "'");
        else if (found->second != value)
            out.push_back(std::string("crash changed the stored ") + kind + " '" + key + "'");
    }
}

}  // namespace

std::vector<std::string> lostToACrash(const StoredValues& before, const StoredValues& after) {
    std::vector<std::string> losses;
    lost("int", before.ints, after.ints, losses);
    lost("string", before.strings, after.strings, losses);
    return losses;
}

SoakResult runSoak(const SoakOptions& options, std::ostream& out) {
    out << "soak: " << options.levels << " levels, seed " << options.seed << std::endl;
    SoakResult result = Soak(options, out).run();
    out << "soak: played " << result.played << ", won " << result.won << ", lost " << result.lost
        << ", crashes " << result.crashes << ", stuck or faulty " << result.faults.size() << '\n';
    for (const std::string& f : result.faults)
        out << "soak: FAULT " << f << '\n';
    return result;
}

}  // namespace sim
