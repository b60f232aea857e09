/*
 * Turns level JSON into a LevelController and, as a separate step, checks that the result can be
 * laid out. Reading starts at loadLevelFile or readLevel and descends through the readFields
 * overloads, one for each kind of record, from the level to its planner and on to zip lines, items
 * and gates. checkLevelLayout then goes over the filled level for ranges, ordering and
 * combinations of fields, and has to be called separately after a read. Both steps write what they
 * find into the caller's Problems.
 */
#include "level/level_file.hpp"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/game_flow_enum_names.hpp"
#include "game/content/json_file.hpp"
#include "player/character_template.hpp"

using content::FieldReader;
using content::Problems;
using Item = LevelController::LevelItem;

namespace {

// Upper bounds of a level's counts and lengths: well above anything a level needs, low
// enough that a slip of the keyboard cannot make the track take all memory or minutes.
constexpr size_t kMostItems = 500;
// Also the limit for a single zip line's itemCurveCount, so changing it affects more than the
// length of curvePositions.
constexpr size_t kMostCurves = 100;
constexpr size_t kMostZipLines = 50;
constexpr size_t kMostListed = 50;  // gates of an item, alternative types, zip-line kinds
// The limits on list lengths are size_t for readAtMost, while those on field values are double
// because RangeCheck compares in double.
constexpr double kLongestLevel = 5000;
constexpr double kLongestSpace = 1000;  // spaces, gaps and distances along the track
constexpr double kMostGems = 200;       // gems of one item
// Applies to a zip line's itemCount and, separately, to the count of each entry in its itemTypes.
constexpr double kMostZipLineItems = 300;
constexpr double kMostSteps = 200;
constexpr double kHighestWall = 50;

}  // namespace

// The strings in the readFields overloads are the keys of the level format. A member can be
// renamed freely, but changing a string changes which files can be read.
void readFields(FieldReader& r, ZipLineController::ItemTypeCount& record) {
    r.read("itemType", record.itemType);
    r.read("count", record.count);
}

void readFields(FieldReader& r, LevelController::ZipLineProperties& record) {
    r.read("position", record.position);
    r.read("itemCount", record.itemCount);
    r.read("itemStartingRotation", record.itemStartingRotation);
    r.read("itemCurveCount", record.itemCurveCount);
    r.read("startingItemDistance", record.startingItemDistance);
    r.read("endingItemDistance", record.endingItemDistance);
    r.read("enableMovement", record.enableMovement);
    // The list's length is limited during reading, whereas the plain numbers around it are taken
    // as they come and are judged later by checkZipLine.
    content::readAtMost(r, "itemTypes", record.itemTypes, kMostListed);
    r.read("extraHeight", record.extraHeight);
    r.read("extraLength", record.extraLength);
    r.read("extraSpeed", record.extraSpeed);
}

void readFields(FieldReader& r, Item::MultiplierProperties& record) {
    r.read("multiplierType", record.multiplierType);
    r.read("mathOp", record.mathOp);
    r.read("value", record.value);
}

// The count gets no range check in checkItem. Low values are covered by the record's own rule that
// anything below 1 acts as 1.
void readFields(FieldReader& r, Item::AlternatingPowerupType& record) {
    r.read("type", record.type);
    r.read("count", record.count);
}

// The item record is flat: the fields of every item type are read whatever itemType says. A new
// field needs its line here as well as its member, and a range in checkItem if its size matters.
void readFields(FieldReader& r, Item& item) {
    r.read("itemType", item.itemType);
    r.read("spaceAfer", item.spaceAfer);
    r.read("multiplierConfig", item.multiplierConfig);
    content::readAtMost(r, "multipliers", item.multipliers, kMostListed);
    // Bot positions share the limit of the other short lists, so kMostListed also bounds how many
    // bots one spawner can list.
    content::readAtMost(r, "coordinates", item.coordinates, kMostListed);
    r.read("barrierType", item.barrierType);
    r.read("barrierVerticalSize", item.barrierVerticalSize);
    r.read("height", item.height);
    r.read("oscillate", item.oscillate);
    r.read("reverseOscillation", item.reverseOscillation);
    r.read("rotating", item.rotating);
    r.read("reverseRotation", item.reverseRotation);
    r.read("startingRotation", item.startingRotation);
    r.read("gemGroupType", item.gemGroupType);
    r.read("gemCount", item.gemCount);
    r.read("gemHeight", item.gemHeight);
    r.read("stepSpacing", item.stepSpacing);
    r.read("stepHeightChange", item.stepHeightChange);
    r.read("stackPattern", item.stackPattern);
    r.read("enableStackMovement", item.enableStackMovement);
    r.read("stackMoveDirection", item.stackMoveDirection);
    r.read("stackMovementDelay", item.stackMovementDelay);
    r.read("padPosition", item.padPosition);
    r.read("jumpDistance", item.jumpDistance);
    r.read("jumpGemCount", item.jumpGemCount);
    r.read("gemVerticalOffset", item.gemVerticalOffset);
    content::readAtMost(r, "jumpAltObjectTypes", item.jumpAltObjectTypes, kMostListed);
    r.read("bombType", item.bombType);
    r.read("enableBombMovement", item.enableBombMovement);
    r.read("bombMoveDirection", item.bombMoveDirection);
    r.read("poolLength", item.poolLength);
    r.read("poolDepth", item.poolDepth);
    r.read("powerUpPattern", item.powerUpPattern);
    r.read("powerUpType", item.powerUpType);
    content::readAtMost(r, "powerUpAltTypes", item.powerUpAltTypes, kMostListed);
    r.read("powerUpHeight", item.powerUpHeight);
    r.read("enablePowerupMovement", item.enablePowerupMovement);
    r.read("powerupMoveDirection", item.powerupMoveDirection);
    r.read("powerUpMovementDelay", item.powerUpMovementDelay);
    r.read("collectibleNpcPosition", item.collectibleNpcPosition);
    r.read("boosterType", item.boosterType);
    r.read("boosterPosition", item.boosterPosition);
    r.read("enableBoosterMovement", item.enableBoosterMovement);
    r.read("boosterMoveDirection", item.boosterMoveDirection);
    r.read("brickWallAnimationDuration", item.brickWallAnimationDuration);
    r.read("brickWallHeight", item.brickWallHeight);
    r.read("brickWallJumpPadXOffset", item.brickWallJumpPadXOffset);
    r.read("brickWallGemCount", item.brickWallGemCount);
    r.read("brickWallGemDistance", item.brickWallGemDistance);
    // Unlike the other keys of an item, this one starts with a capital letter, as its member does.
    r.read("TargetDropperSide", item.TargetDropperSide);
    r.read("targetDropperHeight", item.targetDropperHeight);
    r.read("targetDropperItemDropHeight", item.targetDropperItemDropHeight);
}

// Limits only how many entries each list may hold. That curves and zip lines come in ascending
// order is checked in checkLevelLayout.
void readFields(FieldReader& r, LevelController::LevelPlanner& planner) {
    r.read("levelLength", planner.levelLength);
    r.read("startingSpace", planner.startingSpace);
    r.read("endingSpace", planner.endingSpace);
    content::readAtMost(r, "curvePositions", planner.curvePositions, kMostCurves);
    content::readAtMost(r, "zipLines", planner.zipLines, kMostZipLines);
    content::readAtMost(r, "items", planner.items, kMostItems);
}

// Covers just the authored settings. The members that generation fills or advances, such as
// nextCurveIndex, trackSections and totalDistance, have no key and are left as they are.
void readFields(FieldReader& r, LevelController& level) {
    r.read("endSequenceType", level.endSequenceType);
    r.read("collectibleMatchWidthHeight", level.collectibleMatchWidthHeight);
    r.read("levelType", level.levelType);
    r.read("levelPlanner", level.levelPlanner);
    r.read("endSequenceStepCount", level.endSequenceStepCount);
    r.read("stepValueIncrement", level.stepValueIncrement);
    r.read("skeletonControlMode", level.skeletonControlMode);
    r.read("levelStartPadding", level.levelStartPadding);
}

// The result speaks for the reading alone: a level with curves out of order can still come back as
// true. The caller needs checkLevelLayout to learn about such problems.
bool readLevel(const nlohmann::json& json, std::string_view displayName, LevelController& level,
               Problems& problems) {
    return content::readRecord(json, level, problems, displayName, {}, "a level object");
}

bool loadLevelFile(const std::filesystem::path& path, std::string_view displayName,
                   LevelController& level, Problems& problems) {
    std::optional<nlohmann::json> json = content::readJsonFile(path, displayName, problems);
    // When no JSON could be obtained, the && stops before readLevel, so the level is untouched and
    // the result is false.
    return json && readLevel(*json, displayName, level, problems);
}

// The number of entries an item's multipliers list must have for its configuration; checkItem
// compares the two. The six Single configurations share the default, so a new configuration with
// more than one gate needs its own case.
int gateCount(Item::MultiplierConfig config) {
    switch (config) {
        case Item::MultiplierConfig::Double:
        case Item::MultiplierConfig::RotatingDouble:
            return 2;
        case Item::MultiplierConfig::RotatingQuad:
            return 4;
        default:
            return 1;
    }
}

namespace {

// Formats a value for a message without needless decimals. std::to_string writes six of them, so
// 2.5 starts as 2.500000 and ends as 2.5. Magnitudes under half a millionth show as zero.
std::string number(double value) {
    std::string text = std::to_string(value);
    // Trimming ends at the decimal point at the latest, which protects the zeros of whole numbers:
    // 100.000000 becomes 100. and the next line drops the point.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Picks the singular for exactly 1, so an empty list gives "0 entries" and a single one "1 entry".
std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Reports range problems of one record's fields under one path.
class RangeCheck {
  public:
    // The path is owned because callers pass freshly joined temporaries. The Problems object and
    // the characters behind the file name are only referred to, so both must outlive the check.
    RangeCheck(Problems& problems, std::string_view file, std::string path)
        : problems_(problems), file_(file), path_(std::move(path)) {}

    void atLeast(std::string_view field, double value, double min) {
        if (value < min) report(field, number(value) + " is below the minimum " + number(min));
    }
    // Both ends are allowed. With a range of 0 to 1000, a value of 1000 passes and 1000.5 is
    // reported as "1000.5 is outside 0..1000".
    void between(std::string_view field, double value, double min, double max) {
        if (value < min || value > max)
            report(field, number(value) + " is outside " + number(min) + ".." + number(max));
    }
    // Reporting does not stop the checks, so a single pass can collect several problems, even for
    // one record.
    void report(std::string_view field, std::string message) {
        problems_.add(file_, path_, field, std::move(message));
    }

  private:
    Problems& problems_;
    std::string_view file_;
    std::string path_;
};

// The zip line's position is left to checkLevelLayout, because judging it takes the previous zip
// line as well.
void checkZipLine(const LevelController::ZipLineProperties& zip, RangeCheck& check) {
    check.between("itemCount", zip.itemCount, 0, kMostZipLineItems);
    check.between("itemCurveCount", zip.itemCurveCount, 0, kMostCurves);
    check.between("startingItemDistance", zip.startingItemDistance, 0, kLongestSpace);
    check.between("endingItemDistance", zip.endingItemDistance, 0, kLongestSpace);
    // Each count is held to the limit by itself; their sum is not compared with itemCount.
    for (size_t i = 0; i < zip.itemTypes.size(); ++i)
        check.between(content::indexed("itemTypes", i) + ".count", zip.itemTypes[i].count, 0,
                      kMostZipLineItems);
}

// What the game can lay on a track so far; a layout using anything else is refused rather
// than played with pieces missing.
void checkPlaceable(const Item& item, RangeCheck& check) {
    using Type = Item::ItemType;
    // All the types the enumeration declares are listed, so the default is reached by a newly
    // added type until it gets a case here. Passing means the layout may contain the item, not
    // that something will stand on the track: isPlaced decides that.
    switch (item.itemType) {
        case Type::Multiplier:
        case Type::BotSpawner:
        case Type::GemGroup:
        case Type::JumpPad:
        case Type::Barrier:
        case Type::Bomb:
        case Type::Pool:
        case Type::PowerUp:
        case Type::CollectibleNPC:
        case Type::Booster:
        case Type::BrickWall:
        case Type::TargetDropper:
        case Type::ZipLine_UseForPreventOnly:
            return;
        default:
            check.report("itemType",
                         std::string(content::enumName(item.itemType)) + " cannot be placed yet");
    }
}

// Apart from the gate checks, the ranges apply whatever the item's type, so a Bomb with a gemCount
// of 300 is reported although bombs have no use for that field.
void checkItem(const Item& item, RangeCheck& check) {
    check.between("spaceAfer", item.spaceAfer, 0, kLongestSpace);
    checkPlaceable(item, check);
    if (item.itemType == Item::ItemType::Multiplier) {
        int gates = gateCount(item.multiplierConfig);
        // The list must match exactly, since both missing and surplus gates are reported. A
        // RotatingQuad with two entries gives "2 entries" against "4 gates".
        if (int(item.multipliers.size()) != gates)
            check.report("multipliers", counted(item.multipliers.size(), "entry", "entries") +
                                            " but " +
                                            std::string(content::enumName(item.multiplierConfig)) +
                                            " creates " + counted(gates, "gate", "gates"));
        // Runs even when the number of entries was wrong, so both kinds of problem appear
        // together.
        for (size_t i = 0; i < item.multipliers.size(); ++i) {
            const Item::MultiplierProperties& gate = item.multipliers[i];
            // Zero is refused for Divide alone, and negative values pass for every operation. As 0
            // is also the default value of a gate, a Divide gate left at its default is caught
            // here.
            if (gate.mathOp == MultiplierTriggerController::MathOperation::Divide &&
                gate.value == 0)
                check.report(content::indexed("multipliers", i) + ".value", "a Divide gate by 0");
        }
    }
    check.between("gemCount", item.gemCount, 0, kMostGems);
    check.atLeast("stackMovementDelay", item.stackMovementDelay, 0);
    check.between("jumpDistance", item.jumpDistance, 0, kLongestSpace);
    check.between("jumpGemCount", item.jumpGemCount, 0, kMostGems);
    check.between("poolLength", item.poolLength, 0, kLongestSpace);
    check.atLeast("poolDepth", item.poolDepth, 0);
    check.atLeast("powerUpMovementDelay", item.powerUpMovementDelay, 0);
    check.atLeast("brickWallAnimationDuration", item.brickWallAnimationDuration, 0);
    check.between("brickWallHeight", item.brickWallHeight, 0, kHighestWall);
    check.between("brickWallGemCount", item.brickWallGemCount, 0, kMostGems);
    check.between("brickWallGemDistance", item.brickWallGemDistance, 0, kLongestSpace);
}

// Boosters are never placed (they stay switched off) and are not spaced; zip-line
// markers place nothing but keep their gap.
bool isPlaced(const Item& item) {
    return item.itemType != Item::ItemType::Booster &&
           item.itemType != Item::ItemType::ZipLine_UseForPreventOnly;
}

}  // namespace

// Returns nothing and changes nothing in the level; the outcome is whatever has been added to
// problems. It checks the level's own settings first, then the planner's lengths, the curves, the
// zip lines and finally the items, one by one and as a whole.
void checkLevelLayout(const LevelController& level, std::string_view displayName,
                      Problems& problems) {
    // The empty path stands for the level object itself, whose fields have no parent record.
    RangeCheck top(problems, displayName, "");
    top.between("endSequenceStepCount", level.endSequenceStepCount, 1, kMostSteps);
    top.atLeast("stepValueIncrement", level.stepValueIncrement, 0);
    top.between("levelStartPadding", level.levelStartPadding, 0, kLongestSpace);
    top.between("collectibleMatchWidthHeight.x", level.collectibleMatchWidthHeight.x, 0, 1);
    // The components are reported as separate fields with different ranges; y alone may go
    // slightly below zero, down to -0.25.
    top.between("collectibleMatchWidthHeight.y", level.collectibleMatchWidthHeight.y, -0.25, 10);

    const LevelController::LevelPlanner& planner = level.levelPlanner;
    RangeCheck plan(problems, displayName, "levelPlanner");
    plan.between("levelLength", planner.levelLength, 0, kLongestLevel);
    plan.between("startingSpace", planner.startingSpace, 0, kLongestSpace);
    plan.between("endingSpace", planner.endingSpace, 0, kLongestSpace);

    // The first piece must be a straight section, so nothing may be planned at 0.
    for (size_t i = 0; i < planner.curvePositions.size(); ++i) {
        // A curve is a bare number, so its index becomes part of the field name under
        // levelPlanner. Zip lines and items are records, so there the index goes into the path.
        std::string field = content::indexed("curvePositions", i);
        float position = planner.curvePositions[i];
        if (position <= 0) plan.report(field, number(position) + " is not after the track start");
        // Each position is compared only with the one directly before it, and equal positions
        // pass. For 30, 10, 20 only the 10 is reported, because 20 does come after 10.
        if (i > 0 && position < planner.curvePositions[i - 1])
            plan.report(field, number(position) + " comes before the previous position " +
                                   number(planner.curvePositions[i - 1]));
    }
    for (size_t i = 0; i < planner.zipLines.size(); ++i) {
        RangeCheck zip(problems, displayName,
                       content::joinPath("levelPlanner", content::indexed("zipLines", i)));
        float position = planner.zipLines[i].position;
        if (position <= 0)
            zip.report("position", number(position) + " is not after the track start");
        // Zip lines are ordered among themselves only; their positions are not compared with those
        // of the curves.
        if (i > 0 && position < planner.zipLines[i - 1].position)
            zip.report("position", number(position) + " comes before the previous zip line at " +
                                       number(planner.zipLines[i - 1].position));
        checkZipLine(planner.zipLines[i], zip);
    }

    // Gathers what the check after the loop needs: the sum of the gaps that count, and whether
    // anything will stand on the track.
    double spacing = 0;
    bool anyPlaced = false;
    for (size_t i = 0; i < planner.items.size(); ++i) {
        const Item& item = planner.items[i];
        RangeCheck check(problems, displayName,
                         content::joinPath("levelPlanner", content::indexed("items", i)));
        checkItem(item, check);
        // A booster's gap must stay out of the sum. With a Booster of gap 10 and a Bomb of gap 0,
        // the sum is 0 and the layout is reported, though the gaps in the file add up to 10.
        if (item.itemType != Item::ItemType::Booster) spacing += item.spaceAfer;
        anyPlaced = anyPlaced || isPlaced(item);
    }
    // A list that is empty or holds only boosters also sums to 0 but has nothing to spread, so
    // anyPlaced keeps it from being reported.
    if (anyPlaced && spacing <= 0)
        plan.report("items", "the spaceAfer values add up to " + number(spacing) +
                                 ", so the items cannot be spread over the level");
    // Every team-mate collected takes a follower slot of the runner.
    const auto mates = std::count_if(planner.items.begin(), planner.items.end(), [](const Item& i) {
        return i.itemType == Item::ItemType::CollectibleNPC;
    });
    // Exactly as many team-mates as slots is accepted. The count covers the whole level, so the
    // problem is reported against the list and not against one item.
    if (mates > kFollowerSlotCount)
        plan.report("items", std::to_string(mates) + " team-mates but the runner has only " +
                                 std::to_string(kFollowerSlotCount) + " follower slots");
}
