/*
 * Turns the garage's current bus index into labels and bar lengths. Update compares the garage's
 * count with Shownbus and calls Refresh only when they differ. OnEnable refreshes without that
 * test, which also picks up a change of units made while the read-out was off. Refresh uses the
 * one index for the name and figure lists, checking it against each list's own length.
 */
#include "menus/Busstats.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/Upgradepage.h"
#include "profile/GameSettings.h"

void Busstats::reflect(kb::ClassBuilder<Busstats>& c) {
    c.field("Garage", &Busstats::Garage)
        .field("Names", &Busstats::Names)
        .field("Topspeeds", &Busstats::Topspeeds)
        .field("Zeroto50s", &Busstats::Zeroto50s)
        .field("Stopdistances", &Busstats::Stopdistances)
        .field("Seats", &Busstats::Seats)
        .field("_Nametext", &Busstats::_Nametext)
        .field("_Speedtext", &Busstats::_Speedtext)
        .field("_Acceltext", &Busstats::_Acceltext)
        .field("_Braketext", &Busstats::_Braketext)
        .field("_Seatstext", &Busstats::_Seatstext)
        .field("Speedbar", &Busstats::Speedbar)
        .field("Accelbar", &Busstats::Accelbar)
        .field("Brakebar", &Busstats::Brakebar)
        .field("Seatsbar", &Busstats::Seatsbar)
        .field("Shownbus", &Busstats::Shownbus)
        .op("Refresh", &Busstats::Refresh);
}
KB_COMPONENT(Busstats);

namespace {

// A bar's length: the figure against the fleet's best (the largest, or for times and distances
// the smallest).
template <class T>
float share(const std::vector<T>& all, size_t i, bool lowerIsBetter = false) {
    // An index past the list or a figure of zero or less gives an empty bar. Past this check
    // all[i] is positive, so neither division below can be by zero.
    if (i >= all.size() || all[i] <= 0) return 0;
    // With stopping distances of 20 and 25 metres, the second bus gets 20 / 25 = 0.8 and the first
    // a full bar.
    if (lowerIsBetter) return static_cast<float>(*std::min_element(all.begin(), all.end())) / static_cast<float>(all[i]);
    // With 30 and 40 seats, the first bus gets 30 / 40 = 0.75. The casts matter for the integer
    // lists, where the division would otherwise drop to 0.
    return static_cast<float>(all[i]) / static_cast<float>(*std::max_element(all.begin(), all.end()));
}

void setText(const kb::Ref<kb::Text>& ref, const char* s) {
    if (kb::Text* t = ref.get(); t && t->text != s) t->text = s;
}

void setFill(const kb::Ref<kb::Image>& ref, float v) {
    if (kb::Image* im = ref.get()) im->fillAmount = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void Busstats::OnEnable() { Refresh(); }

// The garage changes its bus on a click; the read-out follows on the next frame.
void Busstats::Update() {
    const Upgradepage* garage = Garage.get();
    if (garage && garage->count != Shownbus) Refresh();
}

void Busstats::Refresh() {
    const Upgradepage* garage = Garage.get();
    const int i = garage ? garage->count : 0;
    // Keeps the index as the garage gave it, not the clamped k below, because Update compares it
    // with the garage's count. Storing k for a negative count would cause a refresh on every
    // frame.
    Shownbus = i;
    const int units = readSetting(Setting::Units);
    // A negative index is shown as bus 0; cast directly to size_t it would become a huge number.
    const auto k = static_cast<size_t>(std::max(i, 0));
    char buf[48];
    setText(_Nametext, k < Names.size() ? Names[k].c_str() : "");
    if (k < Topspeeds.size()) {
        std::snprintf(buf, sizeof buf, "%d %s", speedInUnits(static_cast<float>(Topspeeds[k]), units),
                      unitsLabel(units));
        setText(_Speedtext, buf);
    }
    if (k < Zeroto50s.size()) {
        std::snprintf(buf, sizeof buf, "%.1f S", static_cast<double>(Zeroto50s[k]));
        setText(_Acceltext, buf);
    }
    if (k < Stopdistances.size()) {
        std::snprintf(buf, sizeof buf, "%.0f M", static_cast<double>(Stopdistances[k]));
        setText(_Braketext, buf);
    }
    if (k < Seats.size()) {
        std::snprintf(buf, sizeof buf, "%d", Seats[k]);
        setText(_Seatstext, buf);
    }
    setFill(Speedbar, share(Topspeeds, k));
    setFill(Accelbar, share(Zeroto50s, k, true));
    setFill(Brakebar, share(Stopdistances, k, true));
    setFill(Seatsbar, share(Seats, k));
}
