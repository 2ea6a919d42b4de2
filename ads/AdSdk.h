// What the ad adapter needs from an ad SDK. An SDK hands its events to the game only inside
// deliverEvents(), which the adapter calls once a frame on the main thread; an SDK with threads
// of its own queues its events and hands them over there. So every handler, the reward
// included, runs on the main thread, on a frame after the request that caused it.
#pragma once

#include <memory>
#include <string_view>

enum class AdEventKind {
    Initialised,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialOpened,
    InterstitialClosed,
    RewardedOpened,
    RewardedGranted,  // carries the reward's name and amount
    RewardedClosed,
    BannerLoaded,
    BannerLoadFailed,
};

struct AdEvent {
    AdEventKind kind;
    std::string_view rewardName;  // RewardedGranted only; valid during the handler
    int rewardAmount = 0;
};

class AdEventListener {
public:
    virtual ~AdEventListener() = default;
    virtual void onAdEvent(const AdEvent& event) = 0;
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom };

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual std::string_view name() const = 0;

    virtual void initialise(std::string_view appKey, AdEventListener* listener) = 0;
    virtual void validateIntegration() = 0;
    virtual void setPaused(bool paused) = 0;

    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual void loadInterstitial() = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;

    virtual void displayBanner() = 0;
    virtual void loadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void destroyBanner() = 0;

    // Hands over the events that are due; main thread only. Allocates nothing.
    virtual void deliverEvents() = 0;
};
