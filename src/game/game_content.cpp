/*
 * Checks a content folder and loads it for the game. checkGameContent() reads the files, builds
 * the templates in a throwaway world and gathers the faults as lines of text, going on after a bad
 * file so that one run covers the whole folder. Two early results, the levels read and the camera
 * framings, are kept until the end-sequence templates exist, because checkArenas() compares all
 * three. GameContent::load() runs that whole check first and reads the files again to keep their
 * JSON only when nothing was found.
 */
#include "game/game_content.hpp"

#include <algorithm>

#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_templates.hpp"
#include "game/content/check_content.hpp"
#include "game/content/json_file.hpp"
#include "game/content/sound_file.hpp"
#include "game/effect_templates.hpp"
#include "game/game_manager_fields.hpp"
#include "level/level_file.hpp"
#include "level/scenery_templates.hpp"
#include "level/track_templates.hpp"
#include "meta/block_templates.hpp"
#include "meta/building_templates.hpp"
#include "meta/kiosk_templates.hpp"
#include "platform/remote_config.hpp"
#include "player/head_skin_templates.hpp"
#include "player/rig_templates.hpp"
#include "shop/shop_content.hpp"
#include "track_items/barrier_templates.hpp"
#include "track_items/gate_template.hpp"
#include "track_items/hazard_templates.hpp"
#include "track_items/jump_templates.hpp"
#include "track_items/pickup_templates.hpp"

namespace {

// A content file that may be left out (the built-in values apply).
std::optional<nlohmann::json> optionalJson(const std::filesystem::path& dir,
                                           const std::string& name, content::Problems& problems) {
    // The overload with an error code does not throw: a path that cannot be queried gives false
    // and counts as left out.
    std::error_code ignored;
    if (!std::filesystem::exists(dir / name, ignored)) return std::nullopt;
    return content::readJsonFile(dir / name, name, problems);
}

using CameraFramings = std::vector<GameplayConfig::CamDistanceForMatchCount>;

// The manager's values: known fields with values in range, and the switches that the
// game parses later already parseable now. Gives the arena framings read.
CameraFramings checkGameManagerFile(const std::filesystem::path& dir, content::Problems& problems) {
    auto json = content::readJsonFile(dir / "game_manager.json", "game_manager.json", problems);
    // Returning no framings lets the rest of the check go on. If checkArenas() runs afterwards, it
    // reports each team level as having no camDistances record.
    if (!json) return {};
    if (!json->is_object() || !json->contains("GameManager") ||
        !(*json)["GameManager"].is_object()) {
        problems.add("game_manager.json", "", "GameManager",
                     "expected an object named GameManager");
        return {};
    }
    // A temporary manager that exists to have the values read into it and checked; only its camera
    // framings outlive this function.
    GameManager gm;
    content::readRecord((*json)["GameManager"], gm, problems, "game_manager.json", "GameManager");
    // The record reader sees only what is inside "GameManager", so stray keys beside it have to be
    // looked for here.
    for (auto& [key, value] : json->items())
        if (key != "GameManager") problems.add("game_manager.json", "", key, "unknown key");
    checkGameManagerValues(gm, "game_manager.json", problems);
    return gm.config.camDistances;
}

// Every team level's arena has a layout and a camera framing for its number of matches:
// one per team-mate the track offers, and one for the runner.
void checkArenas(const content::CheckedLevels& levels, const EndSequenceController* arena,
                 const CameraFramings& framings, content::Problems& problems) {
    // Every levels/*.json the content check could read, in file name order; the check
    // reports the files' own faults.
    for (const auto& [file, read] : levels) {
        if (std::filesystem::path(file).extension() != ".json") continue;
        const LevelController& level = *read;
        const std::string name = "levels/" + file;
        // Levels with another end sequence need no match layout, so the rules below do not apply
        // to them.
        if (level.endSequenceType != LevelController::EndSequenceType::TeamCollection) continue;
        const auto mates = std::count_if(
            level.levelPlanner.items.begin(), level.levelPlanner.items.end(), [](const auto& i) {
                return i.itemType == LevelController::LevelItem::ItemType::CollectibleNPC;
            });
        // A level with three CollectibleNPC items has 3 + 1 = 4 matches, so it needs a layout with
        // at least 4 positions and a camera framing whose matchCount is exactly 4.
        const int matches = static_cast<int>(mates) + 1;
        const std::string count = std::to_string(matches) + " matches";
        const auto* layout = arena ? arena->GetMatchPositionsForCount(matches) : nullptr;
        // No arena, no layout and a layout with too few positions are all reported alike; spare
        // positions are accepted.
        if (!layout || layout->positions.size() < static_cast<size_t>(matches))
            problems.add(name, "levelPlanner", "items",
                         "its arena has " + count +
                             " but templates/end_sequence.json has no matchPositions layout "
                             "for them");
        // Checked independently of the layout, so one level can be reported for both.
        if (std::none_of(framings.begin(), framings.end(),
                         [&](const auto& f) { return f.matchCount == matches; }))
            problems.add(name, "levelPlanner", "items",
                         "its arena has " + count +
                             " but game_manager.json has no camDistances record for them");
    }
}

}  // namespace

std::vector<std::string> checkGameContent(const std::filesystem::path& dir) {
    content::Problems problems;
    content::CheckedLevels levels;
    // These lines are already complete messages, so each goes in as the first part of a problem
    // with the other parts empty. The call also fills the levels that checkArenas() needs later.
    for (const std::string& line : content::checkContent(dir, levels))
        problems.add({line, "", "", ""});
    // Read ahead of the templates because the framings are needed as soon as the end-sequence
    // templates are built.
    const CameraFramings framings = checkGameManagerFile(dir, problems);
    // Templates are built in a scratch world to be checked, then dropped.
    eng::World scratch;
    // What this and most of the builders below return is dropped; they are called for the problems
    // they add.
    if (auto effects = optionalJson(dir, "templates/effects.json", problems))
        buildEffectTemplates(scratch, *effects, problems);
    if (auto track = optionalJson(dir, "templates/track.json", problems))
        buildTrackTemplates(scratch, *track, problems);
    if (auto gate = optionalJson(dir, "templates/gate.json", problems))
        buildGateTemplate(scratch, *gate, problems);
    if (auto pickups = optionalJson(dir, "templates/pickups.json", problems))
        buildPickupTemplates(scratch, *pickups, problems);
    if (auto endSequence = optionalJson(dir, "templates/end_sequence.json", problems)) {
        // The clips are loaded first because the end-sequence templates are built from them.
        eng::ClipLoad clips = loadEndSequenceClips(dir, problems);
        const EndSequenceTemplates stages =
            buildEndSequenceTemplates(scratch, *endSequence, clips, problems);
        // The layouts are read from the arena template just built. A missing template or
        // controller is passed on as null, and checkArenas() then reports the layout of each team
        // level as missing.
        const eng::Node* team = stages.endSequenceTeamCollection.get();
        checkArenas(levels, team ? team->get<EndSequenceController>() : nullptr, framings,
                    problems);
    }
    if (auto scenery = optionalJson(dir, "templates/scenery.json", problems))
        buildSceneryTemplates(scratch, *scenery, problems);
    if (auto barriers = optionalJson(dir, "templates/barriers.json", problems))
        buildBarrierTemplates(scratch, *barriers, problems);
    if (auto jumps = optionalJson(dir, "templates/jumps.json", problems))
        buildJumpTemplates(scratch, *jumps, problems);
    if (auto hazards = optionalJson(dir, "templates/hazards.json", problems))
        buildHazardTemplates(scratch, *hazards, problems);
    // Town blocks are made of the buildings.
    BuildingTemplates buildings;
    // Without this file the set stays empty, and the blocks are still checked against it.
    if (auto json = optionalJson(dir, "templates/buildings.json", problems))
        buildings = buildBuildingTemplates(scratch, *json, problems);
    if (auto blocks = optionalJson(dir, "templates/blocks.json", problems))
        buildBlockTemplates(scratch, *blocks, buildings, problems);
    if (auto kiosks = optionalJson(dir, "templates/kiosks.json", problems))
        buildKioskTemplates(scratch, *kiosks, problems);
    // Every hat is built, the file only changes their looks; head skins name them.
    const HeadSkinTemplates hats = buildHeadSkinTemplates(
        scratch,
        optionalJson(dir, "templates/head_skins.json", problems).value_or(nlohmann::json::object()),
        problems);
    // Read directly and not through optionalJson(), so a missing shop file is not quietly passed
    // over as a template file is. The lookup handed to the check finds hats by name among the
    // templates built above, so the hats must come first.
    if (auto shop = content::readJsonFile(dir / shop_content::kFile, shop_content::kFile, problems))
        shop_content::checkShopContent(
            shop_content::readShopContent(*shop, problems), problems,
            [&hats](const std::string& name) { return hats.find(name); });
    loadRigContent(dir, problems);
    content::loadGameSounds(dir, problems);
    std::string remoteError;
    // The values are dropped and only the error text counts here; GameHost::prepare() loads the
    // same file again to use them.
    platform::loadRemoteConfig(dir / "remote_config.json", remoteError);
    if (!remoteError.empty()) problems.add({remoteError, "", "", ""});
    return problems.texts();
}

GameContent GameContent::load(const std::filesystem::path& dir, content::Problems& problems) {
    GameContent c;
    c.dir = dir;
    // The checker reads and checks everything, templates and sounds too; the same messages
    // are the game's refusal, so content the checker refuses never boots.
    for (const std::string& line : checkGameContent(dir))
        problems.add({line, "", "", ""});
    // The test is on the whole list, so problems the caller had already collected stop the load
    // too. What is returned then has its folder set and everything else at its defaults.
    if (!problems.empty()) return c;

    // The check gives back only text, so the files are read a second time from here on, now to be
    // kept.
    content::loadCatalogueFile(dir / "catalogue.json", "catalogue.json", c.catalogue, problems);
    if (auto gm = content::readJsonFile(dir / "game_manager.json", "game_manager.json", problems)) {
        if (gm->is_object() && gm->contains("GameManager"))
            c.gameManager = std::move((*gm)["GameManager"]);
        else
            problems.add("game_manager.json", "", "GameManager",
                         "expected an object named GameManager");
    }
    // Each document is moved into place: a copy would walk every value once more.
    auto take = [&](const std::string& name, nlohmann::json& into) {
        // A file left out leaves the member as the empty object it starts with, which the builders
        // take to mean the built-in values.
        if (auto json = optionalJson(dir, name, problems)) into = std::move(*json);
    };
    take("templates/effects.json", c.effects);
    take("templates/track.json", c.track);
    take("templates/gate.json", c.gate);
    take("templates/pickups.json", c.pickups);
    take("templates/end_sequence.json", c.endSequence);
    take("templates/scenery.json", c.scenery);
    take("templates/barriers.json", c.barriers);
    take("templates/jumps.json", c.jumps);
    take("templates/hazards.json", c.hazards);
    take("templates/buildings.json", c.buildings);
    take("templates/blocks.json", c.blocks);
    take("templates/kiosks.json", c.kiosks);
    take("templates/head_skins.json", c.headSkins);
    take(shop_content::kFile, c.shop);
    auto addLevel = [&](const std::string& name) {
        // Several tracks may name the same level; it is read once and shared under its file name.
        if (c.levels.count(name)) return;
        std::string shown = "levels/" + name;
        // The map entry is made only after a successful read, so a failed one leaves no null
        // layout behind.
        if (auto json = content::readJsonFile(dir / "levels" / name, shown, problems))
            c.levels[name] = std::move(*json);
    };
    // Only levels that a track names are kept, normal tracks first and special ones after; other
    // files in the levels folder are checked but not loaded.
    for (const auto& track : c.catalogue.levelTracks)
        for (const std::string& name : track.levels)
            addLevel(name);
    for (const auto& track : c.catalogue.specialLevelTracks)
        for (const std::string& name : track.levels)
            addLevel(name);
    return c;
}
