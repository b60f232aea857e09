/*
 * Builds the pickups' meshes facet by facet. Each public function works out corner points and
 * passes flat polygons to a local FacetBuilder, which turns them outwards, gives them their own
 * vertices and normal and cuts them into triangles; build then hands the geometry to a new mesh.
 * Shapes must be convex, because a single interior point decides which side of a face is outside.
 */
#include "track_items/pickup_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace pickup_shapes {

namespace {

using eng::Color;
using eng::Vec3;

constexpr float kPi = 3.14159265358979f;

// One builder serves one mesh: build moves both arrays away, so every face must be added before
// it.
class FacetBuilder {
  public:
    // A flat convex polygon, its corners in order either way round; it is wound and lit to
    // face away from `inside`.
    void face(std::vector<Vec3> corners, Color color, const Vec3& inside) {
        if (corners.size() < 3) return;
        Vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        Vec3 centre(0);
        for (const Vec3& c : corners)
            centre += c;
        centre /= static_cast<float>(corners.size());
        // A negative dot product means the normal points towards `inside`. Corner order and normal
        // are flipped together, or winding and lighting would disagree.
        if (glm::dot(normal, centre - inside) < 0) {
            std::reverse(corners.begin(), corners.end());
            normal = -normal;
        }
        normal = eng::math::normalizedOrZero(normal);
        const auto first = static_cast<uint32_t>(vertices_.size());
        for (const Vec3& c : corners)
            vertices_.push_back({c, normal, {}, color});
        // A fan from the first corner, valid for convex polygons: four corners give (0, 1, 2) and
        // (0, 2, 3), each offset by `first`.
        for (uint32_t k = 1; k + 1 < corners.size(); ++k)
            indices_.insert(indices_.end(), {first, first + k, first + k + 1});
    }

    std::shared_ptr<const eng::Mesh> build(std::string name) {
        auto mesh = eng::Mesh::procedural(std::move(name));
        mesh->setGeometry(std::move(vertices_), std::move(indices_));
        return mesh;
    }

  private:
    std::vector<eng::Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

// With 8 sides, corners 1 and 2 lie at 67.5 and 112.5 degrees, either side of +z.
Vec3 ring(float radius, float height, int k, int sides) {
    // Half a step round, so a facet edge, not a corner, faces the runner.
    const float angle = (static_cast<float>(k) + 0.5f) * 2 * kPi / static_cast<float>(sides);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

}  // namespace

std::shared_ptr<const eng::Mesh> gem(Color body, Color facet) {
    constexpr int kSides = 8;
    constexpr float kTop = 0.5f, kGirdle = 0.12f, kCulet = -0.5f;
    constexpr float kTableRadius = 0.27f, kGirdleRadius = 0.5f;
    const Vec3 inside(0, 0, 0);
    const Color shaded{body.r * 0.8f, body.g * 0.8f, body.b * 0.8f, body.a};
    FacetBuilder b;
    std::vector<Vec3> table;
    for (int k = 0; k < kSides; ++k)
        table.push_back(ring(kTableRadius, kTop, k, kSides));
    b.face(table, facet, inside);
    for (int k = 0; k < kSides; ++k) {
        const int n = (k + 1) % kSides;
        const Vec3 t0 = ring(kTableRadius, kTop, k, kSides),
                   t1 = ring(kTableRadius, kTop, n, kSides);
        const Vec3 g0 = ring(kGirdleRadius, kGirdle, k, kSides);
        const Vec3 g1 = ring(kGirdleRadius, kGirdle, n, kSides);
        // Even k puts `body` above `shaded`, odd k puts `facet` above `body`, so the colour also
        // steps at the girdle.
        b.face({t0, t1, g1, g0}, k % 2 ? facet : body, inside);
        b.face({g0, g1, Vec3(0, kCulet, 0)}, k % 2 ? body : shaded, inside);
    }
    return b.build("Gem");
}

std::shared_ptr<const eng::Mesh> pyramid() {
    // `inside` is raised off the base: at the origin it would lie in the base's plane, and the dot
    // product in face would be 0.
    const Vec3 apex(0, 1, 0), inside(0, 0.25f, 0);
    const Vec3 c[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    const Color white{};
    FacetBuilder b;
    b.face({c[0], c[1], c[2], c[3]}, white, inside);
    for (int k = 0; k < 4; ++k)
        b.face({c[k], c[(k + 1) % 4], apex}, white, inside);
    return b.build("Pyramid");
}

std::shared_ptr<const eng::Mesh> prism(const std::vector<eng::Vec2>& outline, float depth) {
    const float half = depth / 2;
    eng::Vec2 centre(0);
    for (const eng::Vec2& p : outline)
        centre += p;
    // An empty outline skips the division by zero and ends as a mesh without faces.
    if (!outline.empty()) centre /= static_cast<float>(outline.size());
    const Vec3 inside(centre.x, centre.y, 0);
    const Color white{};
    FacetBuilder b;
    std::vector<Vec3> front, back;
    for (const eng::Vec2& p : outline) {
        front.emplace_back(p.x, p.y, -half);
        back.emplace_back(p.x, p.y, half);
    }
    b.face(front, white, inside);
    b.face(back, white, inside);
    for (size_t k = 0; k < outline.size(); ++k) {
        const size_t n = (k + 1) % outline.size();
        b.face({front[k], front[n], back[n], back[k]}, white, inside);
    }
    return b.build("Prism");
}

}  // namespace pickup_shapes
