#pragma once
// The quiet way out under a rewarded-video offer. While a video is on offer its caption
// fades in late and half-transparent, so the offer reads first; with no video it is the
// only way on and shows at once, fully.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Label;
}

class RvDeclineButtonController final : public eng::ComponentBase<RvDeclineButtonController> {
  public:
    eng::Ref<eng::Label> text;
    std::string rvAvailableText = "不用了";
    std::string rvNotAvailableText = "继续";
    float showTextDelay = 2;
    float fadeInDuration = 0.5f;
    eng::Color textColor{1, 1, 1, 1};
    bool rvIsAvailable = false;

    // Called when the offer's panel opens; calling again restarts the delay.
    void ShowButton(bool rvAvailable);

    // The caption's alpha once the fade is over.
    static constexpr float kAvailableTextAlpha = 0.5f;
};
