/*
 * Supplies the name tables through which the enumeration reader accepts these values by name or
 * number and lists them in its messages. The argument only selects the overload; its value is
 * ignored.
 */
#include "game/content/game_flow_enum_names.hpp"

using content::EnumName;
using content::EnumNames;

EnumNames<GameManagerTypes::LevelType> enumNames(GameManagerTypes::LevelType) {
    using E = GameManagerTypes::LevelType;
    // Must be static: the returned span only points at the array, which has to outlive the call.
    static constexpr EnumName<E> names[] = {
        {"Default", E::Default}, {"GemCollect", E::GemCollect}, {"TeamCollect", E::TeamCollect}};
    return names;
}

EnumNames<GameManagerTypes::Environment> enumNames(GameManagerTypes::Environment) {
    using E = GameManagerTypes::Environment;
    // A new enumeration value needs a row here, or content files can't use it by name or by
    // number.
    static constexpr EnumName<E> names[] = {
        {"Default", E::Default}, {"BlueClouds", E::BlueClouds},   {"BlueCity", E::BlueCity},
        {"Amber", E::Amber},     {"AmberClouds", E::AmberClouds}, {"AmberCity", E::AmberCity},
        {"Space1", E::Space1},   {"Space2", E::Space2},           {"Water1", E::Water1},
        {"Water2", E::Water2},   {"Forest1", E::Forest1},         {"Forest2", E::Forest2}};
    return names;
}

EnumNames<GameManagerTypes::SkeletonControlMode> enumNames(GameManagerTypes::SkeletonControlMode) {
    using E = GameManagerTypes::SkeletonControlMode;
    static constexpr EnumName<E> names[] = {{"HeightAndWidth", E::HeightAndWidth},
                                            {"HeightOnly", E::HeightOnly}};
    return names;
}
