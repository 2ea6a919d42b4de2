/*
 * Imitates an ad SDK with a small queue of timed events. Requests check the flags and post events
 * with a delay; deliverEvents later takes each due event, updates the flags through apply and then
 * tells the listener. So a load or a show ends only when its event is delivered. Interstitials and
 * rewarded videos share showing_, so one excludes the other.
 */
#include "ads/OfflineAdSdk.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

void OfflineAdSdk::initialise(std::string_view appKey, AdEventListener* listener) {
    listener_ = listener;
    // Set at once, not when Initialised is delivered, so loads asked for in the same frame are
    // accepted.
    initialised_ = true;
    kb::log::debug("Offline ads: initialised with app key \"{}\"", appKey);
    post(AdEventKind::Initialised, 0);
}

void OfflineAdSdk::validateIntegration() { kb::log::debug("Offline ads: integration is complete"); }

void OfflineAdSdk::loadInterstitial() {
    if (!initialised_) {
        kb::log::debug("Offline ads: not initialised: interstitial load ignored");
    } else if (interstitialLoading_) {
        kb::log::debug("Offline ads: an interstitial is already loading");
    } else if (interstitialReady_) {
        kb::log::debug("Offline ads: an interstitial is already loaded");
    } else {
        interstitialLoading_ = true;
        kb::log::debug("Offline ads: loading an interstitial");
        // The outcome is fixed here: changing Interstitialfill during the load affects only later
        // loads.
        post(settings_.Interstitialfill ? AdEventKind::InterstitialLoaded : AdEventKind::InterstitialLoadFailed,
             settings_.Loadseconds);
    }
}

void OfflineAdSdk::showInterstitial() {
    if (!isInterstitialReady()) {
        kb::log::debug("Offline ads: no interstitial to show");
        return;
    }
    interstitialReady_ = false;  // an interstitial is shown once
    showing_ = true;
    kb::log::debug("Offline ads: showing an interstitial");
    post(AdEventKind::InterstitialOpened, 0);
    post(AdEventKind::InterstitialClosed, settings_.Showseconds);
}

void OfflineAdSdk::showRewardedVideo() {
    if (!isRewardedVideoAvailable()) {
        kb::log::debug("Offline ads: no rewarded video to show");
        return;
    }
    showing_ = true;
    rewardName_ = settings_.Rewardname;
    kb::log::debug("Offline ads: showing a rewarded video");
    post(AdEventKind::RewardedOpened, 0);
    // Posted before RewardedClosed with the same delay, and delivery keeps that order. The adapter
    // forgets the offer at the close and could not pay it afterwards.
    post(AdEventKind::RewardedGranted, settings_.Showseconds, settings_.Rewardamount);
    post(AdEventKind::RewardedClosed, settings_.Showseconds);
}

void OfflineAdSdk::displayBanner() {
    if (!bannerLoaded_) {
        kb::log::debug("Offline ads: no banner loaded to display");
        return;
    }
    bannerShown_ = true;
    kb::log::debug("Offline ads: banner displayed");
}

void OfflineAdSdk::loadBanner(BannerSize, BannerPosition) {
    if (!initialised_) {
        kb::log::debug("Offline ads: not initialised: banner load ignored");
        return;
    }
    // Unlike an interstitial, a banner already loaded does not stop a new load; bannerLoaded_
    // stays set meanwhile, so it can still be displayed.
    if (bannerLoading_) {
        kb::log::debug("Offline ads: a banner is already loading");
        return;
    }
    bannerLoading_ = true;
    kb::log::debug("Offline ads: loading a standard banner at the bottom");
    post(AdEventKind::BannerLoaded, settings_.Loadseconds);
}

void OfflineAdSdk::destroyBanner() {
    // A banner load still under way is dropped with it, as the real thing does.
    size_t kept = 0;
    // Closes the gaps in place and keeps the order of the rest. Left in the queue, the event would
    // set bannerLoaded_ again after the banner was destroyed.
    for (size_t k = 0; k < count_; ++k)
        if (pending_[k].kind != AdEventKind::BannerLoaded) pending_[kept++] = pending_[k];
    count_ = kept;
    bannerLoading_ = bannerLoaded_ = bannerShown_ = false;
    kb::log::debug("Offline ads: banner destroyed");
}

void OfflineAdSdk::post(AdEventKind kind, float delay, int rewardAmount) {
    if (count_ == pending_.size()) {
        kb::log::warn("Offline ads: event queue full: event dropped");
        return;
    }
    // A negative delay counts as 0, and even 0 waits for a later frame because the frame number is
    // stored too.
    pending_[count_++] = Pending{kind, kb::Time::unscaledTime() + (delay > 0 ? delay : 0), kb::Time::frameCount(),
                                 rewardAmount};
}

void OfflineAdSdk::apply(const Pending& p) {
    switch (p.kind) {
        case AdEventKind::InterstitialLoaded:
            interstitialLoading_ = false;
            interstitialReady_ = true;
            break;
        case AdEventKind::InterstitialLoadFailed:
            interstitialLoading_ = false;
            break;
        case AdEventKind::InterstitialClosed:
        case AdEventKind::RewardedClosed:
            showing_ = false;
            break;
        case AdEventKind::BannerLoaded:
            bannerLoading_ = false;
            bannerLoaded_ = true;
            break;
        default:
            break;
    }
}

void OfflineAdSdk::deliverEvents() {
    if (paused_) return;
    const double now = kb::Time::unscaledTime();
    const uint64_t frame = kb::Time::frameCount();
    // One due event at a time, oldest first: a handler may post new ones (they wait a frame).
    for (;;) {
        // Takes the first match in posting order, not the earliest due time. A load due in 2 s is
        // passed over for an opening posted after it with delay 0.
        size_t k = 0;
        while (k < count_ && !(pending_[k].frame < frame && pending_[k].due <= now)) ++k;
        if (k == count_) return;
        // Copied and removed before the handler runs, and the search then restarts at 0, since a
        // handler may change the queue by posting or by destroying the banner.
        Pending p = pending_[k];
        for (size_t j = k + 1; j < count_; ++j) pending_[j - 1] = pending_[j];
        --count_;
        // The flags change first, so a handler of RewardedClosed already finds showing_ false.
        apply(p);
        if (listener_) listener_->onAdEvent(AdEvent{p.kind, rewardName_, p.rewardAmount});
    }
}
