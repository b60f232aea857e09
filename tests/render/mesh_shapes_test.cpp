/*
 * Checks the vertices and indices made for the built-in shapes, at both levels of detail, without
 * a GL context. Shapes must fill the bounds the engine reports for the same MeshKind, and their
 * triangle winding must agree with their normals, because back-face culling relies on it. A last
 * test passes caller-supplied geometry through render::meshGeometry.
 */
#include "render/mesh_shapes.hpp"

#include <gtest/gtest.h>

using namespace eng;
using render::MeshGeometry;

namespace {

// The two loops over all shapes draw from this list, so a new primitive kind is covered only once
// it is added here.
const MeshKind kPrimitives[] = {MeshKind::Box,     MeshKind::Sphere, MeshKind::Cylinder,
                                MeshKind::Capsule, MeshKind::Plane,  MeshKind::Quad};

}  // namespace

const render::Detail kDetails[] = {render::Detail::Fine, render::Detail::Coarse};

TEST(MeshShapes, EveryPrimitiveFillsExactlyTheEngineBoundsAtEveryDetail) {
    for (MeshKind kind : kPrimitives)
        for (render::Detail detail : kDetails) {
            SCOPED_TRACE(testing::Message() << meshKindName(kind) << " detail " << int(detail));
            MeshGeometry g = render::primitiveGeometry(kind, detail);
            ASSERT_FALSE(g.vertices.empty());
            // Starts inside out, so the first vertex replaces both corners.
            Vec3 lo(1e9f), hi(-1e9f);
            for (const render::MeshVertex& v : g.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            const Bounds& b = Mesh::primitive(kind)->bounds();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(lo[axis], b.min()[axis], 1e-4f) << "axis " << axis;
                EXPECT_NEAR(hi[axis], b.max()[axis], 1e-4f) << "axis " << axis;
            }
        }
    // Coarse is what it says.
    EXPECT_LT(render::primitiveGeometry(MeshKind::Sphere, render::Detail::Coarse).indices.size(),
              render::primitiveGeometry(MeshKind::Sphere).indices.size() / 3);
}

TEST(MeshShapes, TrianglesWindCounterClockwiseAboutTheirOutwardNormals) {
    // Culling depends on it: a triangle's right-hand normal must agree with its vertex
    // normals and, for closed shapes, point away from the centre.
    for (MeshKind kind : kPrimitives)
        for (render::Detail detail : kDetails) {
            SCOPED_TRACE(testing::Message() << meshKindName(kind) << " detail " << int(detail));
            MeshGeometry g = render::primitiveGeometry(kind, detail);
            ASSERT_EQ(g.indices.size() % 3, 0u);
            int checked = 0;
            for (size_t i = 0; i < g.indices.size(); i += 3) {
                const auto& a = g.vertices[g.indices[i]];
                const auto& b = g.vertices[g.indices[i + 1]];
                const auto& c = g.vertices[g.indices[i + 2]];
                // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) this gives (0, 0, 1), so the
                // order is counter-clockwise seen from +z. Swapping two indices flips the sign and
                // fails the check below.
                Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::length(n) < 1e-7f) continue;  // the squeezed triangles at a pole
                Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
                EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
                // The centroid serves as an outward direction since closed shapes surround the
                // origin. A flat shape through the origin would give 0 and fail, so open shapes
                // are left out.
                if (render::isClosedShape(kind)) {
                    EXPECT_GT(glm::dot(n, centroid), 0) << "triangle " << i / 3;
                }
                ++checked;
            }
            // Without this, a shape whose triangles were all skipped as squeezed would pass.
            EXPECT_GT(checked, 0);
        }
    EXPECT_FALSE(render::isClosedShape(MeshKind::Quad));
    EXPECT_TRUE(render::isClosedShape(MeshKind::Capsule));
}

TEST(MeshShapes, QuadFacesMinusZAndPlaneFacesUp) {
    EXPECT_EQ(render::primitiveGeometry(MeshKind::Quad).vertices[0].normal, Vec3(0, 0, -1));
    EXPECT_EQ(render::primitiveGeometry(MeshKind::Plane).vertices[0].normal, Vec3(0, 1, 0));
}

TEST(MeshShapes, ProceduralMeshGivesItsOwnVerticesAndColours) {
    auto m = Mesh::procedural("ring");
    std::vector<Vertex> v(3);
    v[1].position = {1, 0, 0};
    v[2].position = {0, 1, 0};
    v[2].color = {0.5f, 0.25f, 1, 1};
    ASSERT_TRUE(m->setGeometry(v, {0, 1, 2}));
    MeshGeometry g = render::meshGeometry(*m);
    ASSERT_EQ(g.vertices.size(), 3u);
    EXPECT_EQ(g.vertices[2].color, v[2].color);
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 1, 2}));
    // A procedural mesh with no geometry set converts to an empty one instead of failing.
    EXPECT_TRUE(render::meshGeometry(*Mesh::procedural("unbuilt")).indices.empty());
}
