/*
 * Checks the tween helpers for image alpha, group alpha and fill amount: each moves its one value
 * and stops when its target is destroyed.
 */
#include "engine/ui/ui_tweens.hpp"
#include "ui_fixture.hpp"

using namespace eng;

TEST_F(UiTest, PanelFadesTweenAlphaKeepingColourAndFollowTheirTargets) {
    Tweens& tweens = Tweens::install(world);
    Node& root = canvas("main");
    Image& background = image("background", root, {0, 0});
    background.color = Color{0, 0, 0, 0};
    alphaTween(tweens, background, 0.5f, 1).ease(Ease::Linear);
    CanvasGroup& group = root.add<CanvasGroup>();
    group.alpha = 0;
    alphaTween(tweens, group, 1, 1).ease(Ease::Linear);
    Image& fill = image("fill", root, {0, 0});
    fill.setFillAmount(0);
    fillTween(tweens, fill, 0.75f, 1).ease(Ease::Linear);
    world.frame(0.25);
    world.frame(0.25);
    // Half of the one-second tweens has passed: 0.5 * 0.5 = 0.25 for the image, 0.5 for the group
    // and 0.75 * 0.5 = 0.375 for the fill.
    EXPECT_NEAR(background.color.a, 0.25f, 1e-4f);
    EXPECT_EQ(background.color.withAlpha(0), (Color{0, 0, 0, 0}));
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(fill.fillAmount(), 0.375f, 1e-4f);

    world.destroy(fill.node());
    world.frame(0.25);  // the fill tween is dropped, not run on a freed image
    world.frame(0.25);
    EXPECT_NEAR(background.color.a, 0.5f, 1e-4f);
    // The two fades finished at 1 s and the fill tween went with its image, so none is left.
    EXPECT_EQ(tweens.activeCount(), 0u);
}
