/*
 * Checks the shared primitive meshes, the rules for replacing procedural geometry, and the text
 * decoding and line splitting.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/text.hpp"

using namespace eng;

TEST(Mesh, PrimitivesAreSharedWithTheirLocalBounds) {
    struct Case {
        MeshKind kind;
        Vec3 size;
    };
    const Case cases[] = {
        {MeshKind::Box, {1, 1, 1}},      {MeshKind::Sphere, {1, 1, 1}},
        {MeshKind::Cylinder, {1, 2, 1}}, {MeshKind::Capsule, {1, 2, 1}},
        {MeshKind::Plane, {1, 0, 1}},    {MeshKind::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::primitive(c.kind);
        // Asking twice gives the same object, not an equal copy.
        EXPECT_EQ(mesh, Mesh::primitive(c.kind));
        EXPECT_EQ(mesh->kind(), c.kind);
        EXPECT_EQ(mesh->bounds().size(), c.size) << meshKindName(c.kind);
        EXPECT_EQ(mesh->bounds().center, Vec3(0));
    }
}

TEST(Mesh, ProceduralGeometryRefitsBoundsAndRejectsBadIndices) {
    auto ring = Mesh::procedural("ring");
    std::vector<Vertex> v(3);
    v[0].position = {0, 0, 0};
    v[1].position = {2, 0, 0};
    v[2].position = {0, 1, -4};
    ASSERT_TRUE(ring->setGeometry(v, {0, 1, 2}));
    EXPECT_EQ(ring->bounds().min(), Vec3(0, 0, -4));
    EXPECT_EQ(ring->bounds().max(), Vec3(2, 1, 0));
    // The revision counts accepted changes, so it must still be 1 after the refused ones below.
    EXPECT_EQ(ring->revision(), 1u);

    // Out of range or incomplete triangles are refused, reported, and the old
    // geometry stays.
    int errors = 0;
    // The sink holds a reference to the local counter, so it has to be removed before this test
    // returns.
    setLogSink([&errors](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    // Three vertices allow indices 0 to 2, so 3 is out of range; the next call has two indices,
    // which make no whole triangle.
    EXPECT_FALSE(ring->setGeometry(v, {0, 1, 3}));
    EXPECT_FALSE(ring->setGeometry(v, {0, 1}));
    // Primitives are handed out as const, hence the cast; even then they refuse new geometry,
    // since others share them.
    EXPECT_FALSE(std::const_pointer_cast<Mesh>(Mesh::primitive(MeshKind::Box))->setGeometry(v, {}));
    setLogSink({});
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(ring->indices().size(), 3u);
    EXPECT_EQ(ring->revision(), 1u);

    ASSERT_TRUE(ring->setGeometry({}, {}));  // an empty ring (0 %) is legal
    // With no vertices the bounds fall back to the default value instead of keeping those of the
    // old triangle.
    EXPECT_EQ(ring->bounds(), Bounds{});
}

TEST(Text, DecodesTheGameGlyphsAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("X1.0"), U"X1.0");
    EXPECT_EQ(decodeUtf8("\xC3\x97\xC3\xB7"), U"\u00D7\u00F7");              // × ÷
    EXPECT_EQ(decodeUtf8("\xE5\x85\xB3\xE5\x8D\xA1 7"), U"\u5173\u5361 7");  // 关卡 7
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(decodeUtf8("a\x80z"), U"a\uFFFDz");      // stray continuation
    EXPECT_EQ(decodeUtf8("a\xE5\x85"), U"a\uFFFD");    // truncated at the end
    // The lead byte promises three bytes but z interrupts it. The two bytes read so far become one
    // replacement character, and z is kept as ordinary text.
    EXPECT_EQ(decodeUtf8("\xE5\x85z"), U"\uFFFDz");    // truncated mid-text
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD");      // overlong
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD");  // surrogate
    EXPECT_EQ(decodeUtf8("\xFF"), U"\uFFFD");
}

TEST(Text, SplitsLinesAtNewlines) {
    EXPECT_EQ(splitLines(""), (std::vector<std::string_view>{""}));
    // A trailing newline opens one more, empty line, and empty text still counts as one line. The
    // results are views, so the text must outlive them.
    EXPECT_EQ(splitLines("a\nbc\n"), (std::vector<std::string_view>{"a", "bc", ""}));
}
