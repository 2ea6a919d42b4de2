// The settings page's rows beyond the mute switch: each row shows one of the player's settings
// and steps it down or up; every change is stored in the profile at once and applied where it
// can be (volumes, full screen, graphics quality, vsync, frame cap, full-screen size). A level
// reads the rest when it starts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Settingsoptions : public kb::Component {
public:
    std::vector<kb::Ref<kb::Text>> Valuetexts;  // entry k shows setting k (profile/GameSettings.h)

    void Awake() override;
    void OnEnable() override;

    void Stepup(int setting);
    void Stepdown(int setting);
    void Refresh();

    static void reflect(kb::ClassBuilder<Settingsoptions>& c);

    // What a row shows for a value: "80 %", "FULL SCREEN", "MPH", ...
    static const char* valueText(int setting, int value, char* buf, int size);

private:
    void step(int setting, int by);
};
