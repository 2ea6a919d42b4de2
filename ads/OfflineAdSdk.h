// An ad SDK that serves no network ads but behaves like one to the game: a load takes time and
// reports back, an interstitial is ready only after a load and is used up by showing it, a
// rewarded video is available only when its setting says so, and every event arrives through
// deliverEvents() on a later frame. Times are unscaled, as an ad plays on while the game is paused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ads/AdSdk.h"

// The offline SDK's behaviour, read live so a scene or a script can change it at any time.
struct OfflineAdSettings {
    float Loadseconds = 2;         // how long a load takes
    float Showseconds = 3;         // how long an interstitial or a rewarded video stays on screen
    bool Interstitialfill = true;  // false: every interstitial load fails ("no fill")
    bool Rewardedavailable = false;
    std::string Rewardname = "Reward";
    int Rewardamount = 1;
};

class OfflineAdSdk : public AdSdk {
public:
    explicit OfflineAdSdk(const OfflineAdSettings& settings) : settings_(settings) {}

    std::string_view name() const override { return "offline"; }
    void initialise(std::string_view appKey, AdEventListener* listener) override;
    void validateIntegration() override;
    void setPaused(bool paused) override { paused_ = paused; }

    bool isInterstitialReady() const override { return interstitialReady_ && !showing_; }
    void showInterstitial() override;
    void loadInterstitial() override;

    bool isRewardedVideoAvailable() const override { return settings_.Rewardedavailable && !showing_; }
    void showRewardedVideo() override;

    void displayBanner() override;
    void loadBanner(BannerSize size, BannerPosition position) override;
    void destroyBanner() override;

    void deliverEvents() override;

private:
    struct Pending {
        AdEventKind kind;
        double due;        // unscaled time
        uint64_t frame;    // posted during this frame: delivered on a later one
        int rewardAmount;
    };
    void post(AdEventKind kind, float delay, int rewardAmount = 0);
    void apply(const Pending& p);

    const OfflineAdSettings& settings_;
    AdEventListener* listener_ = nullptr;
    std::array<Pending, 16> pending_{};
    size_t count_ = 0;
    std::string rewardName_;  // the name as it was when the video was shown
    bool initialised_ = false;
    bool paused_ = false;
    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool showing_ = false;
    bool bannerLoading_ = false;
    bool bannerLoaded_ = false;
    bool bannerShown_ = false;
};
