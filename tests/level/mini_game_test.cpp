// The winnings slider: the segment under the sweeping arrow decides the offer.
#include <gtest/gtest.h>

#include <vector>

#include "end_sequence/mini_game_controller.hpp"
#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

// Each test gets a fresh engine with one controller wired by hand to plain nodes and labels, so
// the expected offers follow from the positions and multipliers set here.
class WinningsSlider : public ::testing::Test {
  protected:
    // The engine is built from this store, so the store must be declared first; members are
    // destroyed in reverse order, which lets it outlive the engine.
    eng::KeyValueStore store;
    eng::Engine engine{store, eng::EngineOptions{}};
    MiniGameController* slider = nullptr;
    eng::Label* offer = nullptr;
    eng::Label* caption = nullptr;
    eng::Node* arrow = nullptr;

    // A bar 500 wide: segments of 100 with multipliers 2, 3, 5, 3, 2 and shared edges.
    void SetUp() override {
        eng::World& w = engine.world();
        eng::Node& bar = w.createNode("bar");
        slider = &bar.add<MiniGameController>();
        std::vector<eng::Node*> edges;
        // Five segments need six edges, at x = 0, 100 and so on up to 500. Segment i takes edges i
        // and i + 1, so neighbours share a node and leave no gap.
        for (int i = 0; i <= 5; ++i)
            edges.push_back(&at(bar, "edge", 100.0f * i));
        const int multipliers[] = {2, 3, 5, 3, 2};
        for (int i = 0; i < 5; ++i) {
            MiniGameSegment s;
            s.leftSideBoundary = eng::Ref<eng::Node>(*edges[i]);
            s.rightSideBoundary = eng::Ref<eng::Node>(*edges[i + 1]);
            s.text = eng::Ref<eng::Label>(w.createNode("label", &bar).add<eng::Label>());
            s.multiplier = multipliers[i];
            slider->segments.push_back(s);
        }
        slider->leftSliderPosition = eng::Ref<eng::Node>(*edges.front());
        slider->rightSliderPosition = eng::Ref<eng::Node>(*edges.back());
        arrow = &at(bar, "arrow", 250);
        slider->slidingArrow = eng::Ref<eng::Node>(*arrow);
        offer = &w.createNode("offer", &bar).add<eng::Label>();
        caption = &w.createNode("caption", &bar).add<eng::Label>();
        slider->buttonGemCountText = eng::Ref<eng::Label>(*offer);
        slider->buttonMultiplierText = eng::Ref<eng::Label>(*caption);
    }
    eng::Node& at(eng::Node& bar, const char* name, float x) {
        eng::Node& n = engine.world().createNode(name, &bar);
        n.add<eng::UiRect>(eng::Vec2{0, 0}, eng::Vec2{10, 10}).setAnchoredPosition({x, 0});
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0 / 60);
    }
    // Every offer shown while the arrow makes one sweep to the right.
    std::vector<std::string> offersOverOneSweep() {
        // The offer already on show after StartSlider counts as the first one. It also keeps the
        // list from being empty when back() is read below.
        std::vector<std::string> seen{offer->text};
        for (int i = 0; i < 60; ++i) {
            frames(1);
            // Comparing with the last entry alone drops repeated frames but keeps an offer that
            // returns later, as 120 and 80 do on the right half.
            if (offer->text != seen.back()) seen.push_back(offer->text);
        }
        return seen;
    }
};

TEST_F(WinningsSlider, TheArrowOffersEachSegmentsMultipleOfThisRunsGems) {
    slider->StartSlider(40);
    // 40 gems times 2, 3, 5, 3 and 2, in the order the arrow meets the segments.
    EXPECT_EQ(offersOverOneSweep(), (std::vector<std::string>{"80", "120", "200", "120", "80"}));
    EXPECT_EQ(caption->text, "获取 2倍!");
    EXPECT_TRUE(slider->sliding()) << "it turns back at the end";
    frames(30);
    EXPECT_LT(arrow->position().x, 500) << "sweeping back to the left";
}

TEST_F(WinningsSlider, AnArrowOnAnEdgeBelongsToTheSegmentOnItsRight) {
    // The count is set directly instead of through StartSlider, which would move the arrow off the
    // edge. x = 200 is shared by segments 1 and 2; index 2 has multiplier 5, hence 50.
    slider->gemsEarnedCount = 10;
    arrow->get<eng::UiRect>()->setAnchoredPosition({200, 0});
    slider->UpdateActiveSegment();
    EXPECT_EQ(slider->activeSegmentIndex, 2);
    EXPECT_EQ(slider->multipliedGemsEarnedCount, 50);
}

TEST_F(WinningsSlider, StoppingFreezesTheArrowAndTheOfferUnderIt) {
    slider->StartSlider(40);
    frames(30);  // about half way: the middle segment
    slider->StopSlider();
    const float x = arrow->position().x;
    const int offered = slider->multipliedGemsEarnedCount;
    frames(120);
    EXPECT_EQ(arrow->position().x, x);
    EXPECT_EQ(slider->multipliedGemsEarnedCount, offered);
    EXPECT_EQ(offered, 200);
    EXPECT_FALSE(slider->sliding());
}

TEST_F(WinningsSlider, ANewRunStartingInTheLastRunsSegmentOffersItsOwnGems) {
    slider->StartSlider(40);
    frames(10);  // still over the first segment
    slider->StopSlider();
    ASSERT_EQ(slider->activeSegmentIndex, 0);
    // The index stays 0, so an update made only on a change of segment would leave the old 80 on
    // the label instead of 7 x 2 = 14.
    slider->StartSlider(7);  // starts over the first segment again: no change to report
    EXPECT_EQ(slider->multipliedGemsEarnedCount, 14);
    EXPECT_EQ(offer->text, "14");
}

}  // namespace
