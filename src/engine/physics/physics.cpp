#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/ray_shape.hpp"

namespace eng {

namespace {
// The range check must come first, because shifting by a negative count or by 32 and more is
// undefined. A layer outside 0 to 31 is therefore in no mask.
bool inMask(int layer, uint32_t mask) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Physics::Physics(World& world) : world_(world) {
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), kAllLayers);
    contacts_.reserve(kStartingPairRoom);
    lastContacts_.reserve(kStartingPairRoom);
    ended_.reserve(kStartingPairRoom);
    began_.reserve(kStartingPairRoom);
    exits_.reserve(kStartingPairRoom);
    enters_.reserve(kStartingPairRoom);
    receivers_.reserve(kStartingPairRoom);
    solverRows_.reserve(kStartingPairRoom);
    triggers_.reserve(kStartingPairRoom);
}

// Clears the back pointers so that colliders and bodies which outlive the facility do not refer to
// it.
Physics::~Physics() {
    for (Collider* c : colliders_)
        if (c) c->physics_ = nullptr;
    for (RigidBody* b : bodies_)
        b->physics_ = nullptr;
}

Physics& Physics::install(World& world) {
    // A second call returns here, before another phase callback could be added that would advance
    // the same time twice.
    if (Physics* existing = world.system<Physics>()) return *existing;
    Physics& physics = world.addSystem<Physics>(world);
    world.onPhase(Phase::Physics,
                  [&physics, &world] { physics.advance(world.clock().deltaTime()); });
    for (Node* root : world.roots()) {
        std::vector<Collider*> colliders;
        root->getAllInChildren<Collider>(colliders, true);
        for (Collider* c : colliders)
            physics.addCollider(*c);
        std::vector<RigidBody*> bodies;
        root->getAllInChildren<RigidBody>(bodies, true);
        for (RigidBody* b : bodies)
            physics.addBody(*b);
    }
    return physics;
}

// ---- registration ----

void Physics::addCollider(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.id_ = nextId_++;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    ++membership_;
    makeRoomForColliders();
}

void Physics::makeRoomForColliders() {
    const size_t room = colliders_.capacity();
    if (proxies_.capacity() >= room) return;
    proxies_.reserve(room);
    bounds_.reserve(room);
    active_.reserve(room);
    broadPhase_.reserve(room);
}

void Physics::makeRoomForBodies() {
    const size_t room = bodies_.capacity();
    if (states_.capacity() >= room) return;
    states_.reserve(room);
    masses_.reserve(room);
    bodyNodes_.reserve(room);
    ownersBodyNodes_.reserve(room);
    reach_.reserve(room);
    touching_.reserve(room);
    // Four contact points a body (a box resting on the ground touches it at its corners),
    // so that a heap of pieces all landing at once fits too.
    const size_t contacts = std::max(kStartingPairRoom, kContactsPerBody * room);
    contacts_.reserve(contacts);
    lastContacts_.reserve(contacts);
    solverRows_.reserve(contacts);
}

void Physics::removeCollider(Collider& c) {
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) {
        colliders_[c.slot_] = nullptr;
        if (c.slot_ < active_.size()) active_[c.slot_] = 0;
        ++holes_;
        ++membership_;
    }
    triggers_.forget(c.id_);
    c.physics_ = nullptr;
}

void Physics::colliderLeft(Collider& c) {
    // No exit event: whatever it overlapped starts afresh when it comes back.
    ++c.generation_;
    triggers_.forget(c.id_);
}

void Physics::addBody(RigidBody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    bodies_.push_back(&b);
    makeRoomForBodies();
}

void Physics::removeBody(RigidBody& b) {
    std::erase(bodies_, &b);
    b.physics_ = nullptr;
}

void Physics::compact() {
    if (holes_ < 64 || holes_ * 2 < colliders_.size()) return;
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < colliders_.size(); ++i)
        colliders_[i]->slot_ = i;
    holes_ = 0;
    ++membership_;
    broadPhase_.reset();
}

bool Physics::layersCollide(int a, int b) const {
    // Layers outside the matrix meet everything, unlike in inMask(), where they match nothing.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return inMask(b, layerMatrix_[a]);
}

void Physics::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        logError("physics: layer numbers run from 0 to 31");
        return;
    }
    // Both rows are written because layersCollide() reads only the row of its first argument.
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
}

// ---- stepping ----

void Physics::advance(float sceneSeconds) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(sceneSeconds > 0) || world_.clock().timeScale() <= 0) return;
    const double length = world_.clock().physicsStep();
    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and leaves
    // 0.01 for the next frame.
    accumulator_ += sceneSeconds;
    int steps = 0;
    // The tolerance keeps float frame times equal to the step from skipping a step.
    while (accumulator_ + 1e-7 >= length && steps < maxStepsPerFrame_) {
        step(static_cast<float>(length));
        accumulator_ -= length;
        ++steps;
    }
    if (accumulator_ >= length) accumulator_ = 0;  // a hitch: drop the backlog
    // The tolerance can let a step start slightly early and leave a tiny negative balance, which
    // is reset to 0.
    accumulator_ = std::max(accumulator_, 0.0);
}

void Physics::step(float seconds) {
    if (stepping_) {
        logError("physics: step called from inside a step; ignored");
        return;
    }
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    stepping_ = true;
    ++stepCount_;
    compact();
    gatherBodies();
    gatherColliders();
    measureBodies(seconds);
    findPairs();
    settleSleepers();
    physics::solveContacts(states_, contacts_, seconds, solverRows_);
    rememberContacts();
    moveBodies(seconds);
    sendToSleep(seconds);
    triggers_.finishStep(ended_, began_);
    deliverTriggerChanges();
    stepping_ = false;
}

void Physics::gatherBodies() {
    states_.clear();
    masses_.clear();
    bodyNodes_.clear();
    for (RigidBody* b : bodies_) {
        if (!b->isActiveAndEnabled()) continue;
        bodyNodes_.push_back({&b->node(), static_cast<int>(states_.size())});
        states_.emplace_back();
        masses_.push_back({b});
    }
    std::sort(bodyNodes_.begin(), bodyNodes_.end());
    const uint64_t hierarchy = world_.hierarchyChanges();
    if (ownersEpoch_ == 0 || bodyNodes_ != ownersBodyNodes_ || hierarchy != ownersHierarchy_) {
        // Into the room made for every body (a copy grows only to the size it needs, and
        // would allocate again each time another body woke).
        ownersBodyNodes_ = bodyNodes_;
        ownersHierarchy_ = hierarchy;
        ++ownersEpoch_;
    }
}

// Walks up from the node, so the nearest body wins. Disabled bodies were never listed and are
// passed over in favour of one further up.
int Physics::bodyOwning(const Node& node) const {
    if (bodyNodes_.empty()) return -1;
    for (const Node* n = &node; n; n = n->parent()) {
        // Real indices start at 0, so pairing the node with -1 makes the search land on that
        // node's own entry.
        auto it = std::lower_bound(bodyNodes_.begin(), bodyNodes_.end(),
                                   std::pair<const Node*, int>(n, -1));
        if (it != bodyNodes_.end() && it->first == n) return it->second;
    }
    return -1;
}

void Physics::gatherColliders() {
    proxies_.resize(colliders_.size());
    bounds_.resize(colliders_.size());
    active_.assign(colliders_.size(), 0);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c || !c->takesPart()) continue;
        Proxy& p = proxies_[i];
        p.shape = &c->worldShape();  // brings the bounds up to date as well
        if (c->ownerEpoch_ != ownersEpoch_) {
            c->owner_ = bodyOwning(c->node());
            c->ownerEpoch_ = ownersEpoch_;
        }
        p.body = c->owner_;
        p.layer = c->node().layer();
        p.trigger = c->isTrigger();
        bounds_[i] = c->cachedBounds_;
        active_[i] = 1;
        if (p.body >= 0 && !p.trigger) {
            // Only solid colliders give a body its mass distribution.
            BodyMass& m = masses_[p.body];
            float volume = p.shape->volume();
            m.weightedCenter += p.shape->centroid() * volume;
            m.plainCenter += p.shape->centroid();
            m.volume += volume;
            ++m.colliders;
        }
    }
    broadPhase_.update(bounds_, active_);
}

void Physics::findPairs() {
    contacts_.clear();
    broadPhase_.forEachOverlap(bounds_, [this](uint32_t i, uint32_t j) {
        const Proxy& a = proxies_[i];
        const Proxy& b = proxies_[j];
        // The check for >= 0 is needed because static colliders all carry -1 and would otherwise
        // pass for parts of one body.
        if (a.body >= 0 && a.body == b.body) return;  // parts of one body never meet
        if (!layersCollide(a.layer, b.layer)) return;
        if (a.trigger || b.trigger) {
            // A trigger contact counts only when a body, kinematic or not, takes part.
            if (a.body < 0 && b.body < 0) return;
            if (physics::overlaps(*a.shape, *b.shape))
                triggers_.record(colliders_[i]->id_, *colliders_[i], colliders_[j]->id_,
                                 *colliders_[j]);
            return;
        }
        addContacts(i, j);
    });
}

// ---- queries ----

Physics::MaskedSlots& Physics::candidatesOnLayers(uint32_t layerMask) const {
    // A handful of masks are cast against: a short list found by a linear look-up.
    MaskedSlots* list = nullptr;
    for (MaskedSlots& m : maskedSlots_)
        if (m.mask == layerMask) list = &m;
    if (!list) {
        if (maskedSlots_.size() == kMaskedSlotLists) maskedSlots_.erase(maskedSlots_.begin());
        list = &maskedSlots_.emplace_back();
        list->mask = layerMask;
        list->membership = membership_ - 1;  // not made yet
    }
    const uint64_t layerChanges = world_.layerChanges();
    if (list->membership != membership_ || list->layerChanges != layerChanges) {
        list->candidates.clear();
        for (Collider* c : colliders_)
            if (c && inMask(c->node().layer(), layerMask)) {
                RayCandidate& candidate = list->candidates.emplace_back();
                candidate.collider = c;
                candidate.node = &c->node();
                candidate.shapeEdits = shapeEdits_ - 1;  // no bounds yet
            }
        list->membership = membership_;
        list->layerChanges = layerChanges;
        list->indexed = false;
    }
    refreshCandidateBounds(*list);
    return *list;
}

void Physics::refreshCandidateBounds(MaskedSlots& list) const {
    // Until a node on these layers moves, every node of the list keeps the transform its
    // bounds were made from (looking at the bounds brought each one up to date).
    const uint64_t moves = world_.movesOnLayers(list.mask);
    if (list.indexed && list.moves == moves && list.shapeEdits == shapeEdits_) return;
    bool changed = !list.indexed;
    for (RayCandidate& candidate : list.candidates) {
        if (candidate.shapeEdits == shapeEdits_ &&
            candidate.worldVersion == candidate.node->worldVersion())
            continue;
        const physics::Aabb& bounds = candidate.collider->worldBounds();
        changed =
            changed || bounds.min != candidate.bounds.min || bounds.max != candidate.bounds.max;
        candidate.bounds = bounds;
        candidate.worldVersion = candidate.node->worldVersion();
        candidate.shapeEdits = shapeEdits_;
    }
    if (changed) {
        list.alongTrack.clear();
        for (size_t i = 0; i < list.candidates.size(); ++i) {
            const physics::Aabb& b = list.candidates[i].bounds;
            list.alongTrack.add(b.min.z, b.max.z, static_cast<uint32_t>(i));
        }
        list.alongTrack.build();
        // A ray looks at no more than all of them: casts allocate nothing from here on.
        rayNear_.reserve(list.candidates.size());
    }
    list.moves = world_.movesOnLayers(list.mask);
    list.shapeEdits = shapeEdits_;
    list.indexed = true;
}

std::optional<RayHit> Physics::rayCast(const Ray& ray, float maxDistance,
                                       uint32_t layerMask) const {
    Ray r{ray.origin, math::normalizedOrZero(ray.direction)};
    if (!isFinite(r.origin) || r.direction == Vec3(0) || !(maxDistance >= 0)) {
        logError("physics: ray cast needs a finite origin, a direction and a distance >= 0");
        return std::nullopt;
    }
    MaskedSlots& list = candidatesOnLayers(layerMask);
    // The stretch of track the ray covers, a little wider than the bounds test below ever
    // accepts: the colliders left out are exactly ones it would turn down.
    const float start = r.origin.z;
    const float end =
        std::abs(r.direction.z) < 1e-12f ? start : start + r.direction.z * maxDistance;
    const float low = std::min(start, end), high = std::max(start, end);
    rayNear_.clear();
    list.alongTrack.query(low - 1e-3f - std::abs(low) * 1e-4f,
                          high + 1e-3f + std::abs(high) * 1e-4f, rayNear_);

    // The candidates in creation order, as every collider would be: the first of equally
    // near hits wins.
    std::optional<RayHit> best;
    float limit = maxDistance;
    for (uint32_t index : rayNear_) {
        const RayCandidate& candidate = list.candidates[index];
        Collider* c = candidate.collider;
        // The bounds first: most colliders are far off the ray, and asking whether one
        // takes part walks its ancestors.
        if (!candidate.bounds.mayHit(r, limit) || !c->takesPart()) continue;
        physics::ShapeHit hit;
        if (!physics::intersectRay(c->worldShape(), r, limit, hit)) continue;
        if (best && hit.distance >= best->distance) continue;
        best = RayHit{r.at(hit.distance), hit.normal, hit.distance, c};
        limit = hit.distance;
    }
    return best;
}

}  // namespace eng
