/*
 * Spells out the route number and next call, then lights that text on seven-segment cells. Each
 * LateUpdate asks the zones collected in Start for the next goal, and only a changed stop number
 * rebuilds the text and repaints. Bit n of a character's mask drives segment n of its cell.
 */
#include "level/Destinationsign.h"

#include <cstdio>

#include "engine/view/MeshRenderer.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

void Destinationsign::reflect(kb::ClassBuilder<Destinationsign>& c) {
    c.field("Segments", &Destinationsign::Segments)
        .field("Litcolor", &Destinationsign::Litcolor)
        .field("Shown", &Destinationsign::Shown);
}
KB_COMPONENT(Destinationsign);

uint8_t segmentsOf(char c) {
    // a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    static constexpr uint8_t kDigits[] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    // Case matters: 't' and 'n' have shapes, while 'T', 'N' and the padding space stay blank.
    switch (c) {
        case 'S': return 0x6d;
        case 't': return 0x78;
        case 'O': return 0x3f;
        case 'P': return 0x73;
        case 'F': return 0x71;
        case 'I': return 0x06;
        case 'n': return 0x54;
        case 'H': return 0x76;
        default: return 0;
    }
}

std::string destinationText(int route, int stop, int cells) {
    char buf[32];
    // The stop fills two places either way: 3 gives "StOP 3", 12 gives "StOP12".
    if (stop > 0) std::snprintf(buf, sizeof buf, "%2d StOP%*d", route % 100, stop < 10 ? 2 : 0, stop % 100);
    else std::snprintf(buf, sizeof buf, "%2d FInISH", route % 100);
    std::string s = buf;
    s.resize(static_cast<size_t>(cells > 0 ? cells : 0), ' ');
    return s;
}

void Destinationsign::Start() { zones_.collect(); }

void Destinationsign::LateUpdate() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    const kb::GameObject* goal = zones_.nextGoal(bus ? bus->transform().position() : transform().position());
    const int stop = zones_.stopNumber(goal);
    // stop_ starts at -1, so even the finish (0) is painted on the first frame.
    if (stop == stop_) return;
    stop_ = stop;
    show(destinationText(UIcontrol::Selectedlevelnumber, stop, static_cast<int>(Segments.size() / 7)));
}

void Destinationsign::show(const std::string& text) {
    Shown = text;
    const kb::Color off{0, 0, 0, 1};
    for (size_t k = 0; k < Segments.size(); ++k) {
        // Segment 17 is bit 3 of cell 2.
        const size_t cell = k / 7;
        const bool lit = cell < text.size() && (segmentsOf(text[cell]) >> (k % 7)) & 1;
        if (kb::MeshRenderer* m = Segments[k].get()) m->emission = lit ? Litcolor : off;
    }
}
