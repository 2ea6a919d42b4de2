// The ad SDK adapter: the facade reaches the SDK only through it. On its first frame it
// registers in Obj, starts the SDK chosen by its `Sdk` setting, subscribes to the SDK's events
// and loads one interstitial and one banner. Every frame it takes the SDK's events on the main
// thread; they only write log lines, except a granted reward, which goes to the facade.
//
// Which SDK serves: the `Sdk` field ("offline", the default, or "none"), overridden by the
// environment variable KERBSIDE_AD_SDK. The offline SDK's behaviour is set by the fields of
// OfflineAdSettings (scene data, changeable at any time).
#pragma once

#include <memory>
#include <string>

#include "ads/AdSdk.h"
#include "ads/OfflineAdSdk.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kb {
template <class C>
class ClassBuilder;
}
class Rewardoffer;

class AdAdapter : public kb::Component, public OfflineAdSettings, private AdEventListener {
public:
    std::string Sdk = "offline";
    std::string Appkey = "kerbside-offline";

    static inline kb::Ref<AdAdapter> Obj;

    // An interstitial if one is ready (else a log line); in both cases a new one is asked for
    // 1 s later, so a request never waits and always prepares the next.
    void ShowInterstitial();
    void LoadInterstitial();
    // A rewarded video if one is available, else a log line. Reloading is the SDK's business.
    void ShowRewarded();
    // A rewarded video played for an offer, which hears of its reward (or of its end without
    // one) even while its page is hidden. False, and nothing shown, when no video is ready.
    bool ShowRewardedfor(Rewardoffer& offer);
    bool Rewardedready() const;
    // A rewarded video is on screen (from its show until the SDK reports it closed).
    bool Rewardedplaying() const { return rewardedPlaying_; }
    // Displays the current banner, then loads a new one.
    void Showbanner();
    void Hidebanner();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void reflect(kb::ClassBuilder<AdAdapter>& c);

private:
    void onAdEvent(const AdEvent& event) override;
    std::unique_ptr<AdSdk> sdk_;
    bool sdkPaused_ = false;
    bool rewardedPlaying_ = false;
    kb::Ref<Rewardoffer> offer_;  // the offer the video on screen plays for
    bool offerGranted_ = false;
};
