// Every level the catalogue ships, laid on the shipped templates: each item finds track
// under it (none hangs over a zip line's cable or falls past the end) and every zip line
// starts on level track.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game_fixture.hpp"
#include "level/level_controller.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/zip_line_controller.hpp"

namespace {

struct LaidLevel {
    std::string name;
    std::vector<std::string> warnings;
    std::vector<float> zipLineStarts;
    int slopedZipLines = 0;
};

class ShippedLevels : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }

    // Lays one level template the way loading a level does, then clears it away again.
    LaidLevel lay(const eng::Node& level) {
        eng::World& world = engine->world();
        if (LevelController* old = gm().currentLevel.get()) world.destroy(old->node());
        frames(1);
        LaidLevel laid{level.name(), {}, {}, 0};
        eng::setLogSink([&](eng::LogLevel severity, std::string_view message) {
            if (severity == eng::LogLevel::Warning || severity == eng::LogLevel::Error)
                laid.warnings.emplace_back(message);
        });
        eng::Node& instance = world.instantiate(level);
        LevelController& controller = *instance.get<LevelController>();
        gm().currentLevel = eng::Ref<LevelController>(controller);
        controller.InitLevel(gm());
        eng::setLogSink({});

        for (eng::Node* child : instance.children()) {
            const auto* zip = child->get<ZipLineController>();
            if (!zip) continue;
            laid.zipLineStarts.push_back(zip->startingTrackPosition);
            // Curves come Down, Up: after an odd number of them the track slopes.
            int curvesBefore = 0;
            for (const auto& curve : controller.trackCurves)
                if (curve && curve->endDistance <= zip->startingTrackPosition) ++curvesBefore;
            if (curvesBefore % 2 == 1) ++laid.slopedZipLines;
        }
        return laid;
    }

    std::vector<const eng::Node*> shippedLevels() {
        std::vector<const eng::Node*> all;
        for (const auto& track : gm().catalogue.levelTracks)
            for (const auto& level : track.levels)
                all.push_back(level.get());
        for (const auto& track : gm().catalogue.specialLevelTracks)
            for (const auto& level : track.levels)
                all.push_back(level.get());
        return all;
    }
};

TEST_F(ShippedLevels, EveryItemFindsTrackUnderItAndEveryZipLineStartsOnLevelTrack) {
    const std::vector<const eng::Node*> levels = shippedLevels();
    ASSERT_GE(levels.size(), 48u);
    size_t zipLines = 0;
    for (const eng::Node* level : levels) {
        ASSERT_NE(level, nullptr);
        const LaidLevel laid = lay(*level);
        SCOPED_TRACE(laid.name);
        EXPECT_TRUE(laid.warnings.empty()) << laid.warnings.front();
        EXPECT_EQ(laid.slopedZipLines, 0);
        zipLines += laid.zipLineStarts.size();
    }
    // The main track rides a zip line now and then.
    EXPECT_GE(zipLines, 3u);
}

}  // namespace
