/*
 * Checks that a renderer copies its material only when it asks for a modifiable one. The
 * material() call makes the copy on first use and returns it afterwards, while sharedMaterial()
 * reads whatever is in the slot. Assigning a material or cloning the node has to end or withhold
 * that ownership, or a write would leak into a material used elsewhere. The last tests cover
 * property fallbacks and depth writing.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"

using namespace eng;

namespace {

const Color kOrange{1, 0.55f, 0.1f, 1};
const Color kRed{1, 0, 0, 1};

// Makes a new material on each call, so a test that wants two renderers to share one must call it
// once and pass the same pointer to both.
std::shared_ptr<Material> skin() {
    auto m = std::make_shared<Material>("skin", ShaderKind::Toon);
    m->setColor(prop::kBaseColor, kOrange);
    return m;
}

}  // namespace

class MaterialTest : public ::testing::Test {
  protected:
    World world;
    MeshRenderer& renderer(const char* name, std::shared_ptr<Material> m) {
        return world.createNode(name).add<MeshRenderer>(Mesh::primitive(MeshKind::Sphere), m);
    }
};

TEST_F(MaterialTest, FlashOnOneRendererLeavesTheSharedMaterialAndOthersAlone) {
    auto shared = skin();
    MeshRenderer& a = renderer("a", shared);
    MeshRenderer& b = renderer("b", shared);

    // The first call makes the copy and puts it in the renderer's slot, which is why
    // sharedMaterial() on the same renderer then shows red.
    Material* own = a.material();
    own->setColor(prop::kBaseColor, kRed);

    EXPECT_EQ(a.sharedMaterial()->color(prop::kBaseColor), kRed);
    EXPECT_EQ(b.sharedMaterial()->color(prop::kBaseColor), kOrange);
    EXPECT_EQ(shared->color(prop::kBaseColor), kOrange);
    EXPECT_EQ(b.sharedMaterial(), shared);  // reading shared never copies
    EXPECT_FALSE(b.ownsMaterial());
    // The copy is made once; later reads hand out the same copy.
    EXPECT_EQ(a.material(), own);
    // The copy has its own slot id but keeps the name of its source.
    EXPECT_NE(own->slotId(), shared->slotId());
    EXPECT_EQ(own->name(), "skin");
}

TEST_F(MaterialTest, AssigningAMaterialThenModifyingItChangesOnlyThisRenderer) {
    MeshRenderer& a = renderer("a", skin());
    auto path = std::make_shared<Material>("path", ShaderKind::Toon);
    a.material()->setRenderQueue(1998);  // own copy of the first material
    a.setMaterial(path);
    // Assigning resets ownership. If the renderer still counted as owner from its first material,
    // the next material() call would hand out path itself and the red would be written into it.
    EXPECT_FALSE(a.ownsMaterial());
    a.material()->setColor(prop::kBaseColor, kRed);
    EXPECT_FALSE(path->hasColor(prop::kBaseColor));
    EXPECT_EQ(a.sharedMaterial()->color(prop::kBaseColor), kRed);
}

TEST_F(MaterialTest, CopiedRendererDoesNotWriteIntoItsSourcesOwnCopy) {
    Node& tmpl = world.createTemplateNode("segment");
    tmpl.add<MeshRenderer>(Mesh::primitive(MeshKind::Cylinder), skin());
    Node& first = world.instantiate(tmpl);
    first.get<MeshRenderer>()->material()->setColor(prop::kBaseColor, kRed);

    // A copy of a live node whose renderer owns a copy: the clone shares it until it
    // modifies, and then gets a copy of its own.
    Node& second = world.instantiate(first);
    MeshRenderer* r2 = second.get<MeshRenderer>();
    EXPECT_EQ(r2->sharedMaterial()->color(prop::kBaseColor), kRed);
    r2->material()->setColor(prop::kBaseColor, Color{0, 0, 1, 1});
    // Had the clone taken over ownership along with the pointer, it would have painted the first
    // node's copy blue.
    EXPECT_EQ(first.get<MeshRenderer>()->sharedMaterial()->color(prop::kBaseColor), kRed);
}

TEST_F(MaterialTest, EmptyOrMissingSlotsReadAsNull) {
    MeshRenderer& r = world.createNode("r").add<MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    // An index past the end reads as null; it neither fails nor needs the slot to exist.
    EXPECT_EQ(r.material(3), nullptr);
    EXPECT_EQ(r.sharedMaterial(3), nullptr);
    r.setMaterial(skin(), 2);  // grows the list; slots 0 and 1 stay empty
    EXPECT_EQ(r.materialCount(), 3u);
    EXPECT_EQ(r.material(1), nullptr);
    EXPECT_NE(r.material(2), nullptr);
}

TEST(MaterialProperties, MissingPropertiesGiveTheFallbackAndWritesAddThem) {
    Material m("m", ShaderKind::Matcap);
    EXPECT_EQ(m.color(prop::kColor, kRed), kRed);
    // The fallback is given by the caller and is used only while the property has no value, as the
    // reads after the writes below show.
    EXPECT_EQ(m.floatValue("_Gloss", 0.5f), 0.5f);
    m.setColor(prop::kColor, kOrange);
    m.setFloat("_Gloss", 2);
    m.setInt("_Mode", 3);
    EXPECT_EQ(m.color(prop::kColor), kOrange);
    EXPECT_EQ(m.floatValue("_Gloss"), 2);
    EXPECT_EQ(m.intValue("_Mode"), 3);
    EXPECT_EQ(m.renderQueue(), queue::kGeometry);
}

TEST(MaterialProperties, ZWriteDrivesDepthWritingOverTheShaderHabit) {
    struct Case {
        ShaderKind shader;
        int zwrite;  // -1: not set
        bool writes;
    };
    const Case cases[] = {
        {ShaderKind::Toon, -1, true},       {ShaderKind::DepthMask, -1, true},
        {ShaderKind::DepthMask, 0, false},  {ShaderKind::Transparent, -1, false},
        {ShaderKind::Transparent, 1, true}, {ShaderKind::Particle, -1, false},
    };
    for (const Case& c : cases) {
        Material m("m", c.shader);
        // With -1 the property stays unset and the shader kind decides. An explicit value wins
        // either way: 0 stops a depth mask from writing, and 1 makes a transparent material write.
        if (c.zwrite >= 0) m.setInt(prop::kZWrite, c.zwrite);
        EXPECT_EQ(m.writesDepth(), c.writes) << shaderKindName(c.shader) << " " << c.zwrite;
    }
}
