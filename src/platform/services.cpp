/*
 * Keeps the bundle pointer in a system of the world, which attaching creates on first use and
 * detaching leaves in place, holding null.
 */
#include "platform/services.hpp"

namespace platform {

Services* servicesOf(const eng::World& world) {
    ServiceAccess* access = world.system<ServiceAccess>();
    return access ? access->services : nullptr;
}

void attachServices(eng::World& world, Services* services) {
    ServiceAccess* access = world.system<ServiceAccess>();
    if (!access) access = &world.addSystem<ServiceAccess>();
    access->services = services;
}

}  // namespace platform
