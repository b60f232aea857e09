#pragma once
// Sequential impulses over the step's contact points: each contact pushes its pair apart
// along the normal (never pulling), bounces fast impacts by the restitution and resists
// sliding up to friction times the push. Penetration is worked off gently by a bias.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace eng::physics {

// A body as the solver sees it. Inverse mass 0 means immovable (kinematic).
struct BodyState {
    Vec3 center{0};  // world centre of mass
    Vec3 velocity{0};
    Vec3 angularVelocity{0};
    float inverseMass = 0;
    float inverseInertia = 0;  // treated as the same about every axis
    float restitution = 0;
    float friction = 0;
};

struct Contact {
    int a = -1, b = -1;  // body states; -1 is the static world
    uint64_t pair = 0;   // which colliders and which feature: the same from step to step
    int feature = 0;
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // from b towards a
    float depth = 0;
    float restitution = 0;
    float friction = 0;
    // The impulses of the same contact at the previous step on the way in (a warm start
    // that lets stacks settle), this step's on the way out.
    float normalImpulse = 0;
    float tangentImpulse[2] = {0, 0};
};

struct SolverSettings {
    int iterations = 10;
    float allowedPenetration = 0.005f;
    float correction = 0.2f;   // share of the penetration removed per step
    float bounceSpeed = 0.5f;  // slower impacts do not bounce
};

// One contact as the solver works on it: its rows along the normal and the two tangents.
struct SolverRow {
    Vec3 direction{0};
    Vec3 armA{0}, armB{0};
    float effectiveMass = 0;
    float impulse = 0;
};
struct PreparedContact {
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    SolverRow normal, tangent[2];
    float target = 0;  // the separating speed the normal row aims for
    float friction = 0;
};

// `scratch` is the solver's working list, kept by the caller so that once it has grown a
// step with contacts allocates nothing.
void solveContacts(std::vector<BodyState>& bodies, std::vector<Contact>& contacts, float step,
                   std::vector<PreparedContact>& scratch, const SolverSettings& settings = {});
void solveContacts(std::vector<BodyState>& bodies, std::vector<Contact>& contacts, float step,
                   const SolverSettings& settings = {});

}  // namespace eng::physics
