/*
 * Draws text labels that stand in the 3D world through a camera and checks the pixels. The fixture
 * adds a camera to the world of UiDrawTest, worldLabel() places labels in it and drawLabels()
 * renders them into the offscreen target with the camera's matrices. Expected places come from the
 * same camera's worldToScreenPoint(), so the tests need no pixel positions of their own. The text
 * renderer exists only with an installed font, so a test asks for the font before it draws.
 */
#include "render/text_label_renderer.hpp"

#include "engine/gfx/camera.hpp"
#include "engine/gfx/text_label.hpp"
#include "ui_draw_fixture.hpp"

namespace {

class TextLabel3dTest : public UiDrawTest {
  protected:
    void SetUp() override {
        UiDrawTest::SetUp();
        // A skip in the base's SetUp() returns from that function alone, so this one has to stop
        // by itself.
        if (IsSkipped()) return;
        eng::Node& eye = world.createNode("camera");
        camera = &eye.add<eng::Camera>();
        eye.setPosition({0, 0, -10});  // looking along +z at the origin
    }

    // The label belongs to its node in the world. The reference lets a test change it before
    // drawing.
    eng::TextLabel& worldLabel(const char* text, eng::Vec3 position) {
        eng::Node& n = world.createNode("label");
        n.setPosition(position);
        eng::TextLabel& l = n.add<eng::TextLabel>(text);
        l.size = 2;
        return l;
    }

    Picture drawLabels() {
        render::TextLabelRenderer labels(*text);
        target->bindAndClear({0, 0, 0, 1});
        // Projection times view takes world positions to clip space; the other order would give
        // wrong places.
        labels.draw(world, camera->projectionMatrix() * camera->viewMatrix(), {kSize, kSize});
        EXPECT_EQ(render::takeGlError(), "");
        return {kSize, kSize, target->read()};
    }

    eng::Camera* camera = nullptr;
};

}  // namespace

TEST_F(TextLabel3dTest, LabelDrawsWhereTheCameraSeesIt) {
    REQUIRE_INSTALLED_FONT();
    worldLabel("关卡 1", {0, 0, 0});
    worldLabel("X1.4", {0, -4, 0}).color = {0, 1, 0, 1};
    Picture p = drawLabels();
    eng::Vec3 centre = camera->worldToScreenPoint({0, 0, 0});
    eng::Vec3 below = camera->worldToScreenPoint({0, -4, 0});
    // Half the height of the area searched around a label, in pixels. For the first label it is 80
    // wide and 40 high.
    int r = 20;
    EXPECT_GT(p.inkCount(int(centre.x) - r * 2, int(centre.y) - r, int(centre.x) + r * 2,
                         int(centre.y) + r),
              100);
    // The second label is green and centred under the first.
    int greenLeft = 0, greenRight = 0;
    for (int y = int(below.y) - r; y < int(below.y) + r; ++y)
        for (int x = 0; x < kSize; ++x)
            if (p.at(x, y).g > 0.5f) ++(x < int(below.x) ? greenLeft : greenRight);
    EXPECT_GT(greenLeft, 30);
    EXPECT_GT(greenRight, 30);
}

TEST_F(TextLabel3dTest, TextReadsLeftToRightFacingTheCamera) {
    REQUIRE_INSTALLED_FONT();
    // "1" is narrow: a mirrored label would put its ink on the other side.
    eng::TextLabel& l = worldLabel("1      ", {0, 0, 0});
    // With left alignment the ink starts at the label's origin and runs to the right. Mirrored, it
    // would end there and lie to the left of it.
    l.alignment = eng::TextAlign::Left;
    eng::Rect ink = drawLabels().inkBox();
    eng::Vec3 origin = camera->worldToScreenPoint({0, 0, 0});
    // An empty ink box is inside out, min above max, so this fails before the edges are compared.
    ASSERT_LT(ink.min.x, ink.max.x) << "no ink";
    EXPECT_GE(ink.min.x, origin.x - 1);
    EXPECT_LT(ink.max.x, origin.x + 20);
}

struct HiddenCase {
    const char* why;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*hide)(eng::TextLabel&);
};

void PrintTo(const HiddenCase& c, std::ostream* out) {
    *out << "a label that is " << c.why;
}

// The reason doubles as the test's name, so it has to be a single word that GoogleTest accepts.
std::string caseName(const ::testing::TestParamInfo<HiddenCase>& c) {
    return c.param.why;
}

class HiddenLabelTest : public TextLabel3dTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenLabelTest, DrawsNothing) {
    REQUIRE_INSTALLED_FONT();
    GetParam().hide(worldLabel("关卡", {0, 0, 0}));
    EXPECT_EQ(drawLabels().inkCount(0, 0, kSize, kSize), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, HiddenLabelTest,
    ::testing::Values(HiddenCase{"inactive", [](eng::TextLabel& l) { l.node().setActive(false); }},
                      HiddenCase{"disabled", [](eng::TextLabel& l) { l.setEnabled(false); }},
                      HiddenCase{"behind",
                                 [](eng::TextLabel& l) {
                                     // The camera stands at z -10 looking along +z, so -20 is 10
                                     // units behind it.
                                     l.node().setPosition({0, 0, -20});
                                 }},
                      HiddenCase{"empty", [](eng::TextLabel& l) { l.text.clear(); }},
                      HiddenCase{"transparent", [](eng::TextLabel& l) { l.color.a = 0; }}),
    caseName);
