// The template layer's HUD: the instruction panel at the start, the tutorial once per
// installation, handing the car to the player, drive/reverse and sound buttons, the pause,
// extra-life, level-failed and level-completed panels and the traffic-signal indicator.
//
// Buttons either call the operations below directly (bound in the scene data) or pass their
// name to OnButtonclick, which acts on the name by the template game state. Panels are hidden by
// their own close buttons in the scene data; this class only shows them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class BusController;
class DriveControl;
class Image;
class Text;
}  // namespace kb

class UI_handlerScript : public kb::Component {
public:
    static inline kb::Ref<UI_handlerScript> Instance;

    kb::Ref<kb::Text> GameplayTimer;
    kb::Ref<kb::Text> Gametask;

private:
    kb::Ref<kb::BusController> mscript_Carref;
    kb::Ref<kb::DriveControl> MyuibuttonScript;

public:
    kb::Ref<kb::Image> FuelBar;
    kb::Ref<kb::GameObject> go_HUDbuttons;
    kb::Ref<kb::GameObject> go_CarControls;
    kb::Ref<kb::GameObject> go_instruction;
    kb::Ref<kb::GameObject> go_tutorial;
    kb::Ref<kb::GameObject> go_AIfollowBar;
    kb::Ref<kb::GameObject> _goDrive;
    kb::Ref<kb::GameObject> _goReverce;
    kb::Sprite SActivedrive;
    kb::Sprite SActivereverse;
    kb::Sprite SdisDrive;
    kb::Sprite SdisReverse;
    kb::Ref<kb::GameObject> RedSignal;
    kb::Ref<kb::GameObject> Greensignal;
    kb::Ref<kb::GameObject> _goPause;

private:
    int min = 0;
    int sec = 0;

public:
    kb::Ref<kb::GameObject> _SoundOn;
    std::vector<kb::Sprite> soundButton;  // off look, on look

private:
    int sound = 0;

public:
    kb::Ref<kb::GameObject> _goLevelfailed;

private:
    float mfGamePlayTime = 0;

public:
    kb::Ref<kb::GameObject> mg_LifeObj;
    kb::Ref<kb::GameObject> go_Levelcompleted;
    kb::Ref<kb::Text> mtMyscore;
    kb::Ref<kb::Text> mtBestScore;
    kb::Ref<kb::GameObject> _goStar1;
    kb::Ref<kb::GameObject> _goStar2;
    kb::Ref<kb::GameObject> _goStar3;

    // Settings of the "More" buttons: a store search for the publisher's games. The publisher
    // name is percent-encoded into the query, so no character of it can change the link.
    std::string Storesearchlink = "https://play.google.com/store/search";
    std::string Publishername = "Kerbside Games";

    static constexpr const char* kTutorialKey = "Tutorial";
    static constexpr const char* kTotalMoneyKey = "TotalMoney";
    static constexpr int kLastLevel = 25;

    void Start() override;

    void OnButtonclick(std::string name);
    void SetuiSignal(bool green);
    void deacivateSignal();
    void CloseTutorial();
    void Call_AddLife();
    void OnBtn_Click(std::string name);
    void ShowLevelFailed();
    void EnanbleLEvelCompleted();
    void Enablecontrol();
    void DisableControl();
    void ResetAfterVidoe();
    void SetTaskMission();

    // The link the "More" buttons open.
    std::string Storesearch() const;

    static void reflect(kb::ClassBuilder<UI_handlerScript>& c);

private:
    void OnShowInstruction();
    void CloseInstruction();
    void ShowTutorial();
    void OnPauseClick();
    void OnResume();
    void ChangeState();
    void ShowLevelcompleted();
    void OnNextLevelClick();
    void OnRetryClick();
    void OnMenuClick();
    void StopTime();
    void CallAdd();
    void EnableHUDcomponents();
    void DisableHUDcomponents();
    void SoundOnbutton();
    void ShowScore();
    void ShowStarAndScore();
    void ChangingDrivedotton();
    void ChangingReversebutton();
    void OnclosePause();
    void setCarControl(bool on);
    void openStoreSearch();
};
