#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "platform/local_services.hpp"

// Stands in for the game: pumps the services once per frame from a component, after
// the components that make calls (as the game manager would at the end of its frame).
class ServicePump : public eng::ComponentBase<ServicePump> {
  public:
    int frameOrder() const override { return 1000; }
    void onFrame() override {
        if (platform::Services* s = platform::servicesOf(world()))
            s->update(world().clock().realTime());
    }
};

// A component to own callbacks.
class Owner : public eng::ComponentBase<Owner> {};

// Gives every ad event to the journal, named as in the event log.
class RecordingAdListener : public platform::AdListener {
  public:
    std::vector<std::string> journal;
    std::string lastPlacement;
    platform::AdError lastError;
    bool lastAvailable = false;

    void onRewardedOpened() override { journal.push_back("rewardedOpened"); }
    void onRewardedStarted() override { journal.push_back("rewardedStarted"); }
    void onRewardedEnded() override { journal.push_back("rewardedEnded"); }
    void onRewardedRewarded(const std::string& placement) override {
        lastPlacement = placement;
        journal.push_back("rewardedRewarded");
    }
    void onRewardedClosed() override { journal.push_back("rewardedClosed"); }
    void onRewardedAvailabilityChanged(bool available) override {
        lastAvailable = available;
        journal.push_back("rewardedAvailabilityChanged");
    }
    void onRewardedShowFailed(const platform::AdError& e) override {
        lastError = e;
        journal.push_back("rewardedShowFailed");
    }
    void onInterstitialReady() override { journal.push_back("interstitialReady"); }
    void onInterstitialLoadFailed(const platform::AdError& e) override {
        lastError = e;
        journal.push_back("interstitialLoadFailed");
    }
    void onInterstitialOpened() override { journal.push_back("interstitialOpened"); }
    void onInterstitialShowSucceeded() override { journal.push_back("interstitialShowSucceeded"); }
    void onInterstitialShowFailed(const platform::AdError& e) override {
        lastError = e;
        journal.push_back("interstitialShowFailed");
    }
    void onInterstitialClicked() override { journal.push_back("interstitialClicked"); }
    void onInterstitialClosed() override { journal.push_back("interstitialClosed"); }
    void onBannerLoaded() override { journal.push_back("bannerLoaded"); }
    void onBannerLoadFailed(const platform::AdError& e) override {
        lastError = e;
        journal.push_back("bannerLoadFailed");
    }
    void onBannerClicked() override { journal.push_back("bannerClicked"); }
    void onBannerScreenPresented() override { journal.push_back("bannerScreenPresented"); }
    void onBannerScreenDismissed() override { journal.push_back("bannerScreenDismissed"); }
    void onBannerLeftApplication() override { journal.push_back("bannerLeftApplication"); }
};

class ServicesTest : public ::testing::Test {
  protected:
    eng::KeyValueStore store;
    eng::Engine engine{store, {}};
    platform::LocalServices services{engine};
    eng::World& world = engine.world();

    ServicesTest() { world.createNode("pump").add<ServicePump>(); }

    void frame() { engine.frame(1.0 / 60); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Whole frames covering `seconds` of real time.
    void runFor(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60 - 1e-6))); }
    double realTime() { return world.clock().realTime(); }

    // Event names in the log, oldest first, of one service or of all.
    std::vector<std::string> events(const std::string& service = "") {
        std::vector<std::string> out;
        for (const nlohmann::json& e : services.events().entries())
            if (service.empty() || e["service"] == service)
                out.push_back(e["event"].get<std::string>());
        return out;
    }
    // The last entry of the log with that event name (null when there is none).
    nlohmann::json lastEntry(const std::string& event) {
        const auto& all = services.events().entries();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)["event"] == event) return *it;
        return nullptr;
    }
    void clearLog() { services.events().drain(); }
};

using Names = std::vector<std::string>;
