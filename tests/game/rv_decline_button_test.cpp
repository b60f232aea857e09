/*
 * Drives the decline button's caption on a bare engine, with one label wired to the controller by
 * hand and no game booted. ShowButton picks the text and how it appears, and the tests then step
 * frames and read the label's alpha to time the fade.
 */
#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "ui/rv_decline_button_controller.hpp"

#include <gtest/gtest.h>

namespace {

class DeclineButton : public ::testing::Test {
  protected:
    eng::KeyValueStore store;
    eng::Engine engine{store, eng::EngineOptions{}};
    eng::Label* label = nullptr;
    RvDeclineButtonController* button = nullptr;

    void SetUp() override {
        eng::Node& node = engine.world().createNode("decline");
        label = &engine.world().createNode("text", &node).add<eng::Label>();
        button = &node.add<RvDeclineButtonController>();
        button->text = eng::Ref<eng::Label>(*label);
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so 0.7 s is 42 frames even if the product lands
        // just below.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine.frame(1.0 / 60);
    }
};

TEST_F(DeclineButton, UnderAVideoTheCaptionFadesInLateAndHalfTransparent) {
    button->ShowButton(true);
    EXPECT_TRUE(button->rvIsAvailable);
    EXPECT_EQ(label->text, "不用了");
    EXPECT_EQ(label->alpha(), 0);
    seconds(1.9);
    EXPECT_EQ(label->alpha(), 0);
    seconds(0.7);
    EXPECT_FLOAT_EQ(label->alpha(), 0.5f);
}

TEST_F(DeclineButton, ShowingItAgainRestartsTheDelay) {
    button->ShowButton(true);
    seconds(1.5);
    button->ShowButton(true);
    // Now 3 s after the first call, when its fade would be over, yet only 1.5 s after the second.
    seconds(1.5);
    EXPECT_EQ(label->alpha(), 0);
    seconds(1.1);
    EXPECT_FLOAT_EQ(label->alpha(), 0.5f);
}

TEST_F(DeclineButton, WithoutAVideoTheWayOnShowsAtOnceAndStopsAFadeUnderWay) {
    button->ShowButton(true);
    seconds(2.2);
    button->ShowButton(false);
    EXPECT_FALSE(button->rvIsAvailable);
    EXPECT_EQ(label->text, "继续");
    EXPECT_EQ(label->alpha(), 1);
    // A fade left running would pull the alpha back towards 0.5 during this second.
    seconds(1);
    EXPECT_EQ(label->alpha(), 1);
}

}  // namespace
