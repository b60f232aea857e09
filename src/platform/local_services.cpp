/*
 * Wires the local services to one event log and one delivery queue, and keeps the bundle linked to
 * the engine's world for as long as it lives.
 */
#include "platform/local_services.hpp"

namespace platform {

LocalServices::LocalServices(eng::Engine& engine, LocalServiceSettings settings)
    : engine_(engine),
      deliveries_(engine.world()),
      publisher_(deliveries_, log_, std::move(settings.publisher)),
      ads_(engine.world(), deliveries_, log_, settings.ads),
      analytics_(log_),
      review_(deliveries_, log_, std::move(settings.review)),
      connectivity_(deliveries_, log_, settings.online) {
    log_.setFile(settings.analyticsLog);
    attachServices(engine.world(), this);
}

LocalServices::~LocalServices() {
    // If another bundle has been attached since, its link must stay.
    if (servicesOf(engine_.world()) == this) attachServices(engine_.world(), nullptr);
    // Nothing queued may run once the services are gone.
    deliveries_.clear();
}

}  // namespace platform
