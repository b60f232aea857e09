#pragma once
// The local stand-ins for every outside service, sharing one event log and one delivery
// queue on the engine's real-time clock. Build it after the engine and let it go before
// the engine does: its ad overlay lives in the engine's scene.
//
//   platform::LocalServices services(engine, settings);
//   ... every frame, from the game:  services.update(world.clock().realTime());
//   ... the driver:                  services.events().drain();
#include "engine/engine.hpp"
#include "platform/ad_behaviour.hpp"
#include "platform/analytics_log_file.hpp"
#include "platform/deliveries.hpp"
#include "platform/event_log.hpp"
#include "platform/local_analytics.hpp"
#include "platform/local_connectivity.hpp"
#include "platform/local_haptics.hpp"
#include "platform/local_publisher.hpp"
#include "platform/local_review.hpp"
#include "platform/services.hpp"
#include "platform/simulated_ad_network.hpp"

namespace platform {

struct LocalServiceSettings {
    PublisherSettings publisher;
    AdBehaviour ads;
    ReviewSettings review;
    bool online = true;  // the connectivity at start
    // Where the reported events are also written (null: nowhere); outlives the services.
    AnalyticsLogFile* analyticsLog = nullptr;
};

class LocalServices final : public Services {
  public:
    // Attaches itself to the engine's world (see servicesOf) until it is destroyed.
    explicit LocalServices(eng::Engine& engine, LocalServiceSettings settings = {});
    ~LocalServices() override;
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    PublisherService& publisher() override { return publisher_; }
    AdNetwork& ads() override { return ads_; }
    AnalyticsService& analytics() override { return analytics_; }
    ReviewService& review() override { return review_; }
    HapticsService& haptics() override { return haptics_; }
    ConnectivityMonitor& connectivity() override { return connectivity_; }
    void update(double realTime) override { deliveries_.update(realTime); }

    // The local services themselves, for their switches and records.
    LocalPublisher& localPublisher() { return publisher_; }
    SimulatedAdNetwork& simulatedAds() { return ads_; }
    LocalAnalytics& localAnalytics() { return analytics_; }
    LocalReview& localReview() { return review_; }
    LocalHaptics& localHaptics() { return haptics_; }
    LocalConnectivity& localConnectivity() { return connectivity_; }

    EventLog& events() { return log_; }
    Deliveries& deliveries() { return deliveries_; }

  private:
    eng::Engine& engine_;
    EventLog log_;
    Deliveries deliveries_;
    LocalPublisher publisher_;
    SimulatedAdNetwork ads_;
    LocalAnalytics analytics_;
    LocalReview review_;
    LocalHaptics haptics_;
    LocalConnectivity connectivity_;
};

}  // namespace platform
