/*
 * Decides whether two world shapes touch and, for contacts, where, in which direction and how
 * deep. Spheres and capsules are both treated as a segment with a radius, which leaves three
 * cases: round against round, box against box, and round against box. The yes-or-no test compares
 * distances or looks for a separating axis, while the contact search writes its points through a
 * bounded collector. Normals run from the second shape to the first, so the mixed case is flipped
 * when the box comes first.
 */
#include "engine/physics/narrow_phase.hpp"

#include <algorithm>
#include <cmath>

namespace eng::physics {

namespace {

struct Separation {
    bool separated = false;
    Vec3 normal{0, 1, 0};  // from b towards a
    float depth = 0;
};

// Separating-axis test of two boxes: the face axes of both and the nine edge crossings.
Separation separateBoxes(const Shape& a, const Shape& b) {
    Separation result;
    Vec3 between = a.center - b.center;
    float best = INFINITY;
    // Returns false as soon as an axis shows a gap, which ends the whole test; otherwise it keeps
    // the axis with the lowest score.
    auto tryAxis = [&](Vec3 axis, bool isEdge) {
        float length = glm::length(axis);
        // Parallel edges have a cross product near zero, which gives no usable direction. The face
        // axes cover that arrangement, so the axis counts as passed.
        if (length < 1e-5f) return true;
        axis /= length;
        // Half extents of 1 and 1 with centres 1.5 apart along the axis overlap by 0.5; at 2.5
        // apart the result is -0.5, a gap. Exact touching gives 0 and still counts as overlap.
        float overlap =
            a.projectedHalf(axis) + b.projectedHalf(axis) - std::abs(glm::dot(between, axis));
        if (overlap < 0) return false;
        // Edge axes win only when clearly shallower: face contacts rest more stably.
        float score = isEdge ? overlap * 1.05f + 1e-4f : overlap;
        // With a face overlap of 0.1, an edge overlap of 0.097 scores about 0.102 and loses.
        // `depth` still records the true overlap, not the score.
        if (score < best) {
            best = score;
            result.depth = overlap;
            result.normal = glm::dot(between, axis) < 0 ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!tryAxis(a.axis[i], false) || !tryAxis(b.axis[i], false)) {
            result.separated = true;
            return result;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!tryAxis(glm::cross(a.axis[i], b.axis[j]), true)) {
                result.separated = true;
                return result;
            }
    return result;
}

// The bits of `i` choose the signs, so corner 5 is +x, -y, +z. boxBox uses this index as the
// feature number, so the order has to stay the same between steps.
void corners(const Shape& box, Vec3 (&out)[8]) {
    for (int i = 0; i < 8; ++i) {
        Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out[i] = box.toWorld(sign * box.half);
    }
}

// The box corner farthest along `direction`, found by choosing the sign of each half extent
// separately.
Vec3 support(const Shape& box, const Vec3& direction) {
    Vec3 local(0);
    for (int i = 0; i < 3; ++i)
        local[i] = glm::dot(box.axis[i], direction) >= 0 ? box.half[i] : -box.half[i];
    return box.toWorld(local);
}

class Collector {
  public:
    explicit Collector(ContactPoint (&out)[kMaxContacts]) : out_(out) {}
    void add(const Vec3& point, const Vec3& normal, float depth, int feature) {
        // Points past the capacity are dropped, so the order in which callers add them decides
        // which survive.
        if (count_ < kMaxContacts) out_[count_++] = {point, normal, depth, feature};
    }
    void flip() {
        for (int i = 0; i < count_; ++i)
            out_[i].normal = -out_[i].normal;
    }
    int count() const { return count_; }

  private:
    ContactPoint (&out_)[kMaxContacts];
    int count_ = 0;
};

// Sphere (centre c, radius r) against a box; the normal points from the box to the sphere.
void sphereBox(const Vec3& c, float r, const Shape& box, int feature, Collector& out) {
    // In the box's own frame the nearest point of the box is simply the centre clamped to the half
    // extents.
    Vec3 local = box.toLocal(c);
    Vec3 clamped = glm::clamp(local, -box.half, box.half);
    Vec3 offset = local - clamped;
    float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared > 1e-12f) {
        if (distanceSquared > r * r) return;
        float distance = std::sqrt(distanceSquared);
        // toWorld maps a point and so adds the box centre; subtracting it again leaves just the
        // rotated direction.
        Vec3 normal = box.toWorld(offset / distance) - box.center;
        out.add(box.toWorld(clamped), normal, r - distance, feature);
        return;
    }
    // The centre is inside: leave through the nearest face.
    int face = 0;
    float least = INFINITY;
    for (int i = 0; i < 3; ++i) {
        float gap = box.half[i] - std::abs(local[i]);
        if (gap < least) {
            least = gap;
            face = i;
        }
    }
    Vec3 normal = box.axis[face] * (local[face] < 0 ? -1.0f : 1.0f);
    // The sphere has to travel to the face and then clear it by its radius: a centre 0.2 inside
    // with radius 0.5 gives depth 0.7.
    out.add(c + normal * least, normal, r + least, feature);
}

void roundRound(const Shape& a, const Shape& b, Collector& out) {
    float s, t;
    closestBetweenSegments(a.p0, a.p1, b.p0, b.p1, s, t);
    Vec3 pa = a.p0 + (a.p1 - a.p0) * s, pb = b.p0 + (b.p1 - b.p0) * t;
    Vec3 d = pa - pb;
    float distance = glm::length(d);
    float reach = a.radius + b.radius;
    if (distance > reach) return;
    // When the closest points coincide there is no direction between them, so up is used to avoid
    // dividing by zero.
    Vec3 normal = distance > 1e-6f ? d / distance : math::kUp;
    // Places the point halfway through the overlap: radii of 1 and 1 at distance 1.5 overlap by
    // 0.5, so it lies 0.75 from `pb`.
    out.add(pb + normal * (b.radius - (reach - distance) * 0.5f), normal, reach - distance, 0);
}

void roundBox(const Shape& a, const Shape& box, Collector& out) {
    sphereBox(a.p0, a.radius, box, 0, out);
    // Equal ends mean a sphere, for which the first test is enough.
    if (a.p1 == a.p0) return;
    sphereBox(a.p1, a.radius, box, 1, out);
    // A capsule whose middle sinks into a box has its deepest point between the ends.
    float distanceSquared;
    float t = closestOnSegmentToBox(box, a.p0, a.p1, distanceSquared);
    // Closest points near an end are skipped because that end has already been tested and would
    // yield nearly the same contact twice.
    if (t > 0.05f && t < 0.95f) sphereBox(a.p0 + (a.p1 - a.p0) * t, a.radius, box, 2, out);
}

void boxBox(const Shape& a, const Shape& b, Collector& out) {
    Separation sep = separateBoxes(a, b);
    if (sep.separated) return;
    const Vec3& n = sep.normal;
    constexpr float kMargin = 1e-3f;
    Vec3 points[8];
    corners(a, points);
    // The farthest reach of `b` along the normal. A corner of `a` is as deep as it lies below this
    // plane; corners of `b` are measured against `aBottom` the same way. Features 0 to 7 belong to
    // `a`, 8 to 15 to `b` and 16 to the edge case, so the numbers never clash.
    float bTop = glm::dot(n, b.center) + b.projectedHalf(n);
    for (int i = 0; i < 8; ++i)
        if (b.contains(points[i], kMargin))
            out.add(points[i], n, std::max(0.0f, bTop - glm::dot(n, points[i])), i);
    corners(b, points);
    float aBottom = glm::dot(n, a.center) - a.projectedHalf(n);
    for (int i = 0; i < 8; ++i)
        if (a.contains(points[i], kMargin))
            out.add(points[i], n, std::max(0.0f, glm::dot(n, points[i]) - aBottom), 8 + i);
    if (out.count() == 0) {
        // Edge against edge: one point between the two deepest features.
        out.add((support(a, -n) + support(b, n)) * 0.5f, n, sep.depth, 16);
    }
}

}  // namespace

bool overlaps(const Shape& a, const Shape& b) {
    if (!a.isBox() && !b.isBox()) {
        float s, t;
        closestBetweenSegments(a.p0, a.p1, b.p0, b.p1, s, t);
        Vec3 d = (a.p0 + (a.p1 - a.p0) * s) - (b.p0 + (b.p1 - b.p0) * t);
        float reach = a.radius + b.radius;
        // Comparing squares avoids a square root; shapes that just touch count as overlapping.
        return glm::dot(d, d) <= reach * reach;
    }
    if (a.isBox() && b.isBox()) return !separateBoxes(a, b).separated;
    const Shape& box = a.isBox() ? a : b;
    const Shape& round = a.isBox() ? b : a;
    float distanceSquared;
    closestOnSegmentToBox(box, round.p0, round.p1, distanceSquared);
    return distanceSquared <= round.radius * round.radius;
}

int findContacts(const Shape& a, const Shape& b, ContactPoint (&out)[kMaxContacts]) {
    Collector collector(out);
    if (!a.isBox() && !b.isBox()) {
        roundRound(a, b, collector);
    } else if (a.isBox() && b.isBox()) {
        boxBox(a, b, collector);
    } else if (b.isBox()) {
        roundBox(a, b, collector);
    } else {
        // roundBox gives normals from the box to the round shape. Here the box is `a`, so they
        // must be reversed to point from `b` towards `a`.
        roundBox(b, a, collector);
        collector.flip();
    }
    return collector.count();
}

}  // namespace eng::physics
