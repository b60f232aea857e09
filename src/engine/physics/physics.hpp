#pragma once
// The physics facility: colliders, trigger contacts, rigid bodies and ray casts.
// It runs fixed steps of the clock's physics step length, paid for by the scaled frame
// time, so nothing moves and no contact is reported while the time scale is 0. Each
// step reads every collider's current transform, moves the bodies, resolves contacts,
// then reports the trigger pairs that ended (first) and began, in collider creation order.
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_solver.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/span_index.hpp"
#include "engine/physics/trigger_pairs.hpp"

namespace eng {

struct RayHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
};

class Physics final : public System {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Installs the facility on the world (once) and steps it in the physics phase.
    // Colliders and bodies that already exist join it.
    static Physics& install(World& world);

    // Runs the fixed steps owed for `sceneSeconds` of scaled frame time, at most
    // maxStepsPerFrame(); a longer backlog is dropped so that a hitch cannot snowball.
    void advance(float sceneSeconds);
    // One step of `seconds`.
    void step(float seconds);

    // The nearest collider on the masked layers that the ray enters within `maxDistance`.
    // Triggers are hit; a collider the ray starts inside is not.
    std::optional<RayHit> rayCast(const Ray& ray, float maxDistance = kUnlimited,
                                  uint32_t layerMask = kAllLayers) const;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& gravity) { gravity_ = gravity; }
    int maxStepsPerFrame() const { return maxStepsPerFrame_; }
    void setMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps > 0 ? steps : 1; }
    // Whether colliders on these two layers meet at all (contacts and triggers); all do
    // by default. Ray casts use their own mask.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    uint64_t stepCount() const { return stepCount_; }
    // Trigger pairs overlapping at the last step.
    size_t triggerPairCount() const { return triggers_.size(); }

  private:
    friend class Collider;
    friend class RigidBody;

    struct Proxy {
        const physics::Shape* shape = nullptr;  // the collider's own, current for this step
        int body = -1;                          // index into states_, -1 for static
        int layer = 0;
        bool trigger = false;
    };
    struct BodyMass {
        RigidBody* body = nullptr;
        Vec3 weightedCenter{0}, plainCenter{0};
        float volume = 0;
        int colliders = 0;
    };
    // A collider on the layers of a ray mask with its world bounds as of `worldVersion` of
    // its node and `shapeEdits` of the world.
    struct RayCandidate {
        Collider* collider = nullptr;
        const Node* node = nullptr;
        uint32_t worldVersion = 0;
        uint64_t shapeEdits = 0;
        physics::Aabb bounds;
    };
    // The colliders on the layers of one ray mask, in creation order. Ray casts go through
    // these instead of every collider, and through bounds kept in line instead of asking
    // each collider; a list is made again once a collider joined or left or a node changed
    // layer since. The bounds are brought up to date only after something on those layers
    // moved or a collider changed its dimensions, and then indexed along the track, so a
    // ray looks only at the colliders beside its own stretch of track.
    static constexpr size_t kMaskedSlotLists = 16;
    struct MaskedSlots {
        uint32_t mask = 0;
        uint64_t membership = 0, layerChanges = 0;
        uint64_t moves = 0, shapeEdits = 0;  // as of the last look at every bounds
        bool indexed = false;
        std::vector<RayCandidate> candidates;
        physics::SpanIndex alongTrack;  // candidates' bounds along z, by candidate index
    };
    struct TriggerChange {
        Ref<Collider> first, second;
        uint32_t firstGeneration, secondGeneration;
    };

    // Room in the scratch of a step for every collider and body that has joined, made as
    // they join (with the level, mostly) instead of in the middle of a step.
    void makeRoomForColliders();
    void makeRoomForBodies();
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderLeft(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);

    void compact();
    void gatherBodies();
    void gatherColliders();
    void measureBodies(float seconds);
    void findPairs();
    void addContacts(uint32_t i, uint32_t j);
    void settleSleepers();
    void warmStart(physics::Contact& c) const;
    void rememberContacts();
    void sendToSleep(float seconds);
    void moveBodies(float seconds);
    void deliverTriggerChanges();
    void deliver(const TriggerChange& change, bool enter);
    void notify(Collider& self, Collider& other, bool enter);
    int bodyOwning(const Node& node) const;
    MaskedSlots& candidatesOnLayers(uint32_t layerMask) const;
    void refreshCandidateBounds(MaskedSlots& list) const;

    // Contacts and trigger pairs a step has room for from the start; a busier scene grows
    // the room once, at the step that first needs it.
    static constexpr size_t kStartingPairRoom = 64;
    static constexpr size_t kContactsPerBody = 4;

    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    int maxStepsPerFrame_ = 8;
    double accumulator_ = 0;
    uint64_t stepCount_ = 0;
    bool stepping_ = false;
    uint32_t layerMatrix_[32];

    std::vector<Collider*> colliders_;  // creation order; null where one was removed
    size_t holes_ = 0;
    uint64_t membership_ = 0;  // bumped whenever a collider joins, leaves or changes slot
    uint64_t shapeEdits_ = 0;  // bumped whenever a collider's own dimensions change
    uint32_t nextId_ = 1;
    std::vector<RigidBody*> bodies_;

    // Scratch of one step, kept to reuse its memory.
    std::vector<Proxy> proxies_;
    std::vector<physics::Aabb> bounds_;
    std::vector<uint8_t> active_;
    std::vector<physics::BodyState> states_;
    std::vector<BodyMass> masses_;
    std::vector<std::pair<const Node*, int>> bodyNodes_;
    // Which collider belongs to which body holds while the bodies taking part and the
    // hierarchy stay the same; the epoch moves on when either changes.
    std::vector<std::pair<const Node*, int>> ownersBodyNodes_;
    uint64_t ownersHierarchy_ = 0;
    uint64_t ownersEpoch_ = 0;
    std::vector<physics::Contact> contacts_;
    std::vector<physics::Contact> lastContacts_;  // sorted by pair and feature
    std::vector<physics::PreparedContact> solverRows_;
    std::vector<uint8_t> touching_;  // per body: in contact with something this step
    std::vector<physics::TriggerPair> ended_, began_;
    std::vector<TriggerChange> exits_, enters_;
    // Scratch lists kept between steps so that a step allocates nothing once warm.
    std::vector<Ref<Component>> receivers_;
    std::vector<float> reach_;
    mutable std::vector<MaskedSlots> maskedSlots_;
    mutable std::vector<uint32_t> rayNear_;  // the candidates one ray looks at
    physics::BroadPhase broadPhase_;
    physics::TriggerPairs triggers_;
};

}  // namespace eng
