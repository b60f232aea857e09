#pragma once
// A vertical curve of the track. Only the curve kinds are declared so far; the
// component's behaviour joins this class later.

class TrackCurvePlotController {
  public:
    enum class CurveType { Up = 0, Down = 1 };
};
