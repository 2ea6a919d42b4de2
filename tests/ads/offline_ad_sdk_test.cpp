// The offline ad SDK as the adapter sees it: loads take time, readiness follows loads, and every
// event arrives through deliverEvents on a frame after the call that caused it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/OfflineAdSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

// Keeps the kinds in order of arrival, repeats included, while the reward fields hold the latest
// grant only.
struct Recorder : AdEventListener {
    std::vector<AdEventKind> kinds;
    std::string rewardName;
    int rewardAmount = 0;
    void onAdEvent(const AdEvent& e) override {
        kinds.push_back(e.kind);
        if (e.kind == AdEventKind::RewardedGranted) {
            // Takes an owned copy, so the name can still be compared after the event is gone.
            rewardName = std::string(e.rewardName);
            rewardAmount = e.rewardAmount;
        }
    }
    bool saw(AdEventKind k) const {
        for (AdEventKind x : kinds)
            if (x == k) return true;
        return false;
    }
};

class OfflineAdSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        sdk.initialise("key", &events);
    }
    void TearDown() override { kb::Engine::get().reset(); }
    // One frame of `seconds` unscaled time, then the adapter's delivery.
    void frame(double seconds) {
        kb::TimeState& t = kb::Time::state();
        // The frame number advances even when no time passes. That is why frame(0) can hand over
        // an event which a bare deliverEvents in the frame of the request holds back.
        ++t.frameCount;
        t.unscaledTime += seconds;
        sdk.deliverEvents();
    }

    // Declared before sdk, which is built from it: members are destroyed in reverse order, so the
    // settings and the recorder both outlive the SDK. Tests change the settings after construction
    // and expect the SDK to follow.
    OfflineAdSettings settings;
    Recorder events;
    OfflineAdSdk sdk{settings};
};

TEST_F(OfflineAdSdkTest, InterstitialIsReadyOnlyAfterItsLoadAndOnlyOnce) {
    settings.Loadseconds = 2;
    EXPECT_FALSE(sdk.isInterstitialReady());
    sdk.loadInterstitial();
    // 1.9 s falls short of the 2 s load; the 0.2 s frame below brings the total to 2.1 s and
    // completes it.
    frame(1.9);
    EXPECT_FALSE(sdk.isInterstitialReady());
    EXPECT_FALSE(events.saw(AdEventKind::InterstitialLoaded));
    frame(0.2);
    EXPECT_TRUE(sdk.isInterstitialReady());
    EXPECT_TRUE(events.saw(AdEventKind::InterstitialLoaded));

    sdk.showInterstitial();
    // Readiness drops with the call itself, before the opened event has been delivered.
    EXPECT_FALSE(sdk.isInterstitialReady());
    frame(0.01);
    EXPECT_TRUE(events.saw(AdEventKind::InterstitialOpened));
    // Together with the 0.01 s already passed this goes beyond the show time, so the close is due.
    frame(settings.Showseconds);
    EXPECT_TRUE(events.saw(AdEventKind::InterstitialClosed));
    EXPECT_FALSE(sdk.isInterstitialReady());  // shown once: the next needs a load of its own
}

TEST_F(OfflineAdSdkTest, AFailedLoadLeavesNothingReady) {
    // A load without fill still takes its time and ends in an event, so the listener hears of the
    // failure.
    settings.Interstitialfill = false;
    sdk.loadInterstitial();
    frame(settings.Loadseconds + 0.1);
    EXPECT_TRUE(events.saw(AdEventKind::InterstitialLoadFailed));
    EXPECT_FALSE(sdk.isInterstitialReady());
}

TEST_F(OfflineAdSdkTest, RewardedFollowsItsSettingAndRewardsOnALaterFrame) {
    settings.Rewardedavailable = false;
    EXPECT_FALSE(sdk.isRewardedVideoAvailable());
    // A show request while nothing is available is dropped, not queued: ten seconds later there is
    // still no opened event.
    sdk.showRewardedVideo();
    frame(10);
    EXPECT_FALSE(events.saw(AdEventKind::RewardedOpened));

    settings.Rewardedavailable = true;
    // With no show time the grant and the close are due at the moment of the request, which leaves
    // the later-frame rule as the only thing that can hold them back.
    settings.Showseconds = 0;
    settings.Rewardname = "Coins";
    settings.Rewardamount = 7;
    sdk.showRewardedVideo();
    // Due at once, yet not handed over in the frame of the request.
    sdk.deliverEvents();
    EXPECT_FALSE(events.saw(AdEventKind::RewardedGranted));
    frame(0);
    EXPECT_TRUE(events.saw(AdEventKind::RewardedGranted));
    EXPECT_EQ(events.rewardName, "Coins");
    EXPECT_EQ(events.rewardAmount, 7);
    EXPECT_TRUE(events.saw(AdEventKind::RewardedClosed));
}

TEST_F(OfflineAdSdkTest, PausedSdkHoldsItsEvents) {
    sdk.loadInterstitial();
    sdk.setPaused(true);
    // The load time has passed, yet pausing holds back readiness along with the event. After the
    // pause a frame of zero seconds is enough, so the load does not begin again.
    frame(settings.Loadseconds + 1);
    EXPECT_FALSE(sdk.isInterstitialReady());
    sdk.setPaused(false);
    frame(0);
    EXPECT_TRUE(sdk.isInterstitialReady());
}

TEST_F(OfflineAdSdkTest, DestroyingTheBannerDropsItsLoad) {
    sdk.loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    sdk.destroyBanner();
    // Waits well past the load time, so a missing event means the load was dropped and not that it
    // is still pending.
    frame(settings.Loadseconds + 1);
    EXPECT_FALSE(events.saw(AdEventKind::BannerLoaded));
}

}  // namespace
