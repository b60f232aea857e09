#include "render/mesh_shapes.hpp"

#include <cmath>

namespace render {

using eng::MeshKind;
using eng::Vec3;

bool isClosedShape(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
        case MeshKind::Sphere:
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
            return true;
        default:
            return false;
    }
}

namespace {

constexpr float kPi = 3.14159265358979f;
// Round shapes (sides a multiple of four, so the silhouette reaches the bounds on both
// axes): enough sides for a smooth silhouette up close; far fewer where the shape
// covers only a few pixels (the bone segments of a crowd), which keeps vertex work down.
struct Tessellation {
    int sides, rings;
};

Tessellation tessellation(Detail detail) {
    return detail == Detail::Fine ? Tessellation{20, 12} : Tessellation{12, 6};
}

// A quad a-b-c-d counter-clockwise about its outward normal.
void addQuad(MeshGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

uint32_t addVertex(MeshGeometry& g, Vec3 position, Vec3 normal) {
    g.vertices.push_back({position, normal, {}});
    return static_cast<uint32_t>(g.vertices.size() - 1);
}

// A flat square face of side 1 centred at `normal * offset`, spanned by u and v with
// u x v = normal.
void addFace(MeshGeometry& g, Vec3 normal, Vec3 u, Vec3 v, float offset) {
    Vec3 c = normal * offset;
    uint32_t a = addVertex(g, c - 0.5f * u - 0.5f * v, normal);
    uint32_t b = addVertex(g, c + 0.5f * u - 0.5f * v, normal);
    uint32_t d = addVertex(g, c + 0.5f * u + 0.5f * v, normal);
    uint32_t e = addVertex(g, c - 0.5f * u + 0.5f * v, normal);
    addQuad(g, a, b, d, e);
}

MeshGeometry box() {
    MeshGeometry g;
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    addFace(g, x, y, z, 0.5f);
    addFace(g, -x, z, y, 0.5f);
    addFace(g, y, z, x, 0.5f);
    addFace(g, -y, x, z, 0.5f);
    addFace(g, z, x, y, 0.5f);
    addFace(g, -z, y, x, 0.5f);
    return g;
}

Vec3 around(float angle) {
    return {std::cos(angle), 0, std::sin(angle)};
}

// A band of rings from bottom to top; each ring is a point on the profile (radius,
// height) with its profile normal (outward, up). Going round with increasing angle
// and upwards keeps the winding outward.
struct ProfilePoint {
    float radius, height;
    float normalOut, normalUp;
};

void addLathe(MeshGeometry& g, const std::vector<ProfilePoint>& profile, int sides) {
    uint32_t first = static_cast<uint32_t>(g.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= sides; ++s) {
            Vec3 dir = around(2 * kPi * float(s) / float(sides));
            Vec3 normal = dir * p.normalOut + Vec3(0, p.normalUp, 0);
            addVertex(g, dir * p.radius + Vec3(0, p.height, 0), normal);
        }
    const uint32_t row = uint32_t(sides) + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(sides); ++s) {
            uint32_t a = first + uint32_t(r) * row + s;
            uint32_t b = a + row;
            // Going from angle s to s+1 turns from +x towards +z, which is clockwise
            // about +y, so the outward order runs a, b (above), b+1, a+1.
            addQuad(g, a, b, b + 1, a + 1);
        }
}

void addCap(MeshGeometry& g, float height, float radius, bool top, int sides) {
    Vec3 normal{0, top ? 1.0f : -1.0f, 0};
    uint32_t centre = addVertex(g, {0, height, 0}, normal);
    uint32_t first = static_cast<uint32_t>(g.vertices.size());
    for (int s = 0; s <= sides; ++s)
        addVertex(g, around(2 * kPi * float(s) / float(sides)) * radius + Vec3(0, height, 0),
                  normal);
    for (uint32_t s = 0; s < uint32_t(sides); ++s) {
        if (top)
            g.indices.insert(g.indices.end(), {centre, first + s + 1, first + s});
        else
            g.indices.insert(g.indices.end(), {centre, first + s, first + s + 1});
    }
}

// Part of a sphere of radius r centred at height `centre`, from latitude `from` to `to`
// (radians, -pi/2 at the bottom pole).
void addSphereBand(std::vector<ProfilePoint>& profile, float r, float centre, float from, float to,
                   int rings) {
    for (int i = 0; i <= rings; ++i) {
        float lat = from + (to - from) * float(i) / float(rings);
        profile.push_back(
            {r * std::cos(lat), centre + r * std::sin(lat), std::cos(lat), std::sin(lat)});
    }
}

MeshGeometry sphere(Tessellation t) {
    MeshGeometry g;
    std::vector<ProfilePoint> profile;
    addSphereBand(profile, 0.5f, 0, -kPi / 2, kPi / 2, t.rings);
    addLathe(g, profile, t.sides);
    return g;
}

MeshGeometry cylinder(Tessellation t) {
    MeshGeometry g;
    addLathe(g, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, t.sides);
    addCap(g, 1, 0.5f, true, t.sides);
    addCap(g, -1, 0.5f, false, t.sides);
    return g;
}

MeshGeometry capsule(Tessellation t) {
    MeshGeometry g;
    std::vector<ProfilePoint> profile;
    addSphereBand(profile, 0.5f, -0.5f, -kPi / 2, 0, t.rings / 2);
    addSphereBand(profile, 0.5f, 0.5f, 0, kPi / 2, t.rings / 2);
    addLathe(g, profile, t.sides);
    return g;
}

MeshGeometry plane() {
    MeshGeometry g;
    addFace(g, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0);
    return g;
}

MeshGeometry quad() {
    MeshGeometry g;
    addFace(g, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 0);
    return g;
}

}  // namespace

MeshGeometry primitiveGeometry(MeshKind kind, Detail detail) {
    Tessellation t = tessellation(detail);
    switch (kind) {
        case MeshKind::Box:
            return box();
        case MeshKind::Sphere:
            return sphere(t);
        case MeshKind::Cylinder:
            return cylinder(t);
        case MeshKind::Capsule:
            return capsule(t);
        case MeshKind::Plane:
            return plane();
        case MeshKind::Quad:
            return quad();
        case MeshKind::Procedural:
            break;
    }
    return {};
}

bool hasDetailLevels(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Capsule;
}

MeshGeometry meshGeometry(const eng::Mesh& mesh, Detail detail) {
    if (mesh.kind() != MeshKind::Procedural) return primitiveGeometry(mesh.kind(), detail);
    MeshGeometry g;
    g.vertices.reserve(mesh.vertices().size());
    for (const eng::Vertex& v : mesh.vertices())
        g.vertices.push_back({v.position, v.normal, v.color});
    g.indices = mesh.indices();
    return g;
}

}  // namespace render
