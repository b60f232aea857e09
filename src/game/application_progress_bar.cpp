// The markers of the start screen's progress bar, one per position of a level set, and
// the look of the bonus positions.
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/application.hpp"
#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace ub = ui_builder;

namespace {

using LevelType = UiLevelProgressionController::LevelType;

constexpr float kMarkerSpacing = 120;
constexpr float kMarkerSize = 84;

}  // namespace

void Application::buildProgressMarkers(GameManager& gm) {
    UiLevelProgressionController* bar = gm.catalogue.levelProgressBar.get();
    if (!bar || !bar->markers.empty()) return;
    eng::World& world = engine_.world();
    bar->levelTypeProperties = {
        {LevelType::GemCollect, "icon-gem", {0.98f, 0.78f, 0.16f, 1}, 0.8f, true, "icon-gem"},
        {LevelType::TeamCollect, "icon-heart", {0.93f, 0.33f, 0.55f, 1}, 0.8f, true, "icon-gift"},
    };
    const int count = bar->markerCount;
    // A line behind the markers joins the set into one road.
    if (count > 1)
        ub::image(ub::element(world, "connectorLine", bar->node(), {0.5f, 0.5f}, {0, 0},
                              {kMarkerSpacing * (count - 1), 8}),
                  "", palette::kButton);
    // Spaced evenly and centred on the bar.
    for (int i = 0; i < count; ++i) {
        const float x = kMarkerSpacing * (static_cast<float>(i) - 0.5f * (count - 1));
        eng::Node& marker = ub::element(world, "marker" + std::to_string(i), bar->node(),
                                        {0.5f, 0.5f}, {x, 0}, {kMarkerSize, kMarkerSize});
        UiLevelProgressionController::Marker m;
        m.node = ub::ref(marker);
        // Rays behind a bonus position, hidden until its look asks for them.
        eng::Node& rays = ub::element(world, "sunrays", marker, {0.5f, 0.5f}, {0, 0},
                                      {kMarkerSize * 1.9f, kMarkerSize * 1.9f});
        m.sunrays = ub::ref(ub::image(rays, "sunburst", palette::kGold.withAlpha(0.6f)));
        rays.setActive(false);
        m.background = ub::ref(ub::image(marker, "rounded-rect", palette::kButton));
        eng::Node& tick = ub::element(world, "completedIcon", marker, {0.5f, 0.5f}, {0, 0},
                                      {kMarkerSize * 0.6f, kMarkerSize * 0.6f});
        m.completedIcon = ub::ref(ub::image(tick, "icon-check", palette::kWhite));
        eng::Node& icon = ub::element(world, "specialLevelTypeIcon", marker, {0.5f, 0.5f}, {0, 0},
                                      {kMarkerSize * 0.8f, kMarkerSize * 0.8f});
        m.specialLevelTypeIcon = ub::ref(ub::image(icon, "", palette::kWhite));
        m.levelNumberText = ub::ref(ub::label(world, "levelNumberText", marker, {0.5f, 0.5f},
                                              {0, 0}, {kMarkerSize, kMarkerSize}, "", 40));
        bar->markers.push_back(m);
    }
    // The next set's environment closes the row, in a ring like the markers' line.
    const float last = kMarkerSpacing * 0.5f * static_cast<float>(count - 1);
    eng::Node& environment =
        ub::element(world, "environmentIcon", bar->node(), {0.5f, 0.5f}, {last + kMarkerSpacing, 0},
                    {kMarkerSize * 1.1f, kMarkerSize * 1.1f});
    bar->environmentIcon = ub::ref(ub::image(environment, "", palette::kWhite));
    bar->environmentIconOutline =
        ub::ref(ub::image(ub::element(world, "environmentIconOutline", environment, {0.5f, 0.5f},
                                      {0, 0}, {kMarkerSize * 1.25f, kMarkerSize * 1.25f}),
                          "circle-outline", palette::kWhite));
}
