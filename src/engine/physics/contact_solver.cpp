/*
 * Turns contact points into velocity changes: it edits the linear and angular velocities of the
 * bodies and the stored impulses of the contacts, and moves nothing itself. Each contact becomes
 * one row along its normal and two along tangents, with target speeds measured before any impulse
 * is applied. Last step's impulses are then replayed, the rows are swept repeatedly, and the
 * totals go back into the contacts. Rows and contacts share their index throughout.
 */
#include "engine/physics/contact_solver.hpp"

#include <algorithm>
#include <cmath>

namespace eng::physics {

namespace {

using Row = SolverRow;
using Prepared = PreparedContact;

Vec3 pointVelocity(const BodyState& s, const Vec3& arm) {
    return s.velocity + glm::cross(s.angularVelocity, arm);
}

Row makeRow(const BodyState& a, const BodyState& b, const Vec3& direction, const Vec3& point) {
    Row row;
    row.direction = direction;
    row.armA = point - a.center;
    row.armB = point - b.center;
    Vec3 ca = glm::cross(row.armA, direction), cb = glm::cross(row.armB, direction);
    // The speed gained along the direction per unit of impulse. A body of inverse mass 0.5 pushed
    // through its centre against the static world gives k = 0.5, so an effective mass of 2. Two
    // immovable bodies give 0, and the row then adds no impulse.
    float k = a.inverseMass + b.inverseMass + a.inverseInertia * glm::dot(ca, ca) +
              b.inverseInertia * glm::dot(cb, cb);
    row.effectiveMass = k > 1e-12f ? 1 / k : 0;
    return row;
}

void applyImpulse(BodyState& a, BodyState& b, const Row& row, float amount) {
    Vec3 impulse = row.direction * amount;
    a.velocity += impulse * a.inverseMass;
    a.angularVelocity += glm::cross(row.armA, impulse) * a.inverseInertia;
    b.velocity -= impulse * b.inverseMass;
    b.angularVelocity -= glm::cross(row.armB, impulse) * b.inverseInertia;
}

// Positive when a moves away from b along the row's direction, matching applyImpulse, which adds
// to a and subtracts from b.
float relativeSpeed(const BodyState& a, const BodyState& b, const Row& row) {
    return glm::dot(pointVelocity(a, row.armA) - pointVelocity(b, row.armB), row.direction);
}

}  // namespace

void solveContacts(std::vector<BodyState>& bodies, std::vector<Contact>& contacts, float step,
                   const SolverSettings& settings) {
    std::vector<PreparedContact> scratch;
    solveContacts(bodies, contacts, step, scratch, settings);
}

void solveContacts(std::vector<BodyState>& bodies, std::vector<Contact>& contacts, float step,
                   std::vector<PreparedContact>& rows, const SolverSettings& settings) {
    if (contacts.empty() || step <= 0) return;
    // Its zero inverse mass and inertia turn every impulse on it into no change. Rows point at it
    // and into `bodies`, so they hold only during this call.
    BodyState world;  // the static world: never moves
    rows.clear();
    rows.reserve(contacts.size());
    for (const Contact& c : contacts) {
        Prepared p;
        p.a = c.a >= 0 ? &bodies[c.a] : &world;
        p.b = c.b >= 0 ? &bodies[c.b] : &world;
        p.normal = makeRow(*p.a, *p.b, c.normal, c.point);
        // Crossing with an axis nearly parallel to the normal would leave almost nothing to
        // normalize, so a normal leaning far along x uses the up axis.
        Vec3 t0 = std::abs(c.normal.x) < 0.57f ? glm::cross(c.normal, math::kRight)
                                               : glm::cross(c.normal, math::kUp);
        t0 = glm::normalize(t0);
        p.tangent[0] = makeRow(*p.a, *p.b, t0, c.point);
        p.tangent[1] = makeRow(*p.a, *p.b, glm::cross(c.normal, t0), c.point);
        float approach = relativeSpeed(*p.a, *p.b, p.normal);
        // With restitution 0.5, an approach of -4 asks for a separating speed of 2; at the default
        // threshold, -0.3 asks for none.
        float bounce = approach < -settings.bounceSpeed ? -c.restitution * approach : 0;
        float push =
            settings.correction / step * std::max(0.0f, c.depth - settings.allowedPenetration);
        // The larger, not the sum, so a deep impact isn't thrown out by both.
        p.target = std::max(bounce, push);
        p.friction = c.friction;
        rows.push_back(p);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        Prepared& p = rows[i];
        p.normal.impulse = contacts[i].normalImpulse;
        applyImpulse(*p.a, *p.b, p.normal, p.normal.impulse);
        for (int k = 0; k < 2; ++k) {
            p.tangent[k].impulse = contacts[i].tangentImpulse[k];
            applyImpulse(*p.a, *p.b, p.tangent[k], p.tangent[k].impulse);
        }
    }
    for (int iteration = 0; iteration < settings.iterations; ++iteration) {
        for (Prepared& p : rows) {
            // Friction first, bounded by the push found so far.
            float limit = p.friction * p.normal.impulse;
            for (Row& t : p.tangent) {
                float lambda = -relativeSpeed(*p.a, *p.b, t) * t.effectiveMass;
                float total = std::clamp(t.impulse + lambda, -limit, limit);
                applyImpulse(*p.a, *p.b, t, total - t.impulse);
                t.impulse = total;
            }
            Row& n = p.normal;
            float lambda = (p.target - relativeSpeed(*p.a, *p.b, n)) * n.effectiveMass;
            // The running total is clamped, not the correction: with 3 stored and a lambda of -5,
            // the total becomes 0 and -3 is applied, taking back an earlier excess without
            // pulling.
            float total = std::max(0.0f, n.impulse + lambda);
            applyImpulse(*p.a, *p.b, n, total - n.impulse);
            n.impulse = total;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        contacts[i].normalImpulse = rows[i].normal.impulse;
        for (int k = 0; k < 2; ++k)
            contacts[i].tangentImpulse[k] = rows[i].tangent[k].impulse;
    }
}

}  // namespace eng::physics
