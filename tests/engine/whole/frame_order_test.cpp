// The frame runs its facilities in one fixed order: a button press, then trigger
// contacts, then components (lowest frame order first), then tweens and delayed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"

using namespace eng;

namespace {

// Shared by the recorders and the button's callbacks, so the order of its entries is the order in
// which the frame ran them.
std::vector<std::string> journal;

// Writes its label when its frame hook runs, and the label with ".contact" when a trigger contact
// begins.
class Recorder : public ComponentBase<Recorder> {
  public:
    Recorder(std::string label = "", int order = 0) : label(std::move(label)), order(order) {}
    std::string label;
    int order = 0;
    int frameOrder() const override { return order; }
    void onFrame() override { journal.push_back(label); }
    void onTriggerEnter(Collider&) override { journal.push_back(label + ".contact"); }
};

}  // namespace

TEST(FrameOrder, UiThenContactsThenComponentsThenTweens) {
    journal.clear();
    KeyValueStore store;
    Engine engine(store, {});
    World& world = engine.world();

    Node& canvas = world.createNode("canvas");
    canvas.add<Canvas>();
    Node& buttonNode = world.createNode("button", &canvas);
    buttonNode.add<UiRect>(Vec2{0.5f, 0.5f}, Vec2{200, 200});
    buttonNode.add<Image>();
    Button& button = buttonNode.add<Button>();
    button.actOnDown = true;
    button.onClick([&] {
        journal.push_back("ui");
        // Scheduled first in the frame, with no delay, yet it must come out last because delayed
        // calls run after the components.
        engine.tweens().after(0, [] { journal.push_back("tween"); });
    });

    Node& runner = world.createNode("runner");
    runner.add<Recorder>("runner", 0);
    runner.add<RigidBody>().setKinematic(true);
    runner.add<SphereCollider>(0.5f).setTrigger(true);
    Node& gate = world.createNode("gate");
    gate.setPosition({0, 0, 5});
    // The gate has no recorder, so the contact appears in the journal once, from the runner's
    // side.
    gate.add<BoxCollider>(Vec3{1, 1, 1}).setTrigger(true);
    // Created after the runner but expected before it: the frame order of -100 decides, not the
    // order of creation.
    world.createNode("manager").add<Recorder>("manager", -100);
    world.createNode("camera").add<Recorder>("camera", 100);

    // A first frame with the runner 5 units from the gate. Its entries are cleared, so the journal
    // compared below holds the second frame alone.
    world.frame(1.0 / 60);
    journal.clear();
    runner.setPosition({0, 0, 5});  // overlaps the gate at the next physics step
    // The screen's centre lies on the button, and actOnDown makes the press enough without a
    // release.
    world.pointer().press(world.screenSize() * 0.5f);
    world.frame(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"ui", "runner.contact", "manager", "runner",
                                                 "camera", "tween"}));
}
