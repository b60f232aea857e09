#pragma once
// The two clocks: the scene clock (scaled by the time scale, standing still at 0) and
// the real-time clock (unscaled seconds since start). Frame times are capped so that a
// hitch never teleports anything.
#include <cstdint>

namespace eng {

class Clock {
  public:
    // Moves both clocks by one frame of `realSeconds` of wall time.
    void advance(double realSeconds);

    double sceneTime() const { return sceneTime_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    float maxDeltaTime() const { return maxDeltaTime_; }
    void setMaxDeltaTime(float seconds) { maxDeltaTime_ = seconds; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Length of one physics step in scene seconds.
    float physicsStep() const { return physicsStep_; }
    void setPhysicsStep(float seconds) { physicsStep_ = seconds > 0 ? seconds : physicsStep_; }

  private:
    double sceneTime_ = 0, realTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float maxDeltaTime_ = 1.0f / 3.0f;
    float physicsStep_ = 1.0f / 60.0f;
    int targetFrameRate_ = 60;
    uint64_t frameCount_ = 0;
};

}  // namespace eng
