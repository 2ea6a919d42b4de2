#include "ui_effects/Helppage.h"

void Helppage::reflect(kb::ClassBuilder<Helppage>& c) {
    c.field("Page", &Helppage::Page).op("Open", &Helppage::Open).op("Close", &Helppage::Close);
}
KB_COMPONENT(Helppage)

void Helppage::Awake() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

void Helppage::Open() {
    if (kb::GameObject* p = Page.get()) p->setActive(true);
}

void Helppage::Close() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}
