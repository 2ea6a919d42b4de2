/*
 * Applies the player's settings in two steps. Awake clears the run's flags, applies volume and
 * keys and decides whether the on-screen controls are hidden. The first LateUpdate then adjusts
 * the countdown, bus, camera and text through applyOnce, and later ones only hold hidden controls
 * at zero scale. applied_ keeps the second step to a single pass, because it adds to and
 * multiplies live values and a repeat would compound them.
 */
#include "level/Levelsettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "profile/GameSettings.h"
#include "profile/KeyBindings.h"
#include "vehicle/BusController.h"
#include "vehicle/ChaseCamera.h"

void Levelsettings::reflect(kb::ClassBuilder<Levelsettings>& c) {
    c.field("Assistmark", &Levelsettings::Assistmark)
        .field("Rewindmark", &Levelsettings::Rewindmark)
        .staticField("Rewound", &Levelsettings::Rewound)
        .field("Largetextscale", &Levelsettings::Largetextscale)
        .staticField("Timeassisted", &Levelsettings::Timeassisted)
        .field("Controlshidden", &Levelsettings::Controlshidden);
}
KB_COMPONENT(Levelsettings);

namespace {
void scaleTo(kb::GameObject* go, float s) {
    // Compares x alone because the scale is written equal on all three axes; a control already at
    // the wanted size is left untouched.
    if (go && go->transform().localScale().x != s) go->transform().setLocalScale({s, s, s});
}
}  // namespace

void Levelsettings::Awake() {
    // Both flags are static and outlive the component, so without this reset a new run would
    // inherit the marks of the last one.
    Timeassisted = false;
    Rewound = false;
    applyVolumeSettings();
    applyKeyBindings();
    const int shown = readSetting(Setting::Onscreencontrols);
    // 2 hides the controls outright, 0 hides them only where no touch screen is found, and other
    // values show them.
    Controlshidden = shown == 2 || (shown == 0 && kb::Input::touchScreens() == 0);
    if (kb::GameObject* mark = Assistmark.get()) mark->setActive(false);
    if (kb::GameObject* mark = Rewindmark.get()) mark->setActive(false);
}

void Levelsettings::Markrewound() {
    Rewound = true;
    if (auto* s = kb::findObjectOfType<Levelsettings>())
        if (kb::GameObject* mark = s->Rewindmark.get()) mark->setActive(true);
}

// On the first frame every Start has run, so the countdown and the bus are the level's own.
void Levelsettings::applyOnce() {
    applied_ = true;
    UIcontrol* ui = UIcontrol::Obj.get();
    if (ui && readSetting(Setting::Timeassist) == 1) {
        ui->Timervalue += kTimeAssistSeconds;
        Timeassisted = true;
        if (kb::GameObject* mark = Assistmark.get()) mark->setActive(true);
    }
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) {
        if (auto* drive = bus->gameObject()->getComponent<kb::BusController>()) {
            // A setting of 5 keeps the bus's own steering speed; 4 gives 0.8 of it.
            drive->steerSpeed *= static_cast<float>(readSetting(Setting::Steersensitivity)) / 5.0f;
            drive->autoCentre = readSetting(Setting::Autocentre) == 1;
        }
    }
    static constexpr float kDistanceScale[] = {0.75f, 1.0f, 1.35f};
    if (auto* cam = kb::findObjectOfType<kb::ChaseCamera>()) {
        // The setting is the index itself, so it must stay within 0 to 2; 1 keeps the camera as
        // the scene has it. Distance and height take the same factor, which preserves their ratio.
        const float k = kDistanceScale[readSetting(Setting::Cameradistance)];
        cam->distance *= k;
        cam->height *= k;
    }
    if (readSetting(Setting::Largetext) == 1 && Largetextscale > 0) {
        for (kb::GameObject* go : kb::Engine::get().objects()) {
            if (!go || !go->transform().isChildOf(&transform())) continue;
            // Adding 0.5 before the cast rounds to the nearest size: 16 at 1.3 is 20.8 and becomes
            // 21, where a bare cast would give 20.
            if (auto* t = go->getComponent<kb::Text>())
                t->fontSize = static_cast<int>(static_cast<float>(t->fontSize) * Largetextscale + 0.5f);
        }
    }
}

void Levelsettings::LateUpdate() {
    if (!applied_) applyOnce();
    if (!Controlshidden) return;
    // The HUD's own show and hide of the controls scales them back up; hidden stays hidden.
    if (const UIcontrol* ui = UIcontrol::Obj.get()) {
        scaleTo(ui->Controllerbuttons.get(), 0);
        if (kb::Image* wheel = ui->Steeringcontrol.get()) scaleTo(wheel->gameObject(), 0);
    }
}
