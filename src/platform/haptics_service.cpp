/*
 * Gives haptic types their names and turns plain numbers into types, refusing those out of range.
 */
#include "platform/haptics_service.hpp"

namespace platform {

std::string_view hapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
        case HapticType::None:
            return "None";
    }
    // Only a value outside the listed types gets here.
    return "";
}

std::optional<HapticType> hapticTypeFromNumber(int number) {
    // None serves as the upper bound, so a type numbered above it would be refused. None's own
    // number is accepted; -1 gives nullopt.
    if (number < 0 || number > static_cast<int>(HapticType::None)) return std::nullopt;
    return static_cast<HapticType>(number);
}

}  // namespace platform
