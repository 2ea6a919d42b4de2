// The level scene's HUD and outcome controller: countdown, health, stars, driving controls, and
// the complete, fail, pre-complete and pause screens with their buttons. One per level scene, on
// the level's UI canvas; the bus, the continue page and the cargo watch reach it through Obj.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
class Image;
class Animator;
class AudioSource;
}  // namespace kb
class CheckTrigger;
class CheckCash;
class Charactermove;

class UIcontrol : public kb::Component {
public:
    static inline kb::Ref<UIcontrol> Obj;            // the live HUD of the current level
    static inline int Selectedlevelnumber = 1;        // 1-based, chosen in the level list
    static inline int Selectedbus = 1;                // garage slot + 1, chosen in the garage

    int LevelTarget = 1;
    int Noofstopsreached = 0;
    kb::Ref<kb::GameObject> Resumepage;
    kb::Ref<kb::GameObject> Canvasdashboard;
    kb::Ref<kb::GameObject> Controllerbuttons;
    kb::Ref<kb::GameObject> Topbuttons;
    kb::Ref<kb::GameObject> Cinematicview;
    kb::Ref<kb::GameObject> Pausebtn;
    kb::Ref<kb::GameObject> Healthsetup;
    kb::Ref<kb::GameObject> Signaljump;
    kb::Ref<kb::GameObject> Targetnotachieved;
    kb::Ref<kb::GameObject> Parkpropery;
    kb::Ref<kb::GameObject> Levelcompletobj;
    kb::Ref<kb::GameObject> Levelfailobj;
    kb::Ref<kb::GameObject> Prelevelcompleteobj;
    kb::Ref<kb::GameObject> Pausepage;
    kb::Ref<kb::GameObject> Loadingpage;
    std::vector<int> Totaltimervalues;                // seconds per level, index = level - 1
    int Timervalue = 120;                             // may go below 0 through a red-light penalty
    int Totaltimetaken = 0;
    bool IsTimerStopped = false;
    kb::Ref<kb::Text> Rewardtext;
    kb::Ref<kb::Text> Lfstopstext;
    kb::Ref<kb::Text> Lfpassengerstext;
    kb::Ref<kb::Text> LfTimetakentext;
    kb::Ref<kb::Text> LCstopstext;
    kb::Ref<kb::Text> LCpassengerstext;
    kb::Ref<kb::Text> LCtimetakentext;
    // The complete screen's figures of the bus driver's job (optional): fares the passengers paid,
    // passengers a full bus left waiting, and how comfortable the ride was.
    kb::Ref<kb::Text> LCfarestext;
    kb::Ref<kb::Text> LCwaitingtext;
    kb::Ref<kb::Text> LCcomforttext;
    kb::Ref<kb::Text> Timertext;
    kb::Ref<CheckTrigger> _Checktriggerobj;
    kb::Ref<kb::Image> Mapcamimage;
    kb::Ref<kb::Image> Steeringcontrol;
    kb::Ref<kb::Image> Steeringimgdummy;
    kb::Ref<kb::GameObject> Smokeobj;
    kb::Ref<kb::GameObject> Fireobj;
    kb::Ref<kb::GameObject> Helpset;
    kb::Ref<kb::Text> _Boardtext;
    std::vector<int> Allleveltargets;
    int Rewardvalue = 1000;
    std::vector<int> Totalrewardvalues;
    kb::Ref<kb::Image> Healthimg;
    int Starcount = 0;
    kb::Ref<kb::Animator> Staranim;
    std::vector<kb::Ref<kb::GameObject>> Stars;       // at least 4
    std::vector<kb::Ref<kb::Image>> Assignstars;
    // The complete screen's star slots (backgrounds of Assignstars), shown only as far as the
    // level has stars; optional.
    std::vector<kb::Ref<kb::GameObject>> Starslots;
    kb::Ref<kb::AudioSource> Playbg;
    kb::Ref<kb::AudioSource> Completebg;
    kb::Ref<kb::AudioSource> Failbg;
    kb::Ref<kb::AudioSource> Buttonsoundsource;
    kb::AudioClip Timerup;
    kb::AudioClip Crashed;
    bool IsLevelcomplete = false;
    bool IsLevelfail = false;
    bool IsCrashed = false;
    kb::Ref<kb::Image> Parkingfillbarimg;
    kb::Ref<kb::GameObject> Parkingset;
    std::vector<kb::Ref<CheckCash>> Checkcashobj;

private:
    float Minutes = 0;
    float Seconds = 0;

public:
    int Damagecount = 10;
    int Initialdamage = 10;

private:
    float fillcount = 1.0f;

public:
    void Awake() override;
    void Start() override;
    // A window that loses the focus pauses the run, as the pause button would.
    void Update() override;

    void Damagenow();
    void Disablecontrols();
    void Enablecontrols();
    void CheckStarnow();
    void Checkbuttonstatus();
    void CheckCashObjectsnow();
    void Buttonsound();

    void ShowLevelComplete();
    void ShowLevelFail();
    void ShowPreLevelComplete();
    void Levelfailretryclicked();
    void LevelcompleteNextclicked();
    void ShowPausepoppup();
    // Whether the run is being driven, so that a pause means something.
    bool pauseAllowed() const;
    // A page is over the road (continue, pause, an outcome screen): the world's contacts with the
    // bus cost it nothing then.
    bool Pageshown() const;
    // Passengers sitting on the bus's seats: the end screens' passenger figure.
    int Passengersboarded() const;
    void Hidepausepopup();
    void PauseResumeClicked();
    void PauseHomeClicked();
    void PauseRetryClicked();

    static void reflect(kb::ClassBuilder<UIcontrol>& c);

private:
    void CheckTimervalue();
    void CALL_LCAD();
    void CALL_LFAD();

    void writeStatistics(kb::Text* stops, kb::Text* passengers, kb::Text* timetaken);
    void showResumepage(const char* cause);

    void writeCompleteMessage();
    void writeJobFigures();

    void refreshPassengers();

    std::string timerBuffer_;  // reused by the once-a-second countdown text
    std::vector<kb::Ref<Charactermove>> passengers_;  // the level's, found at its start
    int shownPassengers_ = -1;  // the figure the open end screen shows; -1 while none is open
    int levelStops_ = 0;       // stop zones and stars of the selected level, counted at its start
    int levelStars_ = 0;
    bool hadFocus_ = true;
};
