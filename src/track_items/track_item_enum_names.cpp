/*
 * Pairs the text names of track enumerations with their values, one table per enumeration. Each
 * function ignores its argument's value; the type alone selects the overload. Every name is
 * written beside its enumerator, so a table's order carries no meaning, and renaming an enumerator
 * leaves its text unchanged.
 */
#include "track_items/track_item_enum_names.hpp"

using content::EnumName;
using content::EnumNames;

EnumNames<BoosterController::BoosterType> enumNames(BoosterController::BoosterType) {
    using E = BoosterController::BoosterType;
    // Static storage lets the table outlive the call, so a result that refers to it stays valid.
    static constexpr EnumName<E> names[] = {{"Shield", E::Shield}, {"Time", E::Time}};
    return names;
}

EnumNames<PowerUpController::PowerUpType> enumNames(PowerUpController::PowerUpType) {
    using E = PowerUpController::PowerUpType;
    static constexpr EnumName<E> names[] = {{"Taller", E::Taller},
                                            {"Shorter", E::Shorter},
                                            {"Wider", E::Wider},
                                            {"Thinner", E::Thinner}};
    return names;
}

EnumNames<MultiplierTriggerController::MultiplierType> enumNames(
    MultiplierTriggerController::MultiplierType) {
    using E = MultiplierTriggerController::MultiplierType;
    static constexpr EnumName<E> names[] = {{"Width", E::Width}, {"Height", E::Height}};
    return names;
}

// MathOperation and MultiplierType belong to the same class but are distinct types, so each has
// its own overload. A new operation needs a row here before it has a text name.
EnumNames<MultiplierTriggerController::MathOperation> enumNames(
    MultiplierTriggerController::MathOperation) {
    using E = MultiplierTriggerController::MathOperation;
    static constexpr EnumName<E> names[] = {{"Add", E::Add},
                                            {"Subtract", E::Subtract},
                                            {"Multiply", E::Multiply},
                                            {"Divide", E::Divide}};
    return names;
}

EnumNames<TargetDropperController::Side> enumNames(TargetDropperController::Side) {
    using E = TargetDropperController::Side;
    // Center is 2: a stored 2 must never turn into Right.
    static constexpr EnumName<E> names[] = {
        {"Left", E::Left}, {"Right", E::Right}, {"Center", E::Center}};
    return names;
}
