#include "menus/Settingspage.h"

void Settingspage::reflect(kb::ClassBuilder<Settingspage>& c) {
    c.staticField("Obj", &Settingspage::Obj).staticField("IsMute", &Settingspage::IsMute);
}
KB_COMPONENT(Settingspage)

void Settingspage::Awake() { Obj = this; }
