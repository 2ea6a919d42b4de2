#include "level/Resumepage.h"

#include "ads/AdManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "profile/Storepage.h"

void Resumepage::reflect(kb::ClassBuilder<Resumepage>& c) {
    c.staticField("Obj", &Resumepage::Obj)
        .field("Countdownimg", &Resumepage::Countdownimg)
        .field("Causetext", &Resumepage::Causetext)
        .field("Timervalue", &Resumepage::Timervalue)
        .field("Resumeopened", &Resumepage::Resumeopened)
        .op("Closebtnclicked", &Resumepage::Closebtnclicked)
        .op("Watchvideobuttonclicked", &Resumepage::Watchvideobuttonclicked)
        .op("Resumenow", &Resumepage::Resumenow)
        .op("WatchvideoRewardclicked", &Resumepage::WatchvideoRewardclicked);
}
KB_COMPONENT(Resumepage)

// The page's object is active in the scene data so that this runs at load; the page then starts
// hidden in every level.
void Resumepage::Awake() {
    Obj = this;
    gameObject()->setActive(false);
}

void Resumepage::OnEnable() {
    Timervalue = kPageSeconds;
    Resumeopened = true;
    rewardPaid_ = false;
    if (UIcontrol* hud = UIcontrol::Obj.get()) hud->CancelInvoke("CheckTimervalue");
}

void Resumepage::OnDisable() { Resumeopened = false; }

// The bar holds while the bonus video plays: the player is watching it, not deciding.
void Resumepage::LateUpdate() {
    if (!Resumeopened) return;
    if (AdManager::Rewardedvideoplaying()) return;
    Timervalue -= kb::Time::deltaTime();
    if (kb::Image* bar = Countdownimg.get()) bar->fillAmount = Timervalue / kPageSeconds;
    if (Timervalue <= 0) Closebtnclicked();
}

void Resumepage::Closebtnclicked() {
    kb::log::debug("Showlevelfail");
    if (UIcontrol* hud = UIcontrol::Obj.get()) hud->ShowLevelFail();
    gameObject()->setActive(false);
}

// The run continues at once, whether or not a video was available.
void Resumepage::Watchvideobuttonclicked() {
    if (AdManager* ads = AdManager::Instance().get()) ads->ShowRewarded();
    Resumenow();
}

void Resumepage::Resumenow() {
    if (UIcontrol* hud = UIcontrol::Obj.get()) {
        // Full health, then one hit: the run always goes on with 9 points and the bar at 0.9.
        hud->Damagecount = 10;
        hud->Damagenow();
        hud->Enablecontrols();
        CheckTrigger* bus = hud->_Checktriggerobj.get();
        if (bus) bus->ResetBusAfterCrash();
        if (hud->Timervalue <= 0) {
            hud->IsTimerStopped = false;
            hud->Timervalue = 120;
        }
        // Cancelled first so that a resume while the tick still runs cannot double it.
        hud->CancelInvoke("CheckTimervalue");
        hud->InvokeRepeating("CheckTimervalue", 1, 1);
        if (bus) bus->setLinearDrag(0);
    }
    gameObject()->setActive(false);
}

// Pressing the bonus again while the page is still up pays nothing more.
void Resumepage::WatchvideoRewardclicked() {
    if (rewardPaid_) return;
    rewardPaid_ = true;
    Storepage::Addcash(1000);
    if (UIcontrol* hud = UIcontrol::Obj.get()) hud->CheckCashObjectsnow();
}
