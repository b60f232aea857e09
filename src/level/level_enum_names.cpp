/*
 * Gives each level enumeration a table that pairs its values with the names level files write. The
 * enumNames overloads are told apart by parameter type alone: the argument is unnamed and its
 * value is never read, so a caller holding a value of an enum gets that enum's table. Each table
 * is a static constexpr array, so it outlives the call and needs no set-up order. The strings are
 * part of the level file format: renaming one breaks files that use it, and a value added to an
 * enum needs an entry here before a file can name it.
 */
#include "level/level_enum_names.hpp"

using content::EnumName;
using content::EnumNames;
using Item = LevelController::LevelItem;

EnumNames<LevelController::EndSequenceType> enumNames(LevelController::EndSequenceType) {
    using E = LevelController::EndSequenceType;
    // static matters here: a plain local array would be gone when the function returns, while the
    // returned EnumNames may still refer to it.
    static constexpr EnumName<E> names[] = {
        {"Default", E::Default}, {"Pinata", E::Pinata}, {"TeamCollection", E::TeamCollection}};
    return names;
}

// Names more kinds than a layout may use. checkPlaceable accepts seven of them; BotSpawner,
// JumpPad, Bomb, Pool, BrickWall and TargetDropper can be given by name but are then reported as
// not placeable.
EnumNames<Item::ItemType> enumNames(Item::ItemType) {
    using E = Item::ItemType;
    static constexpr EnumName<E> names[] = {
        {"Multiplier", E::Multiplier},
        {"BotSpawner", E::BotSpawner},
        {"Barrier", E::Barrier},
        {"GemGroup", E::GemGroup},
        {"JumpPad", E::JumpPad},
        {"Bomb", E::Bomb},
        {"Pool", E::Pool},
        {"PowerUp", E::PowerUp},
        {"CollectibleNPC", E::CollectibleNPC},
        {"Booster", E::Booster},
        {"BrickWall", E::BrickWall},
        {"TargetDropper", E::TargetDropper},
        {"ZipLine_UseForPreventOnly", E::ZipLine_UseForPreventOnly}};
    return names;
}

// The choice made here fixes how many entries the item's multipliers list must have: gateCount
// gives 2 for Double and RotatingDouble, 4 for RotatingQuad and 1 for the Single names.
EnumNames<Item::MultiplierConfig> enumNames(Item::MultiplierConfig) {
    using E = Item::MultiplierConfig;
    static constexpr EnumName<E> names[] = {
        {"SingleLeft", E::SingleLeft},
        {"SingleRight", E::SingleRight},
        {"SingleRandomSide", E::SingleRandomSide},
        {"SingleMovingFromLeft", E::SingleMovingFromLeft},
        {"SingleMovingFromRight", E::SingleMovingFromRight},
        {"SingleMovingFromRandomSide", E::SingleMovingFromRandomSide},
        {"Double", E::Double},
        {"RotatingDouble", E::RotatingDouble},
        {"RotatingQuad", E::RotatingQuad}};
    return names;
}

EnumNames<Item::BarrierType> enumNames(Item::BarrierType) {
    using E = Item::BarrierType;
    static constexpr EnumName<E> names[] = {
        {"RoadBarrierCenter", E::RoadBarrierCenter},
        {"RoadBarrierLeft", E::RoadBarrierLeft},
        {"RoadBarrierRight", E::RoadBarrierRight},
        {"RoadBarriersBothSides", E::RoadBarriersBothSides},
        {"RoadBarrierTwoOnLeft", E::RoadBarrierTwoOnLeft},
        {"RoadBarrierTwoOnRight", E::RoadBarrierTwoOnRight},
        {"Crossbar", E::Crossbar},
        {"CrossbarLeft", E::CrossbarLeft},
        {"CrossbarRight", E::CrossbarRight},
        {"RotatingBarFullWidth", E::RotatingBarFullWidth},
        {"RotatingBarHalfWidthLeftSide", E::RotatingBarHalfWidthLeftSide},
        {"RotatingBarHalfWidthCenter", E::RotatingBarHalfWidthCenter},
        {"RotatingBarHalfWidthRightSide", E::RotatingBarHalfWidthRightSide},
        {"RotatingBarOneSideLeft", E::RotatingBarOneSideLeft},
        {"RotatingBarOneSideCenter", E::RotatingBarOneSideCenter},
        {"RotatingBarOneSideRight", E::RotatingBarOneSideRight},
        {"RotatingPlatform1", E::RotatingPlatform1},
        {"RotatingPlatform2", E::RotatingPlatform2}};
    return names;
}

EnumNames<Item::BarrierVerticalSize> enumNames(Item::BarrierVerticalSize) {
    using E = Item::BarrierVerticalSize;
    static constexpr EnumName<E> names[] = {{"Full", E::Full},
                                            {"ThreeQuarters", E::ThreeQuarters},
                                            {"Half", E::Half},
                                            {"OneQuarter", E::OneQuarter}};
    return names;
}

// Stack and RotatingPlatform are more than a position: InstantiateGemGroup hands them to routines
// of their own, while the other five set the sideways place of the gems in a row.
EnumNames<Item::GemGroupType> enumNames(Item::GemGroupType) {
    using E = Item::GemGroupType;
    static constexpr EnumName<E> names[] = {{"StraightLeft", E::StraightLeft},
                                            {"StraightCenter", E::StraightCenter},
                                            {"StraightRight", E::StraightRight},
                                            {"LeftToRight", E::LeftToRight},
                                            {"RightToLeft", E::RightToLeft},
                                            {"RotatingPlatform", E::RotatingPlatform},
                                            {"Stack", E::Stack}};
    return names;
}

// Left, Center and Right also occur in the bomb and collectible tables; because each enum has its
// own overload, the same word can stand for a different number in each.
EnumNames<Item::JumpPadPosition> enumNames(Item::JumpPadPosition) {
    using E = Item::JumpPadPosition;
    static constexpr EnumName<E> names[] = {
        {"Left", E::Left}, {"Center", E::Center}, {"Right", E::Right}};
    return names;
}

EnumNames<Item::BombType> enumNames(Item::BombType) {
    using E = Item::BombType;
    static constexpr EnumName<E> names[] = {
        {"Left", E::Left},           {"Center", E::Center},         {"Right", E::Right},
        {"TwoOnLeft", E::TwoOnLeft}, {"TwoOnRight", E::TwoOnRight}, {"ZigZag1", E::ZigZag1},
        {"ZigZag2", E::ZigZag2},     {"ZigZag3", E::ZigZag3},       {"ZigZag4", E::ZigZag4},
        {"Rotating1", E::Rotating1}, {"Rotating2", E::Rotating2}};
    return names;
}

// Serves both power-ups and gem stacks, since stackPattern goes through the same pattern code as
// powerUpPattern. A new entry also needs a case in layPattern or zigZagSweeps, or it reads fine
// and places nothing, as the MixedCombo names do.
EnumNames<Item::PowerUpPattern> enumNames(Item::PowerUpPattern) {
    using E = Item::PowerUpPattern;
    static constexpr EnumName<E> names[] = {{"LeftShort", E::LeftShort},
                                            {"CenterShort", E::CenterShort},
                                            {"RightShort", E::RightShort},
                                            {"LeftToRightShort", E::LeftToRightShort},
                                            {"RightToLeftShort", E::RightToLeftShort},
                                            {"LeftLong", E::LeftLong},
                                            {"CenterLong", E::CenterLong},
                                            {"RightLong", E::RightLong},
                                            {"LeftToRightLong", E::LeftToRightLong},
                                            {"RightToLeftLong", E::RightToLeftLong},
                                            {"ThreeAcross", E::ThreeAcross},
                                            {"FiveAcross", E::FiveAcross},
                                            {"ZigZag1FromLeft", E::ZigZag1FromLeft},
                                            {"ZigZag1FromRight", E::ZigZag1FromRight},
                                            {"ZigZag2FromLeft", E::ZigZag2FromLeft},
                                            {"ZigZag2FromRight", E::ZigZag2FromRight},
                                            {"ZigZag3FromLeft", E::ZigZag3FromLeft},
                                            {"ZigZag3FromRight", E::ZigZag3FromRight},
                                            {"MixedCombo1", E::MixedCombo1},
                                            {"MixedCombo2", E::MixedCombo2},
                                            {"MixedCombo3", E::MixedCombo3}};
    return names;
}

// NotSet is a value like the others and not an error. Groups moved by startGroupMovement treat it
// like Alternating, whereas layZigZag passes it on to SideSlide::fromLayout.
EnumNames<Item::MovementDirection> enumNames(Item::MovementDirection) {
    using E = Item::MovementDirection;
    static constexpr EnumName<E> names[] = {{"LeftToRight", E::LeftToRight},
                                            {"RightToLeft", E::RightToLeft},
                                            {"Alternating", E::Alternating},
                                            {"NotSet", E::NotSet}};
    return names;
}

// Boosters take their lane from this enum too. laneX uses the value's number as an index from 0 to
// 4, so what counts there is the enum's numbering and not the order of these rows.
EnumNames<Item::CollectibleNpcPosition> enumNames(Item::CollectibleNpcPosition) {
    using E = Item::CollectibleNpcPosition;
    static constexpr EnumName<E> names[] = {{"Left", E::Left},
                                            {"LeftCenter", E::LeftCenter},
                                            {"Center", E::Center},
                                            {"RightCenter", E::RightCenter},
                                            {"Right", E::Right}};
    return names;
}

// A different enum from the layout item's ItemType, although the last part of the name is the
// same; the class in front of it selects the overload.
EnumNames<ZipLineItemController::ItemType> enumNames(ZipLineItemController::ItemType) {
    using E = ZipLineItemController::ItemType;
    static constexpr EnumName<E> names[] = {{"Gem", E::Gem},         {"Taller", E::Taller},
                                            {"Shorter", E::Shorter}, {"Wider", E::Wider},
                                            {"Thinner", E::Thinner}, {"None", E::None}};
    return names;
}
