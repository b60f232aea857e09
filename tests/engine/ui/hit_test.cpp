/*
 * Checks which element a screen point hits, and how draw order, visibility and group alpha come
 * out in the draw list. The tests place overlapping elements around the centre of a 1080 x 1920
 * screen, ask the UI for the topmost one, then change order or flags and ask again. Queries read
 * the tree as it is now, so no frame has to run in between.
 */
#include "ui_fixture.hpp"

using namespace eng;

TEST_F(UiTest, LaterSiblingsAndChildrenAreOnTop) {
    Node& root = canvas("main");
    Image& back = image("back", root, {0, 0});
    Image& front = image("front", root, {50, 0});
    Image& badge = image("badge", front.node(), {0, 0}, {20, 20});
    // Back covers x 440 to 640 and front 490 to 690, so x = 550 lies in both but misses the badge
    // at 580 to 600.
    const Vec2 overlap{540 + 10, 960};
    EXPECT_EQ(ui.elementAt(overlap), &front);
    EXPECT_EQ(ui.elementAt({540 + 50, 960}), &badge);
    EXPECT_EQ(ui.elementAt({540 - 90, 960}), &back);
    EXPECT_EQ(ui.elementAt({10, 10}), nullptr);
    front.node().setAsFirstSibling();
    EXPECT_EQ(ui.elementAt(overlap), &back);
}

TEST_F(UiTest, CanvasSortOrderComesBeforeHierarchyOrder) {
    Node& spinner = canvas("spinner", 10);
    Node& main = canvas("main", 0);
    Node& loading = canvas("loading", 0);
    Image& dim = image("dim", spinner, {0, 0});
    image("panel", main, {0, 0});
    Image& logo = image("logo", loading, {0, 0});
    EXPECT_EQ(ui.elementAt({540, 960}), &dim);
    spinner.setActive(false);
    EXPECT_EQ(ui.elementAt({540, 960}), &logo);  // equal order: the later root is on top
    // Turning off the canvas component is enough to drop its elements from hit testing, though the
    // node stays active.
    loading.get<Canvas>()->setEnabled(false);
    EXPECT_EQ(ui.elementAt({540, 960})->node().name(), "panel");
}

TEST_F(UiTest, TouchesPassThroughWhatDoesNotTakeThem) {
    Node& root = canvas("main");
    Image& under = image("under", root, {0, 0});
    Label& caption = element("caption", root, {0.5f, 0.5f}, {0, 0}, {200, 100}).add<Label>("OK");
    EXPECT_EQ(ui.elementAt({540, 960}), &under);  // labels let touches through
    caption.receivesTouches = true;
    EXPECT_EQ(ui.elementAt({540, 960}), &caption);

    Node& overlay = element("overlay", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    Image& sheet = overlay.add<Image>();
    EXPECT_EQ(ui.elementAt({540, 960}), &sheet);
    sheet.color = Color{1, 1, 1, 0};  // invisible tap areas still take touches
    EXPECT_EQ(ui.elementAt({540, 960}), &sheet);
    overlay.add<CanvasGroup>().blocksTouches = false;
    EXPECT_EQ(ui.elementAt({540, 960}), &caption);
    // The group blocks touches again, but it has no area of its own to hit. With the sheet off,
    // the caption below still gets the touch.
    sheet.setEnabled(false);
    overlay.get<CanvasGroup>()->blocksTouches = true;
    EXPECT_EQ(ui.elementAt({540, 960}), &caption);
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
    Node& root = canvas("main");
    Node& panel = element("panel", root, {0.5f, 0.5f}, {0, 0}, {500, 500});
    Node& inner = element("inner", panel, {0.5f, 0.5f}, {0, 0}, {300, 300});
    Image& img = image("img", inner, {0, 0});
    img.color = Color{1, 0, 0, 0.8f};
    panel.add<CanvasGroup>().alpha = 0.5f;
    CanvasGroup& g = inner.add<CanvasGroup>();
    g.alpha = 0.5f;
    auto alphaOfImage = [&] {
        for (const UiDrawItem& d : ui.drawList())
            if (d.element == &img) return d.color.a;
        // A negative result means the image isn't in the draw list, which can't be confused with
        // an alpha of 0.
        return -1.0f;
    };
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. Turning off the inner group
    // leaves 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(alphaOfImage(), 0.2f, 1e-6f);
    EXPECT_EQ(img.color.a, 0.8f);  // the element's own colour is untouched
    g.setEnabled(false);
    EXPECT_NEAR(alphaOfImage(), 0.4f, 1e-6f);
    panel.get<CanvasGroup>()->alpha = 0;
    EXPECT_FALSE(ui.isShown(img.node()));
}

TEST_F(UiTest, DrawListFollowsDrawOrderAndSkipsHiddenElements) {
    Node& root = canvas("main");
    image("a", root, {0, 0});
    Image& b = image("b", root, {0, 0});
    image("c", root, {0, 0}).node().setActive(false);
    element("t", root, {0.5f, 0.5f}, {0, 0}, {10, 10}).add<Label>("x");
    b.node().setLocalEulerAngles({0, 0, 90});
    std::vector<UiDrawItem> items = ui.drawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].element->node().name(), "a");
    EXPECT_NEAR(items[1].rotation, 90, 1e-3f);
    // The 200 x 100 image turned by 90 degrees covers 100 x 200 around (540, 960).
    EXPECT_TRUE(nearRect(items[1].screenRect, {{490, 860}, {590, 1060}}));  // turned on its side
    EXPECT_NE(dynamic_cast<Label*>(items[2].element.get()), nullptr);
}
