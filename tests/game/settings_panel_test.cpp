/*
 * Exercises the settings panel through the handlers its buttons call: when it may open, what
 * closing does, and how the sound and haptics switches are kept. The switches live both in memory
 * and in the store, and a level load takes them from the store. The last test covers the reset
 * done by that load, which puts every listed panel back in its place.
 */
#include <filesystem>

#include "game/persistent_keys.hpp"
#include "game_fixture.hpp"

using GameState = GameManager::GameState;

namespace {

// A null reference counts as not shown, and so does an active node under an inactive parent.
bool shown(const eng::Ref<eng::Node>& node) {
    return node && node->activeInHierarchy();
}

}  // namespace

class SettingsPanel : public GameTest {
  protected:
    std::vector<std::string> sounds() { return engine->audio().drainStarted(); }
};

TEST_F(SettingsPanel, OpensOnlyFromTheStartScreen) {
    bootToStart();
    for (GameState other :
         {GameState::LoadingLevel, GameState::InPlay, GameState::Complete, GameState::InShopUI}) {
        gm().state = other;
        sounds();
        gm().OnUserTappedSettingsButton();
        EXPECT_EQ(gm().state, other);
        EXPECT_FALSE(shown(gm().ui.panelSettings));
        // A refused tap is silent as well, so the state is checked before any click sound is
        // started.
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(SettingsPanel, AStrayCloseHidesThePanelButLeavesTheStateAlone) {
    bootToStart();
    gm().OnUserTappedSettingsButton();
    ASSERT_TRUE(shown(gm().ui.panelSettings));
    gm().state = GameState::InPlay;  // say the run began behind the panel
    gm().OnUserTappedCloseSettingsButton();
    EXPECT_FALSE(shown(gm().ui.panelSettings));
    EXPECT_EQ(gm().state, GameState::InPlay);

    gm().state = GameState::WaitingForStart;
    gm().OnUserTappedSettingsButton();
    gm().OnUserTappedCloseSettingsButton();
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
}

TEST_F(SettingsPanel, TheNextLevelLoadTakesTheSwitchesFromTheStore) {
    bootToStart();
    gm().OnUserTappedSettingsButton();
    gm().OnUserTappedToggleSound();
    gm().OnUserTappedToggleHaptics();
    // Memory now says on while the store says off, so the checks after the load can pass only if
    // the values were read back from the store.
    gm().sounds.enableSound = gm().sounds.enableHaptics =
        true;  // forgotten in memory, kept on disk
    gm().LoadLevel();
    EXPECT_FALSE(gm().sounds.enableSound);
    EXPECT_FALSE(gm().sounds.enableHaptics);
    EXPECT_FALSE(shown(gm().ui.panelSettings));
    // The panel opens only from this state, and its images are what show the reloaded switches.
    gm().state = GameState::WaitingForStart;
    gm().OnUserTappedSettingsButton();
    EXPECT_TRUE(shown(gm().ui.soundOffImage));
    EXPECT_FALSE(shown(gm().ui.soundOnImage));
    EXPECT_TRUE(shown(gm().ui.hapticOffImage));
    EXPECT_FALSE(shown(gm().ui.hapticOnImage));
}

// The driver's scripts keep their store in memory; a real device loses everything that
// was not written to the file when the process dies.
TEST_F(SettingsPanel, SwitchesSurviveAProcessKilledWithThePanelOpen) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("bonerun-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ".db");
    // A file left by an earlier run would bring its own switches along.
    std::filesystem::remove(file);
    ASSERT_EQ(store.open(file.string()), eng::KeyValueStore::OpenOutcome::Opened);
    bootToStart();
    gm().OnUserTappedSettingsButton();
    gm().OnUserTappedToggleSound();
    gm().OnUserTappedToggleHaptics();
    // Sound is switched once and haptics twice, so off and on are expected afterwards, and both
    // directions get written.
    gm().OnUserTappedToggleHaptics();

    // Called by hand to end the first game within the test. The framework calls it again at the
    // end, so it has to bear repeated calls.
    TearDown();
    store.abandon();
    ASSERT_EQ(store.open(file.string()), eng::KeyValueStore::OpenOutcome::Opened);
    bootToStart();
    EXPECT_FALSE(gm().sounds.enableSound);
    EXPECT_TRUE(gm().sounds.enableHaptics);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(store.getInt(keys::EnableSound, 1), 0);
    EXPECT_EQ(store.getInt(keys::EnableHaptics, 0), 1);
    // The second game ends before the store moves to memory, and the file is deleted only once the
    // store has left it.
    TearDown();
    store.open(eng::KeyValueStore::kInMemory);
    std::filesystem::remove(file);
}

TEST_F(SettingsPanel, TheResetHidesEveryPanelAndShowsTheStartScreen) {
    bootToStart();
    GameManager& g = gm();
    // Pointers to the references themselves, so a panel that was never bound is caught by the
    // assert below.
    const std::vector<eng::Ref<eng::Node>*> hidden = {
        &g.ui.panelComplete,          &g.ui.panelFail,   &g.ui.panelSettings,
        &g.ui.panelBonusLevelPrompt,  &g.ui.panelRevive, &g.ui.panelLockedForNoInternet,
        &g.ui.panelMetaItemsComplete, &g.ui.alertIcon,   &g.cast.animationCamera};
    const std::vector<eng::Ref<eng::Node>*> visible = {&g.ui.mainCanvas, &g.ui.panelStart,
                                                       &g.ui.shopButton, &g.ui.settingsButton,
                                                       &g.ui.upgradeButtonsContainer};
    // Each is forced on first; otherwise a panel that was hidden anyway would pass without the
    // reset doing anything.
    for (auto* panel : hidden) {
        ASSERT_TRUE(*panel);
        (*panel)->setActive(true);
    }
    g.OnPlayerTappedStart();
    ASSERT_EQ(g.state, GameState::InPlay);
    g.LoadLevel();
    // Looks at the node's own flag, since a hidden parent could mask a panel left on. The visible
    // ones are checked through the hierarchy instead, because there a hidden parent would matter.
    for (auto* panel : hidden)
        EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name();
    for (auto* node : visible)
        EXPECT_TRUE(shown(*node)) << (*node)->name();
}
