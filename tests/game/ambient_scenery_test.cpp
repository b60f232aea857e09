// The scenery's movers in the running game: the sea level's ships rock and sail on the
// start screen and through the level, hold still while an ad holds the game, and a level
// built again (whose load kills every running tween) rocks its new ships from the start.
#include <algorithm>
#include <vector>

#include "ambient/ship_controller.hpp"
#include "engine/core/world.hpp"
#include "game_fixture.hpp"

namespace {

class SeaLevel : public GameTest {
  protected:
    std::vector<ShipController*> ships() {
        std::vector<ShipController*> found;
        if (LevelController* level = gm().currentLevel.get()) level->node().getAllInChildren(found);
        return found;
    }
    struct Watch {
        float lowest = 90, highest = -90, sailed = 0;
    };
    // The tilt range and the distance sailed of the first ship over `s` seconds.
    Watch watch(double s) {
        Watch w;
        ShipController* ship = ships().front();
        const float startZ = ship->node().position().z;
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            frames(1);
            const float pitch = eng::math::wrapAngle180(ship->node().localEulerAngles().x);
            w.lowest = std::min(w.lowest, pitch);
            w.highest = std::max(w.highest, pitch);
        }
        w.sailed = std::abs(ship->node().position().z - startZ);
        return w;
    }
};

TEST_F(SeaLevel, ShipsRockAndSailAndAnAdHoldsThemStill) {
    store.setInt("LevelSequenceCounter", 20);  // a level of the ocean set
    bootToStart();
    ASSERT_GE(ships().size(), 6u);
    const ShipController& ship = *ships().front();
    const float angle = ship.rockAngle;
    ASSERT_GT(angle, 1);

    Watch waiting = watch(5);
    EXPECT_LT(waiting.lowest, -angle + 0.5f);
    EXPECT_GT(waiting.highest, angle - 0.5f);
    EXPECT_NEAR(waiting.sailed, ship.movementSpeed * 5, 0.3f);

    // An ad holds the time scale at 0: the ship stands, its swings are still armed.
    engine->world().clock().setTimeScale(0);
    const eng::Vec3 at = ship.node().position();
    std::vector<bool> flags;
    for (int i = 0; i < 3; ++i) {
        seconds(ship.rockDuration);
        flags.push_back(ship.forward);
    }
    EXPECT_EQ(ship.node().position(), at);
    EXPECT_NE(flags[0], flags[1]);
    EXPECT_NE(flags[1], flags[2]);
    engine->world().clock().setTimeScale(1);

    gm().OnPlayerTappedStart();
    Watch running = watch(5);
    EXPECT_LT(running.lowest, -angle + 0.5f);
    EXPECT_GT(running.highest, angle - 0.5f);
    EXPECT_GT(running.sailed, 0);
}

TEST_F(SeaLevel, ALevelBuiltAgainRocksItsNewShips) {
    store.setInt("LevelSequenceCounter", 20);
    bootToStart();
    seconds(3);
    gm().LoadLevel();
    for (int i = 0; i < 900 && gm().state != GameManager::GameState::WaitingForStart; ++i)
        frames(1);
    ASSERT_GE(ships().size(), 6u);
    const float angle = ships().front()->rockAngle;
    Watch rebuilt = watch(6);
    EXPECT_LT(rebuilt.lowest, -angle + 0.5f);
    EXPECT_GT(rebuilt.highest, angle - 0.5f);
}

}  // namespace
