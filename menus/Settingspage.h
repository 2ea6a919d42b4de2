// The settings page, with the mute buttons for the run-wide mute (profile/GameSettings.h), which
// the page names IsMute.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "profile/GameSettings.h"

namespace kb {
class Animator;
}

class Settingspage : public kb::Component {
public:
    static inline kb::Ref<Settingspage> Obj;
    kb::Ref<kb::Animator> _Thisanim;     // the settings panel: "Open", "Close"
    static inline bool& IsMute = Soundmuted;
    kb::Ref<kb::GameObject> MuteObj;     // shown while the flag is set
    kb::Ref<kb::GameObject> Unmuteobj;   // shown while the flag is clear

    void Awake() override;

    void Settingsup();
    void Settingsdown();
    void ShowMenupagenow();
    void Mutenow();
    void UnMuteNow();
    // The page's BONUS pays this once its rewarded video has been watched (a Rewardoffer on the
    // button calls it), as the continue page's bonus does.
    void Addvideobonus();
    static constexpr int kVideobonus = 1000;

    static void reflect(kb::ClassBuilder<Settingspage>& c);

private:
    void Checkbuttonstatus();
};
