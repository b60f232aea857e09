// A content file as the game reads it: the JSON reader with its repeated-key check, then
// every reader that takes a whole file (the manager's values, each kind of template, the
// rig and character tuning, the shop) on the same document. Each reader looks for its own
// keys, so a seed of one file mostly exercises its reader and the mutations reach the others.
#include <nlohmann/json.hpp>

#include "end_sequence/end_sequence_templates.hpp"
#include "engine/core/world.hpp"
#include "fuzz_input.hpp"
#include "game/content/json_file.hpp"
#include "game/effect_templates.hpp"
#include "game/game_manager_fields.hpp"
#include "level/scenery_templates.hpp"
#include "level/track_templates.hpp"
#include "meta/block_templates.hpp"
#include "meta/building_templates.hpp"
#include "player/rig_templates.hpp"
#include "shop/shop_content.hpp"
#include "track_items/barrier_templates.hpp"
#include "track_items/gate_template.hpp"
#include "track_items/jump_templates.hpp"
#include "track_items/pickup_templates.hpp"

namespace {

// The end-sequence templates name the shipped clips.
const eng::ClipLoad& shippedClips() {
    static const eng::ClipLoad clips = [] {
        content::Problems problems;
        return loadEndSequenceClips(fuzz::kContentDir, problems);
    }();
    return clips;
}

void readGameManager(const nlohmann::json& json, content::Problems& problems) {
    if (!json.is_object()) return;
    auto values = json.find("GameManager");
    if (values == json.end()) return;
    GameManager gm;
    content::readRecord(*values, gm, problems, "game_manager.json", "GameManager");
    checkGameManagerValues(gm, "game_manager.json", problems);
}

void buildTemplates(const nlohmann::json& json, content::Problems& problems) {
    eng::World scratch;
    buildEffectTemplates(scratch, json, problems);
    buildTrackTemplates(scratch, json, problems);
    buildGateTemplate(scratch, json, problems);
    buildPickupTemplates(scratch, json, problems);
    buildEndSequenceTemplates(scratch, json, shippedClips(), problems);
    buildSceneryTemplates(scratch, json, problems);
    buildBarrierTemplates(scratch, json, problems);
    buildJumpTemplates(scratch, json, problems);
    BuildingTemplates buildings = buildBuildingTemplates(scratch, json, problems);
    buildBlockTemplates(scratch, json, buildings, problems);
}

// The skin table with its checks, and the skins made from it (materials, no hats).
void readShop(const nlohmann::json& json, content::Problems& problems) {
    const shop_content::ShopContent shop = shop_content::readShopContent(json, problems);
    shop_content::checkShopContent(shop, problems);
    std::vector<std::string> unresolved;
    shop_content::makeSkins(shop, {}, unresolved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::Problems problems;
    auto json = content::parseJson(fuzz::text(data, size), "content.json", problems);
    if (!json) return 0;
    readGameManager(*json, problems);
    buildTemplates(*json, problems);
    readRigTuning(*json, problems);
    readCharacterTuning(*json, problems);
    readShop(*json, problems);
    return 0;
}
