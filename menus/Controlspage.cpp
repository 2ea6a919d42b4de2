/*
 * Lists the key actions and rebinds one at a time through the engine's key capture. Pick stores
 * the row in Waitingrow and starts the capture, Update polls for the key on later frames, and
 * keyChosen passes it to rebindKey and reports the outcome. A Waitingrow of 0 or more means a row
 * is waiting, so whatever ends the wait has to set it back to -1.
 */
#include "menus/Controlspage.h"

#include <string>

#include "engine/core/KeyMap.h"
#include "engine/ui/Text.h"
#include "profile/KeyBindings.h"

void Controlspage::reflect(kb::ClassBuilder<Controlspage>& c) {
    c.field("Page", &Controlspage::Page)
        .field("Labeltexts", &Controlspage::Labeltexts)
        .field("Keytexts", &Controlspage::Keytexts)
        .field("Noticetext", &Controlspage::Noticetext)
        .field("Waitingrow", &Controlspage::Waitingrow)
        .op("Open", &Controlspage::Open)
        .op("Close", &Controlspage::Close)
        .op("Pick", &Controlspage::Pick)
        .op("Resetdefaults", &Controlspage::Resetdefaults)
        .op("Refresh", &Controlspage::Refresh);
}
KB_COMPONENT(Controlspage);

namespace {

std::string label(int action) { return std::string(kKeyActions[action].label); }

}  // namespace

void Controlspage::Awake() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

// A page closed (or a scene left) while waiting must not swallow the next key.
void Controlspage::OnDisable() {
    // Cancels only when a row is waiting here, so a capture started elsewhere is left alone.
    if (Waitingrow >= 0) kb::KeyMap::cancelCapture();
    Waitingrow = -1;
}

void Controlspage::Open() {
    if (kb::GameObject* p = Page.get()) p->setActive(true);
    Waitingrow = -1;
    notice("PICK AN ACTION, THEN PRESS ITS NEW KEY");
    Refresh();
}

// Ends the wait before hiding the page, so an OnDisable that follows finds -1 and has nothing to
// cancel.
void Controlspage::Close() {
    if (Waitingrow >= 0) kb::KeyMap::cancelCapture();
    Waitingrow = -1;
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

void Controlspage::Refresh() {
    for (int k = 0; k < kKeyActionCount; ++k) {
        const auto i = static_cast<size_t>(k);
        // The lists are checked separately, so a page with fewer text rows than actions still
        // fills those it has.
        if (i < Labeltexts.size())
            if (kb::Text* t = Labeltexts[i].get()) t->text = label(k);
        if (i < Keytexts.size())
            if (kb::Text* t = Keytexts[i].get()) t->text = k == Waitingrow ? "PRESS A KEY" : keyLabel(boundKey(k));
    }
}

void Controlspage::Pick(int row) {
    // The row is used as an index into the action table, so anything outside it is ignored.
    if (row < 0 || row >= kKeyActionCount) return;
    // Picking a second row during a wait moves the wait there, and Refresh puts the first row's
    // key name back.
    Waitingrow = row;
    kb::KeyMap::startCapture();
    notice("PRESS A KEY FOR " + label(row) + " (ESCAPE KEEPS " + keyLabel(boundKey(row)) + ")");
    Refresh();
}

void Controlspage::Resetdefaults() {
    if (Waitingrow >= 0) kb::KeyMap::cancelCapture();
    Waitingrow = -1;
    resetKeyBindings();
    notice("EVERY ACTION IS BACK ON ITS FIRST KEY");
    Refresh();
}

void Controlspage::Update() {
    if (Waitingrow < 0) return;
    const std::string_view key = kb::KeyMap::takeCaptured();
    // The key is looked at before capturing(), so a capture that ended with a key is not mistaken
    // for one that was cancelled.
    if (!key.empty()) keyChosen(key);
    else if (!kb::KeyMap::capturing()) Waitingrow = -1;  // someone else ended the wait
}

void Controlspage::keyChosen(std::string_view key) {
    const int row = Waitingrow;
    // Cleared before the Refresh below, which would otherwise go on showing PRESS A KEY in this
    // row.
    Waitingrow = -1;
    // Escape is the fixed key: it only ends the wait.
    const RebindResult r = rebindKey(row, key);
    // Read back after the rebind, so the notice names the key the action really has, even when
    // nothing changed.
    const std::string now = keyLabel(boundKey(row));
    // Tested first, so that a swap gets the message naming both actions.
    if (r.swappedWith >= 0)
        notice(label(row) + " IS ON " + now + ", WHICH " + label(r.swappedWith) + " HAD: " + label(r.swappedWith) +
               " MOVED TO " + keyLabel(boundKey(r.swappedWith)));
    else if (r.changed)
        notice(label(row) + " IS NOW ON " + now);
    else
        notice(label(row) + " STAYS ON " + now);
    Refresh();
}

void Controlspage::notice(const std::string& text) {
    if (kb::Text* t = Noticetext.get()) t->text = text;
}
