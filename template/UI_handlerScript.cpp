/*
 * Drives the in-level HUD by showing and hiding panels, coordinated through one shared value,
 * StaticVAriables::mGameState. A button name enters OnButtonclick, which usually clears that state
 * to None and schedules an operation with Invoke, so the work happens in a delayed call. Closing
 * the instruction leads, directly or through the tutorial, to ChangeState, which sets GamePlay and
 * gives the car to the player. Failing, completing and pausing take the car away again. The
 * delayed calls depend on running time, so whatever stops the time has to start it again before
 * they are needed.
 */
#include "template/UI_handlerScript.h"

#include <string_view>

#include "ads/LinkOpener.h"
#include "ads/StoreLinks.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DriveControl.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "template/StaticVAriables.h"
#include "vehicle/BusController.h"

namespace {

// A reference whose get() gives null is skipped, so callers in this class pass panels on without
// checking them first.
void show(const kb::Ref<kb::GameObject>& r, bool on) {
    if (kb::GameObject* g = r.get()) g->setActive(on);
}

void setSprite(const kb::Ref<kb::GameObject>& r, const kb::Sprite& s) {
    if (kb::GameObject* g = r.get())
        if (auto* img = g->getComponent<kb::Image>()) img->sprite = s;
}

void setText(const kb::Ref<kb::Text>& r, int value) {
    if (kb::Text* t = r.get()) t->text = std::to_string(value);
}

using State = eGAME_STATE;

}  // namespace

void UI_handlerScript::reflect(kb::ClassBuilder<UI_handlerScript>& c) {
    using U = UI_handlerScript;
    // The text given here, not the C++ member name, is what a call by name must use: OnMoreClick,
    // for one, leads to openStoreSearch. An operation passed as text, as OnButtonclick does
    // through leave, has to be listed, and one used as a delayed call must take no argument.
    c.staticField("Instance", &U::Instance)
        .field("GameplayTimer", &U::GameplayTimer)
        .field("Gametask", &U::Gametask)
        .field("mscript_Carref", &U::mscript_Carref)
        .field("MyuibuttonScript", &U::MyuibuttonScript)
        .field("FuelBar", &U::FuelBar)
        .field("go_HUDbuttons", &U::go_HUDbuttons)
        .field("go_CarControls", &U::go_CarControls)
        .field("go_instruction", &U::go_instruction)
        .field("go_tutorial", &U::go_tutorial)
        .field("go_AIfollowBar", &U::go_AIfollowBar)
        .field("_goDrive", &U::_goDrive)
        .field("_goReverce", &U::_goReverce)
        .field("SActivedrive", &U::SActivedrive)
        .field("SActivereverse", &U::SActivereverse)
        .field("SdisDrive", &U::SdisDrive)
        .field("SdisReverse", &U::SdisReverse)
        .field("RedSignal", &U::RedSignal)
        .field("Greensignal", &U::Greensignal)
        .field("_goPause", &U::_goPause)
        .field("min", &U::min)
        .field("sec", &U::sec)
        .field("_SoundOn", &U::_SoundOn)
        .field("soundButton", &U::soundButton)
        .field("sound", &U::sound)
        .field("_goLevelfailed", &U::_goLevelfailed)
        .field("mfGamePlayTime", &U::mfGamePlayTime)
        .field("mg_LifeObj", &U::mg_LifeObj)
        .field("go_Levelcompleted", &U::go_Levelcompleted)
        .field("mtMyscore", &U::mtMyscore)
        .field("mtBestScore", &U::mtBestScore)
        .field("_goStar1", &U::_goStar1)
        .field("_goStar2", &U::_goStar2)
        .field("_goStar3", &U::_goStar3)
        .field("Storesearchlink", &U::Storesearchlink)
        .field("Publishername", &U::Publishername)
        .op("OnButtonclick", &U::OnButtonclick)
        .op("SetuiSignal", &U::SetuiSignal)
        .op("deacivateSignal", &U::deacivateSignal)
        .op("CloseTutorial", &U::CloseTutorial)
        .op("Call_AddLife", &U::Call_AddLife)
        .op("OnBtn_Click", &U::OnBtn_Click)
        .op("ShowLevelFailed", &U::ShowLevelFailed)
        .op("EnanbleLEvelCompleted", &U::EnanbleLEvelCompleted)
        .op("Enablecontrol", &U::Enablecontrol)
        .op("DisableControl", &U::DisableControl)
        .op("ResetAfterVidoe", &U::ResetAfterVidoe)
        .op("SetTaskMission", &U::SetTaskMission)
        .op("Storesearch", &U::Storesearch)
        // Reached by delayed calls of this class and by scene bindings.
        .op("OnShowInstruction", &U::OnShowInstruction)
        .op("CloseInstruction", &U::CloseInstruction)
        .op("ShowTutorial", &U::ShowTutorial)
        .op("OnPauseClick", &U::OnPauseClick)
        .op("OnResume", &U::OnResume)
        .op("ChangeState", &U::ChangeState)
        .op("ShowLevelcompleted", &U::ShowLevelcompleted)
        .op("OnNextLevelClick", &U::OnNextLevelClick)
        .op("OnRetryClick", &U::OnRetryClick)
        .op("OnMenuClick", &U::OnMenuClick)
        .op("StopTime", &U::StopTime)
        .op("CallAdd", &U::CallAdd)
        .op("EnableHUDcomponents", &U::EnableHUDcomponents)
        // The panels' sound and store-search buttons: the dispatcher reaches these only in the
        // Pause and LevelFailed states, which the layer itself never enters.
        .op("SoundOnbutton", &U::SoundOnbutton)
        .op("OnMoreClick", &U::openStoreSearch);
}
KB_COMPONENT(UI_handlerScript);

void UI_handlerScript::Start() {
    Instance = this;
    ChangingDrivedotton();
    Invoke(&UI_handlerScript::OnShowInstruction, 0.2f);
}

void UI_handlerScript::setCarControl(bool on) {
    if (kb::BusController* car = mscript_Carref.get()) car->playerControlled = on;
}

// ---- the button dispatcher

void UI_handlerScript::OnButtonclick(std::string name) {
    auto& state = StaticVAriables::mGameState;
    // Accepted in every state. Since the state is None by the time the switch is reached, no
    // second action can follow from the same click.
    if (name == "Instruction") {
        state = State::None;
        Invoke(&UI_handlerScript::OnShowInstruction, 0);
    }
    // Each row: a state, a button name, what it does.
    auto leave = [&](const char* op) {
        // The state is cleared at once, though the operation itself is a delayed call. A second
        // click on Pause before OnPauseClick has run therefore finds None, matches no row and is
        // dropped.
        state = State::None;
        Invoke(op, 0);
    };
    // A name counts only in the states that list it: Retry acts in LevelFailed, LevelComplete and
    // Pause, but does nothing in GamePlay.
    switch (state) {
        case State::Instruction:
            if (name == "Close") leave("CloseInstruction");
            break;
        case State::GamePlay:
            if (name == "Pause") leave("OnPauseClick");
            else if (name == "Drive") ChangingDrivedotton();
            else if (name == "Reverse") {
                kb::log::debug("caling reverce");
                ChangingReversebutton();
            }
            break;
        case State::LevelFailed:
            if (name == "Retry") leave("OnRetryClick");
            else if (name == "Home") leave("OnMenuClick");
            else if (name == "More") openStoreSearch();
            break;
        case State::LevelComplete:
            if (name == "Retry") leave("OnRetryClick");
            else if (name == "Next") Invoke(&UI_handlerScript::OnNextLevelClick, 0);
            else if (name == "Home") leave("OnMenuClick");
            break;
        case State::Pause:
            if (name == "Resume") leave("OnResume");
            else if (name == "Retry") leave("OnRetryClick");
            else if (name == "Home") leave("OnMenuClick");
            else if (name == "SoundOn") SoundOnbutton();
            else if (name == "More") openStoreSearch();
            break;
        case State::Tutorial: state = State::None; break;
        default: break;
    }
}

std::string UI_handlerScript::Storesearch() const {
    return Searchlink(Storesearchlink, "pub:" + Publishername);
}

void UI_handlerScript::openStoreSearch() {
    SoundOnbutton();
    LinkOpener::Open(Storesearch());
}

// ---- drive, reverse and sound buttons

void UI_handlerScript::ChangingDrivedotton() {
    setSprite(_goDrive, SActivedrive);
    setSprite(_goReverce, SdisReverse);
}

void UI_handlerScript::ChangingReversebutton() {
    kb::log::debug("calling");
    setSprite(_goDrive, SdisDrive);
    setSprite(_goReverce, SActivereverse);
}

void UI_handlerScript::SoundOnbutton() {
    // A list shorter than two looks leaves the button's picture alone rather than read past it.
    const bool looks = soundButton.size() >= 2;
    if (sound != 0) {
        sound = 0;
        if (looks) setSprite(_SoundOn, soundButton[1]);
    } else {
        if (looks) setSprite(_SoundOn, soundButton[0]);
        sound = 1;
    }
}

// ---- HUD groups

void UI_handlerScript::DisableHUDcomponents() {
    show(go_HUDbuttons, false);
    show(go_CarControls, false);
    show(go_AIfollowBar, false);
}

void UI_handlerScript::EnableHUDcomponents() {
    show(go_HUDbuttons, true);
    show(go_CarControls, true);
    // The object's active flag and the Canvas's enabled flag are separate switches.
    // DisableHUDcomponents clears only the first, but showing sets both, so a canvas disabled
    // elsewhere comes back too.
    if (kb::GameObject* g = go_CarControls.get())
        if (auto* canvas = g->getComponent<kb::Canvas>()) canvas->setEnabled(true);
    // The follow bar belongs to Tailing levels only, so it is set from the level type; in other
    // levels this line keeps it hidden.
    show(go_AIfollowBar, StaticVAriables::mLevelstate == eLEVEL_TYPE::Tailing);
}

void UI_handlerScript::Enablecontrol() { show(go_CarControls, true); }
void UI_handlerScript::DisableControl() { show(go_CarControls, false); }

// ---- instruction and tutorial

void UI_handlerScript::OnShowInstruction() {
    StaticVAriables::mGameState = State::None;
    DisableHUDcomponents();
    show(go_instruction, true);
    setCarControl(false);
}

void UI_handlerScript::CloseInstruction() {
    StaticVAriables::mGameState = State::None;
    // What counts is that the key exists, not its value. Without it the tutorial comes after 0.4 s
    // and play begins only once CloseTutorial has run; with it play begins without added delay and
    // the HUD follows 0.2 s later.
    if (!kb::PlayerPrefs::hasKey(kTutorialKey)) {
        Invoke(&UI_handlerScript::ShowTutorial, 0.4f);
    } else {
        Invoke(&UI_handlerScript::ChangeState, 0);
        Invoke(&UI_handlerScript::EnableHUDcomponents, 0.2f);
    }
}

void UI_handlerScript::ShowTutorial() {
    StaticVAriables::mGameState = State::None;
    show(go_tutorial, true);
    // The HUD appears while the state is still None and the car is not yet the player's, so Pause,
    // Drive and Reverse do nothing through OnButtonclick until the tutorial is closed.
    Invoke(&UI_handlerScript::EnableHUDcomponents, 0.2f);
}

void UI_handlerScript::CloseTutorial() {
    // Written on closing, not on showing, so a tutorial cut off before this point is shown again
    // next time.
    kb::PlayerPrefs::setInt(kTutorialKey, 1);
    StaticVAriables::mGameState = State::None;
    Invoke(&UI_handlerScript::ChangeState, 0);
}

// The one place in this class that enters GamePlay or gives the car to the player, so each way
// into play has to end here.
void UI_handlerScript::ChangeState() {
    StaticVAriables::mGameState = State::GamePlay;
    setCarControl(true);
}

// ---- pause

void UI_handlerScript::OnPauseClick() {
    // The time scale is left alone. At 0 the delayed calls that OnButtonclick schedules for
    // Resume, Retry and Home would not run, and the pause could not be left that way.
    DisableHUDcomponents();
    show(_goPause, true);
    setCarControl(false);
    SoundOnbutton();
}

void UI_handlerScript::OnResume() {
    StaticVAriables::mGameState = State::None;
    Invoke(&UI_handlerScript::EnableHUDcomponents, 0);
    Invoke(&UI_handlerScript::ChangeState, 0);
}

void UI_handlerScript::OnclosePause() {}

// ---- traffic-signal indicator

void UI_handlerScript::SetuiSignal(bool green) {
    show(RedSignal, !green);
    show(Greensignal, green);
}

void UI_handlerScript::deacivateSignal() {
    show(RedSignal, false);
    show(Greensignal, false);
}

// ---- extra life and level failed

void UI_handlerScript::Call_AddLife() {
    kb::log::debug("AdLife");
    show(mg_LifeObj, true);
    // Once this has fired, only OnBtn_Click with Close or ResetAfterVidoe sets the time scale back
    // to 1 in this class.
    Invoke(&UI_handlerScript::StopTime, 0.5f);
}

void UI_handlerScript::StopTime() { kb::Time::setTimeScale(0); }

void UI_handlerScript::OnBtn_Click(std::string name) {
    if (name == "Close") {
        show(mg_LifeObj, false);
        // Closed within half a second, the pending StopTime would still fire and hold the time
        // at 0 behind the failed panel: no delayed call (RETRY, HOME) would ever run again.
        CancelInvoke(&UI_handlerScript::StopTime);
        kb::Time::setTimeScale(1);
        ShowLevelFailed();
    }
}

// The video's end: the panel goes, and with it the stop StopTime put on the time (nothing else
// would ever start it again).
void UI_handlerScript::ResetAfterVidoe() {
    show(mg_LifeObj, false);
    CancelInvoke(&UI_handlerScript::StopTime);
    kb::Time::setTimeScale(1);
}

void UI_handlerScript::ShowLevelFailed() {
    // Hidden ahead of the state check, so the life panel goes even when the level already counts
    // as failed and the rest is skipped.
    show(mg_LifeObj, false);
    if (StaticVAriables::mGameState == State::LevelFailed) return;
    Invoke(&UI_handlerScript::CallAdd, 0.2f);
    StaticVAriables::mGameState = State::None;
    setCarControl(false);
    show(_goLevelfailed, true);
    kb::log::debug("Level failed");
    DisableHUDcomponents();
    int& fails = StaticVAriables::LevelfailedCount;
    // The count runs 0, 1, 2, 3, 4 and back to 0: at 4 it is raised to 5 and reset at once. A
    // value above 5 set elsewhere would stay as it is, neither raised nor reset.
    if (fails <= 5) {
        ++fails;
        if (fails >= 5) fails = 0;
    }
}

void UI_handlerScript::CallAdd() {}

// ---- level completed

void UI_handlerScript::EnanbleLEvelCompleted() {
    // During the one second before the panel appears the state is None, so a Pause click is
    // dropped and cannot open the pause panel over the result.
    StaticVAriables::mGameState = State::None;
    setCarControl(false);
    Invoke(&UI_handlerScript::ShowLevelcompleted, 1);
}

void UI_handlerScript::ShowLevelcompleted() {
    show(go_Levelcompleted, true);
    Invoke(&UI_handlerScript::CallAdd, 0.2f);
    DisableHUDcomponents();
    ShowScore();
    ShowStarAndScore();
}

void UI_handlerScript::ShowScore() {
    setText(mtMyscore, StaticVAriables::_iScore);
    setText(mtBestScore, kb::PlayerPrefs::getInt(kTotalMoneyKey));
}

void UI_handlerScript::ShowStarAndScore() {}
void UI_handlerScript::SetTaskMission() {}

// ---- leaving the level

void UI_handlerScript::OnNextLevelClick() {
    // Stops at kLastLevel: 24 becomes 25, and 25 stays 25, so the last level then remains the
    // current one.
    if (StaticVAriables::_iCurrentLevel < kLastLevel) ++StaticVAriables::_iCurrentLevel;
    StaticVAriables::_SceneToLoad = "Menu";
    kb::SceneManager::loadScene("LoadingScene");
}

void UI_handlerScript::OnRetryClick() {
    // Copied: the load keeps the name while the current scene goes away.
    const std::string again = kb::SceneManager::activeSceneName();
    kb::SceneManager::loadScene(again);
}

void UI_handlerScript::OnMenuClick() {
    StaticVAriables::_SceneToLoad = "Menu";
    kb::SceneManager::loadScene("LoadingScene");
}
