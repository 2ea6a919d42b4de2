#include "menus/Menupage.h"

#include "engine/reflect/Reflect.h"
#include "profile/Storepage.h"

void Menupage::Awake() {
    Storepage::Initializedata();
    Obj = this;
}

void Menupage::reflect(kb::ClassBuilder<Menupage>& c) {
    // The key names are constants: scripts and tools may read them, nothing may change them.
    c.staticGetter("Levelsunlocked", +[]() { return Menupage::Levelsunlocked; })
        .staticGetter("Upgradestatus", +[]() { return Menupage::Upgradestatus; })
        .staticGetter("Totalcash", +[]() { return Menupage::Totalcash; })
        .staticGetter("Upgradepagehandshown", +[]() { return Menupage::Upgradepagehandshown; })
        .staticField("IsMenushown", &Menupage::IsMenushown)
        .staticField("Obj", &Menupage::Obj);
}

KB_COMPONENT(Menupage)
