/*
 * Closenow deactivates the object held in Panel, or the component's own object when that reference
 * yields null.
 */
#include "template/ClosePanel.h"

void ClosePanel::reflect(kb::ClassBuilder<ClosePanel>& c) {
    c.field("Panel", &ClosePanel::Panel).op("Closenow", &ClosePanel::Closenow);
}
KB_COMPONENT(ClosePanel);

void ClosePanel::Closenow() {
    kb::GameObject* g = Panel.get();
    (g ? g : gameObject())->setActive(false);
}
