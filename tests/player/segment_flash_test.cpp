// A segment's flash fades every colour of every mesh with one tween. It must paint exactly
// what a colour tween of each colour's own did, frame by frame and bit for bit, whatever
// interrupts it: a new flash, a fixed colour, a new look, a slowed or paused game.
#include <bit>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/gfx/color_tweens.hpp"
#include "player/skeleton_fixture.hpp"

using eng::Color;
using eng::Ease;

namespace {

// One step is 1/60 s, so at normal speed a 0.4 s flash lasts about 24 frames. The frame counts in
// the test below are picked against that, to land inside a fade or past its end.
constexpr float kFrame = 1.0f / 60;

SegmentSkin colourSkin(ShaderColorConfig config, Color base, Color shadow) {
    SegmentSkin s;
    s.usesMaterialColor = true;
    s.materialColor = base;
    s.materialShadowColor = shadow;
    s.shaderColorConfig = config;
    return s;
}

// The flash as it used to be made: a colour tween of its own for every colour of every mesh.
struct PerColourFlash {
    // Both references must outlive this object; it owns nothing but the list of handles.
    BoneSegmentController& segment;
    eng::Tweens& tweens;
    std::vector<eng::TweenHandle> running;

    // Kills by handle, then empties the list so that the next flash starts with no leftovers from
    // this one.
    void stop() {
        for (eng::TweenHandle h : running)
            tweens.kill(h);
        running.clear();
    }
    // The old tweens are killed before the new colours are written, or they would go on pulling
    // the same properties towards their own end. A tween is given just its end colour, so the
    // start colour has to be in the material before the tween is made.
    void flash(Color base, Color back, Color shadow, Color backShadow, float seconds, Ease ease) {
        stop();
        for (auto& mesh : segment.meshes) {
            eng::Material& m = *mesh->material();
            setSkinColors(m, segment.currentSkin->shaderColorConfig, base, shadow);
            // Toony fades two colours and needs two tweens per mesh; the other looks fade one.
            if (segment.currentSkin->shaderColorConfig == ShaderColorConfig::Toony) {
                running.push_back(
                    eng::colorTween(tweens, m, eng::prop::kBaseColor, back, seconds).ease(ease));
                running.push_back(
                    eng::colorTween(tweens, m, eng::prop::kShadowColor, backShadow, seconds)
                        .ease(ease));
            } else {
                running.push_back(
                    eng::colorTween(tweens, m, eng::prop::kColor, back, seconds).ease(ease));
            }
        }
    }
    void fix(Color base, Color shadow) {
        stop();
        segment.SetSegmentColor(base, shadow);  // nothing of its own fades on this one
    }
};

// Flattens the colours into integers so that one vector compare covers them. Each property adds a
// presence flag, plus four channels if it is there: a material with the base and shadow colours
// but no plain one gives 1 + 5 + 5 = 11 entries. The flag keeps a missing property from passing
// for a present one.
std::vector<uint32_t> colourBits(const BoneSegmentController& segment) {
    std::vector<uint32_t> bits;
    for (const auto& mesh : segment.meshes) {
        const eng::Material& m = *mesh->sharedMaterial();
        for (std::string_view property :
             {eng::prop::kColor, eng::prop::kBaseColor, eng::prop::kShadowColor}) {
            const bool has = m.hasColor(property);
            bits.push_back(has);
            if (!has) continue;
            const Color c = m.color(property);
            // Comparing bits is stricter than comparing floats: 0 and -0 differ here, and so do
            // two results one rounding step apart.
            for (float channel : {c.r, c.g, c.b, c.a})
                bits.push_back(std::bit_cast<uint32_t>(channel));
        }
    }
    return bits;
}

struct FlashCase {
    const char* name;
    // The test starts in look and switches to nextLook in mid-fade; the two may be the same, which
    // still applies a skin anew.
    ShaderColorConfig look, nextLook;
    Ease ease;
};

void PrintTo(const FlashCase& c, std::ostream* out) {
    *out << c.name;
}

class SegmentFlashTest : public SkeletonTest, public ::testing::WithParamInterface<FlashCase> {
  protected:
    // Instantiates a new copy at each call, so the two segments in the test are separate objects.
    BoneSegmentController& segment() {
        return *world.instantiate(*templates.boneSegmentPrefab).get<BoneSegmentController>();
    }
};

TEST_P(SegmentFlashTest, OneTweenPaintsWhatATweenPerColourDid) {
    const FlashCase& c = GetParam();
    eng::Tweens& tweens = *world.system<eng::Tweens>();
    BoneSegmentController& flashed = segment();
    BoneSegmentController& reference = segment();
    // The reference's tweens run in the same system as the flashed segment's, so one world.frame
    // advances both by the same step.
    PerColourFlash old{reference, tweens, {}};
    const Color skinBase{0.2f, 0.4f, 0.6f, 1}, skinShadow{0.1f, 0.2f, 0.3f, 1};
    const Color hit{1, 0.1f, 0.05f, 1}, hitShadow{0.6f, 0.02f, 0.01f, 1};
    const Color grow{0.3f, 1, 0.2f, 0.9f}, growShadow{0.1f, 0.7f, 0.1f, 0.8f};
    const Color back{0.25f, 0.5f, 0.75f, 1}, backShadow{0.15f, 0.3f, 0.45f, 1};

    int frame = 0;
    // The frame counter runs on across calls, so a failure message gives the position in the whole
    // script, not in this stretch.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            world.frame(kFrame);
            ASSERT_EQ(colourBits(flashed), colourBits(reference)) << "frame " << frame;
        }
    };
    // Compares at once, before a frame passes, so a wrong start colour shows even if the first
    // tween step would paint over it.
    auto both = [&](auto&& onFlashed, auto&& onReference) {
        onFlashed();
        onReference();
        ASSERT_EQ(colourBits(flashed), colourBits(reference)) << "after frame " << frame;
    };
    auto flash = [&](Color base, Color shadow, float seconds) {
        both([&] { flashed.TweenSegmentColor(base, back, shadow, backShadow, seconds, c.ease); },
             [&] { old.flash(base, back, shadow, backShadow, seconds, c.ease); });
    };
    // The reference gets the look without old.stop(), so its handles stay listed until the next
    // old.flash.
    auto look = [&](ShaderColorConfig config) {
        const SegmentSkin s = colourSkin(config, skinBase, skinShadow);
        both([&] { flashed.ApplySkin(s); }, [&] { reference.ApplySkin(s); });
    };

    look(c.look);
    flash(hit, hitShadow, 0.4f);
    run(5);
    flash(grow, growShadow, 0.3f);  // a new flash cuts the fade short
    run(3);
    world.clock().setTimeScale(0.25f);  // slowed: the fade takes longer
    // Six frames at quarter speed are worth 1.5, so about 4.5 of this flash's 18 frames are spent
    // when the pause begins.
    run(6);
    world.clock().setTimeScale(0);  // paused: the colours hold
    run(3);
    world.clock().setTimeScale(1);
    run(40);  // faded back and over
    flash(hit, hitShadow, 0.5f);
    run(4);
    both([&] { flashed.SetSegmentColor(hit, hitShadow); }, [&] { old.fix(hit, hitShadow); });
    run(10);  // a fixed colour stops the fade
    flash(grow, growShadow, 0.5f);
    run(4);
    look(c.nextLook);  // a new look mid-fade stops it too
    run(10);
    flash(hit, hitShadow, 0.2f);
    run(1);
    flash(grow, growShadow, 0);  // a zero-length flash jumps straight back
    run(3);
}

// The looks are both kept and switched, in either direction. OutBack runs past its end colour
// before settling, so channels also leave the range between start and end.
INSTANTIATE_TEST_SUITE_P(
    LooksAndEases, SegmentFlashTest,
    ::testing::Values(FlashCase{"ToonyOutQuad", ShaderColorConfig::Toony, ShaderColorConfig::Toony,
                                Ease::OutQuad},
                      FlashCase{"ToonyThenMatcapInOutSine", ShaderColorConfig::Toony,
                                ShaderColorConfig::Matcap, Ease::InOutSine},
                      FlashCase{"MatcapLinear", ShaderColorConfig::Matcap,
                                ShaderColorConfig::Matcap, Ease::Linear},
                      FlashCase{"MatcapThenToonyOutBack", ShaderColorConfig::Matcap,
                                ShaderColorConfig::Toony, Ease::OutBack}),
    [](const ::testing::TestParamInfo<FlashCase>& param) { return param.param.name; });

// The flash needs 30 frames and the segment dies after one, so the 40 that follow pass the moment
// it would have ended. The count of 0 shows that the tween does not linger in the system.
TEST_F(SkeletonTest, AFlashOnADestroyedSegmentStopsWithoutTouchingAnything) {
    BoneSegmentController& segment =
        *world.instantiate(*templates.boneSegmentPrefab).get<BoneSegmentController>();
    segment.ApplySkin(colourSkin(ShaderColorConfig::Toony, {0.2f, 0.4f, 0.6f, 1}, {0, 0, 0, 1}));
    segment.TweenSegmentColor({1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, 0.5f,
                              Ease::Linear);
    world.frame(kFrame);
    // The segment reference must not be used from here on.
    world.destroy(segment.node());
    for (int i = 0; i < 40; ++i)
        world.frame(kFrame);  // must not crash
    EXPECT_EQ(world.system<eng::Tweens>()->activeCount(), 0u);
}

}  // namespace
