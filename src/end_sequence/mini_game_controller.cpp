/*
 * Sweeps an arrow back and forth along a bar of multiplier segments and keeps the displayed offer
 * in step with the segment under it. StartSlider begins the first sweep, and the end of one sweep
 * starts the opposite one until StopSlider kills the tween. During a sweep the tween calls
 * UpdateSlider, which moves the arrow and looks for a change of segment; offerSegment then
 * recolours the labels and works out the payout. The manager from InitMiniGame is told of such
 * changes, but the slider runs without it too.
 */
#include "end_sequence/mini_game_controller.hpp"

#include "engine/ui/label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/game_manager.hpp"
#include "game/stored_values.hpp"

namespace {

// Uses the anchored x for UI rects and the world x otherwise. Results compare sensibly only within
// one frame of reference, so the arrow and the segment boundaries must be laid out alike.
float anchoredX(const eng::Node& node) {
    const eng::UiRect* rect = node.get<eng::UiRect>();
    return rect ? rect->anchoredPosition().x : node.position().x;
}

}  // namespace

std::string MiniGameController::multiplierCaption(int multiplier) {
    return "获取 " + std::to_string(multiplier) + "倍!";
}

void MiniGameController::InitMiniGame(GameManager& manager) {
    gameManager = eng::Ref<GameManager>(manager);
}

// The count is stored first because offerSegment multiplies it. The direct call to offerSegment at
// the end does not notify the manager, unlike a change found by UpdateActiveSegment.
void MiniGameController::StartSlider(int gemsEarned) {
    gemsEarnedCount = gemsEarned;
    if (eng::Label* text = gemsEarnedCountText.get()) text->text = std::to_string(gemsEarned);
    SlideRight();
    // The arrow now stands at the left end: whatever it is over is this run's offer, even
    // when it is the segment the previous run stopped on.
    offerSegment(segmentUnderArrow());
}

// The arrow, the active segment and the multiplied count keep their last values, which are the
// offer the run ended on.
void MiniGameController::StopSlider() {
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) tweens->kill(slidingTween);
    slidingTween = {};
}

bool MiniGameController::sliding() const {
    const eng::Tweens* tweens = world().system<eng::Tweens>();
    return tweens && slidingTween && tweens->isActive(slidingTween);
}

void MiniGameController::SlideRight() {
    slide(leftSliderPosition, rightSliderPosition, true);
}

void MiniGameController::SlideLeft() {
    slide(rightSliderPosition, leftSliderPosition, false);
}

void MiniGameController::slide(const eng::Ref<eng::Node>& from, const eng::Ref<eng::Node>& to,
                               bool rightwards) {
    // Ends the sweep before this one, so that two tweens never drive the arrow together. If an end
    // or the arrow is missing, no new sweep follows.
    StopSlider();
    eng::Node* start = from.get();
    eng::Node* end = to.get();
    eng::Node* arrow = slidingArrow.get();
    if (!start || !end || !arrow) return;
    // To the end it starts from, keeping its own height over the bar.
    if (auto* arrowRect = arrow->get<eng::UiRect>())
        if (const auto* startRect = start->get<eng::UiRect>())
            arrowRect->setAnchoredPosition(
                {startRect->anchoredPosition().x, arrowRect->anchoredPosition().y});
    eng::Tweens& tweens = eng::Tweens::install(world());
    // The callbacks capture a raw this, so the tween is tied to the node as its owner.
    slidingTween = tweens
                       .value(start->position().x, end->position().x, slideDuration,
                              [this](float x) { UpdateSlider(x); })
                       .ease(slideEase)
                       .onComplete([this, rightwards] {
                           // Each sweep is a new tween in the other direction; at the default
                           // duration of 1 a round trip takes 2 seconds.
                           if (rightwards)
                               SlideLeft();
                           else
                               SlideRight();
                       })
                       .owner(node())
                       .handle();
}

void MiniGameController::UpdateSlider(float worldX) {
    if (eng::Node* arrow = slidingArrow.get()) {
        const eng::Vec3 at = arrow->position();
        arrow->setPosition({worldX, at.y, 0});
    }
    UpdateActiveSegment();
}

// Half-open spans let neighbours share an edge: with 0..100 and 100..200, an x of 100 belongs to
// the second alone. A segment lacking a boundary is skipped, and the first match wins.
int MiniGameController::segmentUnderArrow() const {
    const eng::Node* arrow = slidingArrow.get();
    if (!arrow) return kNoSegment;
    const float x = anchoredX(*arrow);
    for (size_t i = 0; i < segments.size(); ++i) {
        const eng::Node* left = segments[i].leftSideBoundary.get();
        const eng::Node* right = segments[i].rightSideBoundary.get();
        if (left && right && x >= anchoredX(*left) && x < anchoredX(*right))
            return static_cast<int>(i);
    }
    return kNoSegment;
}

void MiniGameController::UpdateActiveSegment() {
    const int index = segmentUnderArrow();
    // Gaps between segments change nothing.
    if (index == kNoSegment || index == activeSegmentIndex) return;
    // The new offer is in place before the manager is called, so a handler that reads this object
    // sees the new amounts.
    offerSegment(index);
    if (GameManager* manager = gameManager.get())
        manager->OnMinigameSegmentChanged(segments[static_cast<size_t>(index)]);
}

// With 25 gems over a segment of multiplier 3, the caption names 3 and the gem count shows 75.
void MiniGameController::offerSegment(int index) {
    activeSegmentIndex = index;
    // Over no segment the video would add nothing: the offer is the plain count.
    const int multiplier =
        index == kNoSegment ? 1 : segments[static_cast<size_t>(index)].multiplier;
    UpdateActiveSegmentColor();
    if (eng::Label* text = buttonMultiplierText.get()) text->text = multiplierCaption(multiplier);
    multipliedGemsEarnedCount = stored::multiply(gemsEarnedCount, multiplier);
    if (eng::Label* text = buttonGemCountText.get())
        text->text = std::to_string(multipliedGemsEarnedCount);
}

// An index of kNoSegment equals no position in the list, so then each label takes the inactive
// colour.
void MiniGameController::UpdateActiveSegmentColor() {
    for (size_t i = 0; i < segments.size(); ++i)
        if (eng::Label* text = segments[i].text.get())
            text->color = static_cast<int>(i) == activeSegmentIndex ? activeSegmentTextColor
                                                                    : inactiveSegmentTextColor;
}
