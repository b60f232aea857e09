// The town as a player sees it on a portrait phone: from where the runner lands, every
// shipped block shows its finished buildings whole below the HUD, its pads, its back
// corners and its front edge, and the runner itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/rendering.hpp"
#include "game/application.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "overlaid_content.hpp"
#include "send_line.hpp"
#include "sim/driver.hpp"

namespace {

namespace fs = std::filesystem;

// The gem counter, the level text and the close button sit in the top tenth or so.
constexpr float kHudShare = 0.12f;

struct View {
    int block;
    int width, height;
};

void PrintTo(const View& v, std::ostream* os) {
    *os << "block " << v.block << " on " << v.width << " by " << v.height;
}

std::string nameOf(const ::testing::TestParamInfo<View>& info) {
    return "Block" + std::to_string(info.param.block) + "On" + std::to_string(info.param.width) +
           "By" + std::to_string(info.param.height);
}

class TownView : public ::testing::TestWithParam<View> {};

// The eight corners of a renderer's mesh bounds in the world.
std::vector<eng::Vec3> cornersOf(const eng::MeshRenderer& r) {
    const eng::Bounds& b = r.mesh()->bounds();
    const eng::Mat4& m = r.node().localToWorld();
    std::vector<eng::Vec3> out;
    for (int i = 0; i < 8; ++i) {
        const eng::Vec3 local =
            b.center + b.extents * eng::Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        out.push_back(eng::Vec3(m * eng::Vec4(local, 1)));
    }
    return out;
}

TEST_P(TownView, TheWholeBlockIsInViewFromTheLanding) {
    const View v = GetParam();
    // The town scripts' levels end with a boss kick; the blocks are the shipped ones.
    OverlaidContent content("town", "town-view");
    fs::copy(fs::path(BONERUN_CONTENT_DIR) / "templates/blocks.json",
             content.dir / "templates/blocks.json", fs::copy_options::overwrite_existing);
    sim::Driver d(":memory:", content.dir.string());
    const std::string lines[] = {
        R"({"op":"boot","screen":[)" + std::to_string(v.width) + "," + std::to_string(v.height) +
            R"(],"store":{"ints":{"CurrentMetaBlockIndex":)" + std::to_string(v.block) + "}}}",
        R"({"op":"until","cond":"gameState==WaitingForStart","maxSeconds":30})",
        R"({"op":"bot","policy":"greedy"})",
        R"({"op":"until","cond":"gameState==Complete","maxSeconds":120})",
        R"({"op":"bot","policy":"none"})",
        R"({"op":"step","seconds":3})",
        R"({"op":"press","target":"declineWinningsMultipliedButton"})",
        R"({"op":"until","cond":"player.playerState==Idle","maxSeconds":5})",
    };
    for (const std::string& line : lines)
        ASSERT_NE(send(d, line)["ok"], false) << line;

    GameManager& gm = d.session().host().application().gameManager();
    ASSERT_EQ(gm.mode, GameManager::GameMode::Meta);
    MetaBlockSectionController* block = gm.currentLevel->metaGame->activeBlock.get();
    ASSERT_NE(block, nullptr);
    for (auto& b : block->buildings)
        b->AddResources(b->cost);
    send(d, R"({"op":"step","seconds":4})");  // built, and the camera settled

    const eng::Camera& camera =
        *d.session().engine().world().system<eng::Rendering>()->mainCamera();
    const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
    auto seen = [&](const eng::Vec3& p, float top) {
        const eng::Vec3 s = camera.worldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= top;
    };
    const float belowHud = h * (1 - kHudShare);
    for (auto& b : block->buildings) {
        std::vector<eng::MeshRenderer*> parts;
        b->node().getAllInChildren(parts);
        ASSERT_FALSE(parts.empty()) << b->buildingName;
        for (eng::MeshRenderer* part : parts)
            for (const eng::Vec3& p : cornersOf(*part))
                EXPECT_TRUE(seen(p, belowHud)) << b->buildingName << " " << part->node().name();
    }
    const eng::Mat4& m = block->node().localToWorld();
    auto at = [&](float x, float z) { return eng::Vec3(m * eng::Vec4(x, 0, z, 1)); };
    const eng::Vec3 half = block->endPoint->localPosition();  // the back edge's centre
    EXPECT_TRUE(seen(at(-11, half.z), belowHud)) << "back left corner";
    EXPECT_TRUE(seen(at(11, half.z), belowHud)) << "back right corner";
    EXPECT_TRUE(seen(at(0, -half.z), h)) << "front edge";
    const eng::Vec3 feet = gm.cast.player->node().position();
    EXPECT_TRUE(seen(feet, belowHud));
    EXPECT_TRUE(seen(feet + eng::Vec3(0, 2, 0), belowHud));
}

INSTANTIATE_TEST_SUITE_P(ShippedBlocks, TownView,
                         ::testing::Values(View{0, 540, 960}, View{1, 540, 960}, View{2, 540, 960},
                                           View{3, 540, 960}, View{4, 540, 960},
                                           View{0, 1080, 1920}, View{4, 1080, 1920}),
                         nameOf);

}  // namespace
