/*
 * Keeps one facade alive through the run and forwards the game's ad requests to whichever adapter
 * is registered at the time of the call. Awake counts the launch and heads for the menu; a granted
 * reward or a bonus can lead there again through the same CallMenu. Store links bypass the adapter
 * and go to LinkOpener.
 */
#include "ads/AdManager.h"

#include <limits>

#include "ads/AdAdapter.h"
#include "ads/LinkOpener.h"
#include "ads/StoreLinks.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"

using kb::PlayerPrefs;

kb::Ref<AdManager> AdManager::Instance() {
    // The search may find a facade whose Awake has not run yet. Awake then meets itself in
    // _instance and carries on, because it compares the pointer with this.
    if (!_instance) _instance = kb::findObjectOfType<AdManager>();
    return _instance;
}

void AdManager::Awake() {
    // A facade placed in a scene that is loaded again must not count a second launch or start a
    // second menu load: it goes at once, with its whole object.
    if (AdManager* first = _instance.get(); first && first != this) {
        // The return follows directly, as this component goes with its object.
        kb::GameObject::destroyImmediate(gameObject());
        return;
    }
    _instance = this;
    gameObject()->setKeepAlive();
    Countlaunch();
    Showmainad = true;
    CallMenu();
}

void AdManager::Countlaunch() {
    // One transaction: two copies started together each count their launch.
    PlayerPrefs::update([] {
        if (PlayerPrefs::getInt("sessioncount") == 0) PlayerPrefs::setInt("sessioncount", 0);
        if (PlayerPrefs::getInt("Rateclick") == 0) PlayerPrefs::setInt("Rateclick", 0);
        int launches = PlayerPrefs::getInt("sessioncount");
        // At the largest int the count stays put: 2147483646 becomes 2147483647, and the next
        // launch leaves it there, where adding 1 would overflow.
        if (launches < std::numeric_limits<int>::max()) PlayerPrefs::setInt("sessioncount", launches + 1);
    });
}

void AdManager::CallMenu() {
    if (kb::GameObject* overlay = loadingimage.get()) overlay->setActive(true);
    // A routine on the facade, so it runs on across the start-up scene's unload.
    StartCoroutine(Loadmenuafter(1));
}

kb::Routine AdManager::Loadmenuafter(float seconds) {
    co_await kb::WaitForSeconds{seconds};
    // The scene's build index, unrelated to the 1 second that CallMenu passes as the delay.
    kb::SceneManager::loadScene(1);
}

// Contacts no adapter in spite of its name; the flag is its only effect.
kb::Routine AdManager::RequestInterstitial() {
    co_await kb::WaitForSeconds{3};
    Showmainad = true;
}

void AdManager::ShowInterstitial() {
    if (AdAdapter* ads = AdAdapter::Obj.get()) ads->ShowInterstitial();
    else kb::log::debug("No ad adapter: no interstitial requested");
}

void AdManager::ShowRewarded() {
    if (AdAdapter* ads = AdAdapter::Obj.get()) ads->ShowRewarded();
    else kb::log::debug("No ad adapter: no rewarded video requested");
}

bool AdManager::Rewardedvideoplaying() {
    // Needs no facade, and without an adapter the answer is false, so a page's countdown is not
    // held.
    const AdAdapter* ads = AdAdapter::Obj.get();
    return ads && ads->Rewardedplaying();
}

void AdManager::Showbanner() {
    if (AdAdapter* ads = AdAdapter::Obj.get()) ads->Showbanner();
    else kb::log::debug("No ad adapter: no banner requested");
}

void AdManager::Hidebanner() {
    if (AdAdapter* ads = AdAdapter::Obj.get()) ads->Hidebanner();
}

void AdManager::OnRewardedEarned() {
    // The adapter calls this before it tells the offer. The menu load waits a second, so the
    // offer's bindings still run first.
    if (rewardnum == 14) CallMenu();
}

void AdManager::callbonus() { CallMenu(); }

void AdManager::RateUS() {
    // Open reports nothing back, so the click is all that can be recorded here.
    LinkOpener::Open(Listinglink(Storelisting, PackageName));
    // Stored whether or not a store application could take the link.
    PlayerPrefs::setInt("Rateclick", 1);
}

// The setting already carries its `id` query, so unlike the listing link it is opened as it
// stands.
void AdManager::MoreGames() { LinkOpener::Open(Developerpage); }

void AdManager::reflect(kb::ClassBuilder<AdManager>& c) {
    c.field("PackageName", &AdManager::PackageName)
        .field("rewardnum", &AdManager::rewardnum)
        .field("loadingimage", &AdManager::loadingimage)
        .field("Storelisting", &AdManager::Storelisting)
        .field("Developerpage", &AdManager::Developerpage)
        .field("Showmainad", &AdManager::Showmainad)
        .staticGetter("Instance", &AdManager::Instance)
        .op("ShowInterstitial", &AdManager::ShowInterstitial)
        .op("ShowRewarded", &AdManager::ShowRewarded)
        .op("Showbanner", &AdManager::Showbanner)
        .op("Hidebanner", &AdManager::Hidebanner)
        .op("OnRewardedEarned", &AdManager::OnRewardedEarned)
        .op("callbonus", &AdManager::callbonus)
        .op("CallMenu", &AdManager::CallMenu)
        .op("RateUS", &AdManager::RateUS)
        .op("MoreGames", &AdManager::MoreGames);
}

KB_COMPONENT(AdManager);
