/*
 * Passes banner and interstitial calls on to the platform's ad network and writes calls and events
 * to the manager's debug text. An interstitial is tracked by one in-flight flag: showInterstitial
 * raises it, and completeInterstitial lowers it and tells the manager, so a close, a failed show
 * and a give-up for the same ad add up to one answer. The manager is looked up by node name and
 * then kept, while the network is fetched from the world's services at each use.
 */
#include "services/ads_controller.hpp"

#include "game/game_manager.hpp"
#include "platform/services.hpp"

namespace {

std::string describe(const platform::AdError& e) {
    return "Error code: " + std::to_string(e.code) + " / Error Description: " + e.description;
}

}  // namespace

void AdsController::onCreate() {
    // One ads component for the whole run: a later one removes itself.
    std::vector<AdsController*> all;
    for (eng::Node* root : world().roots())
        root->getAllInChildren<AdsController>(all, true);
    // Finding another instance makes this one the latecomer; its whole node is destroyed, not just
    // the component.
    for (AdsController* other : all)
        if (other != this) {
            world().destroy(node());
            return;
        }
    // Called only to fill gameManager early; if the node is not there yet, the next call to
    // manager() looks again.
    manager();
}

void AdsController::onFirstEnable() {
    network().trackNetworkState(true);
    network().setListener(this, eng::ObjectRef(this));
}

// Can return null, so callers check before use; without a manager, debug lines are dropped.
GameManager* AdsController::manager() {
    if (!gameManager)
        if (eng::Node* n = world().find("GameManager"))
            gameManager = eng::Ref<GameManager>(n->get<GameManager>());
    return gameManager.get();
}

platform::AdNetwork& AdsController::network() {
    return platform::servicesOf(world())->ads();
}

void AdsController::debug(const std::string& line) {
    if (GameManager* gm = manager()) gm->WriteToDebugText(line);
}

void AdsController::loadBanner() {
    debug("loadBanner called");
    network().loadBanner();
}

void AdsController::hideBanner() {
    debug("hideBanner called...");
    network().hideBanner();
}

void AdsController::displayBanner() {
    debug("displayBanner called...");
    network().displayBanner();
}

void AdsController::loadInterstitial() {
    debug("loadInterstitial called...");
    if (network().isInterstitialReady()) {
        debug("loadInterstitial: an interstitial is already ready, load call skipped");
        return;
    }
    network().loadInterstitial();
}

bool AdsController::isInterstitialReady() {
    bool ready = network().isInterstitialReady();
    debug(std::string("isInterstitialReady called... value: ") + (ready ? "True" : "False"));
    return ready;
}

void AdsController::showInterstitial() {
    debug("showInterstitial called...");
    // With nothing ready the flow goes straight on; otherwise the closed event does, or
    // the show failing, or giving up on a close that never comes.
    interstitialInFlight_ = true;
    // Starts the give-up wait that onFrame checks: with interstitialGiveUpTime at 60, the flow
    // goes on once more than 60 real seconds have passed.
    interstitialShownTime_ = now();
    if (!network().isInterstitialReady()) {
        // The manager gets its answer inside this call, before showInterstitial returns.
        completeInterstitial();
        return;
    }
    // The flag is already up here, so a close or failure reported from within this call would
    // still complete the flow.
    network().showInterstitial();
}

void AdsController::completeInterstitial() {
    if (!interstitialInFlight_) return;  // a close after a failed show, or after giving up
    // Lowered before the manager is told, so that a new show started from its callback keeps its
    // own flag.
    interstitialInFlight_ = false;
    if (GameManager* gm = manager()) gm->InterstitialAdComplete();
}

void AdsController::onApplicationPause(bool isPaused) {
    debug(std::string("onApplicationPause fired... value: ") + (isPaused ? "True" : "False"));
    network().onApplicationPause(isPaused);
}

void AdsController::onInterstitialReady() {
    debug("InterstitialAdReadyEvent fired... ");
}
// Only logged: a failed load starts no retry and does not complete a show.
void AdsController::onInterstitialLoadFailed(const platform::AdError& e) {
    debug("InterstitialAdLoadFailedEvent fired... " + describe(e));
}
void AdsController::onInterstitialOpened() {
    debug("InterstitialAdOpenedEvent fired... ");
}
// Not a completion: the flow still waits for the close.
void AdsController::onInterstitialShowSucceeded() {
    debug("InterstitialAdShowSucceededEvent fired... ");
}
void AdsController::onInterstitialShowFailed(const platform::AdError& e) {
    debug("InterstitialAdShowFailedEvent fired... " + describe(e));
    // Nothing will close it: carry on as if it had been closed, so the game never stays
    // frozen at time scale 0.
    completeInterstitial();
}
void AdsController::onInterstitialClicked() {
    debug("InterstitialAdClickedEvent fired... ");
}
void AdsController::onInterstitialClosed() {
    debug("InterstitialAdClosedEvent fired...");
    completeInterstitial();
}
// The banner events end in the debug text; this class keeps no record of whether a banner is
// loaded or visible.
void AdsController::onBannerLoaded() {
    debug("BannerAdLoadedEvent fired... ");
}
void AdsController::onBannerLoadFailed(const platform::AdError& e) {
    debug("BannerAdLoadFailedEvent fired... " + describe(e));
}
void AdsController::onBannerClicked() {
    debug("BannerAdClickedEvent fired... ");
}
void AdsController::onBannerScreenPresented() {
    debug("BannerAdScreenPresentedEvent fired... ");
}
void AdsController::onBannerScreenDismissed() {
    debug("BannerAdScreenDismissedEvent fired... ");
}
void AdsController::onBannerLeftApplication() {
    debug("BannerAdLeftApplicationEvent fired... ");
}
