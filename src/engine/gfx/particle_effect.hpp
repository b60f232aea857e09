#pragma once
// A particle emitter. It plays from the start whenever its node becomes active (and at
// creation when live and active), stops and clears when hidden, and simulates on the
// scaled clock so it freezes with the time scale. A play's first burst comes out at the
// next simulation step, so settings made right after adding the component apply. It draws its own
// random numbers so that effects never disturb the game's random sequence.
#include <memory>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/gfx/drawable.hpp"

namespace eng {

struct Particle {
    Vec3 position{0};  // in world space, or the node's local space (see worldSpace)
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color{};
};

class ParticleEffect final : public ComponentBase<ParticleEffect, Drawable> {
  public:
    // Settings (content). Out-of-range values are clamped when used.
    int burstCount = 10;      // emitted at once when playing starts (and each loop)
    float ratePerSecond = 0;  // emitted continuously while playing
    float duration = 1;       // seconds of one play; a looping effect bursts again after
    bool looping = false;
    float lifetime = 1;  // seconds a particle lives
    float speed = 1;     // units per second, in a random direction
    float size = 0.1f;
    Color color{};
    float gravity = 0;        // units per second squared, pulling towards -y
    bool worldSpace = false;  // particles stay where emitted when the node moves
    bool playOnEnable = true;
    size_t maxParticles = 1000;  // emission beyond this is dropped
    static constexpr size_t kReservedParticles = 128;
    std::shared_ptr<Material> material;

    void play();  // restarts from the beginning; the burst comes at the next step
    void stop(bool clear = true);
    bool isPlaying() const { return playing_; }
    // Seconds into the current play.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 worldPositionOf(const Particle& p) const;
    void reseed(uint64_t seed) { random_.setSeed(seed); }

    // Advances the simulation; called every frame with the scaled frame time. The step
    // that starts a play only emits its burst (particles of age 0).
    void simulate(float seconds);

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    void appendDrawItems(std::vector<DrawItem>& out) const override;

  private:
    void emit(int count);
    std::vector<Particle> particles_;
    Random random_{0x5eed};
    bool playing_ = false;
    bool burstPending_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
};

}  // namespace eng
