/*
 * Runs a level's clock, damage count, driving HUD and its pause, continue and outcome screens.
 * Start picks the target, reward and time by Selectedlevelnumber and sets off a tick each second;
 * time or damage running out opens the continue page, not the fail screen. ShowLevelComplete and
 * ShowLevelFail shut each other out, through IsLevelfail and the complete object's active flag,
 * and both cancel the tick. Once statistics have been written, Update keeps the passenger figure
 * current. The ways out load the menu scene and reset the global state that would outlive this
 * one.
 */
#include "level/UIcontrol.h"

#include "profile/GameSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ads/AdManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/Charactermove.h"
#include "level/CheckTrigger.h"
#include "level/Levelrecords.h"
#include "level/Resumepage.h"
#include "level/Ridecomfort.h"
#include "level/StopRemark.h"
#include "menus/CheckCash.h"
#include "menus/Settingspage.h"
#include "profile/Storepage.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"

namespace {
// The outcome screens silence every AI vehicle; nothing resumes them.
void muteTraffic() {
    CreateAIplayers* spawner = CreateAIplayers::Obj.get();
    if (!spawner) return;
    for (const kb::Ref<MovingAICar>& car : spawner->Allmovingvehilces)
        if (MovingAICar* c = car.get()) c->Muteallsounds();
}
}  // namespace

// What Start works out from the scene, such as levelStops_ and passengers_, is not registered, so
// it cannot be reached by field name.
void UIcontrol::reflect(kb::ClassBuilder<UIcontrol>& c) {
    c.staticField("Obj", &UIcontrol::Obj)
        .staticField("Selectedlevelnumber", &UIcontrol::Selectedlevelnumber)
        .staticField("Selectedbus", &UIcontrol::Selectedbus)
        .field("LevelTarget", &UIcontrol::LevelTarget)
        .field("Noofstopsreached", &UIcontrol::Noofstopsreached)
        .field("Resumepage", &UIcontrol::Resumepage)
        .field("Canvasdashboard", &UIcontrol::Canvasdashboard)
        .field("Controllerbuttons", &UIcontrol::Controllerbuttons)
        .field("Topbuttons", &UIcontrol::Topbuttons)
        .field("Cinematicview", &UIcontrol::Cinematicview)
        .field("Pausebtn", &UIcontrol::Pausebtn)
        .field("Healthsetup", &UIcontrol::Healthsetup)
        .field("Signaljump", &UIcontrol::Signaljump)
        .field("Targetnotachieved", &UIcontrol::Targetnotachieved)
        .field("Parkpropery", &UIcontrol::Parkpropery)
        .field("Levelcompletobj", &UIcontrol::Levelcompletobj)
        .field("Levelfailobj", &UIcontrol::Levelfailobj)
        .field("Prelevelcompleteobj", &UIcontrol::Prelevelcompleteobj)
        .field("Pausepage", &UIcontrol::Pausepage)
        .field("Loadingpage", &UIcontrol::Loadingpage)
        .field("Totaltimervalues", &UIcontrol::Totaltimervalues)
        .field("Timervalue", &UIcontrol::Timervalue)
        .field("Totaltimetaken", &UIcontrol::Totaltimetaken)
        .field("IsTimerStopped", &UIcontrol::IsTimerStopped)
        .field("Rewardtext", &UIcontrol::Rewardtext)
        .field("Lfstopstext", &UIcontrol::Lfstopstext)
        .field("Lfpassengerstext", &UIcontrol::Lfpassengerstext)
        .field("LfTimetakentext", &UIcontrol::LfTimetakentext)
        .field("LCstopstext", &UIcontrol::LCstopstext)
        .field("LCpassengerstext", &UIcontrol::LCpassengerstext)
        .field("LCtimetakentext", &UIcontrol::LCtimetakentext)
        .field("LCfarestext", &UIcontrol::LCfarestext)
        .field("LCwaitingtext", &UIcontrol::LCwaitingtext)
        .field("LCcomforttext", &UIcontrol::LCcomforttext)
        .field("Timertext", &UIcontrol::Timertext)
        .field("_Checktriggerobj", &UIcontrol::_Checktriggerobj)
        .field("Mapcamimage", &UIcontrol::Mapcamimage)
        .field("Steeringcontrol", &UIcontrol::Steeringcontrol)
        .field("Steeringimgdummy", &UIcontrol::Steeringimgdummy)
        .field("Smokeobj", &UIcontrol::Smokeobj)
        .field("Fireobj", &UIcontrol::Fireobj)
        .field("Helpset", &UIcontrol::Helpset)
        .field("_Boardtext", &UIcontrol::_Boardtext)
        .field("Allleveltargets", &UIcontrol::Allleveltargets)
        .field("Rewardvalue", &UIcontrol::Rewardvalue)
        .field("Totalrewardvalues", &UIcontrol::Totalrewardvalues)
        .field("Healthimg", &UIcontrol::Healthimg)
        .field("Starcount", &UIcontrol::Starcount)
        .field("Staranim", &UIcontrol::Staranim)
        .field("Stars", &UIcontrol::Stars)
        .field("Assignstars", &UIcontrol::Assignstars)
        .field("Starslots", &UIcontrol::Starslots)
        .field("Playbg", &UIcontrol::Playbg)
        .field("Completebg", &UIcontrol::Completebg)
        .field("Failbg", &UIcontrol::Failbg)
        .field("Buttonsoundsource", &UIcontrol::Buttonsoundsource)
        .field("Timerup", &UIcontrol::Timerup)
        .field("Crashed", &UIcontrol::Crashed)
        .field("IsLevelcomplete", &UIcontrol::IsLevelcomplete)
        .field("IsLevelfail", &UIcontrol::IsLevelfail)
        .field("IsCrashed", &UIcontrol::IsCrashed)
        .field("Parkingfillbarimg", &UIcontrol::Parkingfillbarimg)
        .field("Parkingset", &UIcontrol::Parkingset)
        .field("Checkcashobj", &UIcontrol::Checkcashobj)
        .field("Minutes", &UIcontrol::Minutes)
        .field("Seconds", &UIcontrol::Seconds)
        .field("Damagecount", &UIcontrol::Damagecount)
        .field("Initialdamage", &UIcontrol::Initialdamage)
        .field("fillcount", &UIcontrol::fillcount)
        .op("CheckTimervalue", &UIcontrol::CheckTimervalue)
        .op("Damagenow", &UIcontrol::Damagenow)
        .op("Disablecontrols", &UIcontrol::Disablecontrols)
        .op("Enablecontrols", &UIcontrol::Enablecontrols)
        .op("CheckStarnow", &UIcontrol::CheckStarnow)
        .op("Checkbuttonstatus", &UIcontrol::Checkbuttonstatus)
        .op("CheckCashObjectsnow", &UIcontrol::CheckCashObjectsnow)
        .op("Buttonsound", &UIcontrol::Buttonsound)
        .op("ShowLevelComplete", &UIcontrol::ShowLevelComplete)
        .op("ShowLevelFail", &UIcontrol::ShowLevelFail)
        .op("ShowPreLevelComplete", &UIcontrol::ShowPreLevelComplete)
        .op("CALL_LCAD", &UIcontrol::CALL_LCAD)
        .op("CALL_LFAD", &UIcontrol::CALL_LFAD)
        .op("Levelfailretryclicked", &UIcontrol::Levelfailretryclicked)
        .op("LevelcompleteNextclicked", &UIcontrol::LevelcompleteNextclicked)
        .op("ShowPausepoppup", &UIcontrol::ShowPausepoppup)
        .op("Hidepausepopup", &UIcontrol::Hidepausepopup)
        .op("PauseResumeClicked", &UIcontrol::PauseResumeClicked)
        .op("PauseHomeClicked", &UIcontrol::PauseHomeClicked)
        .op("PauseRetryClicked", &UIcontrol::PauseRetryClicked);
}
KB_COMPONENT(UIcontrol)

namespace {

// This helper and the ones down to setLinearDrag treat an empty reference as nothing to do, so a
// level without some piece of the HUD still runs the rest.
void setActive(const kb::Ref<kb::GameObject>& ref, bool active) {
    if (kb::GameObject* go = ref.get()) go->setActive(active);
}

void setImageObjectActive(const kb::Ref<kb::Image>& ref, bool active) {
    if (kb::Image* img = ref.get()) img->gameObject()->setActive(active);
}

void setScale(const kb::Ref<kb::GameObject>& ref, float s) {
    if (kb::GameObject* go = ref.get()) go->transform().setLocalScale({s, s, s});
}

void play(const kb::Ref<kb::AudioSource>& ref) {
    if (kb::AudioSource* src = ref.get()) src->play();
}

void setMute(const kb::Ref<kb::AudioSource>& ref, bool mute) {
    if (kb::AudioSource* src = ref.get()) src->mute = mute;
}

void setLinearDrag(CheckTrigger* bus, float drag) {
    if (bus) bus->setLinearDrag(drag);
}

// A per-level array entry, or the fallback when the content has no entry for this level.
int perLevel(const std::vector<int>& values, int index, int fallback, const char* what) {
    // Level 1 reads entry 0. A level number of 0 gives index -1 and takes the fallback, as a level
    // past the end of the list does.
    if (index >= 0 && static_cast<size_t>(index) < values.size()) return values[static_cast<size_t>(index)];
    kb::log::warn("UIcontrol: {} has no entry for level {}", what, index + 1);
    return fallback;
}

// Asks for the state in the hierarchy, so a page that is switched on under a parent that is off
// does not count as shown.
bool up(const kb::Ref<kb::GameObject>& ref) {
    const kb::GameObject* g = ref.get();
    return g && g->activeInHierarchy();
}

// Expects 0 or more, which is why the caller passes absolute values. 7 gives "07" and 42 gives
// "42"; a negative number would yield characters that are not digits.
void putTwoDigits(std::string& out, int v) {
    if (v >= 100) out += std::to_string(v);  // more than 99 minutes: keep every digit
    else {
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
    }
}

}  // namespace

void UIcontrol::Awake() { Obj = this; }

void UIcontrol::Start() {
    setActive(Loadingpage, false);
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) {
        // The bus's own smoke and fire replace whatever was set here, so Damagenow acts on the bus
        // being driven.
        _Checktriggerobj = bus;
        Smokeobj = bus->Smokeobj;
        Fireobj = bus->Fireobj;
    }
    if (Selectedlevelnumber == 1) setActive(Helpset, true);
    // Only the selected level's group is active by now, so these are this level's own.
    std::vector<kb::GameObject*> found;
    kb::GameObject::findAllWithTag("Parkingslot", found);
    // The stops found in the scene are what the complete message counts against. LevelTarget comes
    // from the per-level list and is a separate number.
    levelStops_ = static_cast<int>(found.size());
    found.clear();
    kb::GameObject::findAllWithTag("Star", found);
    levelStars_ = static_cast<int>(found.size());
    // The list is taken once, from the objects active now; a passenger activated later is not in
    // it and is not counted by Passengersboarded.
    passengers_.clear();
    for (kb::GameObject* go : kb::Engine::get().objects())
        if (go && go->activeInHierarchy())
            if (auto* p = go->getComponent<Charactermove>()) passengers_.emplace_back(p);
    const int i = Selectedlevelnumber - 1;
    // The field's present value is the fallback in these three lookups, so a level without an
    // entry keeps the number it was loaded with.
    LevelTarget = perLevel(Allleveltargets, i, LevelTarget, "Allleveltargets");
    Damagecount = 10;
    Initialdamage = 10;
    Rewardvalue = perLevel(Totalrewardvalues, i, Rewardvalue, "Totalrewardvalues");
    Timervalue = perLevel(Totaltimervalues, i, Timervalue, "Totaltimervalues");
    InvokeRepeating(&UIcontrol::CheckTimervalue, 1, 1);
    Checkbuttonstatus();
    IsLevelcomplete = false;
    IsLevelfail = false;
    IsCrashed = false;
    play(Playbg);
}

// One tick of the countdown. A Timervalue of 75 drops to 74 and shows "01:14". A value of 1 drops
// to 0, shows "00:00" and goes on to end the countdown in the same tick. Timervalue and
// Totaltimetaken change together, and StopRemark relies on their sum staying the starting
// countdown.
void UIcontrol::CheckTimervalue() {
    if (IsTimerStopped) return;
    if (Timervalue > 0) {
        Timervalue -= 1;
        Totaltimetaken += 1;
        Minutes = static_cast<float>(std::abs(Timervalue / 60));
        Seconds = static_cast<float>(std::abs(Timervalue % 60));
        timerBuffer_.clear();
        putTwoDigits(timerBuffer_, static_cast<int>(Minutes));
        timerBuffer_ += ':';
        putTwoDigits(timerBuffer_, static_cast<int>(Seconds));
        if (kb::Text* t = Timertext.get()) t->text = timerBuffer_;
        if (Timervalue > 0) return;
    }
    // Only the flag stops the countdown here. The repeating call stays scheduled, so clearing the
    // flag is enough to let it go on; the outcome screens cancel the call itself.
    IsTimerStopped = true;
    kb::log::debug("Showresume");
    showResumepage("TIME UP!");
    Disablecontrols();
}

void UIcontrol::showResumepage(const char* cause) {
    kb::GameObject* page = Resumepage.get();
    if (!page) return;
    page->setActive(true);
    // The leading :: is needed because the member Resumepage hides the class of the same name
    // inside this class.
    if (auto* component = page->getComponent<::Resumepage>())
        if (kb::Text* t = component->Causetext.get()) t->text = cause;
}

void UIcontrol::Damagenow() {
    if (IsLevelcomplete || IsLevelfail) return;
    // The count stops at 0, but a hit at 0 still runs the rest of the method and opens the
    // continue page again.
    if (Damagecount > 0) Damagecount -= 1;
    rumbleFor(Damagecount == 0 ? 1.0f : 0.5f, Damagecount == 0 ? 0.6f : 0.25f);
    // Six hits from 10 leave 4: smoke shows, fire does not, and the bar stands at 0.4. Fire joins
    // at 3.
    if (Damagecount <= 5) {
        setActive(Smokeobj, true);
        if (Damagecount <= 3) setActive(Fireobj, true);
    }
    // Initialdamage is 10 from the level start on; a content value of 0 must not make the bar NaN.
    fillcount = Initialdamage > 0 ? static_cast<float>(Damagecount) / static_cast<float>(Initialdamage) : 0.0f;
    if (kb::Image* bar = Healthimg.get()) bar->fillAmount = fillcount;
    if (Damagecount == 0) {
        kb::log::debug("Showresumepage");
        // The block above has just switched smoke and fire on for a count of 0, so switching them
        // off has to come after it.
        setActive(Fireobj, false);
        setActive(Smokeobj, false);
        setLinearDrag(_Checktriggerobj.get(), 1000);
        showResumepage("REPAIR VEHICLE NOW!");
    }
}

void UIcontrol::Disablecontrols() {
    // Scaling to 0 hides these groups without deactivating them, so tests of their active state
    // still see them as on. The objects further down are really switched off, and hiding the pause
    // button also makes pauseAllowed refuse a pause.
    setScale(Canvasdashboard, 0);
    setScale(Topbuttons, 0);
    setScale(Controllerbuttons, 0);
    setImageObjectActive(Mapcamimage, false);
    if (kb::Image* wheel = Steeringcontrol.get()) wheel->setEnabled(false);
    setActive(Pausebtn, false);
    setActive(Healthsetup, false);
}

// Undoes Disablecontrols piece by piece. Something added to one of the two has to be added to the
// other, or it stays hidden after the driver carries on.
void UIcontrol::Enablecontrols() {
    setScale(Canvasdashboard, 1);
    setScale(Topbuttons, 1);
    setScale(Controllerbuttons, 1);
    setImageObjectActive(Mapcamimage, true);
    if (kb::Image* wheel = Steeringcontrol.get()) wheel->setEnabled(true);
    setActive(Pausebtn, true);
    setActive(Healthsetup, true);
}

void UIcontrol::CheckStarnow() {
    static const char* const kTriggers[] = {"Star1", "Star2", "Star3", "Star4"};
    // Keeps the count within 1 to 4, so the index below stays within the four trigger names. A
    // fifth star leaves the count at 4 and fires "Star4" again. The Stars list may be shorter, so
    // it has its own check.
    Starcount = Starcount + 1 < 1 ? 1 : (Starcount + 1 > 4 ? 4 : Starcount + 1);
    const size_t icon = static_cast<size_t>(Starcount - 1);
    if (icon < Stars.size()) setActive(Stars[icon], true);
    if (kb::Animator* anim = Staranim.get()) anim->setTrigger(kTriggers[icon]);
}

void UIcontrol::Checkbuttonstatus() {
    // The setting is copied to the sources only when this runs, so a later change to IsMute is
    // heard after the next call.
    const bool mute = Settingspage::IsMute;
    setMute(Playbg, mute);
    setMute(Completebg, mute);
    setMute(Failbg, mute);
    setMute(Buttonsoundsource, mute);
}

void UIcontrol::CheckCashObjectsnow() {
    for (const kb::Ref<CheckCash>& ref : Checkcashobj)
        if (CheckCash* cash = ref.get()) cash->Checkcashnow();
}

void UIcontrol::Buttonsound() { play(Buttonsoundsource); }

// ---- outcome screens ----

// The passenger figure is the passengers who boarded: a stop's group is whatever the level puts
// there, and a bus seats no more than its seats, so "four a stop" would be a made-up figure.
void UIcontrol::writeStatistics(kb::Text* stops, kb::Text* passengers, kb::Text* timetaken) {
    if (stops) stops->text = std::to_string(Noofstopsreached);
    // Once this holds 0 or more, Update starts calling refreshPassengers, so the figure can still
    // grow after the screen has opened.
    shownPassengers_ = Passengersboarded();
    if (passengers) passengers->text = std::to_string(shownPassengers_);
    // The parts are not padded as on the running timer: 125 seconds reads "2 : 5".
    if (timetaken)
        timetaken->text = std::to_string(std::abs(Totaltimetaken / 60)) + " : " + std::to_string(std::abs(Totaltimetaken % 60));
}

// The complete and fail screens are final: a late delayed call (the cargo watch's fail, a finish
// reached behind the fail screen) must not turn one into the other, or pay for a failed run.
void UIcontrol::ShowLevelComplete() {
    if (IsLevelfail) return;
    IsTimerStopped = true;
    CancelInvoke(&UIcontrol::CheckTimervalue);
    kb::AudioListener::setPause(false);
    kb::Time::setTimeScale(1);
    // ShowLevelFail tests this object's own active flag, so from here on a late fail is turned
    // away.
    setActive(Levelcompletobj, true);
    setActive(Levelfailobj, false);
    setActive(Prelevelcompleteobj, false);
    setActive(Cinematicview, false);
    setImageObjectActive(Mapcamimage, false);
    setActive(Healthsetup, false);
    // The countdown can run out in the second between the finish stop and this screen; the
    // continue page it opened must not fail the completed run when its bar runs out.
    setActive(Resumepage, false);
    writeStatistics(LCstopstext.get(), LCpassengerstext.get(), LCtimetakentext.get());
    for (size_t i = 0; i < Assignstars.size(); ++i)
        if (static_cast<int>(i) < Starcount) setImageObjectActive(Assignstars[i], true);
    // A slot for each star the level has (and each one collected), none for stars it lacks.
    const int slots = std::max(levelStars_, Starcount);
    // A level with 3 stars and 1 collected shows 3 slots, the first of them filled by the loop
    // above; slots from the fourth on are switched off.
    for (size_t i = 0; i < Starslots.size(); ++i) setActive(Starslots[i], static_cast<int>(i) < slots);
    writeCompleteMessage();
    writeJobFigures();
    // The reward lands in the wallet here; the HUD's cash texts must show it at once.
    if (Levelrecords::Storecompletion(Selectedlevelnumber, Rewardvalue)) CheckCashObjectsnow();
    play(Completebg);
    muteTraffic();
    Invoke(&UIcontrol::CALL_LCAD, 1);
}

// Each figure has a stand-by for a level without its source: 0 fares, 0 left waiting and a comfort
// of 100.
void UIcontrol::writeJobFigures() {
    if (kb::Text* t = LCfarestext.get()) {
        const auto* remarks = kb::findObjectOfType<StopRemark>();
        t->text = std::to_string(remarks ? remarks->Farescollected : 0);
    }
    if (kb::Text* t = LCwaitingtext.get()) {
        const CharactersHandler* group = CharactersHandler::Obj.get();
        t->text = std::to_string(group ? group->Leftwaiting : 0);
    }
    if (kb::Text* t = LCcomforttext.get()) {
        const auto* comfort = kb::findObjectOfType<Ridecomfort>();
        t->text = std::to_string(comfort ? comfort->Shown() : 100);
    }
}

// The complete screen's message line says what the run delivered.
void UIcontrol::writeCompleteMessage() {
    kb::Text* line = Rewardtext.get();
    if (!line) return;
    // This case has to come first: in a level with no tagged stops, 0 >= 0 would otherwise claim
    // that every passenger was delivered.
    if (Noofstopsreached <= 0) line->text = "No stop served: no passengers delivered.";
    else if (Noofstopsreached >= levelStops_) line->text = "Every passenger delivered!";
    else line->text = std::to_string(Noofstopsreached) + " of " + std::to_string(levelStops_) + " stops served.";
}

void UIcontrol::ShowLevelFail() {
    if (kb::GameObject* done = Levelcompletobj.get(); done && done->activeSelf()) return;
    IsTimerStopped = true;
    CancelInvoke(&UIcontrol::CheckTimervalue);
    kb::AudioListener::setPause(false);
    // From here on ShowLevelComplete returns at once, so a failed run is not paid, and hits and
    // pauses are refused too.
    IsLevelfail = true;
    // Closes a pause that may be open and sets time running again. It also switches the map image
    // and the health display on, so the lines that hide them have to stay below it.
    Hidepausepopup();
    setActive(Levelcompletobj, false);
    setActive(Prelevelcompleteobj, false);
    setActive(Levelfailobj, true);
    // A fail from elsewhere (the cargo watch) while the continue page is up: the page must not
    // resume the failed run behind the fail screen.
    setActive(Resumepage, false);
    setActive(Cinematicview, false);
    setImageObjectActive(Mapcamimage, false);
    setActive(Healthsetup, false);
    writeStatistics(Lfstopstext.get(), Lfpassengerstext.get(), LfTimetakentext.get());
    if (kb::AudioSource* fail = Failbg.get()) {
        // The cause is read from the clock alone: at 0 the time-up clip plays, and with time left
        // the crash clip does, also for a retry chosen on the pause page. The clip has to be set
        // before play.
        fail->clip = Timervalue <= 0 ? Timerup : Crashed;
        fail->play();
    }
    muteTraffic();
    Invoke(&UIcontrol::CALL_LFAD, 1);
}

void UIcontrol::ShowPreLevelComplete() {
    Hidepausepopup();
    setActive(Levelcompletobj, false);
    setActive(Levelfailobj, false);
    setActive(Prelevelcompleteobj, true);
    setActive(Cinematicview, false);
    // Fills the complete screen's texts ahead of time; ShowLevelComplete writes them again with
    // the figures of that moment.
    writeStatistics(LCstopstext.get(), LCpassengerstext.get(), LCtimetakentext.get());
}

// Hooks for ads after the screens open; nothing is shown from here.
void UIcontrol::CALL_LCAD() {}
void UIcontrol::CALL_LFAD() {}

void UIcontrol::Update() {
    const bool focused = kb::Application::focused();
    // Acts only on the frame the focus is lost. Testing for no focus alone would ask for a pause
    // on every frame in the background.
    if (hadFocus_ && !focused) ShowPausepoppup();
    hadFocus_ = focused;
    if (shownPassengers_ >= 0) refreshPassengers();
}

int UIcontrol::Passengersboarded() const {
    const CheckTrigger* bus = _Checktriggerobj.get();
    if (!bus) return 0;
    int n = 0;
    for (const kb::Ref<Charactermove>& ref : passengers_)
        if (const Charactermove* p = ref.get(); p && p->Boarded) ++n;
    return n;
}

// Passengers called at the last stop may still be walking to the door when the screen opens; the
// figure follows them as they sit down.
void UIcontrol::refreshPassengers() {
    const bool complete = up(Levelcompletobj) || up(Prelevelcompleteobj);
    const bool fail = up(Levelfailobj);
    if (!complete && !fail) return;
    const int n = Passengersboarded();
    if (n == shownPassengers_) return;
    shownPassengers_ = n;
    // The complete screens take precedence, and both write to the same text, since
    // ShowPreLevelComplete fills the complete screen's fields too.
    if (kb::Text* t = (complete ? LCpassengerstext : Lfpassengerstext).get()) t->text = std::to_string(n);
}

bool UIcontrol::Pageshown() const {
    return up(Resumepage) || up(Pausepage) || up(Levelcompletobj) || up(Levelfailobj) || up(Prelevelcompleteobj);
}

bool UIcontrol::pauseAllowed() const {
    // Where the pause button is hidden (boarding, the continue page) there is nothing to pause.
    if (Pausebtn.get() && !up(Pausebtn)) return false;
    // The pause page is in the list itself, so a second request while paused changes nothing. A
    // level with no pause button set skips the test above and depends on these alone.
    return !IsLevelfail && !up(Pausepage) && !up(Levelcompletobj) && !up(Levelfailobj) && !up(Prelevelcompleteobj) &&
           !up(Resumepage);
}

// Pausing over an outcome or continue screen (a key, a lost focus) would put the driving HUD
// back over it on resume, and a second pause would stack on the first.
void UIcontrol::ShowPausepoppup() {
    if (!pauseAllowed()) return;
    kb::Time::setTimeScale(0);
    kb::AudioListener::setPause(true);
    setImageObjectActive(Mapcamimage, false);
    setActive(Healthsetup, false);
    setActive(Pausepage, true);
    play(Buttonsoundsource);
}

// Does not ask whether the pause page is open, because ShowLevelFail and ShowPreLevelComplete also
// use it to get time and sound running. It brings back the map and the health display each time,
// so a caller that wants them hidden has to do that afterwards.
void UIcontrol::Hidepausepopup() {
    play(Buttonsoundsource);
    kb::Time::setTimeScale(1);
    kb::AudioListener::setPause(false);
    setImageObjectActive(Mapcamimage, true);
    setActive(Healthsetup, true);
    setActive(Pausepage, false);
}

void UIcontrol::PauseResumeClicked() {
    Hidepausepopup();
    play(Buttonsoundsource);
}

void UIcontrol::PauseHomeClicked() {
    kb::Time::setTimeScale(1);
    // The lines below still use this object's members, so they depend on the scene staying alive
    // until this method returns.
    kb::SceneManager::loadScene("Menupage");
    setActive(Loadingpage, true);
    // This flag is static and survives the change of scene. Left true, it would tell the next run
    // that passengers are boarding, and StopHint would hold back its ramp hint.
    CheckTrigger::IsPassengersBoarding = false;
    kb::AudioListener::setPause(false);
    play(Buttonsoundsource);
    if (AdManager* ads = AdManager::Instance().get()) ads->ShowInterstitial();
}

void UIcontrol::PauseRetryClicked() {
    kb::Time::setTimeScale(1);
    // A retry ends the run through the fail screen, which also closes the pause page. The scene is
    // left only from there, by Levelfailretryclicked.
    ShowLevelFail();
    play(Buttonsoundsource);
}

void UIcontrol::Levelfailretryclicked() {
    kb::Time::setTimeScale(1);
    // Retry returns to the menu scene, not straight into the level, and unlike the other two ways
    // out it asks for no advertisement.
    kb::SceneManager::loadScene("Menupage");
    setActive(Loadingpage, true);
    CheckTrigger::IsPassengersBoarding = false;
    play(Buttonsoundsource);
    kb::AudioListener::setPause(false);
}

void UIcontrol::LevelcompleteNextclicked() {
    // The time scale is global, so it is set back to 1 on each way out; a scale of 0 would carry
    // over into the menu.
    kb::Time::setTimeScale(1);
    // Nothing is paid or recorded here, as ShowLevelComplete has already stored the completion,
    // and Selectedlevelnumber is left as it was.
    setActive(Loadingpage, true);
    kb::SceneManager::loadScene("Menupage");
    CheckTrigger::IsPassengersBoarding = false;
    play(Buttonsoundsource);
    kb::AudioListener::setPause(false);
    if (AdManager* ads = AdManager::Instance().get()) ads->ShowInterstitial();
}
