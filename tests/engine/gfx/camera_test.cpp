/*
 * Checks the camera's mapping between screen pixels and world rays, and how rendering picks the
 * main camera. Expected rays are computed by hand from the field of view, then projection and ray
 * are run against each other. Each fixture test starts with a fresh world that already has
 * rendering installed.
 */
#include <cmath>

#include "engine/core/test_util.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/rendering.hpp"

using namespace eng;

class CameraTest : public ::testing::Test {
  protected:
    World world;
    // Initialised from world, so it has to stay declared after it.
    Rendering& rendering = Rendering::install(world);
    Camera& make(const char* name, bool main = false) {
        Camera& c = world.createNode(name).add<Camera>();
        c.main = main;
        return c;
    }
};

TEST_F(CameraTest, RaysThroughTheCentreAndCornersFollowTheFieldOfView) {
    world.setScreenSize({1080, 1920});
    Camera& cam = make("cam");
    cam.fieldOfView = 60;
    cam.node().setPosition({1, 2, 3});
    // Half of the 60 degree vertical field: t = 0.577 is half the view height at distance 1, and t
    // * a = 0.325 is half the width.
    const float t = std::tan(glm::radians(30.0f));
    const float a = 1080.0f / 1920.0f;
    struct Case {
        Vec2 screen;
        Vec3 direction;  // before normalising, in camera space
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 1}},     {{0, 0}, {-t * a, -t, 1}},   {{1080, 1920}, {t * a, t, 1}},
        {{0, 1920}, {-t * a, t, 1}}, {{1080, 0}, {t * a, -t, 1}},
    };
    for (const Case& c : cases) {
        Ray r = cam.screenPointToRay(c.screen);
        EXPECT_TRUE(near3(r.direction, glm::normalize(c.direction)));
        // The ray starts on the near plane, not at the camera. The unnormalised direction has z =
        // 1, so scaling it by nearPlane reaches that plane even at the corners.
        EXPECT_TRUE(near3(r.origin, Vec3(1, 2, 3) + c.direction * cam.nearPlane));
    }
    // Turned to face +x: screen right is world -z, screen up stays world up.
    cam.node().setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near3(cam.screenPointToRay({540, 960}).direction, {1, 0, 0}));
    EXPECT_LT(cam.screenPointToRay({1080, 960}).direction.z, 0);
    EXPECT_GT(cam.screenPointToRay({540, 1920}).direction.y, 0);
}

TEST_F(CameraTest, WorldToScreenRoundTripsThroughTheRay) {
    world.setScreenSize({720, 1280});
    Camera& cam = make("cam");
    cam.fieldOfView = 45;
    cam.node().setPosition({0, 8, -6});
    cam.node().setEulerAngles({35, 10, 0});
    const Vec3 points[] = {{0, 0, 5}, {2, 1, 10}, {-3, 0, 0}, {0.5f, 4, 20}};
    for (const Vec3& p : points) {
        Vec3 s = cam.worldToScreenPoint(p);
        ASSERT_GT(s.z, 0);
        Ray r = cam.screenPointToRay({s.x, s.y});
        // Measured from the ray's own origin, since that lies ahead of the camera position.
        float along = glm::dot(p - r.origin, r.direction);
        EXPECT_TRUE(near3(r.at(along), p, 1e-3f));
        // Depth is the distance along the camera's forward.
        EXPECT_NEAR(s.z, glm::dot(p - cam.node().position(), cam.node().forward()), 1e-3f);
    }
    EXPECT_LT(cam.worldToScreenPoint({0, 8, -20}).z, 0);  // behind the camera
}

TEST_F(CameraTest, KnownPointsLandOnTheExpectedPixels) {
    world.setScreenSize({1080, 1920});
    Camera& cam = make("cam");
    Vec3 centre = cam.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
    // At depth 10 the view's half height is 10 * tan(30) = 5.77, so this point sits on the top
    // edge. The test sets no field of view and so relies on a default of 60 degrees.
    Vec3 top = cam.worldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 10});
    EXPECT_NEAR(top.y, 1920, 1e-2f);  // origin bottom-left, y up
}

TEST_F(CameraTest, MainCameraIsTheShownMarkedOneWithAShownFallback) {
    Camera& rig = make("rig", true);
    Camera& fly = make("fly");
    fly.node().setActive(false);
    EXPECT_EQ(rendering.mainCamera(), &rig);
    // The fly-over swaps cameras by showing and hiding their nodes.
    rig.node().setActive(false);
    fly.node().setActive(true);
    EXPECT_EQ(rendering.mainCamera(), &fly);
    fly.setEnabled(false);
    EXPECT_EQ(rendering.mainCamera(), nullptr);
    rig.node().setActive(true);
    EXPECT_EQ(rendering.mainCamera(), &rig);
    world.destroy(rig.node());
    // The frame carries out the destroy. The other camera is still disabled, so there is no
    // fallback left.
    world.frame(1.0 / 60);
    EXPECT_EQ(rendering.mainCamera(), nullptr);
}

// Uses no fixture, because the fixture would install rendering before the camera exists.
TEST(CameraInstall, CamerasMadeBeforeTheFacilityAreFound) {
    World world;
    Camera& cam = world.createNode("cam").add<Camera>();
    cam.main = true;
    EXPECT_EQ(Rendering::install(world).mainCamera(), &cam);
}
