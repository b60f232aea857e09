// The small icons that move on their own: the spinner's turn, the rays behind a prize and
// the shop badge's hop.
#include <cmath>

#include "game_fixture.hpp"
#include "ui/alert_icon_controller.hpp"
#include "ui/spinner_icon_controller.hpp"

namespace {

TEST(TurningIcon, TurnsAtItsRateAndStaysWithinOneTurn) {
    struct Case {
        float angle, rate, seconds, expected;
    };
    const Case cases[] = {
        {0, -180, 1, -180},
        {-180, -180, 1, 0},  // a full turn every 2 s
        {350, 50, 1, 40},
        {0, -180, 0, 0},  // a frozen frame
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TurningIcon::nextAngle(c.angle, c.rate, c.seconds), c.expected, 1e-3f)
            << c.angle << " at " << c.rate << " for " << c.seconds;
}

class MovingIcons : public GameTest {};

TEST_F(MovingIcons, TheSpinnerTurnsWhileTheGameIsHeldStill) {
    boot();
    eng::Node* spinner = gm().ui.spinnerCanvas->find("spinnerIcon");
    ASSERT_NE(spinner, nullptr);
    gm().ui.spinnerCanvas->setActive(true);
    engine->world().clock().setTimeScale(0);
    frames(1);
    const float before = spinner->localEulerAngles().z;
    frames(15);  // a quarter of a second: 45 degrees clockwise
    float turned = spinner->localEulerAngles().z - before;
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    EXPECT_NEAR(turned, -45, 1);
}

TEST_F(MovingIcons, TheCompletePanelsRaysTurnWithTheGameAndRestWhileItIsHeldStill) {
    bootToStart();
    eng::Node* rays = gm().ui.panelComplete->find("completeSunburst");
    ASSERT_NE(rays, nullptr);
    gm().ui.panelComplete->setActive(true);
    frames(1);
    auto turnedOver = [&](int n) {
        const float before = rays->localEulerAngles().z;
        frames(n);
        return std::remainder(rays->localEulerAngles().z - before, 360.0f);
    };
    EXPECT_NEAR(turnedOver(30), 25, 1);  // half a second: 25 degrees anticlockwise
    engine->world().clock().setTimeScale(0);
    EXPECT_NEAR(turnedOver(30), 0, 1e-3f);
}

TEST_F(MovingIcons, TheShopBadgeHopsWhileShownAndRestsWhenHidden) {
    bootToStart();
    eng::Node& badge = *gm().ui.alertIcon;
    badge.setActive(true);
    frames(1);
    const float rest = badge.localPosition().y;
    float highest = rest;
    for (int i = 0; i < 60 * 4; ++i) {  // one hop comes within 3.25 s
        frames(1);
        highest = std::max(highest, badge.localPosition().y);
    }
    EXPECT_GT(highest, rest + 1) << "the badge hopped";
    // Hidden in the middle of a hop, it comes back in its place.
    while (std::abs(badge.localPosition().y - rest) < 1)
        frames(1);
    badge.setActive(false);
    frames(1);
    badge.setActive(true);
    frames(60);  // the next hop waits its delay again
    EXPECT_NEAR(badge.localPosition().y, rest, 1e-3f);
}

}  // namespace
