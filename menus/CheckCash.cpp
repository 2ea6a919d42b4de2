/*
 * Writes the amount from Storepage::Getcash into the text when the element is enabled. Code that
 * changes the wallet while it is on show must call Checkcashnow itself.
 */
#include "menus/CheckCash.h"

#include <string>

#include "engine/ui/Text.h"
#include "profile/Storepage.h"

void CheckCash::reflect(kb::ClassBuilder<CheckCash>& c) {
    c.staticField("Obj", &CheckCash::Obj)
        .field("_Cashtext", &CheckCash::_Cashtext)
        .op("Checkcashnow", &CheckCash::Checkcashnow);
}
KB_COMPONENT(CheckCash);

void CheckCash::Awake() { Obj = this; }

void CheckCash::OnEnable() { Checkcashnow(); }

void CheckCash::Checkcashnow() {
    if (kb::Text* t = _Cashtext.get()) t->text = std::to_string(Storepage::Getcash());
}
