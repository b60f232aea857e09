/*
 * Gives each of these enumerations an enumNames overload, told apart by the enum type of its
 * argument. They stand in the global namespace, where the enumerations' classes are, so
 * argument-dependent lookup finds them from code in other namespaces as well.
 */
#pragma once
// Value names of the track objects' enumerations that level layouts use.
#include "game/content/enum_names.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/target_dropper_controller.hpp"

content::EnumNames<BoosterController::BoosterType> enumNames(BoosterController::BoosterType);
content::EnumNames<PowerUpController::PowerUpType> enumNames(PowerUpController::PowerUpType);
content::EnumNames<MultiplierTriggerController::MultiplierType> enumNames(
    MultiplierTriggerController::MultiplierType);
content::EnumNames<MultiplierTriggerController::MathOperation> enumNames(
    MultiplierTriggerController::MathOperation);
content::EnumNames<TargetDropperController::Side> enumNames(TargetDropperController::Side);
