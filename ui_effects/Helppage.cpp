/*
 * Shows and hides the page object, and builds the three text columns anew on each opening, so a
 * key rebound since the last one appears under its new label.
 */
#include "ui_effects/Helppage.h"

#include <string>

#include "engine/ui/Text.h"
#include "profile/KeyBindings.h"

void Helppage::reflect(kb::ClassBuilder<Helppage>& c) {
    c.field("Page", &Helppage::Page)
        .field("Actionstext", &Helppage::Actionstext)
        .field("Keystext", &Helppage::Keystext)
        .field("Padtext", &Helppage::Padtext)
        .op("Open", &Helppage::Open)
        .op("Close", &Helppage::Close);
}
KB_COMPONENT(Helppage);

void Helppage::Awake() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

void Helppage::Open() {
    if (kb::GameObject* p = Page.get()) p->setActive(true);
    std::string actions = "ACTION", keys = "KEY", pad = "CONTROLLER";
    // Each action adds exactly one line to all three strings, which keeps the rows level across
    // the columns.
    for (int k = 0; k < kKeyActionCount; ++k) {
        actions += "\n" + std::string(kKeyActions[k].label);
        keys += "\n" + keyLabel(boundKey(k));
        pad += "\n" + std::string(kKeyActions[k].pad);
    }
    // Each column is filled independently, so a missing text leaves the others working.
    if (kb::Text* t = Actionstext.get()) t->text = actions;
    if (kb::Text* t = Keystext.get()) t->text = keys;
    if (kb::Text* t = Padtext.get()) t->text = pad;
}

void Helppage::Close() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}
