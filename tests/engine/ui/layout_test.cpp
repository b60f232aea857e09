#include "engine/core/test_util.hpp"
#include "ui_fixture.hpp"

using namespace eng;

TEST(CanvasScale, FollowsTheScreenSideItMatches) {
    struct Case {
        Vec2 screen;
        float matchHeight;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1, {1080, 1920}},
        {{540, 960}, 0, 0.5f, {1080, 1920}},
        {{1440, 2560}, 0.5f, 4.0f / 3, {1080, 1920}},
        {{1080, 2400}, 0, 1, {1080, 2400}},
        {{1080, 2400}, 1, 1.25f, {864, 1920}},
        {{1080, 2400}, 0.5f, 1.118034f, {965.981f, 2146.625f}},
    };
    for (const Case& c : cases) {
        World w;
        w.setScreenSize(c.screen);
        Canvas& cv = w.createNode("c").add<Canvas>();
        cv.matchHeight = c.matchHeight;
        cv.fitToScreen();
        EXPECT_NEAR(cv.scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(cv.size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(cv.size().y, c.canvasSize.y, 1e-2f);
        std::optional<Vec2> centre = Ui::install(w).screenCenterOf(cv.node());
        ASSERT_TRUE(centre);
        EXPECT_EQ(*centre, c.screen * 0.5f);
    }
}

TEST_F(UiTest, CornerAnchoredRectsLandOnTheScreenUnderScaledCanvases) {
    struct Case {
        Vec2 screen;
        Rect expected;  // pixels
    };
    // Top-right corner, 20 units in from the right and 30 down, 200 x 100 units.
    const Case cases[] = {
        {{1080, 1920}, {{860, 1790}, {1060, 1890}}},
        {{540, 960}, {{430, 895}, {530, 945}}},
        {{1080, 2400}, {{860, 2270}, {1060, 2370}}},  // taller phone: still at the top
    };
    for (const Case& c : cases) {
        world.setScreenSize(c.screen);
        Node& root = canvas("hud");
        Node& n = world.createNode("gems", &root);
        UiRect& r = n.add<UiRect>(Vec2(1, 1), Vec2(200, 100));
        r.setPivot({1, 1});
        r.setAnchoredPosition({-20, -30});
        EXPECT_TRUE(nearRect(r.screenRect(), c.expected)) << c.screen.x << "x" << c.screen.y;
        // UI world space is screen pixels: the node sits at its pivot's pixel.
        EXPECT_TRUE(near3(n.position(), {c.expected.max, 0}));
        world.destroy(root);
        frame();
    }
}

TEST_F(UiTest, StretchedPanelsInsetTheirChildren) {
    world.setScreenSize({540, 960});
    Node& root = canvas("main");
    Node& panel = world.createNode("panel", &root);
    UiRect& p = panel.add<UiRect>();
    p.setAnchors({0, 0}, {1, 1});
    p.setSize({-100, -200});  // 50 units in on each side, 100 at top and bottom
    Node& child = world.createNode("child", &panel);
    UiRect& c = child.add<UiRect>(Vec2(0, 0), Vec2(50, 50));
    c.setPivot({0, 0});
    c.setAnchoredPosition({10, 10});
    EXPECT_TRUE(nearRect(p.screenRect(), {{25, 50}, {515, 910}}));
    EXPECT_TRUE(nearRect(c.screenRect(), {{30, 55}, {55, 80}}));

    // Resizing the panel keeps the child's anchored position (it stays 10 from the corner).
    p.setSize({0, 0});
    EXPECT_EQ(c.anchoredPosition(), Vec2(10, 10));
    EXPECT_TRUE(nearRect(c.screenRect(), {{5, 5}, {30, 30}}));
}

TEST_F(UiTest, WorldAndAnchoredPositionsAgreeForSiblings) {
    // The slider: an arrow moved by world x between two markers, compared by anchored x.
    world.setScreenSize({540, 960});
    Node& root = canvas("main");
    Node& bar = element("bar", root, {0.5f, 0.5f}, {0, -200}, {800, 100});
    Node& left = element("left", bar, {0.5f, 0.5f}, {-400, 0}, {10, 10});
    Node& right = element("right", bar, {0.5f, 0.5f}, {400, 0}, {10, 10});
    Node& arrow = element("arrow", bar, {0.5f, 0.5f}, {0, 0}, {40, 40});
    EXPECT_NEAR(left.position().x, 70, 1e-3f);  // (1080 / 2 - 400) units at scale 0.5
    EXPECT_NEAR(right.position().x, 470, 1e-3f);

    arrow.setPosition({370, arrow.position().y, 0});
    float x = arrow.get<UiRect>()->anchoredPosition().x;
    EXPECT_NEAR(x, 200, 1e-3f);  // 100 px right of the centre is 200 units
    EXPECT_GE(x, left.get<UiRect>()->anchoredPosition().x);
    EXPECT_LT(x, right.get<UiRect>()->anchoredPosition().x);
    arrow.get<UiRect>()->setAnchoredPosition({-400, 0});
    EXPECT_NEAR(arrow.position().x, left.position().x, 1e-3f);
}

TEST_F(UiTest, ScreenResizeKeepsAnchoredPositions) {
    Node& root = canvas("main");
    Node& top = element("title", root, {0.5f, 1}, {0, -100}, {400, 80});
    frame();
    world.setScreenSize({1080, 2400});
    frame();  // the UI step refits the canvas before anything reads it
    EXPECT_EQ(top.get<UiRect>()->anchoredPosition(), Vec2(0, -100));
    EXPECT_TRUE(near3(top.position(), {540, 2300, 0}));
}

TEST_F(UiTest, LocalScaleAndParentsScaleTheScreenRect) {
    Node& root = canvas("main");
    Node& gems = element("gems", root, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Node& icon = element("icon", gems, {1, 0.5f}, {0, 0}, {20, 20});
    gems.setLocalScale(1.25f);  // the pulse
    EXPECT_TRUE(nearRect(gems.get<UiRect>()->screenRect(), {{415, 897.5f}, {665, 1022.5f}}));
    EXPECT_TRUE(nearRect(icon.get<UiRect>()->screenRect(), {{652.5f, 947.5f}, {677.5f, 972.5f}}));
}
