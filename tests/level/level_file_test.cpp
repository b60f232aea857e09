/*
 * Checks how a level file's JSON text becomes a LevelController, and which files are refused with
 * which message. Text goes through content::parseJson and readLevel; the tests of bad files add
 * checkLevelLayout, which judges the level once it has been read. Problems gather in one list in
 * the order they are found, and their texts are compared word for word, so a changed wording,
 * bound or enumeration breaks tests here. The tests of copying and of LevelContainsItemType fill a
 * level in code and need no file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "level/level_file.hpp"

using content::Json;
using content::Problems;
using Item = LevelController::LevelItem;
using MultiplierType = MultiplierTriggerController::MultiplierType;
using MathOperation = MultiplierTriggerController::MathOperation;
using PowerUpType = PowerUpController::PowerUpType;

namespace {

// Reads a level file's text, without the layout checks.
std::vector<std::string> readLevelText(const std::string& text, LevelController& level) {
    // The level is an out parameter: it holds whatever was read, next to the returned problems. If
    // the text does not parse, parseJson yields no value and the level stays as it was passed in.
    Problems problems;
    if (std::optional<Json> json = content::parseJson(text, "level.json", problems))
        readLevel(*json, "level.json", level, problems);
    return problems.texts();
}

// Reads and checks, as the content check does.
std::vector<std::string> levelProblems(const std::string& text) {
    Problems problems;
    LevelController level;
    std::optional<Json> json = content::parseJson(text, "bad.json", problems);
    // The layout check looks at the values readLevel has stored, so it runs second and just when
    // readLevel returns true. A refused field alone does not stop it: OneRunReportsEveryProblem
    // expects read and layout problems from the same text.
    if (json && readLevel(*json, "bad.json", level, problems))
        checkLevelLayout(level, "bad.json", problems);
    return problems.texts();
}

// Mixes the notations a file may use: enumerations by name or by number (itemType 11, mathOp 3),
// and points as [x, y] or as an object with x and y. The text is spliced into a whole level below,
// so it must stay a single complete object.
const char* kEveryItemKey = R"({
    "itemType": 11, "spaceAfer": 12.5, "multiplierConfig": "RotatingQuad",
    "multipliers": [{"multiplierType": "Height", "mathOp": 3, "value": 2}],
    "coordinates": [[1.5, 4], {"x": -1, "y": 6}],
    "barrierType": "RotatingPlatform2", "barrierVerticalSize": 3, "height": 0.75,
    "oscillate": true, "reverseOscillation": true, "rotating": true, "reverseRotation": true,
    "startingRotation": 180,
    "gemGroupType": "Stack", "gemCount": 7, "gemHeight": 0.6, "stepSpacing": 1.25,
    "stepHeightChange": 0.4, "stackPattern": "ZigZag3FromRight", "enableStackMovement": true,
    "stackMoveDirection": "NotSet", "stackMovementDelay": 0.3,
    "padPosition": "Right", "jumpDistance": 11, "jumpGemCount": 6, "gemVerticalOffset": 2.5,
    "jumpAltObjectTypes": [{"type": "Thinner", "count": 2}],
    "bombType": "Rotating2", "enableBombMovement": true, "bombMoveDirection": "RightToLeft",
    "poolLength": 14, "poolDepth": 2.5,
    "powerUpPattern": "FiveAcross", "powerUpType": "Shorter",
    "powerUpAltTypes": [{"type": 1, "count": 3}, {"type": "Wider", "count": 0}],
    "powerUpHeight": 0.9, "enablePowerupMovement": true, "powerupMoveDirection": "Alternating",
    "powerUpMovementDelay": 0.25,
    "collectibleNpcPosition": "RightCenter",
    "boosterType": "Time", "boosterPosition": 4, "enableBoosterMovement": true,
    "boosterMoveDirection": 1,
    "brickWallAnimationDuration": 1.5, "brickWallHeight": 4, "brickWallJumpPadXOffset": -0.5,
    "brickWallGemCount": 5, "brickWallGemDistance": 2,
    "TargetDropperSide": "Left", "targetDropperHeight": 2.5, "targetDropperItemDropHeight": 5
})";

}  // namespace

// The names and numbers in the text are compared with what the level holds afterwards. A new item
// field needs a key in kEveryItemKey, a higher count than 52 and an expectation here.
TEST(LevelFile, ReadsEveryKeyOfAFullLayout) {
    // Counts the distinct keys. A key typed twice would collapse into one when parsed and miss the
    // count, as would a key dropped by mistake.
    ASSERT_EQ(Json::parse(kEveryItemKey).size(), 52u);  // the item carries every field
    std::string text = std::string(R"({
        "endSequenceType": 2, "levelType": "TeamCollect", "skeletonControlMode": 1,
        "collectibleMatchWidthHeight": [0.3, 3], "endSequenceStepCount": 12,
        "stepValueIncrement": 0.4, "levelStartPadding": 6,
        "levelPlanner": {
            "levelLength": 180, "startingSpace": 12, "endingSpace": 14,
            "curvePositions": [60, 95.5],
            "zipLines": [{"position": 40, "itemCount": 12, "itemStartingRotation": 45,
                "itemCurveCount": 2, "startingItemDistance": 3, "endingItemDistance": 4,
                "enableMovement": true,
                "itemTypes": [{"itemType": "Wider", "count": 4}, {"itemType": 0, "count": 8}],
                "extraHeight": 1, "extraLength": 2, "extraSpeed": 3}],
            "items": [)") +
                       kEveryItemKey + "]}}";
    LevelController level;
    auto problems = readLevelText(text, level);
    EXPECT_TRUE(problems.empty()) << problems.front();

    // The number 2 and the name TeamCollect reach two different enumerations: endSequenceType
    // calls its value TeamCollection, levelType calls its own TeamCollect.
    EXPECT_EQ(level.endSequenceType, LevelController::EndSequenceType::TeamCollection);
    EXPECT_EQ(level.levelType, GameManagerTypes::LevelType::TeamCollect);
    EXPECT_EQ(level.skeletonControlMode, GameManagerTypes::SkeletonControlMode::HeightOnly);
    EXPECT_EQ(level.collectibleMatchWidthHeight, eng::Vec2(0.3f, 3));
    EXPECT_EQ(level.endSequenceStepCount, 12);
    EXPECT_FLOAT_EQ(level.stepValueIncrement, 0.4f);
    EXPECT_FLOAT_EQ(level.levelStartPadding, 6);

    const LevelController::LevelPlanner& p = level.levelPlanner;
    EXPECT_EQ(p.levelLength, 180);
    EXPECT_EQ(p.startingSpace, 12);
    EXPECT_EQ(p.endingSpace, 14);
    EXPECT_EQ(p.curvePositions, (std::vector<float>{60, 95.5f}));

    // The expected zip line is built in code and compared as a whole, so the check is as wide as
    // the record's operator==. Among its itemTypes, the number 0 in the text has to arrive as Gem.
    LevelController::ZipLineProperties zip;
    zip.position = 40;
    zip.itemCount = 12;
    zip.itemStartingRotation = 45;
    zip.itemCurveCount = 2;
    zip.startingItemDistance = 3;
    zip.endingItemDistance = 4;
    zip.enableMovement = true;
    zip.itemTypes = {{ZipLineItemController::ItemType::Wider, 4},
                     {ZipLineItemController::ItemType::Gem, 8}};
    zip.extraHeight = 1;
    zip.extraLength = 2;
    zip.extraSpeed = 3;
    // The braces make a list of one element, so a second zip line read by mistake would fail too.
    EXPECT_EQ(p.zipLines, std::vector<LevelController::ZipLineProperties>{zip});

    ASSERT_EQ(p.items.size(), 1u);
    const Item& item = p.items[0];
    EXPECT_EQ(item.itemType, Item::ItemType::TargetDropper);
    EXPECT_FLOAT_EQ(item.spaceAfer, 12.5f);
    EXPECT_EQ(item.multiplierConfig, Item::MultiplierConfig::RotatingQuad);
    // The gate's mathOp 3 is Divide, the last of Add 0, Subtract 1, Multiply 2 and Divide 3.
    EXPECT_EQ(item.multipliers, (std::vector<Item::MultiplierProperties>{
                                    {MultiplierType::Height, MathOperation::Divide, 2}}));
    EXPECT_EQ(item.coordinates, (std::vector<eng::Vec2>{{1.5f, 4}, {-1, 6}}));
    EXPECT_EQ(item.barrierType, Item::BarrierType::RotatingPlatform2);
    // The 3 is the enumeration's number for OneQuarter, not a size in units.
    EXPECT_EQ(item.barrierVerticalSize, Item::BarrierVerticalSize::OneQuarter);
    EXPECT_FLOAT_EQ(item.height, 0.75f);
    EXPECT_TRUE(item.oscillate && item.reverseOscillation && item.rotating && item.reverseRotation);
    EXPECT_FLOAT_EQ(item.startingRotation, 180);
    EXPECT_EQ(item.gemGroupType, Item::GemGroupType::Stack);
    EXPECT_EQ(item.gemCount, 7);
    EXPECT_FLOAT_EQ(item.gemHeight, 0.6f);
    EXPECT_FLOAT_EQ(item.stepSpacing, 1.25f);
    EXPECT_FLOAT_EQ(item.stepHeightChange, 0.4f);
    // stackPattern draws on the same enumeration as powerUpPattern, so a change to the power-up
    // patterns also reaches the stacks.
    EXPECT_EQ(item.stackPattern, Item::PowerUpPattern::ZigZag3FromRight);
    EXPECT_TRUE(item.enableStackMovement);
    // NotSet is a value a file may write out, not just the state of a missing key.
    EXPECT_EQ(item.stackMoveDirection, Item::MovementDirection::NotSet);
    EXPECT_FLOAT_EQ(item.stackMovementDelay, 0.3f);
    EXPECT_EQ(item.padPosition, Item::JumpPadPosition::Right);
    EXPECT_FLOAT_EQ(item.jumpDistance, 11);
    EXPECT_EQ(item.jumpGemCount, 6);
    EXPECT_FLOAT_EQ(item.gemVerticalOffset, 2.5f);
    EXPECT_EQ(item.jumpAltObjectTypes,
              (std::vector<Item::AlternatingPowerupType>{{PowerUpType::Thinner, 2}}));
    EXPECT_EQ(item.bombType, Item::BombType::Rotating2);
    EXPECT_TRUE(item.enableBombMovement);
    EXPECT_EQ(item.bombMoveDirection, Item::MovementDirection::RightToLeft);
    EXPECT_FLOAT_EQ(item.poolLength, 14);
    EXPECT_FLOAT_EQ(item.poolDepth, 2.5f);
    EXPECT_EQ(item.powerUpPattern, Item::PowerUpPattern::FiveAcross);
    EXPECT_EQ(item.powerUpType, PowerUpType::Shorter);
    // Type 1 is Shorter. The Wider entry has a count of 0 and is still kept in the list, so code
    // walking the runs must cope with an empty one.
    EXPECT_EQ(item.powerUpAltTypes, (std::vector<Item::AlternatingPowerupType>{
                                        {PowerUpType::Shorter, 3}, {PowerUpType::Wider, 0}}));
    EXPECT_FLOAT_EQ(item.powerUpHeight, 0.9f);
    EXPECT_TRUE(item.enablePowerupMovement);
    EXPECT_EQ(item.powerupMoveDirection, Item::MovementDirection::Alternating);
    EXPECT_FLOAT_EQ(item.powerUpMovementDelay, 0.25f);
    EXPECT_EQ(item.collectibleNpcPosition, Item::CollectibleNpcPosition::RightCenter);
    EXPECT_EQ(item.boosterType, BoosterController::BoosterType::Time);
    // The booster's position uses the team-mate's enumeration, where 4 is Right; the RightCenter
    // read above is a different place.
    EXPECT_EQ(item.boosterPosition, Item::CollectibleNpcPosition::Right);
    EXPECT_TRUE(item.enableBoosterMovement);
    EXPECT_EQ(item.boosterMoveDirection, Item::MovementDirection::RightToLeft);
    EXPECT_FLOAT_EQ(item.brickWallAnimationDuration, 1.5f);
    EXPECT_EQ(item.brickWallHeight, 4);
    EXPECT_FLOAT_EQ(item.brickWallJumpPadXOffset, -0.5f);
    EXPECT_EQ(item.brickWallGemCount, 5);
    EXPECT_FLOAT_EQ(item.brickWallGemDistance, 2);
    EXPECT_EQ(item.TargetDropperSide, TargetDropperController::Side::Left);
    EXPECT_FLOAT_EQ(item.targetDropperHeight, 2.5f);
    EXPECT_FLOAT_EQ(item.targetDropperItemDropHeight, 5);
}

// One item with two keys and one empty zip line: records that are present but nearly bare have to
// come out as default records with just the given fields changed.
TEST(LevelFile, MissingKeysKeepTheDefaults) {
    LevelController level;
    auto problems = readLevelText(R"({"levelPlanner": {"items": [{"itemType": "GemGroup",
        "gemCount": 5}], "zipLines": [{}]}})",
                                  level);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Both sides of this comparison start from the same defaults, so a changed default would slip
    // through it. The literal values further down catch that.
    Item expected;
    expected.itemType = Item::ItemType::GemGroup;
    expected.gemCount = 5;
    EXPECT_EQ(level.levelPlanner.items, std::vector<Item>{expected});
    // Parentheses, not braces: a list of one default zip line.
    EXPECT_EQ(level.levelPlanner.zipLines, std::vector<LevelController::ZipLineProperties>(1));
    EXPECT_EQ(level.levelPlanner.levelLength, 100);
    EXPECT_EQ(level.endSequenceStepCount, 20);
    EXPECT_EQ(level.collectibleMatchWidthHeight, eng::Vec2(0.15f, 0));

    // The defaults the layouts are written against.
    EXPECT_EQ(expected.spaceAfer, 10);
    EXPECT_FLOAT_EQ(expected.stackMovementDelay, 0.1f);
    EXPECT_EQ(expected.poolLength, 10);
    EXPECT_EQ(expected.poolDepth, 3);
    EXPECT_FLOAT_EQ(expected.powerUpHeight, 0.5f);
    EXPECT_FLOAT_EQ(expected.brickWallAnimationDuration, 0.75f);
    EXPECT_EQ(expected.brickWallHeight, 2);
    EXPECT_EQ(expected.brickWallGemDistance, 1);
    EXPECT_EQ(expected.targetDropperHeight, 2);
    EXPECT_EQ(expected.targetDropperItemDropHeight, 4);
    EXPECT_EQ(expected.gemGroupType, Item::GemGroupType::StraightCenter);
    // An empty record therefore puts a zip line with 30 items at position 50 rather than nowhere.
    LevelController::ZipLineProperties zip;
    EXPECT_EQ(zip.position, 50);
    EXPECT_EQ(zip.itemCount, 30);
    EXPECT_EQ(zip.itemStartingRotation, 30);
}

// A layout may store the side as a number, so the enumeration's values are part of the file
// format: reordering the sides would move droppers without any read error. The test pins Center
// both as a name and as a number.
TEST(LevelFile, TargetDropperCenterStaysTwo) {
    // The name carries its own JSON quotes and the number has none, so both can be pasted into the
    // same text.
    for (const char* side : {"\"Center\"", "2"}) {
        LevelController level;
        auto problems = readLevelText(std::string(R"({"levelPlanner": {"items": [{"itemType": 11,
            "TargetDropperSide": )") + side +
                                          "}]}}",
                                      level);
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_EQ(level.levelPlanner.items.size(), 1u);
        EXPECT_EQ(level.levelPlanner.items[0].TargetDropperSide,
                  TargetDropperController::Side::Center);
        // For the name, the check above would pass whatever number Center had; the cast pins the
        // number itself.
        EXPECT_EQ(int(level.levelPlanner.items[0].TargetDropperSide), 2) << side;
    }
    LevelController level;
    readLevelText(R"({"levelPlanner": {"items": [{"TargetDropperSide": "Right"}]}})", level);
    // Right is pinned at 1 too, on an item without an itemType, so the side is read for other
    // kinds of item as well.
    EXPECT_EQ(int(level.levelPlanner.items[0].TargetDropperSide), 1);
}

// Copying goes through the Component base, so the test casts the copy back to LevelController. The
// layout has to travel along: curves and items differ from an empty planner, and a copy that lost
// them would not compare equal.
TEST(LevelFile, LevelCopiesWithItsLayout) {
    LevelController level;
    level.levelPlanner.curvePositions = {40, 70};
    level.levelPlanner.items.resize(3);
    std::unique_ptr<eng::Component> copy = level.clone();
    // The pointer is borrowed from copy and is null when clone() returns something other than a
    // level, which the assertion catches before it is used.
    auto* copied = dynamic_cast<LevelController*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->levelPlanner, level.levelPlanner);
    EXPECT_EQ(copied->gameManager.id(), eng::SlotId{});  // comparing needs no GameManager
}

// zipLines is a number of zip lines, since the question is whether there are any, not what they
// hold.
struct ContainsCase {
    const char* name;
    std::vector<Item::ItemType> items;
    size_t zipLines;
    Item::ItemType asked;
    bool expected;
};

// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as ContainsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ContainsCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelContainsItemType : public testing::TestWithParam<ContainsCase> {};

// Two sources feed the answer: ZipLine_UseForPreventOnly is looked up in the planner's zip lines,
// the other kinds in its items.
TEST_P(LevelContainsItemType, AnswersFromItemsOrZipLines) {
    const ContainsCase& c = GetParam();
    LevelController level;
    for (Item::ItemType type : c.items) {
        Item item;
        item.itemType = type;
        level.levelPlanner.items.push_back(item);
    }
    // Default zip lines are enough, because just their number matters here.
    level.levelPlanner.zipLines.resize(c.zipLines);
    EXPECT_EQ(level.LevelContainsItemType(c.asked), c.expected);
}

using T = Item::ItemType;
// The cross cases matter most: two zip lines do not make a Multiplier item, though that is the
// kind an item has by default, and an empty planner answers no to both sorts of question.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelContainsItemType,
    testing::Values(ContainsCase{"EmptyPlanner", {}, 0, T::Multiplier, false},
                    ContainsCase{"EmptyPlannerZip", {}, 0, T::ZipLine_UseForPreventOnly, false},
                    ContainsCase{"ItemPresent", {T::Barrier, T::BrickWall}, 0, T::BrickWall, true},
                    ContainsCase{"ItemAbsent", {T::Barrier, T::GemGroup}, 0, T::BrickWall, false},
                    ContainsCase{"BoosterCounts", {T::Booster}, 0, T::Booster, true},
                    ContainsCase{"ZipLinesWithoutItems", {}, 1, T::ZipLine_UseForPreventOnly, true},
                    ContainsCase{"ZipLinesAreNotItems", {}, 2, T::Multiplier, false},
                    // A zip-line marker among the items is not a zip line.
                    ContainsCase{"MarkerItemOnly",
                                 {T::ZipLine_UseForPreventOnly},
                                 0,
                                 T::ZipLine_UseForPreventOnly,
                                 false}),
    [](const auto& p) { return std::string(p.param.name); });

// A list far longer than any level needs is refused before its entries are read.
TEST(LevelFile, FarTooLongListsAreRefusedWithTheirBound) {
    struct Case {
        const char* list;
        Json entry;
        size_t count;
        const char* message;
    };
    // Each count is one above its bound: 501 for 500, 101 for 100, 51 for 50. The single expected
    // message shows that the entries add no problems of their own once the list is refused.
    const Case cases[] = {
        {"items", Json::object({{"itemType", 3}}), 501,
         "bad.json: levelPlanner: items: 501 entries is outside 0..500"},
        {"curvePositions", 5, 101,
         "bad.json: levelPlanner: curvePositions: 101 entries is outside 0..100"},
        {"zipLines", Json::object({{"position", 5}}), 51,
         "bad.json: levelPlanner: zipLines: 51 entries is outside 0..50"},
    };
    for (const Case& c : cases) {
        // In a nlohmann initializer list a pair starting with a string becomes an object member,
        // so this is {"levelPlanner": {"items": []}} with the case's list name as the inner key.
        Json level = {{"levelPlanner", {{c.list, Json::array()}}}};
        for (size_t i = 0; i < c.count; ++i)
            level["levelPlanner"][c.list].push_back(c.entry);
        // Goes through text as a file would, and compares the complete list, so an additional
        // problem fails as well.
        EXPECT_EQ(levelProblems(level.dump()), std::vector<std::string>{c.message}) << c.list;
    }
}

// message is the complete expected text, from the file name on. That name is the bad.json which
// levelProblems passes in.
struct BadLayoutCase {
    const char* name;
    const char* json;
    const char* message;
};

void PrintTo(const BadLayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class BadLayout : public testing::TestWithParam<BadLayoutCase> {};

// The case's text must lead to exactly one problem. A case that is wrong in two ways would fail on
// the count, so a new case has to be sound apart from its one mistake.
TEST_P(BadLayout, NamesFileItemAndField) {
    auto problems = levelProblems(GetParam().json);
    // The stream prints the whole list, since the size alone would not tell which problems came
    // up.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_EQ(problems[0], GetParam().message);
}

// Some cases hinge on defaults: {} is a Multiplier with SingleLeft, so it wants one gate, and a
// gate without a value divides by 0. In NoSpacing the booster's 20 is not counted, so the sum is
// 0. FarTooManyBots lists four rows of ten points and one of eleven, 51 together, one above the
// bound; MoreTeamMatesThanSlots places 13 against 12. Numbers are printed in full, 2.8e8 as
// 280000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayout,
    testing::Values(
        BadLayoutCase{"DoubleWithOneGate",
                      R"({"levelPlanner": {"items": [{"multiplierConfig": "Double",
                         "multipliers": [{"value": 10}]}]}})",
                      "bad.json: levelPlanner.items[0]: multipliers: 1 entry but Double creates 2 "
                      "gates"},
        BadLayoutCase{"SingleWithNoGate",
                      R"({"levelPlanner": {"items": [{"itemType": "GemGroup"}, {}]}})",
                      "bad.json: levelPlanner.items[1]: multipliers: 0 entries but SingleLeft "
                      "creates 1 gate"},
        BadLayoutCase{"DoubleWithThreeGates",
                      R"({"levelPlanner": {"items": [{"multiplierConfig": 6,
                         "multipliers": [{}, {}, {}]}]}})",
                      "bad.json: levelPlanner.items[0]: multipliers: 3 entries but Double "
                      "creates 2 gates"},
        BadLayoutCase{"UnknownKind",
                      R"({"levelPlanner": {"items": [{"itemType": 99, "multipliers": [{}]}]}})",
                      "bad.json: levelPlanner.items[0]: itemType: 99 is not a value; expected one "
                      "of Multiplier (0), BotSpawner (1), Barrier (2), GemGroup (3), JumpPad (4), "
                      "Bomb (5), Pool (6), PowerUp (7), CollectibleNPC (8), Booster (9), "
                      "BrickWall (10), TargetDropper (11), ZipLine_UseForPreventOnly (12)"},
        BadLayoutCase{"QuadPlatformWithTwoGates",
                      R"({"levelPlanner": {"items": [{"multiplierConfig": "RotatingQuad",
                         "multipliers": [{"value": 10}, {"value": 10}]}]}})",
                      "bad.json: levelPlanner.items[0]: multipliers: 2 entries but RotatingQuad "
                      "creates 4 gates"},
        BadLayoutCase{"DivideByZero",
                      R"({"levelPlanner": {"items": [{"multipliers": [{"mathOp": "Divide"}]}]}})",
                      "bad.json: levelPlanner.items[0]: multipliers[0].value: a Divide gate by 0"},
        BadLayoutCase{"CurvesDescending", R"({"levelPlanner": {"curvePositions": [50, 40]}})",
                      "bad.json: levelPlanner: curvePositions[1]: 40 comes before the previous "
                      "position 50"},
        BadLayoutCase{"CurveAtStart", R"({"levelPlanner": {"curvePositions": [0, 30]}})",
                      "bad.json: levelPlanner: curvePositions[0]: 0 is not after the track start"},
        BadLayoutCase{"ZipLinesDescending",
                      R"({"levelPlanner": {"zipLines": [{"position": 60}, {"position": 30}]}})",
                      "bad.json: levelPlanner.zipLines[1]: position: 30 comes before the previous "
                      "zip line at 60"},
        BadLayoutCase{"ZipLineBeforeStart", R"({"levelPlanner": {"zipLines": [{"position": -5}]}})",
                      "bad.json: levelPlanner.zipLines[0]: position: -5 is not after the track "
                      "start"},
        BadLayoutCase{"ZipLineCountBelowZero",
                      R"({"levelPlanner": {"zipLines": [{"itemTypes": [{"count": -2}]}]}})",
                      "bad.json: levelPlanner.zipLines[0]: itemTypes[0].count: -2 is outside "
                      "0..300"},
        BadLayoutCase{"NegativeLength", R"({"levelPlanner": {"levelLength": -10}})",
                      "bad.json: levelPlanner: levelLength: -10 is outside 0..5000"},
        BadLayoutCase{"LevelFarTooLong", R"({"levelPlanner": {"levelLength": 2.8e8}})",
                      "bad.json: levelPlanner: levelLength: 280000000 is outside 0..5000"},
        BadLayoutCase{"StartingSpaceFarTooLong", R"({"levelPlanner": {"startingSpace": 1e7}})",
                      "bad.json: levelPlanner: startingSpace: 10000000 is outside 0..1000"},
        BadLayoutCase{"FarTooManyGems",
                      R"({"levelPlanner": {"items": [{"itemType": 3, "gemCount": 3000000}]}})",
                      "bad.json: levelPlanner.items[0]: gemCount: 3000000 is outside 0..200"},
        BadLayoutCase{"FarTooManyZipLineItems",
                      R"({"levelPlanner": {"zipLines": [{"position": 5, "itemCount": 100000}]}})",
                      "bad.json: levelPlanner.zipLines[0]: itemCount: 100000 is outside 0..300"},
        BadLayoutCase{"FarTooManyBots",
                      R"({"levelPlanner": {"items": [{"itemType": "BotSpawner", "coordinates": [)"
                      R"([0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],)"
                      R"([0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],)"
                      R"([0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],)"
                      R"([0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],)"
                      R"([0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1]]}]}})",
                      "bad.json: levelPlanner.items[0]: coordinates: 51 entries is outside 0..50"},
        BadLayoutCase{"NegativeGemCount",
                      R"({"levelPlanner": {"items": [{"itemType": 3}, {"itemType": 3},
                         {"itemType": 3, "gemCount": -1}]}})",
                      "bad.json: levelPlanner.items[2]: gemCount: -1 is outside 0..200"},
        BadLayoutCase{"NoSpacing",
                      R"({"levelPlanner": {"items": [{"itemType": 3, "spaceAfer": 0},
                         {"itemType": 9, "spaceAfer": 20}]}})",
                      "bad.json: levelPlanner: items: the spaceAfer values add up to 0, so the "
                      "items cannot be spread over the level"},
        BadLayoutCase{"MoreTeamMatesThanSlots",
                      R"({"levelPlanner": {"items": [)"
                      R"({"itemType": 8}, {"itemType": 8}, {"itemType": 8}, {"itemType": 8},)"
                      R"({"itemType": 8}, {"itemType": 8}, {"itemType": 8}, {"itemType": 8},)"
                      R"({"itemType": 8}, {"itemType": 8}, {"itemType": 8}, {"itemType": 8},)"
                      R"({"itemType": 8}]}})",
                      "bad.json: levelPlanner: items: 13 team-mates but the runner has only 12 "
                      "follower slots"},
        BadLayoutCase{"NoSteps", R"({"endSequenceStepCount": 0})",
                      "bad.json: endSequenceStepCount: 0 is outside 1..200"},
        BadLayoutCase{"OpponentTooWide", R"({"collectibleMatchWidthHeight": [1.5, 0]})",
                      "bad.json: collectibleMatchWidthHeight.x: 1.5 is outside 0..1"},
        BadLayoutCase{"MisspeltKey",
                      R"({"levelPlanner": {"items": [{"itemType": 3, "spaceAfter": 10}]}})",
                      "bad.json: levelPlanner.items[0]: spaceAfter: unknown key"},
        BadLayoutCase{"RuntimeFieldInFile", R"({"nextCurveIndex": 1})",
                      "bad.json: nextCurveIndex: unknown key"},
        BadLayoutCase{"WrongType", R"({"levelPlanner": {"items": [{"itemType": 3,
                         "gemCount": "five"}]}})",
                      "bad.json: levelPlanner.items[0]: gemCount: expected a whole number, got a "
                      "string"},
        BadLayoutCase{"NameInWrongCase",
                      R"({"levelPlanner": {"items": [{"multipliers": [{"mathOp": "add"}]}]}})",
                      "bad.json: levelPlanner.items[0].multipliers[0]: mathOp: unknown name "
                      "\"add\"; expected one of Add (0), Subtract (1), Multiply (2), Divide (3)"},
        BadLayoutCase{"SideOutOfRange",
                      R"({"levelPlanner": {"items": [{"itemType": 3, "TargetDropperSide": 3}]}})",
                      "bad.json: levelPlanner.items[0]: TargetDropperSide: 3 is not a value; "
                      "expected one of Left (0), Right (1), Center (2)"},
        BadLayoutCase{"GateNotARecord", R"({"levelPlanner": {"items": [{"multipliers": [5]}]}})",
                      "bad.json: levelPlanner.items[0]: multipliers[0]: expected an object, got a "
                      "number"},
        BadLayoutCase{"KeyTwice", R"({"levelPlanner": {"levelLength": 100, "levelLength": 120}})",
                      "bad.json: levelPlanner: levelLength: key given more than once"},
        BadLayoutCase{"NotAnObject", "[]", "bad.json: expected a level object, got an array"}),
    [](const auto& p) { return std::string(p.param.name); });

// Reading does not stop at the first mistake, and neither does the layout check after it. The text
// holds two values that cannot be read, Bonus and power-up type 9, and two layout mistakes, a
// curve at -1 and a Double with a single gate.
TEST(LevelFile, OneRunReportsEveryProblem) {
    auto problems = levelProblems(R"({"levelType": "Bonus",
        "levelPlanner": {"curvePositions": [-1], "items": [
            {"itemType": "Multiplier", "multiplierConfig": "Double", "multipliers": [{}]},
            {"itemType": "PowerUp", "powerUpType": 9}]}})");
    // Order counts: both read problems come first, then the layout problems. The curve at -1
    // stands before the items in the text, yet it is reported after the bad powerUpType because it
    // is found in the second pass.
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "bad.json: levelType: unknown name \"Bonus\"; expected one of Default (0), "
                  "GemCollect (1), TeamCollect (2)",
                  "bad.json: levelPlanner.items[1]: powerUpType: 9 is not a value; expected one "
                  "of Taller (0), Shorter (1), Wider (2), Thinner (3)",
                  "bad.json: levelPlanner: curvePositions[0]: -1 is not after the track start",
                  "bad.json: levelPlanner.items[0]: multipliers: 1 entry but Double creates 2 "
                  "gates"}));
}
