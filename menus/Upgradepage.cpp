/*
 * Runs the bus garage around one index, count, the bus on show. The arrow buttons change count,
 * refresh the price and the buy or select button, and set a target that FixedUpdate slides the bus
 * group towards. Buying goes through Storepage, which holds the cash and the ownership; selecting
 * hands count + 1 to UIcontrol and opens the levels page. The group's position is static and
 * outlives a single page object, so each opening puts the group back in step with count.
 */
#include "menus/Upgradepage.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "level/UIcontrol.h"
#include "menus/CheckCash.h"
#include "menus/Levelselection.h"
#include "menus/Menupage.h"
#include "profile/Storepage.h"

void Upgradepage::reflect(kb::ClassBuilder<Upgradepage>& c) {
    c.staticField("Obj", &Upgradepage::Obj)
        .field("_Thisanim", &Upgradepage::_Thisanim)
        .field("Allbuses", &Upgradepage::Allbuses)
        .field("Allcosts", &Upgradepage::Allcosts)
        .field("_Pricetext", &Upgradepage::_Pricetext)
        .field("Buybtn", &Upgradepage::Buybtn)
        .field("Selectbtn", &Upgradepage::Selectbtn)
        .field("Handanim", &Upgradepage::Handanim)
        .staticField("IsShownallBuses", &Upgradepage::IsShownallBuses)
        .field("Allbusesgrp", &Upgradepage::Allbusesgrp)
        .field("Skipset", &Upgradepage::Skipset)
        .field("Blurimage", &Upgradepage::Blurimage)
        .field("Prev", &Upgradepage::Prev)
        .field("Next", &Upgradepage::Next)
        .field("_Checkcashref", &Upgradepage::_Checkcashref)
        .field("LevelsPanel", &Upgradepage::LevelsPanel)
        .field("Notenoughcash", &Upgradepage::Notenoughcash)
        .staticField("currentpos", &Upgradepage::currentpos)
        .field("Desiredpos", &Upgradepage::Desiredpos)
        .field("Movenow", &Upgradepage::Movenow)
        .field("IsNextButtonClicked", &Upgradepage::IsNextButtonClicked)
        .field("IsPrevButtonClicked", &Upgradepage::IsPrevButtonClicked)
        .field("count", &Upgradepage::count)
        .op("Upgradeup", &Upgradepage::Upgradeup)
        .op("Upgradedown", &Upgradepage::Upgradedown)
        .op("Nextclicked", &Upgradepage::Nextclicked)
        .op("Prevclicked", &Upgradepage::Prevclicked)
        .op("Checkstatus", &Upgradepage::Checkstatus)
        .op("Buyvehilcenow", &Upgradepage::Buyvehilcenow)
        .op("ShowMenuPage", &Upgradepage::ShowMenuPage)
        .op("ShowLevelsPage", &Upgradepage::ShowLevelsPage)
        .op("Skipbuttonclicked", &Upgradepage::Skipbuttonclicked);
}
KB_COMPONENT(Upgradepage);

namespace {

// A reference that is not set is skipped, so scene objects such as Notenoughcash can be left out.
void setActive(const kb::Ref<kb::GameObject>& obj, bool on) {
    if (kb::GameObject* g = obj.get()) g->setActive(on);
}

void clickSound() {
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
}

}  // namespace

void Upgradepage::Awake() {
    Obj = this;
    setActive(Handanim, false);
    setActive(Skipset, false);
    setActive(Blurimage, false);
    setActive(Notenoughcash, false);
    // Back from a level, the garage opens on the bus the player chose and drove, so that
    // SELECT picks it again; one not owned (any more) or out of range falls back to bus 0.
    const int chosen = UIcontrol::Selectedbus - 1;
    // A Selectedbus of 3 gives chosen 2, which needs at least three buses and bus 2 owned. Bus 0
    // needs no case here, as count already starts at 0.
    if (chosen > 0 && chosen <= lastIndex() && Storepage::Isbusowned(chosen)) count = chosen;
}

// Writes the whole vector, so x and y come from currentpos too, not from the group.
void Upgradepage::placeGroup() {
    if (kb::GameObject* grp = Allbusesgrp.get()) grp->transform().setPosition(currentpos);
}

void Upgradepage::FixedUpdate() {
    kb::GameObject* grp = Allbusesgrp.get();
    if (!grp) return;
    if (!IsShownallBuses && Movenow) {
        currentpos = grp->transform().position();
        currentpos.z += kSpeed;
        if (currentpos.z >= farthest()) Skipbuttonclicked();
        currentpos.z = kb::clamp(currentpos.z, 0, farthest());
        grp->transform().setPosition(currentpos);
    }
    // Each step reads the group's real position, moves it 0.5 and writes it back. From bus 1 to
    // bus 2 the target is 40, so z runs from 20 to 40 in 40 steps, and the flag clears on the step
    // that arrives. It lands exactly because kStep is a whole multiple of kSpeed; with another
    // ratio the group would stop a little past its place.
    if (IsNextButtonClicked) {
        currentpos = grp->transform().position();
        currentpos.z += kSpeed;
        if (currentpos.z >= Desiredpos) IsNextButtonClicked = false;
        // Clamped after the arrival test, so a click at the last bus, where count stays put, ends
        // the slide without pushing the group beyond the row.
        currentpos.z = kb::clamp(currentpos.z, 0, farthest());
        grp->transform().setPosition(currentpos);
    }
    // The same slide towards 0: from bus 2 to bus 1 z falls from 40 to 20, and the arrival test is
    // turned round to match.
    if (IsPrevButtonClicked) {
        currentpos = grp->transform().position();
        currentpos.z -= kSpeed;
        if (currentpos.z <= Desiredpos) IsPrevButtonClicked = false;
        currentpos.z = kb::clamp(currentpos.z, 0, farthest());
        grp->transform().setPosition(currentpos);
    }
}

void Upgradepage::Upgradeup() {
    gameObject()->setActive(true);
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger("Open");
    setActive(Blurimage, true);
    // The hint needs the stored text to be exactly "false"; any other text keeps it hidden.
    // Writing "true" right away stops the next opening from showing it again.
    if (kb::PlayerPrefs::getString(Menupage::Upgradepagehandshown) == "false") {
        setActive(Handanim, true);
        kb::PlayerPrefs::setString(Menupage::Upgradepagehandshown, "true");
    }
    // Opened on a later bus, both arrows must say where the player can still go.
    setActive(Prev, count > 0);
    setActive(Next, count < lastIndex());
    Checkstatus();
    // A new visit starts again at bus 0 while the carousel position is kept for the run; the
    // bus on show and the bus the price belongs to must agree, so the group goes to count's
    // place, and a step left unfinished when the page closed is over.
    currentpos.z = kStep * static_cast<float>(count);
    IsNextButtonClicked = false;
    IsPrevButtonClicked = false;
    placeGroup();
    if (CheckCash* cash = _Checkcashref.get()) cash->Checkcashnow();
}

// Leaves count, currentpos and the slide flags as they are. The next Upgradeup keeps count and
// resets the other two from it.
void Upgradepage::Upgradedown() {
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger("Close");
    setActive(Handanim, false);
    setActive(Blurimage, false);
    gameObject()->setActive(false);
}

// An owned bus has nothing left to pay: its price line says so instead of a number.
void Upgradepage::Checkstatus() {
    if (kb::Text* t = _Pricetext.get()) {
        // Ownership is tested first, so a bus with a cost still reads OWNED. The range check is
        // needed because Allcosts is a separate list from Allbuses and may differ in length.
        if (Storepage::Isbusowned(count)) t->text = "OWNED";
        else if (count >= 0 && count < static_cast<int>(Allcosts.size()))
            t->text = std::to_string(Allcosts[static_cast<size_t>(count)]);
    }
    // A refusal belongs to the bus it was given for, so the note goes when another bus comes up.
    setActive(Notenoughcash, false);
    CheckVehiclestatus();
}

// Both buttons go off before one comes on, so buy and select are not offered together for the same
// bus.
void Upgradepage::CheckVehiclestatus() {
    setActive(Buybtn, false);
    setActive(Selectbtn, false);
    if (Storepage::Isbusowned(count)) setActive(Selectbtn, true);
    else setActive(Buybtn, true);
}

// count moves first, because Checkstatus and Desiredpos both work from it. With three buses, a
// click on bus 1 makes count 2, hides Next, shows Prev and sets the target to 40.
void Upgradepage::Nextclicked() {
    if (count < lastIndex()) ++count;
    if (count >= lastIndex()) setActive(Next, false);
    setActive(Prev, true);
    Checkstatus();
    IsNextButtonClicked = true;
    // The target comes from count, not from where the group is now, so quick clicks add up: two
    // from bus 0 give 40, and the slide simply runs on to it.
    Desiredpos = kStep * static_cast<float>(count);
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->Playbuttonsound();
        menu->Playswipesound();
    }
    setActive(Handanim, false);
}

// Mirrors Nextclicked: from bus 1 count becomes 0, Prev is hidden, Next is shown and the target is
// 0.
void Upgradepage::Prevclicked() {
    if (count > 0) --count;
    if (count <= 0) setActive(Prev, false);
    setActive(Next, true);
    Checkstatus();
    IsPrevButtonClicked = true;
    Desiredpos = kStep * static_cast<float>(count);
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->Playbuttonsound();
        menu->Playswipesound();
    }
    setActive(Handanim, false);
}

// The conditions run in order: the price must exist before it is read, and Buybus is called only
// when the cash covers it. Cash equal to the price is enough. A false result from Buybus also ends
// in the refusal note.
void Upgradepage::Buyvehilcenow() {
    const bool priced = count >= 0 && count < static_cast<int>(Allcosts.size());
    const int wallet = Storepage::Getcash();
    // A bus without a price cannot be bought.
    if (priced && wallet >= Allcosts[static_cast<size_t>(count)] &&
        Storepage::Buybus(count, Allcosts[static_cast<size_t>(count)])) {
        // Reads the ownership again, so the price line and the buttons follow the purchase.
        Checkstatus();
        if (CheckCash* cash = _Checkcashref.get()) cash->Checkcashnow();
    } else {
        // The note hides itself after a moment (its own timed hide in the scene data).
        setActive(Notenoughcash, true);
    }
    clickSound();
}

void Upgradepage::ShowMenuPage() {
    Upgradedown();
    if (Menupage* menu = Menupage::Obj.get()) {
        if (kb::Camera* cam = menu->Buscamera.get()) cam->fieldOfView = 60;
        menu->Invoke(&Menupage::MenuUp, 0.45f);
    }
    // Closing can cut a slide short, so the group jumps to its bus: with count 2 and z at 33 it
    // goes to 40.
    currentpos.z = kStep * static_cast<float>(count);
    placeGroup();
    clickSound();
}

void Upgradepage::ShowLevelsPage() {
    Upgradedown();
    // Selectedbus counts from 1 and count from 0, so bus 2 is stored as 3; Awake takes the 1 off
    // again.
    UIcontrol::Selectedbus = count + 1;
    setActive(LevelsPanel, true);
    gameObject()->setActive(false);
    // Queued on the levels page, since this one is already switched off.
    if (Levelselection* levels = Levelselection::Obj.get()) levels->Invoke(&Levelselection::LevelUp, 0.5f);
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->Playlevelselectionsound();
        menu->Playbuttonsound();
    }
}

void Upgradepage::Skipbuttonclicked() {
    Movenow = false;
    IsShownallBuses = true;
    Upgradeup();
    // Must follow Upgradeup, which moves the group to count's place and would overwrite this.
    currentpos.z = 0;
    placeGroup();
    setActive(Skipset, false);
    clickSound();
}
