/*
 * Runs a particle emitter: play arms a burst, and onFrame feeds the clock's frame time to
 * simulate, which ages and moves the particles, emits new ones and ends or loops the play. The
 * particle vector is the only thing drawn, so particles left after a play ends stay visible until
 * they expire or stop clears them.
 */
#include "engine/gfx/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"

namespace eng {

void ParticleEffect::onCreate() {
    // Made up front (effects are pooled), so a burst during play allocates nothing.
    particles_.reserve(std::min<size_t>(maxParticles, kReservedParticles));
}

void ParticleEffect::onEnabled() {
    if (playOnEnable) play();
}

void ParticleEffect::onDisabled() {
    stop(true);
}

void ParticleEffect::onFrame() {
    simulate(world().clock().deltaTime());
}

void ParticleEffect::play() {
    particles_.clear();
    playing_ = true;
    burstPending_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleEffect::stop(bool clear) {
    playing_ = false;
    burstPending_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::simulate(float seconds) {
    if (!(seconds > 0)) return;  // also rejects NaN
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so this step's gravity already affects this step's
        // move.
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before anything is emitted, which frees their room under maxParticles
    // for this same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    if (burstPending_) {
        // The play starts in this step, with the settings as they are now.
        burstPending_ = false;
        emit(burstCount);
        return;
    }

    // The floor keeps the loop below finite: with a length of 0, subtracting it would never bring
    // time_ down.
    float length = std::max(duration, 0.01f);
    time_ += seconds;
    if (ratePerSecond > 0) {
        // The fraction carries over: 25 per second in steps of 0.016 s adds 0.4 each time, so the
        // third step reaches 1.2, emits one and keeps 0.2.
        rateCarry_ += ratePerSecond * seconds;
        int whole = static_cast<int>(std::min(rateCarry_, float(maxParticles)));
        rateCarry_ -= static_cast<float>(whole);
        emit(whole);
    }
    // A long step can cross several loop ends: with length 1, a time_ of 3.2 gives three bursts
    // and leaves 0.2.
    while (time_ >= length) {
        if (!looping) {
            playing_ = false;  // what is in flight lives out its lifetime
            return;
        }
        time_ -= length;
        emit(burstCount);
    }
}

void ParticleEffect::emit(int count) {
    // Both sizes are unsigned, so without the test a maxParticles lowered below the live count
    // would wrap to a huge room.
    size_t room = maxParticles > particles_.size() ? maxParticles - particles_.size() : 0;
    size_t n = count > 0 ? std::min(room, static_cast<size_t>(count)) : 0;
    Vec3 origin = worldSpace ? node().position() : Vec3(0);
    for (size_t i = 0; i < n; ++i) {
        // A uniform direction on the unit sphere.
        float z = random_.range(-1.0f, 1.0f);
        float a = random_.range(0.0f, 6.2831853f);
        // Equal steps in z cut equal areas from a sphere, so a uniform z does not crowd the poles;
        // r is the circle's radius at that height, 0.8 for z = 0.6.
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir{r * std::cos(a), r * std::sin(a), z};
        Particle p;
        p.position = origin;
        p.velocity = dir * speed;
        p.lifetime = std::max(lifetime, 0.0f);
        p.size = size;
        p.color = color;
        particles_.push_back(p);
    }
}

Vec3 ParticleEffect::worldPositionOf(const Particle& p) const {
    return worldSpace ? p.position : node().transformPoint(p.position);
}

void ParticleEffect::appendDrawItems(std::vector<DrawItem>& out) const {
    if (particles_.empty()) return;
    int q = material ? material->renderQueue() : queue::kTransparent;
    // World-space particles already hold final positions; the node's matrix would move them a
    // second time.
    Mat4 pose = worldSpace ? Mat4(1) : node().localToWorld();
    out.push_back({DrawKind::Particles, Ref<Component>(this), pose, nullptr, material, q});
}

}  // namespace eng
