/*
 * Declares one overload of enumNames for each enumeration listed, so that code holding an enum
 * value gets the matching table of names through overload resolution. The parameters are unnamed:
 * only their type selects a table, and the value passed plays no part.
 */
#pragma once
// Value names of the level enumerations that level files use.
#include "game/content/enum_names.hpp"
#include "level/level_controller.hpp"
#include "level/zip_line_item_controller.hpp"

content::EnumNames<LevelController::EndSequenceType> enumNames(LevelController::EndSequenceType);
// Two enumerations called ItemType have an overload here, this one for planner items and the last
// one for objects on a zip line. They are distinct types, so each keeps its own table.
content::EnumNames<LevelController::LevelItem::ItemType> enumNames(
    LevelController::LevelItem::ItemType);
content::EnumNames<LevelController::LevelItem::MultiplierConfig> enumNames(
    LevelController::LevelItem::MultiplierConfig);
content::EnumNames<LevelController::LevelItem::BarrierType> enumNames(
    LevelController::LevelItem::BarrierType);
content::EnumNames<LevelController::LevelItem::BarrierVerticalSize> enumNames(
    LevelController::LevelItem::BarrierVerticalSize);
content::EnumNames<LevelController::LevelItem::GemGroupType> enumNames(
    LevelController::LevelItem::GemGroupType);
content::EnumNames<LevelController::LevelItem::JumpPadPosition> enumNames(
    LevelController::LevelItem::JumpPadPosition);
content::EnumNames<LevelController::LevelItem::BombType> enumNames(
    LevelController::LevelItem::BombType);
content::EnumNames<LevelController::LevelItem::PowerUpPattern> enumNames(
    LevelController::LevelItem::PowerUpPattern);
content::EnumNames<LevelController::LevelItem::MovementDirection> enumNames(
    LevelController::LevelItem::MovementDirection);
content::EnumNames<LevelController::LevelItem::CollectibleNpcPosition> enumNames(
    LevelController::LevelItem::CollectibleNpcPosition);
content::EnumNames<ZipLineItemController::ItemType> enumNames(ZipLineItemController::ItemType);
