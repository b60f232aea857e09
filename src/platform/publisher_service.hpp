#pragma once
// The publisher's service: it says when it is ready, supplies remote configuration,
// takes the level reports (answering completions and failures), gates interstitials,
// and owns the privacy-policy page and the cross-promotion widget. Every answer arrives
// on the main thread on a later frame.
#include <functional>
#include <string>

#include "engine/core/object.hpp"

namespace platform {

class PublisherService {
  public:
    virtual ~PublisherService() = default;

    // Starts the service; `onReady` runs once when it is ready (dropped if `owner` is
    // destroyed first). Calling again only adds another ready callback.
    virtual void initialize(std::function<void()> onReady, eng::ObjectRef owner = {}) = 0;
    virtual bool isReady() const = 0;

    // A remote-configuration integer, or `defaultValue` when the key has none.
    virtual int remoteConfigInt(const std::string& key, int defaultValue) = 0;

    virtual void levelStarted(int level) = 0;
    // `onDone` runs once when the service has taken the report.
    virtual void levelCompleted(int level, std::function<void()> onDone,
                                eng::ObjectRef owner = {}) = 0;
    virtual void levelFailed(int level, std::function<void()> onDone,
                             eng::ObjectRef owner = {}) = 0;

    // Whether the publisher allows an interstitial now.
    virtual bool interstitialAllowed() = 0;

    virtual void openPrivacyPolicy() = 0;
    virtual void showCrossPromo() = 0;
    virtual void hideCrossPromo() = 0;
};

}  // namespace platform
