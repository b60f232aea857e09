/*
 * Checks the gates a runner passes through: how they look, what they do when taken, how they slide
 * and how they change the player's size. Most tests spawn a gate through GateFixture, let
 * InitMultiplier bind it to the level, then act on it and read the resulting nodes, sounds and
 * pulses. Settings that InitMultiplier reads, such as the control mode, the cast's player and the
 * partner, have to be in place before it runs. The arithmetic and label tests call static
 * functions and need no scene. Parameter tables hold the cases, with printers and name functions
 * that make a failing case readable.
 */
#include <gtest/gtest.h>

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "gate_fixture.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"
#include "support/case_names.hpp"
#include "track_items/track_item_enum_names.hpp"

namespace {

using Gate = MultiplierTriggerController;
using Type = Gate::MultiplierType;
using Op = Gate::MathOperation;
using Arrows = Gate::SpriteType;
using ControlMode = LevelController::SkeletonControlMode;

// Put on the sprites before InitMultiplier runs, so a tint that was never assigned shows up as a
// mismatch.
const eng::Color kPoison{0, 0, 0, 0};

// Returns a reference into the gate, so the gate must outlive its use. Thinner leaves the switch
// by break, which gives the function a return on every path.
const std::vector<eng::Ref<eng::SpriteRenderer>>& arrowSet(const Gate& g, Arrows set) {
    switch (set) {
        case Arrows::Taller:
            return g.tallerSprites;
        case Arrows::Shorter:
            return g.shorterSprites;
        case Arrows::Wider:
            return g.widerSprites;
        case Arrows::Thinner:
            break;
    }
    return g.thinnerSprites;
}

// Which arrow sets show, each one checked arrow by arrow.
std::vector<Arrows> shownArrowSets(const Gate& g) {
    std::vector<Arrows> shown;
    // The fixed order of this list is the order of the result, so callers can compare it with a
    // plain vector.
    for (Arrows set : {Arrows::Taller, Arrows::Shorter, Arrows::Wider, Arrows::Thinner}) {
        int visible = 0;
        for (const auto& arrow : arrowSet(g, set))
            visible += arrow->node().activeSelf() ? 1 : 0;
        // EXPECT is used because the fatal ASSERT forms need a function returning void. A partly
        // visible set is reported here and still listed as shown.
        EXPECT_TRUE(visible == 0 || visible == static_cast<int>(arrowSet(g, set).size()))
            << "a set shows only in part";
        if (visible > 0) shown.push_back(set);
    }
    return shown;
}

// One gate and the whole look expected of it. In the table below, growing operations use colour
// index 0 and shrinking ones index 1; the arrows depend on both type and operation.
struct LookCase {
    Type type;
    Op op;
    int value;
    const char* text;
    size_t colour;  // index into the colour pairs
    Arrows arrows;
};

// "HeightAdd": the kind of gate and what it does.
std::string gateName(Type type, Op op) {
    // Serves both the failure text and the test names. GoogleTest allows only letters, digits and
    // underscores in names, so the label text with its signs could not be used there.
    return std::string(content::enumName(type)) + std::string(content::enumName(op));
}

// GoogleTest finds this overload by argument type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const LookCase& c, std::ostream* out) {
    *out << gateName(c.type, c.op) << " " << c.value << " reads \"" << c.text << "\"";
}

class GateLook : public GateFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(GateLook, SignNumberTintAndArrowsFollowTheOperation) {
    const LookCase& c = GetParam();
    // The final false leaves initialisation to the test, which first spoils the look and then
    // calls InitMultiplier itself.
    Gate& gate = spawn(c.type, c.op, c.value, -1.5f, 10, false);
    // Whatever the template shows beforehand must not leak through.
    gate.sprite->color = kPoison;
    gate.topBarSprite->color = kPoison;
    gate.SetActiveSprites(Arrows::Taller);
    gate.SetActiveSprites(Arrows::Thinner);
    gate.InitMultiplier(*level);

    // Stops the test if there are no labels, since the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(gate.numberTexts.empty());
    for (const auto& label : gate.numberTexts)
        EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(gate.sprite->color, gate.spriteColors[c.colour]);
    EXPECT_EQ(gate.topBarSprite->color, gate.topBarSpriteColors[c.colour]);
    // Comparing with a one-element list demands the right set and also that the sets switched on
    // earlier are hidden again.
    EXPECT_EQ(shownArrowSets(gate), std::vector<Arrows>{c.arrows});
    EXPECT_EQ(gate.type, c.type);
}

// Covers both gate types with all four operations. The escapes are the UTF-8 bytes of the
// multiplication and division signs. Each literal is split before the number because a hex escape
// swallows every hex digit that follows: "\x973" would be read as one oversized escape, while two
// adjacent literals are joined only after escapes are resolved.
INSTANTIATE_TEST_SUITE_P(
    Operations, GateLook,
    ::testing::Values(LookCase{Type::Height, Op::Add, 30, "+30", 0, Arrows::Taller},
                      LookCase{Type::Width, Op::Add, 5, "+5", 0, Arrows::Wider},
                      LookCase{Type::Height, Op::Subtract, 10, "-10", 1, Arrows::Shorter},
                      LookCase{Type::Width, Op::Subtract, 100, "-100", 1, Arrows::Thinner},
                      LookCase{Type::Height, Op::Multiply, 3,
                               "\xC3\x97"
                               "3",
                               0, Arrows::Taller},
                      LookCase{Type::Width, Op::Multiply, 2,
                               "\xC3\x97"
                               "2",
                               0, Arrows::Wider},
                      LookCase{Type::Height, Op::Divide, 2,
                               "\xC3\xB7"
                               "2",
                               1, Arrows::Shorter},
                      LookCase{Type::Width, Op::Divide, 20,
                               "\xC3\xB7"
                               "20",
                               1, Arrows::Thinner}),
    [](const auto& c) { return gateName(c.param.type, c.param.op); });

// Pins the label function by itself, apart from any gate. Zero still gets its sign, so adding 0
// reads "+0".
TEST(GateLabel, TheSignsAreTheExactCharacters) {
    EXPECT_EQ(Gate::LabelText(Op::Subtract, 10), "-10");  // hyphen-minus, not U+2212
    EXPECT_EQ(Gate::LabelText(Op::Multiply, 2),
              "\u00D7"
              "2");
    EXPECT_EQ(Gate::LabelText(Op::Divide, 2),
              "\u00F7"
              "2");
    EXPECT_EQ(Gate::LabelText(Op::Add, 0), "+0");
}

// The same width gate seen in two control modes, for one operation.
struct HeightOnlyCase {
    Op op;
    Arrows heightOnly;   // arrows of a width gate in a height-only level
    Arrows heightWidth;  // ... and in a height-and-width level
};

void PrintTo(const HeightOnlyCase& c, std::ostream* out) {
    *out << content::enumName(c.op);
}

class WidthGateInHeightOnlyLevel : public GateFixture,
                                   public ::testing::WithParamInterface<HeightOnlyCase> {};

TEST_P(WidthGateInHeightOnlyLevel, BecomesAHeightGate) {
    const HeightOnlyCase& c = GetParam();
    // The mode is set before each spawn because the conversion happens while the gate is being set
    // up. Both gates start from the same type, operation and value, so the mode alone explains the
    // difference.
    level->skeletonControlMode = ControlMode::HeightOnly;
    Gate& converted = spawn(Type::Width, c.op, 3);
    EXPECT_EQ(converted.type, Type::Height);
    EXPECT_EQ(shownArrowSets(converted), std::vector<Arrows>{c.heightOnly});

    level->skeletonControlMode = ControlMode::HeightAndWidth;
    Gate& kept = spawn(Type::Width, c.op, 3, 1.5f);
    EXPECT_EQ(kept.type, Type::Width);
    EXPECT_EQ(shownArrowSets(kept), std::vector<Arrows>{c.heightWidth});
}

// Conversion keeps the direction of the change: Wider becomes Taller for Add and Multiply, and
// Thinner becomes Shorter for Subtract and Divide.
INSTANTIATE_TEST_SUITE_P(
    Operations, WidthGateInHeightOnlyLevel,
    ::testing::Values(HeightOnlyCase{Op::Add, Arrows::Taller, Arrows::Wider},
                      HeightOnlyCase{Op::Subtract, Arrows::Shorter, Arrows::Thinner},
                      HeightOnlyCase{Op::Multiply, Arrows::Taller, Arrows::Wider},
                      HeightOnlyCase{Op::Divide, Arrows::Shorter, Arrows::Thinner}),
    [](const auto& c) { return std::string(content::enumName(c.param.op)); });

TEST_F(GateFixture, AConvertedGateChangesHeightByTheHeightRule) {
    level->skeletonControlMode = ControlMode::HeightOnly;
    // Size 0.5 is chosen because the rules part there: 1.5 by the width rule, 3 by the height
    // rule. At size 2 both would give 6, and the test could not tell them apart.
    Gate& gate = spawn(Type::Width, Op::Multiply, 3);
    // A width would be multiplied (0.5 x 3); a small height becomes the value.
    EXPECT_FLOAT_EQ(gate.ApplyTo(0.5f, 1), 3);
}

TEST_F(GateFixture, InitSetsTheGateUpForPlay) {
    auto& player = world().createTemplateNode("Player").add<PlayerController>();
    // The player must be in the cast before InitMultiplier, or the gate would have none to pick
    // up.
    manager->cast.player = player;
    Gate& gate = spawn(Type::Height, Op::Add, 10, -1.5f, 10, false);
    // Particles on and collider off are the reverse of the state expected below, so the checks
    // prove that InitMultiplier sets both.
    gate.hitParticles->setActive(true);
    gate.collider->setEnabled(false);
    gate.InitMultiplier(*level);

    EXPECT_EQ(gate.level.get(), level);
    EXPECT_EQ(gate.player.get(), &player);
    EXPECT_FALSE(gate.hitParticles->activeSelf());
    EXPECT_TRUE(gate.collider->enabled());
    ASSERT_FALSE(gate.meshes.empty());
    for (const auto& mesh : gate.meshes)
        for (size_t i = 0; i < mesh->materialCount(); ++i)
            EXPECT_EQ(mesh->material(i)->renderQueue(), 1998);
    // The queue is set on the gate's own copies; the template keeps its materials.
    for (const auto& mesh : prefab->get<Gate>()->meshes)
        EXPECT_EQ(mesh->sharedMaterial()->renderQueue(), eng::queue::kGeometry);
}

TEST_F(GateFixture, TakingAGateHidesItsFaceBurstsSoundsAndBuzzes) {
    Gate& gate = spawn(Type::Height, Op::Add, 30);
    frames(1);
    // Reading sounds() or pulses() also empties the record. These calls discard whatever came
    // before, so the lists compared later hold only what the hit caused.
    sounds();
    pulses();
    // Inside the haptic rate window: only a forced pulse gets through.
    manager->sounds.timeToAllowNextHaptic = 1e9f;

    EXPECT_TRUE(gate.OnHit());

    EXPECT_FALSE(gate.collider->enabled());
    EXPECT_FALSE(gate.scaler->activeSelf());
    EXPECT_FALSE(gate.topBarContainer->activeSelf());
    // Labels and arrows are judged by activeInHierarchy, so being hidden through a parent counts
    // as hidden.
    for (const auto& label : gate.numberTexts)
        EXPECT_FALSE(label->node().activeInHierarchy());
    for (const auto& arrow : gate.tallerSprites)
        EXPECT_FALSE(arrow->node().activeInHierarchy());
    // The burst has to be visible through all its parents, so it must not sit under a node that
    // the hit switches off.
    EXPECT_TRUE(gate.hitParticles->activeInHierarchy());
    EXPECT_TRUE(gate.hitParticles->get<eng::ParticleEffect>()->isPlaying());
    EXPECT_TRUE(gate.node().activeSelf()) << "a taken gate keeps its object";
    EXPECT_EQ(sounds(), std::vector<std::string>{"MultiplierHit"});
    EXPECT_EQ(pulses(), std::vector<std::string>{"SoftImpact"});
    // The forced pulse passes the rate window without moving it, so later ordinary pulses are held
    // back as before.
    EXPECT_FLOAT_EQ(manager->sounds.timeToAllowNextHaptic, 1e9f);
}

TEST_F(GateFixture, AGateActsOnce) {
    Gate& gate = spawn(Type::Width, Op::Subtract, 10);
    frames(1);
    // The first hit must succeed, or the refusal below would prove nothing. Its sound and pulse
    // are then drained, so the empty lists speak for the second hit alone.
    ASSERT_TRUE(gate.OnHit());
    sounds();
    pulses();
    EXPECT_FALSE(gate.OnHit());
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(pulses().empty());
}

TEST_F(GateFixture, SoundAndHapticsFollowTheSettings) {
    Gate& gate = spawn(Type::Height, Op::Add, 30);
    // Switched off after the gate has been spawned, so the settings have to be honoured at the
    // time of the hit rather than remembered from setup.
    manager->sounds.enableSound = false;
    manager->sounds.enableHaptics = false;
    frames(1);
    sounds();
    EXPECT_TRUE(gate.OnHit());
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(pulses().empty());
    EXPECT_FALSE(gate.scaler->activeSelf()) << "the gate is taken all the same";
}

TEST_F(GateFixture, PairsBecomeMutualWithoutTakingAnotherPartner) {
    Gate& left = spawn(Type::Height, Op::Add, 10, -1.5f, 10, false);
    Gate& right = spawn(Type::Height, Op::Subtract, 10, 1.5f, 10, false);
    Gate& other = spawn(Type::Height, Op::Add, 5, -1.5f, 30, false);
    // Only the left gate is told of its partner; its InitMultiplier writes the link back. Right is
    // initialised afterwards and has to keep that link.
    left.pairedMultiplier = right;
    left.InitMultiplier(*level);
    right.InitMultiplier(*level);
    EXPECT_EQ(right.pairedMultiplier.get(), &left);

    // A one-sided claim on a gate that already has a partner must not replace it, or taking left
    // and taking right would collapse different gates.
    other.pairedMultiplier = right;  // right is spoken for already
    other.InitMultiplier(*level);
    EXPECT_EQ(right.pairedMultiplier.get(), &left);
}

// Which of the pair the player takes: 0 the left one (that was given the partner), 1 the right.
class GatePair : public GateFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GatePair, TakingOneCollapsesTheOther) {
    Gate& left = spawn(Type::Height, Op::Add, 10, -1.5f, 10, false);
    Gate& right = spawn(Type::Width, Op::Divide, 2, 1.5f, 10, false);
    left.pairedMultiplier = right;
    left.InitMultiplier(*level);
    right.InitMultiplier(*level);
    // Run for both sides because only left was given its partner by hand. Taking right works only
    // if InitMultiplier made the link mutual.
    Gate& taken = GetParam() == 0 ? left : right;
    Gate& partner = GetParam() == 0 ? right : left;
    frames(1);
    sounds();

    ASSERT_TRUE(taken.OnHit());
    EXPECT_FALSE(partner.collider->enabled()) << "off at once, before the collapse is over";
    EXPECT_TRUE(partner.node().activeSelf());
    // The collapse lasts 0.1 s. Three frames at 60 per second land in the middle of it, and four
    // more bring the total to about 0.117 s, past its end.
    frames(3);  // 0.05 s: flattening
    EXPECT_GT(partner.node().localScale().y, 0.0f);
    EXPECT_LT(partner.node().localScale().y, 1.0f);
    // Only y shrinks, so the partner flattens towards its base plane and keeps its width and
    // depth.
    EXPECT_FLOAT_EQ(partner.node().localScale().x, 1);
    EXPECT_FLOAT_EQ(partner.node().localScale().z, 1);
    frames(4);  // past 0.1 s
    EXPECT_FLOAT_EQ(partner.node().localScale().y, 0);
    EXPECT_FALSE(partner.node().activeSelf());

    EXPECT_TRUE(taken.node().activeSelf());
    EXPECT_EQ(taken.node().localScale(), eng::Vec3(1));
    EXPECT_FALSE(partner.OnHit()) << "a collapsed partner cannot be taken";
    // A single sound for the pair: neither the partner's collapse nor the refused hit on it adds
    // another.
    EXPECT_EQ(sounds(), std::vector<std::string>{"MultiplierHit"});
}

INSTANTIATE_TEST_SUITE_P(EitherSide, GatePair, ::testing::Values(0, 1), [](const auto& side) {
    return std::string(side.param == 0 ? "LeftTaken" : "RightTaken");
});

// The start and end of one pass, in world x.
struct SlideCase {
    bool leftToRight;
    float from, to;
};

void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << "from " << c.from << " to " << c.to;
}

class SlidingGate : public GateFixture, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlidingGate, GoesBackAndForthForEver) {
    const SlideCase& c = GetParam();
    // World x counts, not x in the level.
    level->node().setPosition(eng::Vec3(0.5f, 0, 0));
    // The gate is spawned away from both ends, so standing at c.from later shows that starting the
    // slide placed it there. With the level shifted by 0.5, a slide in local x from -1.5 would
    // start at world -1 and fail.
    Gate& gate = spawn(Type::Height, Op::Add, 10, 0.7f, 12, false);
    gate.node().setPosition(eng::Vec3(0.7f, 0.3f, 12));
    // The slide is started before InitMultiplier here, so initialising a gate must not stop or
    // reset it.
    c.leftToRight ? gate.StartMoveCycleLeftToRight() : gate.StartMoveCycleRightToLeft();
    gate.InitMultiplier(*level);
    auto x = [&] { return gate.node().position().x; };

    // No frame has run yet: the start call itself moves the gate to its first end, leaving y and z
    // alone.
    EXPECT_FLOAT_EQ(x(), c.from);
    EXPECT_FLOAT_EQ(gate.node().position().y, 0.3f);
    EXPECT_FLOAT_EQ(gate.node().position().z, 12);
    seconds(1);
    // The tolerance is wider here because the easing is fastest in the middle. Covering 3 units in
    // 2 s peaks at 3 units per second, or 0.05 per frame at 60 frames per second.
    EXPECT_NEAR(x(), 0, 0.05f);  // half way at half time (InOutQuad)
    seconds(1);
    EXPECT_NEAR(x(), c.to, 0.02f);
    gate.OnHit();  // a taken gate slides on
    seconds(2);
    EXPECT_NEAR(x(), c.from, 0.02f);
    // One pass takes 2 s. The 4 s so far plus 16 make 20 s, ten passes, and an even number ends
    // back at the start; one more pass then reaches the far end.
    seconds(16);  // ten passes in all
    EXPECT_NEAR(x(), c.from, 0.02f);
    seconds(2);
    EXPECT_NEAR(x(), c.to, 0.02f);
    EXPECT_FLOAT_EQ(gate.node().position().z, 12);
}

// The two directions mirror each other over the same range, -1.5 to 1.5.
INSTANTIATE_TEST_SUITE_P(
    Directions, SlidingGate,
    ::testing::Values(SlideCase{true, -1.5f, 1.5f}, SlideCase{false, 1.5f, -1.5f}),
    [](const auto& c) { return std::string(c.param.leftToRight ? "LeftToRight" : "RightToLeft"); });

TEST_F(GateFixture, StartingASlideStopsEverythingElseMovingTheGate) {
    Gate& gate = spawn(Type::Height, Op::Add, 10);
    // An unrelated tween that would lift the gate to y = 5. The slide has to cancel it at once,
    // since even a few frames would leave y above 0.
    engine->tweens().moveY(gate.node(), 5, 1);
    gate.StartMoveCycleLeftToRight();
    seconds(0.5);
    // Restarting in mid-slide jumps to the new start instead of continuing from the current x.
    gate.StartMoveCycleRightToLeft();
    EXPECT_FLOAT_EQ(gate.node().position().x, 1.5f);
    seconds(2);
    EXPECT_NEAR(gate.node().position().x, -1.5f, 0.02f);
    EXPECT_FLOAT_EQ(gate.node().position().y, 0);
    // Exactly one tween is left, the second slide. A leftover first slide would compete with it
    // for x.
    EXPECT_EQ(engine->tweens().activeCount(), 1u);
}

TEST_F(GateFixture, UpdateScaleStretchesThePanelAndKeepsLabelsAndBarOnIt) {
    Gate& gate = spawn(Type::Height, Op::Add, 10);
    // Unequal x and z values reveal an UpdateScale that writes all three axes instead of y alone.
    gate.scaler->setLocalScale(eng::Vec3(1.25f, 1, 0.5f));
    // Both heights are measured while the panel's y scale is still 1, so the later distance from
    // the panel's origin to the bar must be exactly 2 times this one.
    const float barBefore = gate.topBarContainer->position().y;
    const float panelBottom = gate.scaler->position().y;

    gate.UpdateScale(2);

    EXPECT_EQ(gate.scaler->localScale(), eng::Vec3(1.25f, 2, 0.5f));
    // Labels and bar are placed at marker nodes after the stretch, so the positions are compared
    // with those markers rather than with fixed numbers.
    for (const auto& label : gate.numberTexts)
        EXPECT_EQ(label->node().position(), gate.textPosition->position());
    EXPECT_EQ(gate.topBarContainer->position(), gate.topBarPosition->position());
    EXPECT_NEAR(gate.topBarContainer->position().y - panelBottom, 2 * (barBefore - panelBottom),
                1e-4f);
}

TEST_F(GateFixture, TheGateCanFollowThePlayersTorso) {
    eng::Node& body = world().createTemplateNode("Player");
    auto& skeleton = body.add<SkeletonController>();
    auto& player = body.add<PlayerController>();
    player.skeleton = skeleton;
    // Spawned while the cast has no player, so its player reference is empty. The height change
    // must then be ignored and the scale stay 1.
    Gate& unowned = spawn(Type::Height, Op::Add, 10);
    unowned.OnPlayerSkeletonHeightChange();  // no live player: nothing to follow
    EXPECT_FLOAT_EQ(unowned.scaler->localScale().y, 1);

    manager->cast.player = player;
    // A second gate is needed because a gate picks up its player when it is initialised, and the
    // cast was filled only after the first one.
    Gate& gate = spawn(Type::Height, Op::Add, 10, 1.5f);
    skeleton.torsoLengthAdjustment = 0.5f;
    gate.OnPlayerSkeletonHeightChange();
    // The panel's scale is 1 plus the torso adjustment: 1 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(gate.scaler->localScale().y, 1.5f);
}

// One sum: the size the player arrives with, the multiplier passed beside it and the size expected
// afterwards.
struct SizeCase {
    Type type;
    Op op;
    int value;
    float current, multiplier, expected;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << gateName(c.type, c.op) << " " << c.value << " on " << c.current << " (multiplier "
         << c.multiplier << ") gives " << c.expected;
}

// "HeightAdd30From1Times2": the gate, the size it meets and the multiplier when not 1.
std::string gateAndSize(const ::testing::TestParamInfo<SizeCase>& info) {
    // The multiplier is left out of the name when it is 1. Names must differ within the suite, so
    // two cases may not agree in type, operation, value, size and multiplier.
    const SizeCase& c = info.param;
    return gateName(c.type, c.op) + std::to_string(c.value) + "From" + numberName(c.current) +
           (c.multiplier == 1 ? "" : "Times" + numberName(c.multiplier));
}

// ApplyOperation is static and takes all it needs as arguments, so no level or engine is built.
class GateArithmetic : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GateArithmetic, GivesThePlayersNewSize) {
    const SizeCase& c = GetParam();
    EXPECT_NEAR(Gate::ApplyOperation(c.type, c.op, c.value, c.current, c.multiplier), c.expected,
                1e-5f);
}

// Add and Subtract treat the value as hundredths and scale it by the multiplier: 1 + 0.30 x 2 =
// 1.6, and 0 - 0.50 x 1.5 = -0.75, with no floor at zero. Divide ignores the multiplier: 0.5 / 2 =
// 0.25 although it is 3. Multiplying a height below 1 yields the value itself, so 0.99 becomes 3
// while 2 becomes 6; widths are simply multiplied. Dividing by 0 returns the size unchanged.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GateArithmetic,
    ::testing::Values(SizeCase{Type::Height, Op::Multiply, 3, 0.5f, 1, 3},  // small: set
                      SizeCase{Type::Height, Op::Multiply, 3, 0.99f, 1, 3},
                      SizeCase{Type::Height, Op::Multiply, 3, 2, 1, 6},
                      SizeCase{Type::Width, Op::Multiply, 2, 0.3f, 1, 0.6f},  // no such rule
                      SizeCase{Type::Height, Op::Divide, 2, 4, 1, 2},
                      SizeCase{Type::Width, Op::Divide, 2, 0.5f, 3, 0.25f},
                      SizeCase{Type::Height, Op::Add, 30, 1, 1, 1.3f},
                      SizeCase{Type::Height, Op::Add, 30, 1, 2, 1.6f},
                      SizeCase{Type::Width, Op::Add, 5, 0.15f, 1, 0.2f},
                      SizeCase{Type::Width, Op::Subtract, 10, 0.5f, 1, 0.4f},
                      SizeCase{Type::Height, Op::Subtract, 50, 0, 1.5f, -0.75f},  // unclamped
                      SizeCase{Type::Height, Op::Divide, 0, 2, 1, 2}),  // bad layout: kept
    gateAndSize);

}  // namespace
