/*
 * Reads a text timeline of player input and feeds it into the shared Input state as time passes.
 * load() checks each line and appends it to steps_; apply() then walks that list with the cursor
 * next_, so a step is taken once. This relies on the steps being in time order, which load()
 * enforces.
 */
#include "app/InputTimeline.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"

namespace kb::app {
namespace {

// Indexed by Key's own values: keyIndex()'s result is cast straight to Key, so the order here must
// follow the enum.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "C", "P", "Escape", "Return", "M"};

int keyIndex(const std::string& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool InputTimeline::load(const std::string& file, std::string& error) {
    std::ifstream f(file);
    if (!f) {
        error = "cannot read " + file;
        return false;
    }
    std::string line;
    int n = 0;
    double last = 0;
    while (std::getline(f, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        Step s;
        // Equal times are allowed and keep file order; a negative first time is refused, as last
        // starts at 0.
        if (!(in >> s.at >> s.verb) || s.at < last) {
            error = file + ":" + std::to_string(n) + ": expected \"SECONDS VERB\" in time order";
            return false;
        }
        bool ok = true;
        if (s.verb == "throttle" || s.verb == "brake" || s.verb == "steer" || s.verb == "handbrake") ok = static_cast<bool>(in >> s.value);
        else if (s.verb == "key") ok = (in >> s.arg >> s.value) && keyIndex(s.arg) >= 0;
        else if (s.verb == "press") ok = static_cast<bool>(in >> s.arg);
        else ok = s.verb == "camera" || s.verb == "quit" || s.verb == "rewind";
        std::string rest;
        // A leftover word fails the line too: "2 quit now" is refused.
        if (!ok || (in >> rest)) {
            error = file + ":" + std::to_string(n) + ": bad step \"" + line + "\"";
            return false;
        }
        last = s.at;
        steps_.push_back(std::move(s));
    }
    return true;
}

bool InputTimeline::apply(double seconds, const std::function<void(GameObject&)>& pressed) {
    DriveInput& d = Input::drive();
    // With steps at 1, 1.5 and 3, a call at 2 applies the first two and leaves next_ on the third.
    for (; next_ < steps_.size() && steps_[next_].at <= seconds; ++next_) {
        const Step& s = steps_[next_];
        if (s.verb == "throttle") d.throttle = s.value;
        else if (s.verb == "brake") d.brake = s.value;
        else if (s.verb == "steer") d.steer = s.value;
        else if (s.verb == "handbrake") d.handbrake = s.value != 0;
        else if (s.verb == "key") Input::setKey(static_cast<Key>(keyIndex(s.arg)), s.value != 0);
        else if (s.verb == "camera") Input::pressCameraSwitch();
        else if (s.verb == "quit") return false;
        else if (s.verb == "rewind") {
            if (rewind_) rewind_();
        }
        else if (s.verb == "press") {
            GameObject* g = GameObject::find(s.arg);
            Button* b = g ? g->getComponent<Button>() : nullptr;
            // A missing object or an unpressable button uses up the step without an error.
            if (b && b->pressable()) {
                if (pressed) pressed(*g);
                b->press();
            }
        }
    }
    return true;
}

}  // namespace kb::app
