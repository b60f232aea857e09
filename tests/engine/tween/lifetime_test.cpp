/*
 * Pins down when a tween, sequence or delayed call stops existing: by its handle, its target or
 * owner, killAll, completion or an exception, also while an update is running. Most tests log
 * callbacks as strings in the fixture's events and compare the list after stepping frames of a
 * quarter second. Two timing rules decide many expected values: work created in a callback first
 * runs at the next update, and a destroyed node goes at the end of its frame. Handles must stay
 * harmless after their record is reused.
 */
#include <cmath>
#include <memory>
#include <stdexcept>

#include "tween_fixture.hpp"

using namespace eng;

TEST_F(TweenTest, KillingFromItsOwnCallbackStopsItWithoutCompletion) {
    // Declared ahead of the tween because the callback captures it by reference; it is assigned
    // before the first step runs the callback.
    TweenHandle self;
    int updates = 0;
    self = tweens
               .value(0, 1, 0.25f,
                      [&](float) {
                          ++updates;
                          tweens.kill(self);
                      })
               .onUpdate(note("update"))
               .onComplete(note("complete"));
    steps(3);
    // The tween is one step long, so without the kill this very step would also have reported an
    // update and a completion.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tweens.isActive(self));
}

TEST_F(TweenTest, KillingItselfAndCreatingAnotherInACallbackKeepsThemApart) {
    TweenHandle self;
    self = tweens
               .value(0, 1, 0.25f,
                      [&](float) {
                          tweens.kill(self);
                          // Made right after the kill, so the rest of the old tween's step must
                          // not run the new tween or its callbacks.
                          tweens.value(0, 1, 0.25f, nullptr).onUpdate(note("new update"));
                      })
               .onComplete(note("old complete"));
    step();
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_EQ(events, std::vector<std::string>{"new update"});
}

TEST_F(TweenTest, KillingALaterTweenFromACallbackStopsItInTheSameFrame) {
    TweenHandle later;
    // Created first, so it runs first; the reference lets it see the handle that is assigned on
    // the next line.
    tweens.after(0, [&] { tweens.kill(later); });
    later = tweens.value(0, 1, 1, [this](float) { events.push_back("later ran"); });
    steps(2);
    EXPECT_TRUE(events.empty());
}

// The update closes up its running order as it steps; what a callback kills behind it,
// or creates and kills or hands to a sequence at once, must be settled afterwards too:
// a killed tween's record is recycled (letting go of what its callback holds) at the
// end of that update.
TEST_F(TweenTest, WhatACallbackKillsBehindOrMakesIsSettledAfterTheUpdate) {
    // The use count shows which closures are still alive: the earlier and the doomed tween each
    // hold a copy.
    auto held = std::make_shared<int>(0);
    TweenHandle earlier =
        tweens.value(0, 1, 10, [this, held](float) { events.push_back("earlier"); });
    TweenHandle made, doomed, placed;
    tweens.after(0, [&] {
        tweens.kill(earlier);
        doomed = tweens.value(0, 1, 1, [held](float) {});
        tweens.kill(doomed);
        made = tweens.value(0, 1, 1, [this](float) { events.push_back("made"); });
        placed = tweens.value(0, 1, 1, [this](float) { events.push_back("placed"); });
        // Once placed in a sequence the tween is driven by it and no longer counts as active by
        // itself.
        tweens.sequence().then(placed);
    });
    step();
    // The earlier tween had its turn before the call that killed it; the tweens made in that call
    // have not run yet.
    EXPECT_EQ(events, std::vector<std::string>{"earlier"});
    EXPECT_FALSE(tweens.isActive(earlier));
    EXPECT_FALSE(tweens.isActive(doomed));
    // Back to the local pointer alone: both killed tweens have let go of their callbacks, not just
    // stopped running.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(tweens.activeCount(), 2u);  // the made tween and the sequence
    events.clear();
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"made", "placed"}));
    // Five steps since creation make 1.25 s, enough for both one-second tweens and the sequence to
    // finish.
    steps(4);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TweensCreatedInACallbackStartAtTheNextUpdate) {
    Node& n = makeNode();
    tweens.after(0, [&] { tweens.moveX(n, 1, 1).ease(Ease::Linear); });
    step();
    EXPECT_EQ(n.position().x, 0.0f);
    step();
    // One step of the one-second move. Had it also run in the update that created it, x would be
    // 0.5.
    EXPECT_FLOAT_EQ(n.position().x, 0.25f);
}

TEST_F(TweenTest, KillAllStopsTweensSequencesAndCallsEvenFromACallback) {
    Node& n = makeNode();
    // Due in the first step and created before the others, so it clears them while they still wait
    // for their turn.
    tweens.after(0.25f, [&] { tweens.killAll(); });
    TweenHandle move = tweens.moveX(n, 1, 1).onComplete(note("move"));
    TweenHandle seq = tweens.sequence().wait(1).onComplete(note("sequence"));
    TweenHandle call = tweens.after(0.5f, note("call"));
    step();
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_FALSE(tweens.isActive(move) || tweens.isActive(seq) || tweens.isActive(call));
    EXPECT_EQ(n.position().x, 0.0f);  // killed before its turn in the same update
    // Two more seconds, longer than anything that was scheduled, so a survivor would have logged
    // by now.
    steps(8);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
    TweenHandle old = tweens.value(0, 1, 0.25f, nullptr);
    step();
    EXPECT_FALSE(tweens.isActive(old));
    TweenHandle reused = tweens.value(0, 1, 1, nullptr).onComplete(note("reused done"));
    // Without the same index the kill below would prove nothing, hence ASSERT: the handle has to
    // differ by more than its index.
    ASSERT_EQ(reused.index, old.index);  // the record was recycled
    tweens.kill(old);
    TweenBuilder{}.delay(3);  // a builder of nothing does nothing either
    EXPECT_TRUE(tweens.isActive(reused));
    steps(4);
    EXPECT_EQ(events, std::vector<std::string>{"reused done"});
}

TEST_F(TweenTest, StaleDelayedCallHandleIsANoOp) {
    TweenHandle fired = tweens.after(0, note("first"));
    step();
    TweenHandle next = tweens.after(0.25f, note("second"));
    ASSERT_EQ(next.index, fired.index);
    tweens.kill(fired);
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, DelayedCallsDieWithTheirHandleOrTheirOwner) {
    Node& owner = makeNode("owner");
    Node& keeper = makeNode("keeper");
    TweenHandle killed = tweens.after(0.5f, note("killed"));
    tweens.after(0.5f, note("owned")).owner(&owner);
    tweens.after(0.5f, note("kept")).owner(&keeper);
    tweens.after(0.5f, note("unowned"));
    tweens.kill(killed);
    // The node goes at the end of the first frame, before its call falls due at 0.5 s in the
    // second.
    world.destroy(owner);
    steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"kept", "unowned"}));
}

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedIsDroppedBeforeTouchingIt) {
    Node& n = makeNode();
    int writes = 0;
    Color colour;
    tweens
        .color(
            &n, [&] { return colour; },
            [&](const Color& c) {
                ++writes;
                colour = c;
            },
            Color{0, 0, 0, 1}, 1)
        .onComplete(note("colour done"));
    TweenHandle move = tweens.moveX(n, 1, 1).onComplete(note("move done"));
    step();
    EXPECT_EQ(writes, 1);
    world.destroy(n);
    step();  // destroyed at the end of this frame: still written this frame
    EXPECT_EQ(writes, 2);
    steps(4);
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tweens.isActive(move));
}

TEST_F(TweenTest, TweenWithAnOwnerIsDroppedWhenTheOwnerGoes) {
    Node& owner = makeNode();
    tweens.value(0, 1, 1, [this](float) { events.push_back("value"); }).owner(&owner);
    world.destroy(owner);
    steps(2);
    EXPECT_EQ(events, std::vector<std::string>{"value"});  // the frame of the destroy only
}

TEST_F(TweenTest, TweensRunOnHiddenNodes) {
    Node& parent = makeNode("parent");
    Node& child = world.createNode("child", &parent);
    // Hiding the parent hides the child with it, and the tween must still reach its end after two
    // steps.
    parent.setActive(false);
    tweens.scale(child, 2, 0.5f);
    steps(2);
    EXPECT_EQ(child.localScale(), Vec3(2));
}

TEST_F(TweenTest, KillByTargetMatchesTheExactTargetOnly) {
    Node& parent = makeNode("parent");
    Node& child = world.createNode("child", &parent);
    // The target is matched by identity, so a plain node can serve as the key.
    Node& material = makeNode("stands in for a material");
    Color c;
    tweens.moveX(parent, 1, 1);
    tweens.moveX(child, 1, 1);
    tweens.alpha(
        &material, [&] { return c; }, [&](const Color& v) { c = v; }, 0, 1);
    tweens.value(0, 1, 1, nullptr).target(&parent);
    // Two: the parent's move and the value tween given the parent as target. The child's move
    // stays, although it hangs below the parent.
    EXPECT_EQ(tweens.killTarget(parent), 2);
    EXPECT_EQ(tweens.killTarget(material), 1);
    EXPECT_EQ(tweens.killTarget(parent), 0);
    EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenTest, UpdatesRunInCreationOrderAfterRecycling) {
    auto record = [this](std::string name) {
        // The name is captured by copy because the closure outlives the call that made it.
        return [this, name](float) { events.push_back(name); };
    };
    TweenHandle a = tweens.value(0, 1, 1, record("a"));
    tweens.value(0, 1, 1, record("b"));
    tweens.kill(a);
    TweenHandle c = tweens.value(0, 1, 1, record("c"));
    ASSERT_EQ(c.index, a.index);  // reuses the first record but runs last
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"b", "c"}));
}

TEST_F(TweenTest, GrowsPastItsReserve) {
    World small;
    // A reserve far below the 13 tweens, 10 calls and 3 sequences that follow, so the pools must
    // grow while handles and callbacks stay valid.
    Tweens& t = Tweens::install(small, TweenCapacity{2, 1, 1});
    EXPECT_EQ(&Tweens::install(small), &t);  // installed once
    int completed = 0, calls = 0;
    for (int i = 0; i < 10; ++i) {
        t.value(0, 1, 0.25f, nullptr).onComplete([&] { ++completed; });
        t.after(0, [&] { ++calls; });
    }
    for (int i = 0; i < 3; ++i)
        t.sequence().then(t.value(0, 1, 0.25f, nullptr)).onComplete([&] { ++completed; });
    EXPECT_GE(t.tweenCapacity(), 13u);
    small.frame(0.25);
    // Ten tweens plus three sequences; the tweens inside the sequences have no completion callback
    // of their own.
    EXPECT_EQ(completed, 13);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(t.activeCount(), 0u);
}

TEST_F(TweenTest, ReservesCapacityUpFront) {
    // Read before this test makes a tween, so it shows the reserve and not later growth.
    EXPECT_EQ(tweens.tweenCapacity(), 500u);
    EXPECT_EQ(tweens.sequenceCapacity(), 100u);
}

TEST_F(TweenTest, AThrowingCallbackIsReportedAndOthersCarryOn) {
    tweens.after(0, [] { throw std::runtime_error("boom"); });
    // It throws in the step that would also have finished it, and must not count as completed.
    tweens.value(0, 1, 0.25f, [](float) { throw std::runtime_error("bad value"); })
        .onComplete(note("never"));
    tweens.after(0, note("next"));
    step();
    EXPECT_EQ(events, std::vector<std::string>{"next"});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(TweenTest, BadCallsAreReportedAndCreateNothingHarmful) {
    Node& n = makeNode();
    // Without a getter there is no start value: the call reports one error and yields an empty
    // builder, on which delay() is still allowed.
    TweenHandle none = tweens
                           .color(
                               &n, nullptr, [](const Color&) {}, Color{}, 1)
                           .delay(1);
    EXPECT_FALSE(none);
    EXPECT_EQ(errors.size(), 1u);
    tweens.moveX(n, 1, -3).onComplete(note("negative length"));
    tweens.moveY(n, 1, std::nanf("")).delay(-1).onComplete(note("nan length"));
    step();
    // A negative or NaN length acts like zero and a negative delay like none, so both moves finish
    // in one step, in creation order.
    EXPECT_EQ(events, (std::vector<std::string>{"negative length", "nan length"}));
    EXPECT_TRUE(near3(n.position(), {1, 1, 0}));
}
