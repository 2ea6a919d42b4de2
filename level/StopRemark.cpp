/*
 * Judges each served stop against the clock and adds up the fares of the run. Update reads running
 * totals kept by UIcontrol, CheckTrigger and CharactersHandler and takes a total above the one
 * last seen as an event to announce. Stop and door remarks share one text, fares and waiting
 * passengers the other, and each text has its own count of seconds left. Start has to gather the
 * passengers before the first Update, since the fare is the reward divided by their number.
 */
#include "level/StopRemark.h"

#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/Charactermove.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

void StopRemark::reflect(kb::ClassBuilder<StopRemark>& c) {
    c.field("Remarktext", &StopRemark::Remarktext)
        .field("Faretext", &StopRemark::Faretext)
        .field("Showseconds", &StopRemark::Showseconds)
        .field("Ontimecolor", &StopRemark::Ontimecolor)
        .field("Latecolor", &StopRemark::Latecolor)
        .field("Earlycolor", &StopRemark::Earlycolor)
        .field("Lastremark", &StopRemark::Lastremark)
        .field("Ontimestops", &StopRemark::Ontimestops)
        .field("Latestops", &StopRemark::Latestops)
        .field("Earlystops", &StopRemark::Earlystops)
        .field("Farescollected", &StopRemark::Farescollected)
        .field("Seated", &StopRemark::Seated)
        .field("Fare", &StopRemark::Fare);
}
KB_COMPONENT(StopRemark)

int StopRemark::dueSeconds(int k, int n, int countdown) {
    // With no stops or no countdown nothing is due. Dividing by n + 1 leaves a share after the
    // last stop: with 300 seconds and 4 stops, stop 1 is due at 60 and stop 4 at 240.
    if (n <= 0 || countdown <= 0) return 0;
    return countdown * k / (n + 1);
}

int StopRemark::earlyBefore(int k, int n, int countdown) {
    if (n <= 0 || countdown <= 0) return 0;
    // Half a share before the due time, with both sides doubled to stay in whole numbers: with 300
    // seconds and 4 stops, stop 2 is due at 120 and early before 300 * 3 / 10 = 90.
    return countdown * (2 * k - 1) / (2 * (n + 1));
}

void StopRemark::Start() {
    passengers_.clear();
    for (kb::GameObject* go : kb::Engine::get().objects())
        if (go && go->activeInHierarchy())
            if (auto* p = go->getComponent<Charactermove>()) passengers_.emplace_back(p);
    for (const kb::Ref<kb::Text>& t : {Remarktext, Faretext})
        if (kb::Text* text = t.get()) text->gameObject()->setActive(false);
}

int StopRemark::countSeated() const {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!bus) return 0;
    int n = 0;
    for (const kb::Ref<Charactermove>& ref : passengers_)
        if (const Charactermove* p = ref.get(); p && p->Boarded) ++n;
    return n;
}

void StopRemark::show(kb::Text* t, const char* s, float& left) {
    if (!t) return;
    t->text = s;
    t->gameObject()->setActive(true);
    left = Showseconds;
}

void StopRemark::Update() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return;
    if (countdown_ < 0) {
        // Each tick moves one second from Timervalue to Totaltimetaken, so their sum is the
        // starting countdown even if a tick has already run.
        countdown_ = ui->Timervalue + ui->Totaltimetaken;
        const int total = static_cast<int>(passengers_.size());
        // Whole-number division drops the remainder: a reward of 1000 over 3 passengers makes a
        // fare of 333.
        Fare = total > 0 ? ui->Rewardvalue / total : 0;
    }
    if (ui->Noofstopsreached > stops_) {
        stops_ = ui->Noofstopsreached;
        const bool onTime = ui->Totaltimetaken <= dueSeconds(stops_, ui->LevelTarget, countdown_);
        const bool early = onTime && ui->Totaltimetaken < earlyBefore(stops_, ui->LevelTarget, countdown_);
        Lastremark = early ? "RUNNING EARLY" : onTime ? "ON TIME" : "LATE";
        ++(onTime ? Ontimestops : Latestops);
        if (early) ++Earlystops;
        char buf[48];
        std::snprintf(buf, sizeof buf, "STOP %d %s", stops_, Lastremark.c_str());
        if (kb::Text* t = Remarktext.get()) t->color = early ? Earlycolor : onTime ? Ontimecolor : Latecolor;
        show(Remarktext.get(), buf, remarkLeft_);
    }
    if (const CheckTrigger* bus = CheckTrigger::Obj.get(); bus && bus->Doorwarnings > doorWarnings_) {
        doorWarnings_ = bus->Doorwarnings;
        Lastremark = "DOORS OPEN";
        if (kb::Text* t = Remarktext.get()) t->color = Latecolor;
        show(Remarktext.get(), "DOORS OPEN! SHUT AS THE BUS MOVED OFF", remarkLeft_);
    }
    const int seated = countSeated();
    // Only a rise pays: going from 3 to 5 seated adds two fares. Seated then follows the count
    // down as well as up.
    if (seated > Seated) {
        Farescollected += Fare * (seated - Seated);
        // Those left at the stop matter more than one more fare: their notice stays up.
        if (!waitingShown_ || fareLeft_ <= 0) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "PASSENGER ON BOARD  FARE +%d", Fare);
            show(Faretext.get(), buf, fareLeft_);
            waitingShown_ = false;
        }
    }
    Seated = seated;
    if (const CharactersHandler* group = CharactersHandler::Obj.get(); group && group->Leftwaiting > leftWaiting_) {
        leftWaiting_ = group->Leftwaiting;
        char buf[48];
        const CheckTrigger* bus = CheckTrigger::Obj.get();
        // With no bus to ask, the notice is the one for a full bus.
        const bool full = !bus || group->Riding() >= bus->Capacity();
        std::snprintf(buf, sizeof buf, full ? "BUS FULL: %d LEFT WAITING" : "%d LEFT WAITING: KNEEL AT THE KERB",
                      group->Lastleftwaiting);
        show(Faretext.get(), buf, fareLeft_);
        waitingShown_ = true;
    }

    const float dt = kb::Time::deltaTime();
    for (auto [ref, left] : {std::pair{&Remarktext, &remarkLeft_}, std::pair{&Faretext, &fareLeft_}}) {
        // A line whose time has run out is skipped, so its object is switched off once and not
        // every frame.
        if (*left <= 0) continue;
        *left -= dt;
        if (*left <= 0)
            if (kb::Text* t = ref->get()) t->gameObject()->setActive(false);
    }
}
