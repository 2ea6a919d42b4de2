/*
 * Passes each switch on to the current bus and paints the icons from the bus's own state every
 * frame. The bus is looked up again on each call through `CheckTrigger::Obj`, so nothing about it
 * is kept here, and with no bus the lamp, door and kneel switches do nothing. Because the icons
 * read the bus and not the key presses, they also follow changes made elsewhere.
 */
#include "level/Buscontrols.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "vehicle/BusAudio.h"
#include "vehicle/BusLamps.h"

void Buscontrols::reflect(kb::ClassBuilder<Buscontrols>& c) {
    c.field("Hornsound", &Buscontrols::Hornsound)
        .field("Ticksound", &Buscontrols::Ticksound)
        .field("Lefticon", &Buscontrols::Lefticon)
        .field("Righticon", &Buscontrols::Righticon)
        .field("Headlighticon", &Buscontrols::Headlighticon)
        .field("Hazardicon", &Buscontrols::Hazardicon)
        .field("Doorsicon", &Buscontrols::Doorsicon)
        .field("Kneelicon", &Buscontrols::Kneelicon)
        .field("Horns", &Buscontrols::Horns)
        .op("Horn", &Buscontrols::Horn)
        .op("Headlights", &Buscontrols::Headlights)
        .op("Leftindicator", &Buscontrols::Leftindicator)
        .op("Rightindicator", &Buscontrols::Rightindicator)
        .op("Hazards", &Buscontrols::Hazards)
        .op("Doors", &Buscontrols::Doors)
        .op("Kneel", &Buscontrols::Kneel);
}
KB_COMPONENT(Buscontrols)

kb::BusLamps* Buscontrols::lamps() {
    // The lamps are added by the first lamp switch that finds none. `Ticksound` is handed over
    // only at that moment, so a bus that already has lamps keeps the tick it came with.
    CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!bus) return nullptr;
    kb::GameObject* go = bus->gameObject();
    auto* l = go->getComponent<kb::BusLamps>();
    if (!l) {
        l = go->addComponent<kb::BusLamps>();
        if (l) l->tick = Ticksound;
    }
    return l;
}

void Buscontrols::Horn() {
    // Counts the press itself, so it goes up even when no sound is found to play.
    ++Horns;
    CheckTrigger* bus = CheckTrigger::Obj.get();
    if (auto* own = bus ? bus->gameObject()->getComponent<kb::BusAudio>() : nullptr; own && own->horn.get()) {
        own->Horn();
        return;
    }
    // The fallback sound is left to finish: a press while it is playing does not restart it.
    if (kb::AudioSource* s = Hornsound.get(); s && !s->isPlaying()) s->play();
}

void Buscontrols::Headlights() {
    if (kb::BusLamps* l = lamps()) l->toggleHeadlights();
}
void Buscontrols::Leftindicator() {
    if (kb::BusLamps* l = lamps()) l->toggleLeft();
}
void Buscontrols::Rightindicator() {
    if (kb::BusLamps* l = lamps()) l->toggleRight();
}
void Buscontrols::Hazards() {
    if (kb::BusLamps* l = lamps()) l->toggleHazards();
}

void Buscontrols::Doors() {
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) bus->Doorkey();
}
void Buscontrols::Kneel() {
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) bus->Kneelkey();
}

void Buscontrols::LateUpdate() {
    // The switches come and go with the dashboard (hidden while boarding and on the end screens).
    if (const UIcontrol* ui = UIcontrol::Obj.get())
        if (const kb::GameObject* dash = ui->Canvasdashboard.get())
            if (transform().localScale().x != dash->transform().localScale().x)
                transform().setLocalScale(dash->transform().localScale());
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    // Looks the lamps up directly instead of through `lamps()`, which would add them to the bus
    // just to draw icons. Without a bus or lamps the icons are drawn as off.
    const kb::BusLamps* l = bus ? bus->gameObject()->getComponent<kb::BusLamps>() : nullptr;
    const auto show = [](const kb::Ref<kb::Image>& icon, bool on, float r, float g, float b) {
        // Off is white at a quarter of full alpha, so the icon's shape stays faintly visible.
        if (kb::Image* i = icon.get()) i->color = on ? kb::Color{r, g, b, 1} : kb::Color{1, 1, 1, 0.25f};
    };
    show(Lefticon, l && l->leftLit(), 0.2f, 0.9f, 0.3f);
    show(Righticon, l && l->rightLit(), 0.2f, 0.9f, 0.3f);
    show(Headlighticon, l && l->headlights, 0.3f, 0.6f, 1);
    show(Hazardicon, l && l->hazards, 1, 0.3f, 0.2f);
    show(Doorsicon, bus && bus->Doorsopen, 0.98f, 0.76f, 0.12f);
    show(Kneelicon, bus && bus->Kneeling, 0.3f, 0.6f, 1);
}
