/*
 * Checks when overlapping colliders are told of each other, who is told and in what order. The
 * tests place nodes, run frames and compare the journal, to which TriggerLog components add lines
 * such as "player.enter:gate": the log's label, the event, then the other collider's node. A move
 * or a switch made between frames shows up only once a later frame has run a step. Tests that loop
 * over flags, clocks or bodies build a World per case, so nothing carries over. The order of lines
 * follows the order in which nodes were created, so reordering the setup changes the expected
 * lists.
 */
#include <functional>

#include "physics_fixture.hpp"

using namespace eng;

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, OverlapLastingManyStepsEntersOnceAndExitsOnceOnSeparation) {
    Node& player = runner("player", {0, 0, -5});
    volume("gate", {0, 0.5f, 0}, {2, 1, 0.5f});
    frame(3);
    EXPECT_TRUE(journal.empty());

    player.setPosition({0, 0, 0});
    frame();
    player.setPosition({0.3f, 0, 0.1f});  // still inside
    frame(5);
    // Six frames of overlap leave one enter per side: moving within the gate does not repeat it,
    // and nothing is sent for staying. The player's line comes first because the player was
    // created first.
    EXPECT_EQ(journal, (Strings{"player.enter:gate", "gate.enter:player"}));
    // Two lines in the journal but one pair: the count is per overlap, not per listener.
    EXPECT_EQ(physics.triggerPairCount(), 1u);

    journal.clear();
    player.setPosition({0, 0, 5});
    frame(3);
    EXPECT_EQ(journal, (Strings{"player.exit:gate", "gate.exit:player"}));
    EXPECT_EQ(physics.triggerPairCount(), 0u);
}

// A pair is reported when at least one side is a trigger and at least one has a body. The same
// collider may supply both, as the runner does against a solid wall.
TEST_F(PhysicsTest, PairReportsOnlyWithATriggerAndABody) {
    struct Case {
        bool aTrigger, aBody, bTrigger, bBody;
        bool reported;
    };
    const Case cases[] = {
        {true, true, true, false, true},     // runner capsule vs trigger volume
        {true, true, false, false, true},    // runner vs a solid wall
        {false, true, true, false, true},    // solid body part vs a trigger volume
        {true, true, true, true, true},      // two runners
        {true, false, true, false, false},   // two static triggers
        {true, false, false, false, false},  // static trigger on static solid
        {false, true, false, false, false},  // solid vs solid is a contact, not a trigger
    };
    for (const Case& c : cases) {
        World w;
        Physics::install(w);
        Journal log;
        auto make = [&](const char* name, bool trigger, bool body, float x) {
            Node& n = w.createNode(name);
            n.setPosition({x, 0, 0});
            if (body) n.add<RigidBody>().setKinematic(true);
            n.add<SphereCollider>(0.5f).setTrigger(trigger);
            n.add<TriggerLog>(&log, name);
        };
        make("a", c.aTrigger, c.aBody, 0);
        // The centres are 0.6 apart and the radii add up to 1.0, so the spheres overlap in every
        // case and only the four flags decide the result.
        make("b", c.bTrigger, c.bBody, 0.6f);
        w.frame(1.0 / 60);
        EXPECT_EQ(!log.empty(), c.reported) << c.aTrigger << c.aBody << c.bTrigger << c.bBody;
    }
}

TEST_F(PhysicsTest, LeavingThePhysicsWorldSendsNoExitAndReturningEntersAfresh) {
    struct Way {
        const char* name;
        // Gets the pad's node and returns the one to hide, so one loop can switch the pad or its
        // parent; set() does not call it when byComponent is true.
        std::function<Node&(Node& collider)> target;  // which node to switch
        bool byComponent;
    };
    const Way ways[] = {
        {"disable collider", [](Node& n) -> Node& { return n; }, true},
        {"hide collider node", [](Node& n) -> Node& { return n; }, false},
        {"hide parent", [](Node& n) -> Node& { return *n.parent(); }, false},
    };
    for (const Way& way : ways) {
        journal.clear();
        Node& holder = node("holder", {0, 0, 0});
        Node& pad = volume("pad", {0, 0.5f, 0});
        pad.setParent(&holder);
        Node& player = runner("player", {0, 0, 0});
        frame();
        // Stops the test unless the overlap was entered, one line per side; without that, the
        // silence expected below would prove nothing.
        ASSERT_EQ(journal.size(), 2u) << way.name;

        journal.clear();
        auto set = [&](bool on) {
            if (way.byComponent)
                pad.get<BoxCollider>()->setEnabled(on);
            else
                way.target(pad).setActive(on);
        };
        set(false);
        frame(3);
        EXPECT_TRUE(journal.empty()) << way.name;  // no exit, although the player is inside
        set(true);
        frame(2);
        // The pad comes first here because it was created before the player. The lines appear
        // though nothing moved, since the old pair was forgotten when the pad left.
        EXPECT_EQ(journal, (Strings{"pad.enter:player", "player.enter:pad"})) << way.name;
        // Destroying the holder has to take its child, the pad, along: a pad left behind would
        // overlap the next round's player and break the count of 2 above.
        world.destroy(holder);
        world.destroy(player);
        frame();
    }
}

TEST_F(PhysicsTest, DestroyingAnOverlappingColliderSendsNoExit) {
    Node& player = runner("player", {0, 0, 0});
    Node& gem = volume("gem", {0, 0.5f, 0});
    frame();
    journal.clear();
    world.destroy(gem);
    frame(3);
    EXPECT_TRUE(journal.empty());
    // An empty journal alone could hide a pair that is still remembered. The count shows it is
    // gone, and moving the player away afterwards must not bring out a late exit.
    EXPECT_EQ(physics.triggerPairCount(), 0u);
    player.setPosition({0, 0, 10});
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, DisableAndEnableWithinOneFrameStillGivesAFreshEnter) {
    runner("player", {0, 0, 0});
    Node& pad = volume("pad", {0, 0.5f, 0});
    frame();
    journal.clear();
    // Both switches happen before the next step, so a step that only compared the collider's state
    // with the one it saw last would find no change. Switching off has to end the pair at once for
    // a second enter to come.
    pad.get<BoxCollider>()->setEnabled(false);
    pad.get<BoxCollider>()->setEnabled(true);
    frame();
    EXPECT_EQ(journal, (Strings{"player.enter:pad", "pad.enter:player"}));
}

TEST_F(PhysicsTest, EventsReachAncestorsUpToTheBodyOwnerOnly) {
    // level > character (body) > container > mainCollider (capsule trigger)
    Node& level = node("level");
    level.add<TriggerLog>(&journal, "level");
    Node& character = node("character", {0, 0, 0}, &level);
    character.add<RigidBody>().setKinematic(true);
    character.add<TriggerLog>(&journal, "character");
    Node& container = node("container", {0, 0, 0}, &character);
    container.add<TriggerLog>(&journal, "container");
    Node& mainCollider = node("mainCollider", {0, 0, 0}, &container);
    mainCollider.add<CapsuleCollider>(0.3f, 1.8f).setTrigger(true);
    // The label "own" differs from the node's name, so the journal tells listener from collider:
    // the gate is told of mainCollider, not of the character that owns the body.
    TriggerLog& own = mainCollider.add<TriggerLog>(&journal, "own");
    own.setEnabled(false);  // disabled components still hear contacts
    // A static gate under a parent: only the gate's own node hears, its parent does not.
    Node& gateParent = node("gateParent", {0, 0, 0}, &level);
    gateParent.add<TriggerLog>(&journal, "gateParent");
    Node& gate = node("gate", {0, 0.5f, 0}, &gateParent);
    gate.add<BoxCollider>().setTrigger(true);
    gate.add<TriggerLog>(&journal, "gate");

    frame();
    // The event climbs from the collider's node outwards and stops at the node with the RigidBody,
    // so level stays silent. The gate has no body above it, which is why its event does not climb
    // at all.
    EXPECT_EQ(journal, (Strings{"own.enter:gate", "container.enter:gate", "character.enter:gate",
                                "gate.enter:mainCollider"}));
}

TEST_F(PhysicsTest, TakingOneGateDropsThePartnersQueuedEnter) {
    Node& player = runner("player", {0, 0, -3});
    Node& left = volume("left", {-0.5f, 0.5f, 0}, {1, 1, 0.2f});
    Node& right = volume("right", {0.5f, 0.5f, 0}, {1, 1, 0.2f});
    // Taking a gate switches its partner's collider off at once.
    player.get<TriggerLog>()->onEnter = [&](Collider& gate) {
        Node& partner = &gate.node() == &left ? right : left;
        partner.get<BoxCollider>()->setEnabled(false);
    };
    frame();
    player.setPosition({0, 0, 0});  // touches both in the same step
    frame(2);
    // Left was created first, so its enter is handled first and switches right off. Right's enter
    // from the same step is then dropped for both sides, while left still hears of the player. The
    // second frame would show a late line for right.
    EXPECT_EQ(journal, (Strings{"player.enter:left", "left.enter:player"}));
}

TEST_F(PhysicsTest, ExitsComeBeforeEntersAndEachInCreationOrder) {
    Node& player = runner("player", {0, 0, 0});
    volume("old", {0, 0.5f, 0});
    volume("early", {0, 0.5f, 10.2f});  // created first, though farther along
    volume("late", {0, 0.5f, 10});
    frame();
    journal.clear();
    // One move leaves old and reaches both other volumes, so a single step has one exit and two
    // enters to put in order.
    player.setPosition({0, 0, 10.1f});
    frame();
    EXPECT_EQ(journal, (Strings{"player.exit:old", "old.exit:player", "player.enter:early",
                                "early.enter:player", "player.enter:late", "late.enter:player"}));
}

TEST_F(PhysicsTest, NothingIsReportedWhileTheTimeScaleIsZero) {
    Node& player = runner("player", {0, 0, -5});
    volume("gem", {0, 0.5f, 0});
    frame();
    // Taken after a first frame, so the comparison below covers only the frames run while time
    // stands still.
    uint64_t steps = physics.stepCount();
    world.clock().setTimeScale(0);
    player.setPosition({0, 0, 0});
    frame(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(physics.stepCount(), steps);
    world.clock().setTimeScale(1);
    // A pause only delays the report: the first step after it finds the overlap made meanwhile and
    // tells both sides.
    frame();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsTest, StepsFollowTheScaledClockWithACapPerFrame) {
    struct Case {
        float timeScale, step;
        double frameSeconds;
        int frames;
        uint64_t expectedSteps;
    };
    // Expected steps are frames * frameSeconds * timeScale / step. At scale 0.5 each frame brings
    // half a step, so the remainder must carry over for 60 frames to give 30 steps. The last case
    // asks for (1/3) / (1/60) = 20 steps and gets 8.
    const Case cases[] = {
        {1, 1.0f / 60, 1.0 / 60, 60, 60},
        {1, 1.0f / 60, 1.0 / 30, 30, 60},
        {0.4f, 0.4f / 60, 1.0 / 60, 60, 60},  // the time booster keeps 60 steps a second
        {0.5f, 1.0f / 60, 1.0 / 60, 60, 30},
        {1, 1.0f / 60, 1.0 / 3, 1, 8},  // a hitch pays for at most the cap
    };
    for (const Case& c : cases) {
        World w;
        Physics& p = Physics::install(w);
        w.clock().setTimeScale(c.timeScale);
        w.clock().setPhysicsStep(c.step);
        for (int i = 0; i < c.frames; ++i)
            w.frame(c.frameSeconds);
        EXPECT_EQ(p.stepCount(), c.expectedSteps) << c.timeScale << " " << c.frameSeconds;
    }
}

TEST_F(PhysicsTest, TemplatesNeverTakePartButTheirCopiesDo) {
    runner("player", {0, 0, 0});
    Node& blueprint = world.defineTemplate("gem");
    blueprint.add<SphereCollider>(0.5f).setTrigger(true);
    blueprint.add<TriggerLog>(&journal, "gem");
    frame(2);
    EXPECT_TRUE(journal.empty());
    // The copy brings the trigger and the TriggerLog with its label and journal, so its lines land
    // beside the player's.
    world.instantiate(blueprint, {0, 0.5f, 0}, math::identity());
    frame();
    EXPECT_EQ(journal, (Strings{"player.enter:gem", "gem.enter:player"}));
}

TEST_F(PhysicsTest, TriggerFollowsItsSizeAndTheNonUniformScaleOfItsParents) {
    Node& player = runner("player", {0, 0, 0});
    Node& arm = node("arm", {0, 0, 0}, &player);
    Node& hand = node("hand", {0, 1, 0}, &arm);
    auto& sphere = hand.add<SphereCollider>(0.2f);
    sphere.setTrigger(true);
    volume("wall", {2.45f, 1, 0}, {0.2f, 0.2f, 0.2f});
    frame();
    EXPECT_TRUE(journal.empty());
    // The wall's centre is 2.45 away along x: radius 0.2 falls short of it, 2.4 reaches into the
    // wall. The hand has no log, so its events show up at the player, who owns the body above it.
    sphere.setRadius(2.4f);
    frame();
    sphere.setRadius(0.2f);
    frame();
    EXPECT_EQ(journal, (Strings{"player.enter:wall", "wall.enter:hand", "player.exit:wall",
                                "wall.exit:hand"}));
    // Widening the arm by 12 stretches the hand's sphere to radius 2.4, reaching the wall.
    journal.clear();
    // The hand sits at x 0, so widening the arm leaves its centre in place and changes only its
    // reach.
    arm.setLocalScale({12, 1, 1});
    frame();
    EXPECT_EQ(journal, (Strings{"player.enter:wall", "wall.enter:hand"}));
}

TEST_F(PhysicsTest, LayersCanBeKeptApart) {
    Node& player = runner("player", {0, 0, 0});
    Node& gem = volume("gem", {0, 0.5f, 0});
    gem.setLayer(world.layer("Ghost"));
    // Layer 0 has to be the player's for this to part the two. The later call names the same pair
    // through the nodes, and the enter then comes without a move.
    physics.setLayersCollide(0, world.layer("Ghost"), false);
    frame();
    EXPECT_TRUE(journal.empty());
    physics.setLayersCollide(player.layer(), gem.layer(), true);
    frame();
    EXPECT_EQ(journal.size(), 2u);
}

TEST(PhysicsInstall, CollidersMadeBeforeInstallingTakePart) {
    World w;
    Journal log;
    Node& pad = w.createNode("pad");
    pad.add<BoxCollider>().setTrigger(true);
    pad.add<TriggerLog>(&log, "pad");
    Node& player = w.createNode("player");
    player.add<RigidBody>().setKinematic(true);
    player.add<SphereCollider>(0.5f).setTrigger(true);
    Physics& p = Physics::install(w);
    EXPECT_EQ(&Physics::install(w), &p);  // once per world
    w.frame(1.0 / 60);
    // Only the pad has a log, so the overlap leaves one line instead of two.
    EXPECT_EQ(log, (std::vector<std::string>{"pad.enter:player"}));
    EXPECT_EQ(p.stepCount(), 1u);
}

// The step remembers which body each collider belongs to; a trigger that is given to a
// body, taken from one, or whose body is switched on or off must count as such at once.
TEST_F(PhysicsTest, ATriggerBelongsToTheBodyItHasJustNow) {
    struct Case {
        const char* name;
        bool startsUnderBody, bodyStartsEnabled;
        void (*change)(Node& carrier, Node& ball);
        bool entersAfter;
    };
    const Case cases[] = {
        {"given to a body", false, true,
         [](Node& carrier, Node& ball) { ball.setParent(&carrier); }, true},
        {"taken from its body", true, true, [](Node&, Node& ball) { ball.setParent(nullptr); },
         false},
        {"its body switched on", true, false,
         [](Node& carrier, Node&) { carrier.get<RigidBody>()->setEnabled(true); }, true},
        {"its body switched off", true, true,
         [](Node& carrier, Node&) { carrier.get<RigidBody>()->setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Physics::install(w);
        Journal log;
        Node& gate = w.createNode("gate");
        gate.add<BoxCollider>(Vec3(4)).setTrigger(true);
        gate.add<TriggerLog>(&log, "gate");
        Node& carrier = w.createNode("carrier");
        carrier.setPosition({0, 0, 20});
        carrier.add<RigidBody>().setKinematic(true);
        carrier.get<RigidBody>()->setEnabled(c.bodyStartsEnabled);
        Node& ball = w.createNode("ball", c.startsUnderBody ? &carrier : nullptr);
        ball.add<SphereCollider>(0.5f).setTrigger(true);
        ball.setPosition({0, 0, 0});  // inside the gate wherever it hangs
        w.frame(1.0 / 60);
        const bool entered = !log.empty();
        // The gate has no body, so the pair counts only if the ball gets one from an enabled
        // RigidBody on the carrier.
        EXPECT_EQ(entered, c.startsUnderBody && c.bodyStartsEnabled);
        log.clear();
        c.change(carrier, ball);
        // Put back at the origin in case the change of parent moved it; the carrier stands 20
        // away.
        ball.setPosition({0, 0, 0});
        w.frame(1.0 / 60);
        // Losing the only body ends the pair with an exit, unlike a collider that is switched off
        // or destroyed, which leaves silently. The exit is expected only if the first frame
        // entered, so a failure there does not cause a second one here.
        if (c.entersAfter)
            EXPECT_EQ(log, Journal{"gate.enter:ball"});
        else
            EXPECT_EQ(log, entered ? Journal{"gate.exit:ball"} : Journal{});
    }
}
