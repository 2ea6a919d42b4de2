// The ad facade: the one object through which the game asks for ads and opens the store
// application. The first facade of a run registers itself, survives every scene load, counts
// the launch and leads to the menu scene; any later one removes itself at creation.
//
//   if (AdManager* ads = AdManager::Instance().get()) ads->ShowInterstitial();
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace kb {
template <class C>
class ClassBuilder;
}

class AdManager : public kb::Component {
public:
    // Scene data.
    std::string PackageName;                      // the game's package, for the store listing link
    int rewardnum = 0;                            // 14: a granted reward leads to the menu scene
    kb::Ref<kb::GameObject> loadingimage;         // overlay shown while the menu is being reached
    // Store links: the listing page takes the package as its `id` query value.
    std::string Storelisting = "https://play.google.com/store/apps/details";
    std::string Developerpage = "https://play.google.com/store/apps/dev?id=0000000000000000000";

    // Run state.
    bool Showmainad = false;

    // The registered facade, or the first one found in the loaded scenes (then registered).
    // Empty when there is none.
    static kb::Ref<AdManager> Instance();

    void ShowInterstitial();
    void ShowRewarded();
    // A rewarded video is on screen: pages with a countdown of their own hold it meanwhile.
    static bool Rewardedvideoplaying();
    void Showbanner();
    void Hidebanner();
    void OnRewardedEarned();
    void callbonus();
    // Shows the loading overlay and loads the menu scene (build index 1) one second later.
    void CallMenu();
    void RateUS();
    void MoreGames();
    // Waits 3 s, then sets Showmainad. Nothing in the game starts it.
    kb::Routine RequestInterstitial();

    void Awake() override;

    static void reflect(kb::ClassBuilder<AdManager>& c);

private:
    static inline kb::Ref<AdManager> _instance;
    kb::Routine Loadmenuafter(float seconds);
    static void Countlaunch();
};
