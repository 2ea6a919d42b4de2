/*
 * Passes the game's ad requests to one ad SDK and turns the SDK's events into reward state. Start
 * registers the component and creates the SDK, Update drives it once a frame, and the events it
 * hands over come back through onAdEvent. A rewarded video spans several frames: ShowRewarded or
 * ShowRewardedfor marks it as playing, a grant pays, and the close clears the mark and forgets the
 * offer.
 */
#include "ads/AdAdapter.h"

#include <cstdlib>

#include "ads/AdManager.h"
#include "ads/Rewardoffer.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

void AdAdapter::Start() {
    // An idle adapter keeps sdk_ null, and the other methods check for that, so it needs no flag
    // of its own.
    if (AdAdapter* other = Obj.get(); other && other != this) {
        kb::log::debug("Ad adapter: one is registered already; this one stays idle");
        return;
    }
    // Registered before the SDK is chosen, so the facade finds an adapter even in a run with no
    // ads.
    Obj = this;
    std::string choice = Sdk;
    // A variable that is set but empty counts as unset, and the field's value stands.
    if (const char* env = std::getenv("KERBSIDE_AD_SDK"); env && *env) choice = env;
    if (choice == "offline") {
        // The SDK keeps a reference to this object's OfflineAdSettings part; the adapter owns the
        // SDK, so the settings outlive it.
        sdk_ = std::make_unique<OfflineAdSdk>(*this);
    } else if (choice != "none") {
        kb::log::warn("Ad adapter: unknown ad SDK \"{}\": no ads this run", choice);
        return;
    } else {
        kb::log::debug("Ad adapter: no ad SDK this run");
        return;
    }
    kb::log::debug("Ad adapter: using the {} ad SDK", sdk_->name());
    // Must come before the loads: the offline SDK ignores a load asked for before it is
    // initialised.
    sdk_->initialise(Appkey, this);
    sdk_->validateIntegration();
    sdk_->loadInterstitial();
    sdk_->loadBanner(BannerSize::Standard, BannerPosition::Bottom);
}

void AdAdapter::Update() {
    if (!sdk_) return;
    // The SDK hears of the application's pause and resume (its ads stop with the game).
    if (sdkPaused_ == kb::Application::focused()) {
        sdkPaused_ = !sdkPaused_;
        sdk_->setPaused(sdkPaused_);
        kb::log::debug("Ad adapter: application {}", sdkPaused_ ? "paused" : "resumed");
    }
    sdk_->deliverEvents();
}

void AdAdapter::OnDestroy() {
    // An idle duplicate that goes away must leave the registered adapter in place.
    if (Obj.get() == this) Obj.reset();
}

void AdAdapter::ShowInterstitial() {
    if (sdk_ && sdk_->isInterstitialReady()) {
        kb::log::debug("Ad adapter: showing an interstitial");
        sdk_->showInterstitial();
    } else {
        kb::log::debug("Ad adapter: interstitial not ready");
    }
    // With the offline defaults, an interstitial shown at 0 s closes at 3 s; the load asked for at
    // 1 s takes 2 s, so the next one is ready at about the same time.
    Invoke(&AdAdapter::LoadInterstitial, 1);
}

void AdAdapter::LoadInterstitial() {
    kb::log::debug("Ad adapter: loading an interstitial");
    if (sdk_) sdk_->loadInterstitial();
}

void AdAdapter::ShowRewarded() {
    if (Rewardedready()) {
        kb::log::debug("Ad adapter: showing a rewarded video");
        rewardedPlaying_ = true;
        offer_.reset();
        sdk_->showRewardedVideo();
    } else {
        kb::log::debug("Ad adapter: rewarded video not available");
    }
}

// True implies that sdk_ is set, which ShowRewarded relies on.
bool AdAdapter::Rewardedready() const { return sdk_ && !rewardedPlaying_ && sdk_->isRewardedVideoAvailable(); }

bool AdAdapter::ShowRewardedfor(Rewardoffer& offer) {
    if (!Rewardedready()) {
        kb::log::debug("Ad adapter: rewarded video not available");
        return false;
    }
    ShowRewarded();
    // Set after ShowRewarded, which clears offer_. The SDK's events come on a later frame, so none
    // can arrive in between.
    offer_ = &offer;
    offerGranted_ = false;
    return true;
}

void AdAdapter::Showbanner() {
    if (!sdk_) {
        kb::log::debug("Ad adapter: no banner without an ad SDK");
        return;
    }
    sdk_->displayBanner();
    sdk_->loadBanner(BannerSize::Standard, BannerPosition::Bottom);
}

void AdAdapter::Hidebanner() {
    if (sdk_) sdk_->destroyBanner();
}

void AdAdapter::onAdEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Initialised: kb::log::debug("Ad adapter: SDK initialised"); break;
        case AdEventKind::InterstitialLoaded: kb::log::debug("Ad adapter: interstitial loaded"); break;
        case AdEventKind::InterstitialLoadFailed: kb::log::debug("Ad adapter: interstitial failed to load"); break;
        case AdEventKind::InterstitialOpened: kb::log::debug("Ad adapter: interstitial opened"); break;
        case AdEventKind::InterstitialClosed: kb::log::debug("Ad adapter: interstitial closed"); break;
        case AdEventKind::RewardedOpened: kb::log::debug("Ad adapter: rewarded video opened"); break;
        case AdEventKind::RewardedClosed:
            kb::log::debug("Ad adapter: rewarded video closed");
            rewardedPlaying_ = false;
            if (Rewardoffer* offer = offer_.get(); offer && !offerGranted_) offer->Videoclosed();
            offer_.reset();
            break;
        case AdEventKind::BannerLoaded: kb::log::debug("Ad adapter: banner loaded"); break;
        case AdEventKind::BannerLoadFailed: kb::log::debug("Ad adapter: banner failed to load"); break;
        case AdEventKind::RewardedGranted:
            // The facade hears of a grant whether or not the video played for an offer.
            if (AdManager* facade = AdManager::Instance().get()) facade->OnRewardedEarned();
            kb::log::debug("Ad adapter: rewarded video granted {} {}", e.rewardAmount, e.rewardName);
            if (Rewardoffer* offer = offer_.get(); offer && !offerGranted_) {
                // Set before the call, so neither a second grant for the same video nor its close
                // reaches the offer again.
                offerGranted_ = true;
                offer->Rewardgranted();
            }
            break;
    }
}

void AdAdapter::reflect(kb::ClassBuilder<AdAdapter>& c) {
    c.field("Sdk", &AdAdapter::Sdk)
        .field("Appkey", &AdAdapter::Appkey)
        .field("Loadseconds", &OfflineAdSettings::Loadseconds)
        .field("Showseconds", &OfflineAdSettings::Showseconds)
        .field("Interstitialfill", &OfflineAdSettings::Interstitialfill)
        .field("Rewardedavailable", &OfflineAdSettings::Rewardedavailable)
        .field("Rewardname", &OfflineAdSettings::Rewardname)
        .field("Rewardamount", &OfflineAdSettings::Rewardamount)
        .staticField("Obj", &AdAdapter::Obj)
        .op("ShowInterstitial", &AdAdapter::ShowInterstitial)
        .op("LoadInterstitial", &AdAdapter::LoadInterstitial)
        .op("ShowRewarded", &AdAdapter::ShowRewarded)
        .op("Showbanner", &AdAdapter::Showbanner)
        .op("Hidebanner", &AdAdapter::Hidebanner);
}

KB_COMPONENT(AdAdapter);
