// Every sound of the game, made from content/sounds.json, renders as it did when it was
// stored in sound_fingerprints.json (first from the recipes as they were written in code). A sound
// changed on purpose is stored again with
//   BONERUN_WRITE_SOUND_FINGERPRINTS=1 test_app --gtest_filter=SoundFingerprints.*
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/shipped_sounds.hpp"
#include "app/sound_fingerprint.hpp"
#include "engine/audio/sound_synth.hpp"

namespace {

const std::filesystem::path kFixture =
    std::filesystem::path(BONERUN_SOURCE_DIR) / "tests/app/sound_fingerprints.json";

std::map<std::string, SoundFingerprint> renderedSounds() {
    std::map<std::string, SoundFingerprint> out;
    for (const eng::SoundRecipe& recipe : shippedSoundRecipes())
        out[recipe.name] = SoundFingerprint::of(eng::renderRecipe(recipe, eng::kSynthRate));
    return out;
}

// One sound a line, so a changed sound shows as one changed line.
void store(const std::map<std::string, SoundFingerprint>& sounds) {
    std::ofstream out(kFixture);
    out << "{\n";
    size_t i = 0;
    for (const auto& [name, print] : sounds)
        out << nlohmann::json(name).dump() << ": " << print.toJson().dump()
            << (++i < sounds.size() ? ",\n" : "\n");
    out << "}\n";
}

// Samples are within -1..1. The tolerance leaves room for the rounding of a computed value
// in the file (a glass piece at 6222.4995 Hz is written 6222.5) and for another maths
// library; a change anyone could hear moves samples by far more.
constexpr double kTolerance = 1e-4;

void expectNear(const std::vector<double>& actual, const std::vector<double>& stored,
                const char* what) {
    ASSERT_EQ(actual.size(), stored.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], stored[i], kTolerance) << what << "[" << i << "]";
}

}  // namespace

TEST(SoundFingerprints, EverySoundRendersAsStored) {
    std::map<std::string, SoundFingerprint> rendered = renderedSounds();
    if (std::getenv("BONERUN_WRITE_SOUND_FINGERPRINTS")) {
        store(rendered);
        GTEST_SKIP() << "stored " << rendered.size() << " sounds in " << kFixture;
    }
    std::ifstream in(kFixture);
    ASSERT_TRUE(in) << kFixture;
    nlohmann::json fixture = nlohmann::json::parse(in);

    std::vector<std::string> storedNames, renderedNames;
    for (const auto& entry : fixture.items())
        storedNames.push_back(entry.key());
    for (const auto& entry : rendered)
        renderedNames.push_back(entry.first);
    EXPECT_EQ(renderedNames, storedNames);

    for (const auto& [name, print] : rendered) {
        if (!fixture.contains(name)) continue;
        SCOPED_TRACE(name);
        SoundFingerprint stored = SoundFingerprint::fromJson(fixture[name]);
        EXPECT_EQ(print.samples, stored.samples);
        EXPECT_NEAR(print.peak, stored.peak, kTolerance);
        expectNear(print.rms, stored.rms, "rms");
        expectNear(print.probes, stored.probes, "probes");
    }
}
