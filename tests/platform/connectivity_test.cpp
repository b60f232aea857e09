// Connectivity reports: the status at subscription, then every change, at the next
// update.
#include "services_fixture.hpp"

using namespace platform;

TEST_F(ServicesTest, ConnectivityReportsComeAtTheNextUpdate) {
    LocalConnectivity& net = services.localConnectivity();
    std::vector<bool> reports;
    // Subscribing runs nothing by itself. The first report comes out of frame(), whose pump
    // component calls update().
    net.subscribe([&](bool online) { reports.push_back(online); });
    EXPECT_TRUE(reports.empty());
    frame();
    EXPECT_EQ(reports, std::vector<bool>{true});  // where things stand

    net.setOnline(false);
    EXPECT_FALSE(net.isOnline());
    EXPECT_EQ(reports.size(), 1u) << "not from inside the switch";
    frame();
    // The state is already offline here, yet the repeat is reported too: false, false, true after
    // the first true, not just one report per real change.
    net.setOnline(false);  // repeated, as a real monitor may
    net.setOnline(true);
    frame();
    EXPECT_EQ(reports, (std::vector<bool>{true, false, false, true}));
    // setOnline ran three times but four entries are expected, because the status given at
    // subscription is logged as a change as well.
    EXPECT_EQ(events("connectivity"), (Names{"subscribe", "onlineChanged", "onlineChanged",
                                             "onlineChanged", "onlineChanged"}));
    EXPECT_EQ(lastEntry("onlineChanged")["online"], true);
}

TEST_F(ServicesTest, AnOfflineStartIsReportedAndUnsubscribedOnesHearNoMore) {
    eng::KeyValueStore otherStore;
    eng::Engine other(otherStore, {});
    LocalServiceSettings settings;
    settings.online = false;
    // This second engine has no pump component, so the test has to call update() itself after each
    // frame, with that engine's own clock.
    LocalServices offline(other, settings);
    std::vector<bool> reports;
    uint64_t id = offline.connectivity().subscribe([&](bool online) { reports.push_back(online); });
    other.frame(1.0 / 60);
    offline.update(other.world().clock().realTime());
    EXPECT_EQ(reports, std::vector<bool>{false});

    offline.connectivity().unsubscribe(id);
    // Removing the same id again does not throw. It only leaves a log entry with an error field.
    offline.connectivity().unsubscribe(id);
    EXPECT_TRUE(offline.events().entries().back().contains("error"));
    offline.localConnectivity().setOnline(true);
    other.frame(1.0 / 60);
    offline.update(other.world().clock().realTime());
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(offline.localConnectivity().subscriberCount(), 0u);
}

TEST_F(ServicesTest, ASubscriberWhoseOwnerIsGoneIsDropped) {
    eng::Node& node = world.createNode("manager");
    int reports = 0;
    // The second argument ties the subscription to a component. Its one report arrives before the
    // node is destroyed, so the count stays at 1 and no unsubscribe is needed.
    services.connectivity().subscribe([&](bool) { ++reports; }, &node.add<Owner>());
    frame();
    world.destroy(node);
    frame();
    services.localConnectivity().setOnline(false);
    frame();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(services.localConnectivity().subscriberCount(), 0u);
}
