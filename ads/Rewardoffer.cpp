/*
 * Takes one offer from the press to the payment: Watchnow asks the adapter for a video, and the
 * adapter later answers with Rewardgranted or Videoclosed. Watching lets only the first answer
 * count, and Paid bars another video after a payment.
 */
#include "ads/Rewardoffer.h"

#include "ads/AdAdapter.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

void Rewardoffer::reflect(kb::ClassBuilder<Rewardoffer>& c) {
    c.field("Onrewarded", &Rewardoffer::Onrewarded)
        .field("Statustext", &Rewardoffer::Statustext)
        .field("Statusseconds", &Rewardoffer::Statusseconds)
        .field("Paidtext", &Rewardoffer::Paidtext)
        .field("Watching", &Rewardoffer::Watching)
        .field("Paid", &Rewardoffer::Paid)
        .op("Watchnow", &Rewardoffer::Watchnow);
}
KB_COMPONENT(Rewardoffer);

void Rewardoffer::Awake() {
    if (kb::Text* t = Statustext.get()) t->gameObject()->setActive(false);
}

void Rewardoffer::say(const char* text, bool untilDone) {
    kb::Text* t = Statustext.get();
    if (!t) return;
    t->text = text;
    t->gameObject()->setActive(true);
    // The -1 keeps the message up until the next one, as Update leaves a value not above 0 alone.
    statusLeft_ = untilDone ? -1 : Statusseconds;
}

// Unscaled: a message must not stay up for good behind a paused game.
void Rewardoffer::Update() {
    if (statusLeft_ <= 0) return;
    statusLeft_ -= kb::Time::unscaledDeltaTime();
    if (statusLeft_ <= 0)
        if (kb::Text* t = Statustext.get()) t->gameObject()->setActive(false);
}

void Rewardoffer::Watchnow() {
    if (Watching) return;
    if (Paid) {
        say("BONUS ALREADY TAKEN");
        return;
    }
    AdAdapter* ads = AdAdapter::Obj.get();
    if (!ads || !ads->ShowRewardedfor(*this)) {
        kb::log::debug("Reward offer: no video ready, no bonus");
        say("NO VIDEO READY: NO BONUS");
        return;
    }
    // Set after the request: the SDK's events come on a later frame, so no answer can precede it.
    Watching = true;
    say("WATCHING THE VIDEO...", true);
}

void Rewardoffer::Rewardgranted() {
    if (!Watching) return;
    // Both flags change before the bindings run, so a binding that calls Watchnow is told the
    // bonus is taken.
    Watching = false;
    Paid = true;
    say(Paidtext.c_str());
    // Index loop: a binding may change this list.
    for (size_t i = 0; i < Onrewarded.size(); ++i) {
        // Copied, because a change to the list could move or remove the binding while it runs.
        kb::CallBinding b = Onrewarded[i];
        b.call();
    }
}

void Rewardoffer::Videoclosed() {
    if (!Watching) return;
    Watching = false;
    say("VIDEO NOT FINISHED: NO BONUS");
}
