#pragma once
// The progress bar of the start panel: one marker per position of a level set. The number of
// markers is also the length of every level set. Played levels show a tick, the current one
// pulses, and bonus positions show their type's colour and icon instead of a number.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/game_manager_types.hpp"

namespace eng {
class Image;
class Label;
class Node;
}  // namespace eng

class UiLevelProgressionController final : public eng::ComponentBase<UiLevelProgressionController> {
  public:
    using LevelType = GameManagerTypes::LevelType;

    int markerCount = 5;
    float inactiveMarkerScale = 0.8f;
    float activeMarkerScale = 1;
    eng::Color completedBackgroundColor{0.2f, 0.72f, 0.36f, 1};
    eng::Color incompleteBackgroundColor{0.1f, 0.12f, 0.2f, 0.7f};
    eng::Color currentLevelBackgroundColor{1, 0.62f, 0.1f, 1};

    // The look of a bonus position.
    struct LevelTypeProperties {
        LevelType levelType = LevelType::Default;
        std::string icon;  // may be empty: no icon
        eng::Color backgroundColor{1, 1, 1, 1};
        float iconScale = 1;
        bool useSunrayHighlight = false;    // rays turn behind the position
        std::string bonusLevelPromptImage;  // what the bonus prompt shows
    };
    std::vector<LevelTypeProperties> levelTypeProperties;

    // One marker's parts, as the builder made them.
    struct Marker {
        eng::Ref<eng::Node> node;
        eng::Ref<eng::Image> background, completedIcon, specialLevelTypeIcon, sunrays;
        eng::Ref<eng::Label> levelNumberText;
        bool sunraysEnabled = false;
        float sunrayAngle = 0;
    };
    float sunrayRotationSpeed = 50;  // degrees per second
    std::vector<Marker> markers;     // left to right
    // The next level set's environment, after the last marker.
    eng::Ref<eng::Image> environmentIcon, environmentIconOutline;

    // What one marker of the row says while level `currentLevel` is at position
    // `currentPosition` of its set: the markers left of it are the set's levels already
    // played, those right of it the ones still to come.
    struct MarkerState {
        int levelNumber = 0;
        bool isCurrent = false;
        bool isComplete = false;
    };
    static MarkerState markerState(int markerIndex, int currentLevel, int currentPosition) {
        MarkerState s;
        // A counter at its very end shows the markers after it at the end too.
        const long long number =
            static_cast<long long>(currentLevel) + markerIndex - currentPosition;
        s.levelNumber = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
        s.isCurrent = markerIndex == currentPosition;
        s.isComplete = s.levelNumber < currentLevel;
        return s;
    }

    // The first entry of that type, or null.
    const LevelTypeProperties* GetLevelTypeProperties(LevelType type) const;
    // Turns the rays of the markers that have them.
    void onFrame() override;
    // Draws marker `index` (ignored when there is no such marker).
    void RenderMarker(int index, const MarkerState& state, LevelType type);
};
