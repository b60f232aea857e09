#include "ui_fixture.hpp"

using namespace eng;

namespace {

// Game code polling the pointer in its frame hook, to check the UI does not hide it.
class PointerWatcher : public ComponentBase<PointerWatcher> {
  public:
    std::vector<std::string>* journal = nullptr;
    void onFrame() override {
        if (world().pointer().down()) journal->push_back("game saw down");
    }
};

}  // namespace

const Vec2 kCentre{540, 960};

TEST_F(UiTest, ClickFiresOnReleaseOverTheSameButton) {
    Node& root = canvas("main");
    int clicks = 0;
    button("ok", root, {0, 0}, &clicks);
    press(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(ui.pressedButton(), nullptr);
    release(kCentre + Vec2(50, 20));  // anywhere over the button
    EXPECT_EQ(clicks, 1);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ActOnDownFiresOnThePressOnlyAndGameCodeStillSeesIt) {
    Node& root = canvas("main");
    std::vector<std::string> journal;
    int clicks = 0;
    Button& start = button("startTapArea", root, {0, 0}, &clicks);
    start.actOnDown = true;
    start.onClick([&journal] { journal.push_back("start"); });
    world.createNode("player").add<PointerWatcher>().journal = &journal;
    frame();
    press(kCentre);
    EXPECT_EQ(clicks, 1);
    // UI dispatch runs before the game's hooks, and the press reaches both.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "game saw down"}));
    release(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PressAndReleaseMustBothBeOverTheButton) {
    Node& root = canvas("main");
    int a = 0, b = 0;
    button("a", root, {0, 0}, &a);
    button("b", root, {0, 300}, &b);
    press(kCentre);
    release({10, 10});  // dragged off: no click
    press(kCentre);
    release(kCentre + Vec2(0, 300));  // released over another button: neither clicks
    press({10, 10});
    release(kCentre);  // pressed outside: no click
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(UiTest, HiddenAndInertButtonsDoNotAct) {
    Node& root = canvas("main");
    int below = 0, top = 0;
    button("below", root, {0, 0}, &below);
    Button& above = button("above", root, {0, 0}, &top);

    above.interactable = false;  // an inert button still covers what is under it
    tap(kCentre);
    EXPECT_EQ(top + below, 0);
    EXPECT_FALSE(ui.isInteractable(above.node()));

    above.interactable = true;
    above.node().add<CanvasGroup>().interactable = false;
    tap(kCentre);
    EXPECT_EQ(top + below, 0);

    above.node().setActive(false);  // hidden: the button below gets the tap
    tap(kCentre);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 1);

    // Hidden between press and release: the click is lost.
    press(kCentre);
    world.find("below")->setActive(false);
    world.pointer().release(kCentre);
    frame();
    EXPECT_EQ(below, 1);
}

TEST_F(UiTest, AButtonOnAParentTakesTapsOnItsChildImages) {
    Node& root = canvas("main");
    Node& frameNode = element("frame", root, {0.5f, 0.5f}, {0, 0}, {300, 300});
    int clicks = 0;
    Button& b = frameNode.add<Button>();
    b.onClick([&clicks] { ++clicks; });
    image("icon", frameNode, {0, 0}, {50, 50});
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    tap(kCentre + Vec2(100, 0));  // the frame itself has no image: nothing takes it
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, HandlersOfDestroyedOwnersAreDropped) {
    Node& root = canvas("main");
    int clicks = 0;
    Button& b = button("ok", root, {0, 0}, &clicks);
    Node& owner = world.createNode("shop");
    int ownerClicks = 0;
    b.onClick([&ownerClicks] { ++ownerClicks; }, ObjectRef(owner));
    tap(kCentre);
    world.destroy(owner);
    frame();
    tap(kCentre);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ownerClicks, 1);
    EXPECT_EQ(b.clickHandlerCount(), 1u);
}

TEST_F(UiTest, ToolsFindCentresAndTellWhatCanBeTapped) {
    world.setScreenSize({540, 960});
    Node& root = canvas("main");
    int clicks = 0;
    Button& ok = button("ok", root, {100, 200}, &clicks);
    Node& plain = world.createNode("plain", &root);
    std::optional<Vec2> centre = ui.screenCenterOf(ok.node());
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, Vec2(320, 580));
    EXPECT_FALSE(ui.screenCenterOf(plain));
    EXPECT_TRUE(ui.isShown(ok.node()));
    EXPECT_TRUE(ui.isInteractable(ok.node()));

    Image& cover = image("cover", root, {100, 200});
    EXPECT_TRUE(ui.isShown(ok.node()));
    EXPECT_FALSE(ui.isInteractable(ok.node()));  // a tap there hits the cover
    cover.receivesTouches = false;
    EXPECT_TRUE(ui.isInteractable(ok.node()));

    root.setActive(false);
    EXPECT_FALSE(ui.isShown(ok.node()));
    EXPECT_FALSE(ui.isInteractable(ok.node()));
    Node& tmpl = world.createTemplateNode("tmpl");
    EXPECT_FALSE(ui.isShown(tmpl));
}
