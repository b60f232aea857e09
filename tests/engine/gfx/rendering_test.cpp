/*
 * Builds small scenes and reads back the draw list to check what is drawn and in which order. The
 * material's render queue comes first; within a queue, blended items are sorted by distance and
 * opaque ones keep their order. The list is read after a frame, once pending destroys have been
 * carried out.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/rendering.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"

using namespace eng;

class RenderingTest : public ::testing::Test {
  protected:
    World world;
    Rendering& rendering = Rendering::install(world);
    void frame() { world.frame(1.0 / 60); }
    // The material takes the node's name and is not shared, so each box can have its own queue.
    MeshRenderer& box(const char* name, int queue, Node* parent = nullptr) {
        auto m = std::make_shared<Material>(name, ShaderKind::Toon);
        m->setRenderQueue(queue);
        return world.createNode(name, parent).add<MeshRenderer>(Mesh::primitive(MeshKind::Box), m);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // An item can outlive its renderer, and its source then reads as null, so it is checked
        // before use.
        for (const DrawItem& item : rendering.drawList())
            out.push_back(item.source ? item.source->node().name() : "<gone>");
        return out;
    }
};

TEST_F(RenderingTest, DrawListHoldsOnlyVisibleRenderersSortedByQueue) {
    box("track", 2000);
    box("character", 1998);
    // This box and the next two are hidden in different ways: by their own node, by the component
    // and by a parent.
    MeshRenderer& hidden = box("hidden", 2000);
    hidden.node().setActive(false);
    MeshRenderer& off = box("invisibleBlocker", 2000);
    off.setEnabled(false);
    Node& parent = world.createNode("level");
    box("underHiddenParent", 2000, &parent);
    parent.setActive(false);
    Node& tmpl = world.createTemplateNode("gem");
    tmpl.add<MeshRenderer>(Mesh::primitive(MeshKind::Sphere), nullptr);
    world.createNode("sky").add<SpriteRenderer>("cloud");
    world.createNode("label").add<TextLabel>("+5");
    world.createNode("emptyLabel").add<TextLabel>("");

    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"character", "track", "sky", "label"}));
    EXPECT_EQ(rendering.drawCount(), 4u);

    off.setEnabled(true);
    parent.setActive(true);
    frame();
    // The re-enabled box and the one under the parent join the four. The hidden box, the template
    // and the empty label still stay out.
    EXPECT_EQ(rendering.drawCount(), 6u);
}

TEST_F(RenderingTest, BlendedItemsGoBackToFrontAndOpaqueKeepHierarchyOrder) {
    Camera& cam = world.createNode("cam").add<Camera>();
    cam.main = true;
    // All boxes use the same shader kind, so the queue number alone decides between blended and
    // opaque sorting. The camera is at the origin looking along +z, so 20 is drawn before 2.
    box("near", 3000).node().setPosition({0, 0, 2});
    box("far", 3000).node().setPosition({0, 0, 20});
    // Farther away than b but created first; a nearest-first sort would swap the two.
    box("a", 2000).node().setPosition({0, 0, 30});
    box("b", 2000).node().setPosition({0, 0, 1});
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "far", "near"}));
}

TEST_F(RenderingTest, ItemsOfDestroyedRenderersReadAsGoneAndAreNotListed) {
    MeshRenderer& r = box("doomed", 2000);
    // A renderer without a material is still listed, with a null material and the geometry queue.
    world.createNode("kept").add<MeshRenderer>(Mesh::primitive(MeshKind::Quad), nullptr);
    world.destroy(r.node());
    frame();  // destroyed at the end of this frame: not drawn in it
    EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
    const DrawItem& item = rendering.drawList().front();
    EXPECT_EQ(item.material, nullptr);  // no material: the window's default look
    EXPECT_EQ(item.renderQueue, queue::kGeometry);

    // A timed destroy comes due in the flush at the end of the frame; the list is built
    // afterwards, when it is asked for, so it never holds a renderer already gone.
    box("timed", 2000).node().world().destroy(*world.find("timed"), 0.001f);
    // One frame lasts about 0.017 s, longer than the 0.001 s delay, so the destroy comes due here.
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
}

TEST_F(RenderingTest, OneItemPerMaterialSlotAndTheSkyboxIsKept) {
    MeshRenderer& r = box("twoPass", 2000);
    auto outline = std::make_shared<Material>("outline", ShaderKind::Unlit);
    outline->setRenderQueue(2001);
    r.setMaterial(outline, 1);
    frame();
    ASSERT_EQ(rendering.drawCount(), 2u);
    // Queue 2001 places the second slot's item after the first, and the item refers to the
    // assigned material itself.
    EXPECT_EQ(rendering.drawList()[1].material, outline);

    auto sky = makeSkyMaterial("BlueClouds", {0.3f, 0.6f, 1, 1}, {1, 1, 1, 1});
    rendering.setSkybox(sky);
    EXPECT_EQ(rendering.skybox()->shader(), ShaderKind::Sky);
    EXPECT_EQ(rendering.skybox()->color(prop::kSkyTopColor), (Color{0.3f, 0.6f, 1, 1}));
}
