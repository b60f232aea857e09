/*
 * Copies the state of live game objects into JSON that scripts can query and test conditions on.
 * The functions only read, and a missing level, arena, town, player or shop becomes JSON null. The
 * level's snapshot nests those of its arena and its town, and the town's adds its buildings,
 * kiosks, walkers and rings. Enum values are written as names, many of them from tables indexed by
 * the value, so such a table must keep the order of its enum. References between game objects can
 * be empty and are tested before use, mostly giving an empty string or a skipped entry.
 */
#include "sim/game_snapshot.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_match.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/ui/label.hpp"
#include "game/content/game_flow_enum_names.hpp"
#include "level/level_enum_names.hpp"
#include "meta/kiosk_templates.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_pickup_items_ring_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "meta/meta_walker_spawner_controller.hpp"
#include "player/player_controller.hpp"
#include "shop/purchase_rv_button_controller.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_button_controller.hpp"
#include "shop/unlock_button_controller.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/pool_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/target_dropper_controller.hpp"
#include "track_items/track_item_enum_names.hpp"

namespace sim {

using nlohmann::json;

// A value outside the table is written as its number, so 7 gives "7". A new state needs its name
// here and a larger bound below; until then it shows up as digits.
std::string gameStateName(GameManager::GameState state) {
    static const char* const names[] = {"Preloading", "LoadingLevel", "WaitingForStart", "InPlay",
                                        "Complete",   "InShopUI",     "InSettingsUI"};
    int i = static_cast<int>(state);
    return i >= 0 && i < 7 ? names[i] : std::to_string(i);
}

// Whatever is not Main is reported as "Meta", so a third mode would need its own case here.
std::string gameModeName(GameManager::GameMode mode) {
    return mode == GameManager::GameMode::Main ? "Main" : "Meta";
}

// Gathers values from the manager's parts (catalogue, wallet, bonus, ads, config and others) under
// one flat set of keys, so a script need not know which part holds a value. Moving a member
// between parts therefore need not change a script, but renaming a key does.
json gameManagerSnapshot(const GameManager& gm) {
    json j;
    j["state"] = gameStateName(gm.state);
    j["mode"] = gameModeName(gm.mode);
    j["currentUserFacingLevelNumber"] = gm.catalogue.currentUserFacingLevelNumber;
    j["levelSequenceCounter"] = gm.catalogue.levelSequenceCounter;
    j["currentLevelIndex"] = gm.catalogue.currentLevelIndex;
    j["currentLevelLoopIndex"] = gm.catalogue.currentLevelLoopIndex;
    j["currentLevelSetIndex"] = gm.catalogue.currentLevelSetIndex;
    j["currentGemCollectionLevelIndex"] = gm.catalogue.currentGemCollectionLevelIndex;
    j["currentTeamCollectionLevelIndex"] = gm.catalogue.currentTeamCollectionLevelIndex;
    // Nested, so a path takes one more step here: "currentLevelSetProps.positionIndex".
    j["currentLevelSetProps"] = {
        {"levelSetIndex", gm.catalogue.currentLevelSetProps.levelSetIndex},
        {"positionIndex", gm.catalogue.currentLevelSetProps.positionIndex},
        {"positionLevelType",
         content::enumName(gm.catalogue.currentLevelSetProps.positionLevelType)}};
    j["currentGemCount"] = gm.wallet.currentGemCount;
    j["playerHitBoss"] = gm.bonus.playerHitBoss;
    j["earnedBonusTotal"] = gm.bonus.earnedBonusTotal;
    j["earnedBossHitTotal"] = gm.bonus.earnedBossHitTotal;
    j["gemCountAtStartOfLevel"] = gm.wallet.gemCountAtStartOfLevel;
    j["allLevelsPlayMeta"] = gm.config.allLevelsPlayMeta;
    j["enableZipLines"] = gm.config.enableZipLines;
    j["appLockedForNoInternet"] = gm.internet.appLockedForNoInternet;
    j["noInternetConnectivity"] = gm.internet.noInternetConnectivity;
    j["timeConnectionLost"] = gm.internet.timeConnectionLost;
    j["pregameAnimationComplete"] = gm.pregameAnimationComplete;
    j["aLevelHasBeenPlayed"] = gm.aLevelHasBeenPlayed;
    j["levelSequenceAdvanced"] = gm.catalogue.levelSequenceAdvanced;
    j["levelStartTime"] = gm.levelStartTime;
    j["noTouchInterstitialTimerStartTime"] = gm.ads.noTouchInterstitialTimerStartTime;
    j["lastInterstitialAdTime"] = gm.ads.lastInterstitialAdTime;
    j["watchRVButtonInProgress"] = gm.ads.watchRVButtonInProgress;
    j["rewardedVideoType"] = gm.ads.rewardedVideoType;
    j["useSavedPlayerSizeForNextLevel"] = gm.cast.useSavedPlayerSizeForNextLevel;
    // Two numbers in braces make a JSON array, so the path "savedPlayerSize.0" leads to x and
    // "savedPlayerSize.1" to y.
    j["savedPlayerSize"] = {gm.cast.savedPlayerSize.x, gm.cast.savedPlayerSize.y};
    j["defaultTimeScale"] = gm.config.defaultTimeScale;
    j["enableSound"] = gm.sounds.enableSound;
    j["enableHaptics"] = gm.sounds.enableHaptics;
    j["enableMetaGame"] = gm.config.enableMetaGame;
    j["enableMidLevelAds"] = gm.ads.enableMidLevelAds;
    j["enableNoTouchInterstitial"] = gm.ads.enableNoTouchInterstitial;
    j["enableNoInternetAppLock"] = gm.internet.enableNoInternetAppLock;
    j["interstitialAdFrequency"] = gm.ads.interstitialAdFrequency;
    j["currentlyShowingMidLevelAd"] = gm.ads.currentlyShowingMidLevelAd;
    j["currentlyShowingNoTouchAd"] = gm.ads.currentlyShowingNoTouchAd;
    j["skeletonControlMode"] = content::enumName(gm.config.skeletonControlMode);
    // Without a label the key is still written, as an empty string, so a condition on it stays
    // false rather than failing as an unknown path.
    j["levelText"] = gm.ui.levelText ? gm.ui.levelText->text : "";
    return j;
}

// The block's kiosks as placed, used ones too: their offer and where the prompt stands.
json kiosksSnapshot(const MetaBlockSectionController* block) {
    json kiosks = json::array();
    if (!block) return kiosks;
    // Walks the nodes below the block instead of its kiosk list, so a kiosk that the list no
    // longer holds is still reported; "inBlockList" tells the two cases apart.
    for (const eng::Node* child : block->node().children()) {
        const auto* k = child->get<MetaRvKioskController>();
        if (!k) continue;
        const eng::Node* pad = k->footprint.get();
        // "shown" needs the kiosk active together with its parents and the pod of its own
        // footprint switched on as well; a kiosk without a footprint counts as not shown.
        kiosks.push_back({{"rvType", std::string(content::enumName(k->rvType))},
                          {"shown", child->activeInHierarchy() && pad && pad->activeSelf()},
                          {"showingRvPromptUI", k->showingRvPromptUI},
                          {"rvPromptText", k->rvPromptBuildText ? k->rvPromptBuildText->text : ""},
                          {"used", k->used},
                          {"inBlockList", std::any_of(block->kiosks.begin(), block->kiosks.end(),
                                                      [k](const auto& r) { return r.get() == k; })},
                          {"x", child->position().x},
                          {"z", child->position().z}});
    }
    return kiosks;
}

// The block's walkers (released on this visit; an absorbed one is listed until it goes)
// and its pickup rings.
void townLifeSnapshot(const MetaBlockSectionController* block, json& j) {
    json walkers = json::array(), rings = json::array();
    int released = 0, walking = 0;
    // Without a block the loop runs over an empty list, so the four keys below are still written,
    // with zeros and empty arrays.
    for (const eng::Node* child : block ? block->node().children() : std::vector<eng::Node*>{}) {
        if (const auto* spawner = child->get<MetaWalkerSpawnerController>()) {
            // Adds up the spawners' own counters, so a walker whose reference has since gone empty
            // still counts as released although it is no longer listed.
            released += spawner->walkersReleased;
            for (const eng::Ref<PlayerController>& ref : spawner->walkers) {
                const PlayerController* w = ref.get();
                if (!w) continue;
                // A walker whose node is switched off is taken as absorbed. With three listed and
                // one of them switched off, "walkersWalking" is 2 while "walkers" still has three
                // entries.
                const bool absorbed = !w->node().activeSelf();
                walking += !absorbed;
                const eng::Vec3 p = w->node().position();
                walkers.push_back({{"x", p.x},
                                   {"z", p.z},
                                   {"absorbed", absorbed},
                                   {"metaSizeUnitsCount", w->metaSizeUnitsCount}});
            }
        }
        if (const auto* ring = child->get<MetaPickupItemsRingController>()) {
            const eng::Vec3 p = ring->node().position();
            // A ring that is active but not yet initialized is reported as not shown, so a script
            // does not walk to it before its items are set up.
            rings.push_back({{"pickupType", std::string(content::enumName(ring->pickupType))},
                             {"shown", ring->node().activeSelf() && ring->initialized},
                             {"itemsLeft", ring->ItemsLeft()},
                             {"x", p.x},
                             {"z", p.z}});
        }
    }
    j["walkersReleased"] = released;
    j["walkersWalking"] = walking;
    j["walkers"] = std::move(walkers);
    j["rings"] = std::move(rings);
}

// The town behind the boss: its block and every building's account.
json metaGameSnapshot(const MetaGameController* town) {
    // As JSON null this can be tested by a condition such as "level.metaGame==null".
    if (!town) return nullptr;
    using Building = MetaBuildableItemController;
    // The enum values index these two tables directly, without a range check. Their order must be
    // that of the enums, and a new enum value needs its name added here at the same time.
    static const char* const resources[] = {"Gems", "SizeUnits", "RV"};
    static const char* const states[] = {"AwaitingDependent", "AwaitingStart", "PartiallyComplete",
                                         "Complete"};
    json j;
    j["currentBlockIndex"] = town->currentBlockIndex;
    j["currentBlockLoopCount"] = town->currentBlockLoopCount;
    // The block may be missing while the town exists. The keys are then written all the same: an
    // empty name, not complete, and empty lists.
    const MetaBlockSectionController* block = town->activeBlock.get();
    j["blockName"] = block ? block->blockName : "";
    j["blockComplete"] = block && block->blockComplete;
    json buildings = json::array();
    if (block)
        for (const eng::Ref<Building>& ref : block->buildings) {
            const Building* b = ref.get();
            // An empty reference leaves no gap in the array, so a position in "buildings" can
            // differ from the one in the block's own list. "saveName" is the better way to
            // recognise a building.
            if (!b) continue;
            const eng::Vec3 p = b->node().position();
            buildings.push_back(
                {{"buildingName", b->buildingName},
                 {"saveName", b->GetSaveName()},
                 {"resourceType", resources[static_cast<int>(b->resourceType)]},
                 {"buildingState", states[static_cast<int>(b->buildingState)]},
                 {"cost", b->cost},
                 {"progress", b->progress},
                 {"complete", b->complete},
                 {"resourceUnitsPerThrow", b->resourceUnitsPerThrow},
                 {"showingRvPromptUI", b->showingRvPromptUI},
                 {"rvPromptText", b->rvPromptBuildText ? b->rvPromptBuildText->text : ""},
                 {"x", p.x},
                 {"z", p.z}});
        }
    j["buildings"] = std::move(buildings);
    j["kiosks"] = kiosksSnapshot(block);
    // Writes its keys straight into the town's object, so they stand beside "buildings" and
    // "kiosks" and not one level deeper.
    townLifeSnapshot(block, j);
    return j;
}

// What a character's body is drawn with: the material of its first bone segment.
std::string bodyMaterialName(const PlayerController& character) {
    // Each link of the chain from skeleton to segment, mesh and material may be missing, and every
    // such gap gives an empty string. Only the first segment is looked at, so a body drawn with
    // mixed materials is reported by that one alone. The runner and the characters on the track
    // are both named this way, which lets a script compare them.
    const SkeletonController* body = character.skeleton.get();
    if (!body || body->boneSegments.empty()) return "";
    const BoneSegmentController* first = body->boneSegments.front().get();
    if (!first || first->meshes.empty() || !first->meshes.front()) return "";
    const auto& material = first->meshes.front()->sharedMaterial();
    return material ? material->name() : "";
}

// Who fights in a match: the runner itself, a team-mate, or nobody.
std::string memberName(const PlayerController* member) {
    // The runner is recognised by identity, as the very object its game manager holds as the
    // player. A member without a manager is therefore called a team-mate.
    if (!member) return "";
    return member->gameManager && member->gameManager->cast.player.get() == member ? "player"
                                                                                   : "teamMate";
}

// A team arena's matches and how its fights stand; null on other end sequences.
json arenaSnapshot(const EndSequenceController* arena) {
    // The fields below mean something only in a team arena. For other end sequences the null lets
    // a script tell "no arena" from an arena without matches.
    if (!arena || arena->type != EndSequenceController::EndSequenceType::TeamCollection)
        return nullptr;
    // Indexed directly by the match state, so the names must follow the enum's order and cover all
    // its values.
    static const char* const states[] = {
        "AwaitingPlayer", "PlayerInRoute", "AwaitingFightStart", "Fighting", "Complete",
        "PlayerLeft",     "Draw"};
    json matches = json::array();
    for (const auto& match : arena->matches) {
        const PlayerController* member = match->collectibleNPC.get();
        const PlayerController* opponent = match->collectibleMatchNPC.get();
        // The two sides treat a missing fighter differently: no member gives "memberDead" false
        // and an empty name, while no opponent counts as dead, with height and width 0. A script
        // that waits for "opponentDead" should therefore look at "state" as well.
        matches.push_back({{"state", states[static_cast<int>(match->state)]},
                           {"playerCount", match->playerCount},
                           {"member", memberName(member)},
                           {"memberDead", member && member->isDead},
                           {"opponentDead", !opponent || opponent->isDead},
                           {"opponentHeight", opponent ? opponent->currentHeight : 0.0f},
                           {"opponentWidth", opponent ? opponent->currentWidth : 0.0f}});
    }
    return {{"matchCount", arena->matchCount},
            {"matches", std::move(matches)},
            {"isFighting", arena->isFighting},
            {"allMatchesCompleted", arena->allMatchesCompleted},
            {"allNpcsDefeated", arena->allNpcsDefeated},
            {"allPlayersDefeated", arena->allPlayersDefeated},
            {"playersSentToWaypoints", arena->playersSentToWaypoints},
            {"teamCollectionGemReward", arena->teamCollectionGemReward},
            {"teamCollectionBossGemReward", arena->teamCollectionBossGemReward}};
}

// Looks only at the direct children of the level's node and sorts each by the first component that
// matches, so a node carrying two of the known components is listed once, under the one tested
// first. Arena and town come last and are null when the level has none.
json levelSnapshot(const LevelController* level) {
    if (!level) return nullptr;
    json j;
    j["levelType"] = content::enumName(level->levelType);
    j["endSequenceType"] = content::enumName(level->endSequenceType);
    j["totalDistance"] = level->totalDistance;
    // What is laid on the track, in creation order.
    json items = json::array();
    const eng::Node& root = level->node();
    for (size_t i = 0; i < root.childCount(); ++i) {
        const eng::Node& n = *root.child(i);
        json item;
        // The label is worked out from the gate's operation and value, not read from the text on
        // display. "taken" says whether the gate is spent.
        if (auto* gate = n.get<MultiplierTriggerController>()) {
            item = {{"itemType", "Multiplier"},
                    {"type", gate->type == MultiplierTriggerController::MultiplierType::Height
                                 ? "Height"
                                 : "Width"},
                    {"label", MultiplierTriggerController::LabelText(gate->mathOp, gate->value)},
                    {"taken", gate->isSpent()}};
        } else if (auto* gem = n.get<GemController>()) {
            item = {{"itemType", "Gem"}, {"taken", gem->isHit}};
        } else if (n.get<GemStackController>()) {
            item = {{"itemType", "GemStack"}};
        } else if (auto* powerUp = n.get<PowerUpController>()) {
            item = {{"itemType", "PowerUp"},
                    {"powerupType", content::enumName(powerUp->powerupType)},
                    {"taken", powerUp->isHit}};
        } else if (auto* mate = n.get<PlayerController>()) {
            // Team-mates and their opponents are the same class and share this item type;
            // "opponent" tells them apart by the player mode. "collected" is true in every state
            // but Default, so it stays true while a team-mate follows, fights or has finished.
            item = {
                {"itemType", "CollectibleNPC"},
                {"collected",
                 mate->collectibleState != PlayerController::CollectibleState::Default},
                {"opponent", mate->playerMode == PlayerController::PlayerMode::CollectibleMatch},
                {"material", bodyMaterialName(*mate)}};
        } else if (n.get<BoosterController>()) {
            item = {{"itemType", "Booster"}};
        } else if (auto* dropper = n.get<TargetDropperController>()) {
            // "held" is the number of entries still in the dropper's list, not a flag.
            item = {{"itemType", "TargetDropper"},
                    {"hit", dropper->isHit},
                    {"held", dropper->itemsToDrop.size()}};
        } else if (n.get<PoolController>()) {
            item = {{"itemType", "Pool"}};
        } else if (auto* bomb = n.get<BombController>()) {
            item = {{"itemType", "Bomb"}, {"exploded", bomb->hasBeenTriggered}};
        } else if (auto* spawner = n.get<BotSpawnerController>()) {
            item = {{"itemType", "BotSpawner"}, {"activated", spawner->isActivated}};
        } else if (auto* bot = n.get<BotController>()) {
            item = {{"itemType", "Bot"}, {"active", bot->isActive}, {"thrown", bot->hasBeenThrown}};
        } else {
            // Unrecognised nodes are left out before the position is read. The index in a path
            // such as "level.items.0.x" thus counts recognised items only, not children of the
            // node.
            continue;
        }
        // Added after the chain so that all kinds of item carry a position under the same two
        // keys; the height is left out.
        const eng::Vec3 p = n.position();
        item["x"] = p.x;
        item["z"] = p.z;
        items.push_back(std::move(item));
    }
    j["items"] = std::move(items);
    j["arena"] = arenaSnapshot(level->endSequence.get());
    j["metaGame"] = metaGameSnapshot(level->metaGame.get());
    return j;
}

}  // namespace sim

namespace sim {

json playerSnapshot(const PlayerController* player) {
    if (!player) return nullptr;
    // The names are what conditions compare with, letter for letter, so "shopDemo" has to be
    // written with its small first letter.
    static const char* const modes[] = {"LivePlayer",       "NPC",        "shopDemo", "Collectible",
                                        "CollectibleMatch", "MetaWalker", "MetaKiosk"};
    static const char* const states[] = {"Idle",
                                         "Run",
                                         "Sprint",
                                         "Walk",
                                         "Jump",
                                         "Slide",
                                         "Dance",
                                         "Sad",
                                         "Died",
                                         "FinalJumpToEnd",
                                         "EndRun",
                                         "EndFall",
                                         "BossJump",
                                         "BossHit",
                                         "BonusLevelComplete",
                                         "WaitingToFight",
                                         "Fighting",
                                         "SlidingOnIncline",
                                         "PinataLevelComplete",
                                         "PinataLevelCompleteEarly",
                                         "JumpingToZipLine",
                                         "OnZipLine",
                                         "JumpingOffZipLine",
                                         "JumpingOverBrickWall",
                                         "HittingBrickWall"};
    static const char* const collectible[] = {"Default",         "Following", "MovingToMatch",
                                              "WaitingToFight",  "Fighting",  "Complete",
                                              "MovingToWaypoint"};
    // A value beyond the end of its table comes out as a number: 7 in the seven modes gives "7". A
    // negative value turns into a very large index and takes the same way, so no value reads past
    // a table.
    auto name = [](const auto& table, auto value) {
        size_t i = static_cast<size_t>(value);
        return i < std::size(table) ? std::string(table[i]) : std::to_string(i);
    };
    json j;
    j["playerMode"] = name(modes, player->playerMode);
    j["playerState"] = name(states, player->playerState);
    j["collectibleState"] = name(collectible, player->collectibleState);
    eng::Vec3 p = player->node().position();
    // An array in the order x, y, z, so the path "player.position.2" leads to z.
    j["position"] = {p.x, p.y, p.z};
    // Stays 0 when the character has no yRotation node, which looks the same as facing along +z.
    float heading = 0;
    if (eng::Node* yRotation = player->yRotation.get()) {
        eng::Vec3 f = yRotation->forward();
        // With x before z the angle is measured from +z towards +x: a forward of (0, 0, 1) gives 0
        // and (1, 0, 0) gives 90. The factor turns radians into degrees.
        heading = eng::math::wrapAngle180(std::atan2(f.x, f.z) * 57.29578f);
        // Facing straight back can come out as either -180 or 180, depending on the sign of a zero
        // x. Folding the two together gives a script one value to compare with.
        if (heading == -180.0f) heading = 180.0f;
    }
    j["heading"] = heading;
    j["currentHeight"] = player->currentHeight;
    j["currentWidth"] = player->currentWidth;
    j["currentSpeed"] = player->currentSpeed;
    j["inWater"] = player->inWater;
    j["isDead"] = player->isDead;
    // Only the number of followers, not who they are.
    j["followingNPCs"] = player->followingNPCs.size();
    j["bodySkin"] = player->currentBodySkin ? player->currentBodySkin->name : "";
    j["headSkin"] = player->currentWearableSkin ? player->currentWearableSkin->name : "";
    j["material"] = bodyMaterialName(*player);
    j["metaSizeUnitsCount"] = player->metaSizeUnitsCount;
    const MetaBuildableItemController* site = player->metaActiveBuilding.get();
    // The same name as "saveName" in the town's buildings, so a script can find the entry of the
    // building the runner stands at. Empty when there is none.
    j["metaActiveBuilding"] = site ? site->GetSaveName() : "";
    const MetaRvKioskController* kiosk = player->metaActiveKiosk.get();
    // Matches "rvType" in the town's kiosks; empty away from a kiosk.
    j["metaActiveKiosk"] = kiosk ? std::string(content::enumName(kiosk->rvType)) : "";
    j["metaBuildingRequiredResourceCountToComplete"] =
        player->metaBuildingRequiredResourceCountToComplete;
    return j;
}

}  // namespace sim

namespace sim {

json shopSnapshot(const ShopController* shop) {
    if (!shop) return nullptr;
    json j;
    j["open"] = shop->isOpen();
    j["selectedTabIndex"] = shop->selectedTabIndex();
    j["selectedBodySkinName"] = shop->selectedBodySkinName;
    j["selectedHeadSkinName"] = shop->selectedHeadSkinName;
    json owned = json::array(), unlockButtons = json::array();
    // Body before head, and both add to the same two arrays. With both tabs present and each
    // having its unlock button, "unlockButtons.0" is the body's and "unlockButtons.1" the head's;
    // if the first is missing, the head's moves up to 0.
    for (const auto* tab : {shop->bodyButtons.get(), shop->headButtons.get()}) {
        if (!tab) continue;
        const ShopButtonController* worn = tab->selectedButton.get();
        // The key follows the tab's own skin type, not its place in the loop. A tab with nothing
        // selected gives an empty name, but a missing tab leaves its key out, and a condition on
        // that key then fails with an error instead of being false.
        j[tab->skinType == ShopSkin::SkinType::Head ? "headSkin" : "bodySkin"] =
            worn ? worn->skin.name : "";
        tab->forEachButton([&](const ShopButtonController& b) {
            // A default skin counts as owned even while its button is marked locked.
            if (!b.isLocked || b.isDefaultSkin) owned.push_back(b.skin.name);
        });
        const UnlockButtonController* u = tab->unlockButton.get();
        // Comes after the skins have been collected, so a tab without an unlock button still adds
        // to "owned".
        if (!u) continue;
        unlockButtons.push_back({{"currentPurchaseAmount", u->currentPurchaseAmount},
                                 {"currentAmountIndex", u->currentAmountIndex},
                                 {"enabled", u->enabled},
                                 {"unlockInProgress", u->unlockInProgress},
                                 {"currentRandomCycleNumber", u->currentRandomCycleNumber}});
    }
    j["owned"] = std::move(owned);
    j["unlockButtons"] = std::move(unlockButtons);
    // Without the button the key is left out, not set to null, so a condition below
    // "purchaseRVButton" reports an unresolved path.
    if (const PurchaseRVButtonController* rv = shop->purchaseRVButton.get())
        j["purchaseRVButton"] = {{"currentPurchaseCount", rv->currentPurchaseCount},
                                 {"enabled", rv->enabled},
                                 {"purchaseInProgress", rv->purchaseInProgress}};
    return j;
}

}  // namespace sim
