#pragma once
// The progress bar of the start panel: one marker per position of a level set. The number of
// markers is also the length of every level set.
#include "engine/core/component.hpp"

class UiLevelProgressionController final : public eng::ComponentBase<UiLevelProgressionController> {
  public:
    int markerCount = 5;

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
        s.levelNumber = currentLevel + markerIndex - currentPosition;
        s.isCurrent = markerIndex == currentPosition;
        s.isComplete = s.levelNumber < currentLevel;
        return s;
    }
};
