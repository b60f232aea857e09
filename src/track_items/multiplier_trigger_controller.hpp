#pragma once
// A math gate: a translucent panel showing a sign and a number, with arrows saying which
// way it changes the runner. The live player's contact handler calls OnHit and then applies
// the arithmetic (ApplyTo); the gate only plays its own part: it vanishes, bursts, sounds,
// and collapses its partner so that only one gate of a pair can be taken.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace eng {
class Node;
class TextLabel;
class SpriteRenderer;
class BoxCollider;
class MeshRenderer;
}  // namespace eng

// Held through checked handles only (the level includes this header).
class LevelController;
class PlayerController;
class GameManager;

class MultiplierTriggerController final : public eng::ComponentBase<MultiplierTriggerController> {
  public:
    // Which size the gate changes.
    enum class MultiplierType { Width = 0, Height = 1 };
    enum class MathOperation { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };
    // Which set of arrow sprites is shown.
    enum class SpriteType { Taller = 0, Shorter = 1, Wider = 2, Thinner = 3 };

    // Where a sliding gate turns round. Fixed: sliding does not follow the side centres.
    static constexpr float kSlideLeftX = -1.5f;
    static constexpr float kSlideRightX = 1.5f;
    static constexpr float kScaleDownSeconds = 0.1f;
    static constexpr int kRenderQueue = 1998;

    MultiplierType type = MultiplierType::Width;
    MathOperation mathOp = MathOperation::Add;
    int value = 0;  // the operand, shown as is
    eng::Ref<eng::Node> scaler;
    eng::Ref<eng::Node> textPosition;
    std::vector<eng::Ref<eng::TextLabel>> numberTexts;
    eng::Ref<eng::SpriteRenderer> sprite;
    eng::Ref<eng::BoxCollider> collider;
    eng::Ref<eng::Node> topBarContainer;
    eng::Ref<eng::Node> topBarPosition;
    std::vector<eng::Ref<eng::TextLabel>> topBarTexts;  // declared; nothing writes them
    eng::Ref<eng::SpriteRenderer> topBarSprite;
    eng::Ref<eng::Node> hitParticles;
    eng::Ref<eng::Node> trackRaycastOrigin;  // declared; not used
    std::vector<eng::Ref<eng::SpriteRenderer>> tallerSprites, shorterSprites, widerSprites,
        thinnerSprites;
    std::vector<eng::Color> spriteColors;        // [0] growing gates, [1] shrinking gates
    std::vector<eng::Color> topBarSpriteColors;  // likewise for the top bar
    eng::Ref<MultiplierTriggerController> pairedMultiplier;
    float leftSideCenter = -1.5f;  // x of a gate on the left half (the level places it)
    float rightSideCenter = 1.5f;
    float movementDuration = 2;  // seconds of one pass of a sliding gate
    eng::Ease movementEase = eng::Ease::InOutQuad;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    eng::Ref<LevelController> level;
    eng::Ref<PlayerController> player;

    // Called by the level once the gate is placed, any sliding started, its partner set
    // and type, operation and value copied from the layout: shows the sign, number, tint
    // and arrows, and makes the pair mutual.
    void InitMultiplier(LevelController& owner);
    // Shows only the arrows of that set.
    void SetActiveSprites(SpriteType spriteType);
    void ClearArrowSprites();
    // The live player ran into the gate (before the size arithmetic is applied). False,
    // with nothing done, when the gate was taken or collapsed already: the caller must
    // not apply the arithmetic a second time.
    bool OnHit();
    void OnAwardedHit();
    // The partner was taken: stop reacting at once and flatten away.
    void ScaleDown();
    // Slides between x = -1.5 and +1.5 for ever, starting on the named side.
    void StartMoveCycleLeftToRight();
    void StartMoveCycleRightToLeft();
    // Stretches the panel to `targetScale` in height and keeps labels and top bar on it.
    void UpdateScale(float targetScale);
    // Lets the gate grow with the live player's torso; nothing calls it yet.
    void OnPlayerSkeletonHeightChange();

    // The player's new size after taking this gate: its height when `type` is Height,
    // else its width. `sizeChangeMultiplier` is GameManager::playerSizeChangeMultiplier.
    // Limits are the player's business (ChangeHeight / ChangeWidth clamp).
    float ApplyTo(float currentSize, float sizeChangeMultiplier) const {
        return ApplyOperation(type, mathOp, value, currentSize, sizeChangeMultiplier);
    }
    // Add and Subtract move the size by value / 100 x the multiplier; Multiply multiplies,
    // except that a height below 1 becomes the value itself (a small runner still gets a
    // real boost); Divide divides. A Divide by 0 (a layout error) leaves the size as it is
    // rather than make it infinite.
    static float ApplyOperation(MultiplierType type, MathOperation op, int value, float currentSize,
                                float sizeChangeMultiplier);
    // Add and Multiply grow the runner; Subtract and Divide shrink it.
    static bool IsGrowing(MathOperation op) {
        return op == MathOperation::Add || op == MathOperation::Multiply;
    }
    // "+30", "-10", "×2", "÷2".
    static std::string LabelText(MathOperation op, int value);
    // Taken by the player or collapsed by its partner.
    bool isSpent() const { return spent_; }

  private:
    GameManager* manager() const;
    void startMoveCycle(float fromX, float toX);

    bool spent_ = false;
};
