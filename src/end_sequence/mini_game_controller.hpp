#pragma once
// The winnings slider on the complete screen: an arrow sweeps back and forth over a bar
// of segments, each with a multiplier; the segment under the arrow decides what the
// video offer pays ("获取 3倍!" and the multiplied gems). Stopping freezes the arrow and
// the offer under it.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"

namespace eng {
class Label;
class Node;
}  // namespace eng
class GameManager;

// One stretch of the bar: its edges, its label and what it multiplies by.
struct MiniGameSegment {
    eng::Ref<eng::Node> leftSideBoundary, rightSideBoundary;
    eng::Ref<eng::Label> text;
    int multiplier = 1;
};

class MiniGameController final : public eng::ComponentBase<MiniGameController> {
  public:
    using SlidingBarSegment = MiniGameSegment;

    eng::Ref<eng::Node> leftSliderPosition, rightSliderPosition, slidingArrow;
    std::vector<SlidingBarSegment> segments;  // left to right
    int activeSegmentIndex = 0;
    float slideDuration = 1;
    eng::Ease slideEase = eng::Ease::InOutQuad;
    eng::Ref<eng::Label> gemsEarnedCountText, buttonMultiplierText, buttonGemCountText;
    eng::Color activeSegmentTextColor{1, 1, 1, 1};
    eng::Color inactiveSegmentTextColor{1, 1, 1, 0.5f};
    int multipliedGemsEarnedCount = 0;
    int gemsEarnedCount = 0;
    eng::TweenHandle slidingTween;
    eng::Ref<GameManager> gameManager;

    static constexpr int kNoSegment = -1;

    void InitMiniGame(GameManager& manager);
    // A new run for this level's gems: the offer is set at once from the segment under
    // the arrow's start, so nothing of an earlier run is ever offered.
    void StartSlider(int gemsEarned);
    void StopSlider();
    void SlideRight();
    void SlideLeft();
    void UpdateSlider(float worldX);
    void UpdateActiveSegment();
    void UpdateActiveSegmentColor();
    bool sliding() const;

    // "获取 " + N + "倍!"
    static std::string multiplierCaption(int multiplier);

  private:
    void slide(const eng::Ref<eng::Node>& from, const eng::Ref<eng::Node>& to, bool rightwards);
    // The segment the arrow is over (left edge inclusive, right edge exclusive), or none.
    int segmentUnderArrow() const;
    void offerSegment(int index);
};
