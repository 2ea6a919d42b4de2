#include "level/CabDashboard.h"

#include <algorithm>
#include <cmath>

#include "engine/view/MeshRenderer.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "profile/GameSettings.h"
#include "vehicle/BusController.h"

void CabDashboard::reflect(kb::ClassBuilder<CabDashboard>& c) {
    c.field("Needle", &CabDashboard::Needle)
        .field("Sweep", &CabDashboard::Sweep)
        .field("Speeddigits", &CabDashboard::Speeddigits)
        .field("Geardigit", &CabDashboard::Geardigit)
        .field("Stopdigits", &CabDashboard::Stopdigits)
        .field("Litcolor", &CabDashboard::Litcolor)
        .field("Gearcolor", &CabDashboard::Gearcolor)
        .field("Stopcolor", &CabDashboard::Stopcolor)
        .field("Speed", &CabDashboard::Speed)
        .field("Stopsserved", &CabDashboard::Stopsserved)
        .field("Stopstotal", &CabDashboard::Stopstotal)
        .field("Litsegments", &CabDashboard::Litsegments)
        .field("Needleangle", &CabDashboard::Needleangle);
}
KB_COMPONENT(CabDashboard);

namespace {
// a b c d e f g as bits 0..6.
constexpr int kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr int kSegments = 7;
}  // namespace

// Anything outside 0 to 9 gives an empty mask, which showDigit paints as a dark digit.
int CabDashboard::segmentsFor(int digit) { return digit >= 0 && digit <= 9 ? kDigits[digit] : 0; }

int CabDashboard::segmentsForGear(char gear) {
    switch (gear) {
    case 'D': return 0x5E;  // b c d e g
    case 'R': return 0x50;  // e g
    case 'N': return 0x54;  // c e g
    case 'P': return 0x73;  // a b e f g
    default: return 0;
    }
}

void CabDashboard::Start() { zones_.collect(); }

void CabDashboard::OnEnable() {
    // Read only here, so a change of units shows the next time the cab is enabled.
    units_ = readSetting(Setting::Units);
    hideHud(true);
}

void CabDashboard::OnDisable() { hideHud(false); }

void CabDashboard::hideHud(bool hide) {
    if (!hide) {
        for (auto& g : hidden_)
            if (kb::GameObject* o = g.get()) o->setActive(true);
        hidden_.clear();
        return;
    }
    // The dashboard panel (speed, units, gear) makes way for the cab's own instruments; the
    // guide's "STOP n OF m" line stays, as in every view.
    kb::GameObject* panel = nullptr;
    if (const UIcontrol* ui = UIcontrol::Obj.get()) panel = ui->Canvasdashboard.get();
    if (panel && panel->activeSelf()) {
        panel->setActive(false);
        hidden_.push_back(panel);
    }
}

void CabDashboard::showDigit(const std::vector<kb::Ref<kb::MeshRenderer>>& segs, size_t first, int lit,
                             const kb::Color& on) {
    for (int k = 0; k < kSegments && first + static_cast<size_t>(k) < segs.size(); ++k) {
        kb::MeshRenderer* m = segs[first + static_cast<size_t>(k)].get();
        if (!m) continue;
        const bool glow = (lit >> k) & 1;
        if (m->enabled() != glow) m->setEnabled(glow);
        if (!glow) continue;
        ++Litsegments;
        m->color = on;
        m->emission = kb::Color{on.r * 0.9f, on.g * 0.9f, on.b * 0.9f, 1};
    }
}

void CabDashboard::LateUpdate() {
    Litsegments = 0;
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    const kb::BusController* drive = bus ? bus->gameObject()->getComponent<kb::BusController>() : nullptr;
    if (drive) {
        const float kmh = drive->speedKmh();
        Speed = speedInUnits(std::fabs(kmh), units_);
        const float share = std::min(1.0f, std::fabs(kmh) / std::max(1.0f, drive->topSpeedKmh));
        // From the left end of the sweep to the right: to the driver a positive turn about the
        // needle's z is anticlockwise.
        Needleangle = Sweep * 0.5f - Sweep * share;
        if (kb::GameObject* n = Needle.get()) n->transform().setLocalEulerAngles({0, 0, Needleangle});
        // One digit: the letter, or driving forward the gear's number ("D2" reads "2").
        const char* gear = drive->gearLabel();
        showDigit(Geardigit, 0, gear[0] == 'D' ? segmentsFor(gear[1] - '0') : segmentsForGear(gear[0]), Gearcolor);
    }
    const int speed = std::clamp(Speed, 0, 999);
    // Leading zeros stay dark; a standing bus reads "0".
    showDigit(Speeddigits, 0, speed >= 100 ? segmentsFor(speed / 100) : 0, Litcolor);
    showDigit(Speeddigits, kSegments, speed >= 10 ? segmentsFor(speed / 10 % 10) : 0, Litcolor);
    showDigit(Speeddigits, 2 * kSegments, segmentsFor(speed % 10), Litcolor);
    if (const UIcontrol* ui = UIcontrol::Obj.get()) {
        Stopstotal = zones_.stopCount();
        Stopsserved = std::min(ui->Noofstopsreached, Stopstotal);
    }
    showDigit(Stopdigits, 0, segmentsFor(std::clamp(Stopsserved, 0, 9)), Stopcolor);
    showDigit(Stopdigits, kSegments, segmentsFor(std::clamp(Stopstotal, 0, 9)), Stopcolor);
}
