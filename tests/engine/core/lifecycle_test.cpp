/*
 * Checks when a World calls the hooks of its components, and how nodes are copied, destroyed and
 * referred to by handles. Probe components write each hook into a journal, which the fixture
 * points at its own log, so a test builds nodes, steps frames and compares the log as an ordered
 * list. Creating and enabling happen at once, while the first-enable and frame hooks wait for a
 * frame. Destruction waits for the end of one.
 */
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "test_util.hpp"

using namespace eng;

namespace {

// Shared by all probes, including copies made by instantiate, which no test constructs by hand.
// While it is null the hooks write nothing.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal as "<label>.<hook>".
class Probe : public ComponentBase<Probe> {
  public:
    explicit Probe(std::string label = "", int order = 0) : label(std::move(label)), order(order) {}
    std::string label;
    int order;
    Ref<Node> target;    // a node inside the same template, for remapping
    Ref<Probe> partner;  // a component inside the same template
    Ref<Node> outside;   // something outside any template
    int frames = 0;

    // Lower numbers get their frame earlier; probes with the same number go by creation.
    int frameOrder() const override { return order; }
    void onCreate() override { note("create"); }
    void onEnabled() override { note("enable"); }
    void onDisabled() override { note("disable"); }
    void onFirstEnable() override { note("first"); }
    void onFrame() override {
        ++frames;
        note("frame");
    }

  private:
    void note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
};

}  // namespace

class LifecycleTest : public ::testing::Test {
  protected:
    World world;
    std::vector<std::string> log;
    void SetUp() override { journal = &log; }
    // The fixture's members are destroyed after this, the log before the world. Without the reset,
    // a hook run while the world is torn down would write into a dead vector.
    void TearDown() override { journal = nullptr; }
    void frame() { world.frame(1.0 / 60); }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    Node& n = world.createNode("n");
    n.add<Probe>("a");
    // Both hooks ran inside add, before any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));
    log.clear();
    frame();
    frame();
    // The first-enable hook comes once, just ahead of the first frame hook and in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.first", "a.frame", "a.frame"}));
}

TEST_F(LifecycleTest, FrameOrderPutsLowerNumbersFirstThenCreationOrder) {
    world.createNode("cam").add<Probe>("camera", 100);
    world.createNode("p1").add<Probe>("player1", 0);
    world.createNode("gm").add<Probe>("manager", -100);
    world.createNode("p2").add<Probe>("player2", 0);
    // This frame also writes the first-enable hooks; it is run and cleared so that the next one
    // holds frame hooks alone.
    frame();
    log.clear();
    frame();
    // The camera was added first but has order 100, so it comes last. The players tie at 0 and
    // keep the order they were created in.
    EXPECT_EQ(log, (std::vector<std::string>{"manager.frame", "player1.frame", "player2.frame",
                                             "camera.frame"}));
}

TEST_F(LifecycleTest, HiddenComponentsSkipFramesAndStartWhenFirstShown) {
    Node& n = world.createNode("n");
    n.setActive(false);
    Probe& p = n.add<Probe>("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.create"}));  // created even while hidden
    frame();
    EXPECT_EQ(p.frames, 0);
    n.setActive(true);
    frame();
    n.setActive(false);
    frame();
    // The hidden frames left no trace: enable was written when the node was shown, and first and
    // frame by the one frame run while it was visible.
    EXPECT_EQ(
        log, (std::vector<std::string>{"a.create", "a.enable", "a.first", "a.frame", "a.disable"}));
    p.setEnabled(false);
    n.setActive(true);  // shown but disabled: no enable hook
    EXPECT_EQ(log.back(), "a.disable");
    // The enable hook needs both a shown node and an enabled component, and fires when the second
    // of the two comes true.
    p.setEnabled(true);
    EXPECT_EQ(log.back(), "a.enable");
}

// Waiting components are looked at again only when something may have woken them; each
// way of waking one must still start it at the next frame.
TEST_F(LifecycleTest, AWaitingComponentStartsAtTheFrameAfterAnyWayOfShowingIt) {
    struct Case {
        const char* name;
        // Each case hides the probe one way and wakes it by the matching call. In the last case
        // the old parent stays hidden and only the move brings the node into view.
        void (*hide)(Node& holder, Probe& probe);
        void (*show)(World& world, Node& holder, Probe& probe);
    };
    const Case cases[] = {
        {"its node shown", [](Node& n, Probe&) { n.setActive(false); },
         [](World&, Node& n, Probe&) { n.setActive(true); }},
        {"an ancestor shown", [](Node& n, Probe&) { n.parent()->setActive(false); },
         [](World&, Node& n, Probe&) { n.parent()->setActive(true); }},
        {"enabled", [](Node&, Probe& p) { p.setEnabled(false); },
         [](World&, Node&, Probe& p) { p.setEnabled(true); }},
        {"moved under a shown parent", [](Node& n, Probe&) { n.parent()->setActive(false); },
         [](World& w, Node& n, Probe&) { n.setParent(&w.createNode("shown")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case. All of them write to the same journal, so the checks
        // use the probe's frame count instead of the log.
        World w;
        Node& holder = w.createNode("holder", &w.createNode("parent"));
        Probe& probe = holder.add<Probe>("p");
        c.hide(holder, probe);
        // Several frames pass so that the probe has been looked at and set aside as waiting before
        // it is shown.
        for (int i = 0; i < 3; ++i)
            w.frame(1.0 / 60);
        EXPECT_EQ(probe.frames, 0);
        c.show(w, holder, probe);
        w.frame(1.0 / 60);
        // Exactly 1: it starts in the very next frame and is not run twice in it.
        EXPECT_EQ(probe.frames, 1);
    }
}

TEST_F(LifecycleTest, AComponentShownByAnotherFirstEnableStartsTheNextFrame) {
    struct Revealer : ComponentBase<Revealer> {
        Ref<Node> hidden;
        void onFirstEnable() override { hidden->setActive(true); }
    };
    Node& hidden = world.createNode("hidden");
    hidden.setActive(false);
    Probe& early = hidden.add<Probe>("early");  // waits ahead of the revealer
    frame();
    world.createNode("revealer").add<Revealer>().hidden = hidden;
    // Drops the create and enable hooks written so far, as only the order from the reveal on
    // matters.
    log.clear();
    frame();  // the revealer starts and shows `early`, already passed over this frame
    EXPECT_EQ(early.frames, 0);
    frame();
    // The enable hook was written during the revealer's frame, the other two in the frame after
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"early.enable", "early.first", "early.frame"}));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameStartNextFrame) {
    struct Spawner : ComponentBase<Spawner> {
        bool spawned = false;
        void onFrame() override {
            // Spawns one child only; a new one each frame would put further create and enable
            // hooks into the log.
            if (spawned) return;
            spawned = true;
            world().createNode("child").add<Probe>("late");
        }
    };
    world.createNode("s").add<Spawner>();
    frame();
    // The child was created and enabled at once inside the running frame, but got neither its
    // first-enable nor its frame hook there.
    EXPECT_EQ(log, (std::vector<std::string>{"late.create", "late.enable"}));
    frame();
    EXPECT_EQ(log.back(), "late.frame");
}

TEST_F(LifecycleTest, InstantiateCopiesTheSubtreeAndRemapsInnerReferences) {
    Node& outsider = world.createNode("outsider");
    Node& tpl = world.defineTemplate("thing");
    Node& arm = world.createTemplateNode("arm", &tpl);
    arm.setLocalPosition({0, 1, 0});
    arm.setTag("Arm");
    arm.setLayer(world.layer("Track"));
    Probe& rootProbe = tpl.add<Probe>("root");
    Probe& armProbe = arm.add<Probe>("arm");
    rootProbe.target = Ref<Node>(arm);
    rootProbe.partner = Ref<Probe>(armProbe);
    rootProbe.outside = Ref<Node>(outsider);
    EXPECT_TRUE(log.empty());  // templates run no hooks

    Node& parent = world.createNode("parent");
    parent.setPosition({10, 0, 0});
    Node& copy = world.instantiate(*world.templateNamed("thing"), &parent);
    // Every create comes before the first enable, and the root before its child, so an enable hook
    // already finds the whole copied subtree created.
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.create", "arm.create", "root.enable", "arm.enable"}));
    Probe* copyProbe = copy.get<Probe>();
    ASSERT_NE(copyProbe, nullptr);
    Node* copyArm = copy.find("arm");
    ASSERT_NE(copyArm, nullptr);
    // References to nodes and components inside the template now lead to their counterparts in the
    // copy, while the one that points outside still leads to the same node.
    EXPECT_EQ(copyProbe->target.get(), copyArm);
    EXPECT_EQ(copyProbe->partner.get(), copyArm->get<Probe>());
    EXPECT_EQ(copyProbe->outside.get(), &outsider);
    EXPECT_EQ(copyArm->tag(), "Arm");
    EXPECT_EQ(copyArm->layer(), world.layer("Track"));
    // The parent stands at x = 10 and the arm's local position is (0, 1, 0), which together give
    // (10, 1, 0).
    EXPECT_TRUE(near3(copyArm->position(), {10, 1, 0}));  // template pose as local pose
    EXPECT_EQ(rootProbe.target.get(), &arm);              // the template is untouched

    // A copy of a live object copies its current state.
    copyArm->setLocalPosition({0, 2, 0});
    copyProbe->label = "changed";
    // The source is now the live copy and not the template, so the moved arm and the new label
    // must carry over, and the inner references must be remapped once more.
    Node& second = world.instantiate(copy, &parent);
    EXPECT_TRUE(near3(second.find("arm")->position(), {10, 2, 0}));
    EXPECT_EQ(second.get<Probe>()->label, "changed");
    EXPECT_EQ(second.get<Probe>()->target.get(), second.find("arm"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNull) {
    struct Killer : ComponentBase<Killer> {
        Ref<Node> victim;
        bool victimStillThere = false;
        void onFrame() override {
            // Once the victim is gone the handle reads null, so the second frame below does not
            // destroy it again.
            if (Node* v = victim.get()) {
                world().destroy(*v);
                victimStillThere = victim.get() != nullptr;  // usable until the frame ends
            }
        }
    };
    Node& victim = world.createNode("victim");
    Node& child = world.createNode("child", &victim);
    Probe& probe = child.add<Probe>("child");
    // The plain references above dangle once the frame has run; from then on only these handles
    // may be used to ask about the objects.
    Ref<Node> victimRef(victim), childRef(child);
    Ref<Probe> probeRef(probe);
    Killer& killer = world.createNode("killer").add<Killer>();
    killer.victim = victimRef;
    frame();
    EXPECT_TRUE(killer.victimStillThere);
    // Only the parent was destroyed, yet its child and the child's component go with it.
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // The component still gets its disable hook on the way out.
    EXPECT_EQ(log.back(), "child.disable");
    frame();  // nothing dangles in the frame list
}

TEST_F(LifecycleTest, TimedDestroyRunsOnTheSceneClock) {
    Node& n = world.createNode("n");
    Ref<Node> ref(n);
    world.destroy(n, 1.0f);
    // With the scale at 0 the 120 frames below are two seconds of real time but none on the scene
    // clock, so the one-second delay does not run down.
    world.clock().setTimeScale(0);
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_TRUE(ref);
    world.clock().setTimeScale(1);
    // 59 frames of 1/60 s fall just short of the delay.
    for (int i = 0; i < 59; ++i)
        frame();
    EXPECT_TRUE(ref);
    // The 60th frame brings the clock to about one second. A sum of 1/60 steps may miss it by a
    // rounding error, so a second frame makes the outcome certain.
    frame();
    frame();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, StaleHandlesNeverResolveToARecycledSlot) {
    Node& a = world.createNode("a");
    Ref<Node> stale(a);
    world.destroy(a);
    // The node is only released at the end of a frame; without this its slot could not be taken by
    // the nodes created next.
    frame();
    // Ten new nodes give the freed slot every chance to be used again. The old handle must then
    // read null and not lead to one of them.
    for (int i = 0; i < 10; ++i)
        world.createNode("b");
    EXPECT_EQ(stale.get(), nullptr);
}
