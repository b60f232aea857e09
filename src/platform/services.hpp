#pragma once
// Every outside service the game talks to, as one bundle. A phone build supplies its
// own; desktop builds, the headless driver and tests use LocalServices. Components find
// the bundle through their world (servicesOf).
#include "engine/core/world.hpp"
#include "platform/ad_network.hpp"
#include "platform/analytics_service.hpp"
#include "platform/connectivity_monitor.hpp"
#include "platform/haptics_service.hpp"
#include "platform/publisher_service.hpp"
#include "platform/review_service.hpp"

namespace platform {

class Services {
  public:
    virtual ~Services() = default;
    virtual PublisherService& publisher() = 0;
    virtual AdNetwork& ads() = 0;
    virtual AnalyticsService& analytics() = 0;
    virtual ReviewService& review() = 0;
    virtual HapticsService& haptics() = 0;
    virtual ConnectivityMonitor& connectivity() = 0;
    // Delivers the callbacks that are due. The game calls it once per frame with the
    // real-time clock; nothing is delivered anywhere else.
    virtual void update(double realTime) = 0;
};

// The world's link to its bundle.
class ServiceAccess : public eng::System {
  public:
    Services* services = nullptr;
};

// The bundle attached to the world, or null.
Services* servicesOf(const eng::World& world);
// Attaches a bundle (null detaches).
void attachServices(eng::World& world, Services* services);

}  // namespace platform
