/*
 * Checks the node tree: how poses combine down the hierarchy, what reparenting keeps, sibling and
 * root order, lookup by name, and active state. GoogleTest builds a new fixture for each test, so
 * nodes made in one never show up in another. Several tests read a value, change an ancestor and
 * read again, which makes the order of the calls part of the check.
 */
#include <algorithm>
#include <ranges>
#include <vector>

#include "engine/core/world.hpp"
#include "test_util.hpp"

using namespace eng;

class NodeTest : public ::testing::Test {
  protected:
    World world;
    // Without a parent the node becomes one of the world's roots.
    Node& make(const char* name, Node* parent = nullptr) { return world.createNode(name, parent); }
};

TEST_F(NodeTest, WorldPoseComposesThroughRotatedNonUniformParents) {
    struct Case {
        Vec3 parentPos, parentEuler, parentScale, childLocal, expectedWorld;
    };
    // The child's local position is scaled, then rotated, then moved by the parent. In the second
    // case (1, 0, 0) becomes (2, 0, 0) and yaw 90 turns it to (0, 0, -2); rotating before scaling
    // would give (0, 0, -1).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}, {1, 0, 0}, {2, 0, 0}},
        {{0, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {0, 0, -2}},
        {{5, 0, 0}, {0, 90, 0}, {1, 1, 3}, {0, 0, 1}, {8, 0, 0}},
        {{0, 1, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 2}, {0, -1, 0}},
        {{1, 2, 3}, {0, 0, 0}, {1, 0.5f, 1}, {0, 4, 0}, {1, 4, 3}},
    };
    for (const Case& c : cases) {
        Node& parent = make("parent");
        Node& child = make("child", &parent);
        parent.setPosition(c.parentPos);
        parent.setEulerAngles(c.parentEuler);
        parent.setLocalScale(c.parentScale);
        child.setLocalPosition(c.childLocal);
        EXPECT_TRUE(near3(child.position(), c.expectedWorld));
        // Setting the world position back gives the same local position.
        child.setPosition(c.expectedWorld);
        EXPECT_TRUE(near3(child.localPosition(), c.childLocal));
    }
}

TEST_F(NodeTest, GrandchildFollowsWhenAncestorMoves) {
    Node& a = make("a");
    Node& b = make("b", &a);
    Node& c = make("c", &b);
    c.setLocalPosition({0, 0, 1});
    // This read comes before the move so that a world pose may already be cached; without it a
    // stale cache could go unnoticed below.
    EXPECT_TRUE(near3(c.position(), {0, 0, 1}));
    a.setPosition({10, 0, 0});  // cached world poses below must refresh
    EXPECT_TRUE(near3(c.position(), {10, 0, 1}));
    b.setLocalEulerAngles({0, 90, 0});
    // The yaw on b swings c's offset from (0, 0, 1) to (1, 0, 0), added to b's place at (10, 0,
    // 0).
    EXPECT_TRUE(near3(c.position(), {11, 0, 0}));
    EXPECT_TRUE(near3(c.forward(), {1, 0, 0}));
    EXPECT_TRUE(near3(c.right(), {0, 0, -1}));
}

TEST_F(NodeTest, ReparentingKeepsWorldPoseOrLocalPose) {
    Node& oldParent = make("old");
    Node& newParent = make("new");
    newParent.setPosition({0, 5, 0});
    newParent.setEulerAngles({0, 90, 0});
    newParent.setLocalScale({2, 2, 2});
    Node& kept = make("kept", &oldParent);
    kept.setPosition({1, 2, 3});
    kept.setEulerAngles({0, 45, 0});
    // Keeping the world pose means new local values: the position becomes (-1.5, -1.5, 0.5), the
    // yaw -45 and the scale 0.5, which cancel the new parent's offset, turn and doubling.
    kept.setParent(&newParent);
    EXPECT_TRUE(near3(kept.position(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(kept.rotation(), math::euler(0, 45, 0)));
    EXPECT_TRUE(near3(kept.lossyScale(), {1, 1, 1}));

    Node& local = make("local", &oldParent);
    local.setLocalPosition({1, 0, 0});
    local.setParent(&newParent, false);
    EXPECT_TRUE(near3(local.localPosition(), {1, 0, 0}));
    // The untouched local (1, 0, 0) is doubled, turned to (0, 0, -2) and raised by 5.
    EXPECT_TRUE(near3(local.position(), {0, 5, -2}));

    kept.setParent(nullptr);
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_TRUE(near3(kept.position(), {1, 2, 3}));
}

TEST_F(NodeTest, ChildrenKeepOrderAndReparentedNodesGoLast) {
    Node& p = make("p");
    Node& a = make("a", &p);
    Node& b = make("b", &p);
    Node& c = make("c");
    c.setParent(&p);
    ASSERT_EQ(p.childCount(), 3u);
    EXPECT_EQ(p.child(0), &a);
    EXPECT_EQ(p.child(2), &c);
    // The order goes from a, b, c to b, c, a, and then to c, b, a once c is given index 0.
    a.setAsLastSibling();
    EXPECT_EQ(p.child(0), &b);
    EXPECT_EQ(a.siblingIndex(), 2);
    c.setSiblingIndex(0);
    EXPECT_EQ(p.child(0), &c);
    // A node can never become its own ancestor.
    p.setParent(&a);
    EXPECT_EQ(p.parent(), nullptr);
}

// The scene's top level, walked without copying: it follows reparenting at once and never
// shows templates or nodes below the top.
TEST_F(NodeTest, RootsAreTheTopLevelNodesInOrder) {
    // A forward range can be walked more than once, and the walks below rely on starting afresh.
    static_assert(std::ranges::forward_range<decltype(world.roots())>);
    auto rootList = [&] {
        std::vector<Node*> list;
        for (Node* root : world.roots())
            list.push_back(root);
        return list;
    };
    Node& a = make("a");
    Node& b = make("b", &a);
    Node& c = make("c");
    world.createTemplateNode("blueprint");
    EXPECT_EQ(rootList(), (std::vector<Node*>{&a, &c}));
    EXPECT_EQ(world.roots().size(), 2u);

    // A node that becomes a root joins at the end: a, c, b. Moving c under a then leaves a, b.
    b.setParent(nullptr);
    c.setParent(&a);
    EXPECT_EQ(rootList(), (std::vector<Node*>{&a, &b}));
    EXPECT_EQ(std::ranges::count(world.roots(), &c), 0);
}

TEST_F(NodeTest, FindsByNameAndPath) {
    Node& root = make("root");
    Node& arm = make("arm", &root);
    Node& hand = make("hand", &arm);
    make("hand", &root);  // a second "hand" higher up but later in order
    EXPECT_EQ(root.find("arm/hand"), &hand);
    EXPECT_EQ(root.find("missing"), nullptr);
    // The search goes depth first: arm's whole subtree comes before root's second child, so the
    // deeper "hand" wins. A search level by level would return the other one.
    EXPECT_EQ(root.findInDescendants("hand"), &hand);
    EXPECT_EQ(world.find("hand"), &hand);
    // The hand's own flag stays on; it drops out of the search because its parent is off.
    arm.setActive(false);
    EXPECT_NE(world.find("hand"), &hand);  // only active nodes are found
}

TEST_F(NodeTest, LookAtRotateAndTranslate) {
    Node& n = make("n");
    n.setPosition({0, 0, 0});
    n.lookAt(Vec3{10, 0, 0});
    EXPECT_TRUE(near3(n.forward(), {1, 0, 0}));
    Quat before = n.rotation();
    n.lookAt(n.position());  // nowhere to look: unchanged
    EXPECT_TRUE(sameRotation(n.rotation(), before));
    n.lookAt(Vec3{0, -5, 0});  // straight down with world up: no NaN
    EXPECT_TRUE(near3(n.forward(), {0, -1, 0}));

    Node& m = make("m");
    m.setEulerAngles({0, 90, 0});
    m.rotate(Vec3{0, 0, 1}, 90, Space::Self);  // roll about its own forward (world +x)
    EXPECT_TRUE(near3(m.forward(), {1, 0, 0}));
    // The roll takes the node's up from +y to its own -x side, which the yaw of 90 has turned to
    // world +z.
    EXPECT_TRUE(near3(m.up(), {0, 0, 1}));
    m.translate({0, 0, 2});  // along its own forward
    EXPECT_TRUE(near3(m.position(), {2, 0, 0}));
    m.translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(near3(m.position(), {2, 0, 2}));

    Node& k = make("k");
    k.rotate(Vec3{0, 90, 0}, Space::World);
    k.rotate(Vec3{90, 0, 0}, Space::World);  // world pitch after world yaw
    // The nose already lies along world x, the pitch axis, so it stays put. A pitch about the
    // node's own axis would dip it to (0, -1, 0).
    EXPECT_TRUE(near3(k.forward(), {1, 0, 0}));
}

TEST_F(NodeTest, ActiveInHierarchyFollowsAncestors) {
    Node& a = make("a");
    Node& b = make("b", &a);
    Node& c = make("c", &b);
    c.setActive(false);
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    // Switching off an ancestor leaves the node's own flag alone, which is how b comes back by
    // itself when a is switched on.
    EXPECT_TRUE(b.activeSelf());
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());  // still off by itself
    c.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
}
