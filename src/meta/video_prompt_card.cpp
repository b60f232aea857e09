/*
 * Opens and closes a card by switching its container on or off and scaling a node inside it. Both
 * directions first kill the scaler's running tween, so the latest call decides how the card ends
 * up.
 */
#include "meta/video_prompt_card.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/tween/tweens.hpp"

namespace video_prompt_card {

void show(const eng::Ref<eng::Node>& node, bool visible) {
    if (eng::Node* n = node.get()) n->setActive(visible);
}

void setText(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
    if (eng::TextLabel* l = label.get()) l->text = text;
}

void open(eng::World& world, const eng::Ref<eng::Node>& container,
          const eng::Ref<eng::Node>& scaler, const eng::Ref<eng::TextLabel>& label,
          const std::string& text, float seconds, float delay) {
    show(container, true);
    setText(label, text);
    eng::Node* s = scaler.get();
    if (!s) return;
    eng::Tweens& tweens = eng::Tweens::install(world);
    // This also drops a close still under way, which would otherwise hide the card just opened.
    tweens.killTarget(*s);
    s->setLocalScale(0.0f);
    tweens.scale(*s, 1.0f, seconds).ease(eng::Ease::InOutQuad).delay(delay).realTime();
}

void close(eng::World& world, const eng::Ref<eng::Node>& container,
           const eng::Ref<eng::Node>& scaler, float seconds, eng::ObjectRef owner) {
    eng::Node* s = scaler.get();
    if (!s) {
        show(container, false);
        return;
    }
    eng::Tweens& tweens = eng::Tweens::install(world);
    tweens.killTarget(*s);
    // The completion callback keeps its own copy of the container reference, because the caller's
    // may be gone by the time the tween ends.
    tweens.scale(*s, 0.0f, seconds)
        .ease(eng::Ease::InOutQuad)
        .realTime()
        .owner(owner)
        .onComplete([container] { show(container, false); });
}

}  // namespace video_prompt_card
