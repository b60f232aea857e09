// The winnings offer on the complete panel: the slider bar with its multiplier segments
// and sweeping arrow, the gems won, and the video button that shows what the arrow offers.
#include <string>

#include "end_sequence/mini_game_controller.hpp"
#include "game/application.hpp"
#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"

namespace ub = ui_builder;
using eng::Color;

using namespace palette;
using ub::ref;

namespace {

const Color kBar{0.1f, 0.12f, 0.2f, 0.85f};
const Color kActiveSegment{1.0f, 0.86f, 0.2f, 1};
const Color kSegmentFaces[] = {{0.3f, 0.5f, 0.95f, 1},
                               {0.25f, 0.7f, 0.45f, 1},
                               {0.95f, 0.45f, 0.25f, 1},
                               {0.25f, 0.7f, 0.45f, 1},
                               {0.3f, 0.5f, 0.95f, 1}};
// Five stretches that cover the arrow's whole travel, the best in the middle.
constexpr int kMultipliers[] = {2, 3, 5, 3, 2};
constexpr float kBarWidth = 800, kBarHeight = 90;

}  // namespace

void Application::buildWinningsOffer(GameManager& gm, eng::Node& panel, eng::Node& controls) {
    eng::World& world = engine_.world();
    // The gems this level won, between the skin meter and the slider.
    eng::Node& won = ub::element(world, "gemsEarned", panel, {0.5f, 0.5f}, {0, -30}, {420, 90});
    ub::image(ub::element(world, "gemsEarnedIcon", won, {0, 0.5f}, {80, 0}, {76, 76}), "icon-gem",
              kWhite);
    eng::Label& wonText =
        ub::label(world, "gemsEarnedCountText", won, {0.5f, 0.5f}, {50, 0}, {300, 90}, "0", 76);
    text("gemsEarnedCountText", wonText);

    // The bar: segments edge to edge; their edges are the arrow's marks.
    eng::Node& bar =
        ub::element(world, "miniGame", controls, {0.5f, 1}, {0, -150}, {kBarWidth, kBarHeight});
    ub::image(bar, "rounded-rect", kBar);
    name("miniGame", bar);
    MiniGameController& slider = bar.add<MiniGameController>();
    gm.ui.miniGame = eng::Ref<MiniGameController>(slider);
    const int count = static_cast<int>(std::size(kMultipliers));
    const float width = kBarWidth / static_cast<float>(count);
    auto mark = [&](const std::string& n, float x) -> eng::Node& {
        return ub::element(world, n, bar, {0, 0.5f}, {x, 0}, {2, kBarHeight});
    };
    eng::Node* left = &mark("segmentEdge0", 0);
    for (int i = 0; i < count; ++i) {
        const float x = width * static_cast<float>(i);
        eng::Node& face = ub::element(world, "segment" + std::to_string(i), bar, {0, 0.5f},
                                      {x + width / 2, 0}, {width - 8, kBarHeight - 12});
        ub::image(face, "rounded-rect", kSegmentFaces[i]);
        eng::Label& caption =
            ub::label(world, "segmentText" + std::to_string(i), face, {0.5f, 0.5f}, {0, 0},
                      {width, kBarHeight}, "x" + std::to_string(kMultipliers[i]), 54);
        eng::Node* right = &mark("segmentEdge" + std::to_string(i + 1), x + width);
        slider.segments.push_back(
            {ref(*left), ref(*right), eng::Ref<eng::Label>(caption), kMultipliers[i]});
        left = right;
    }
    slider.gemsEarnedCountText = eng::Ref<eng::Label>(wonText);
    slider.leftSliderPosition = slider.segments.front().leftSideBoundary;
    slider.rightSliderPosition = slider.segments.back().rightSideBoundary;
    slider.activeSegmentTextColor = kActiveSegment;
    slider.inactiveSegmentTextColor = kWhite;
    eng::Node& arrow =
        ub::element(world, "slidingArrow", bar, {0, 0.5f}, {0, kBarHeight * 0.7f}, {70, 70});
    // The play triangle turned to point down at the bar.
    ub::image(arrow, "icon-play", kWhite);
    arrow.setRotation(eng::math::euler({0, 0, -90}));
    slider.slidingArrow = ref(arrow);

    // The offer: the video camera, what the arrow offers and the gems it makes.
    eng::Node& button = ub::element(world, "getWinningsMultipledButton", controls, {0.5f, 0.45f},
                                    {0, 0}, {640, 200});
    ub::image(button, "rounded-rect", kOffer);
    ub::image(ub::element(world, "getWinningsMultipledButtonVideo", button, {0, 0.5f}, {100, 0},
                          {110, 110}),
              "icon-video", kWhite);
    eng::Label& caption =
        ub::label(world, "buttonMultiplierText", button, {0.5f, 0.5f}, {60, 40}, {440, 90},
                  MiniGameController::multiplierCaption(kMultipliers[0]), 64);
    slider.buttonMultiplierText = eng::Ref<eng::Label>(caption);
    text("buttonMultiplierText", caption);
    ub::image(ub::element(world, "getWinningsMultipledButtonGem", button, {0.5f, 0.5f}, {-10, -45},
                          {64, 64}),
              "icon-gem", kWhite);
    eng::Label& gems = ub::label(world, "buttonGemCountText", button, {0.5f, 0.5f}, {110, -45},
                                 {220, 80}, "0", 60);
    slider.buttonGemCountText = eng::Ref<eng::Label>(gems);
    text("buttonGemCountText", gems);
    gm.ui.getWinningsMultipledButton = ref(button);
    name("getWinningsMultipledButton", button);
}
