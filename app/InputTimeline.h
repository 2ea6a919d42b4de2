// Testing aid for `play --headless --inputs FILE`: player input given as a timeline, so a test
// can drive a run the way a player would (pedals, steering, keys, UI buttons) without a window.
//
// One step a line, "SECONDS VERB [ARGS]" with SECONDS of real (unscaled) time since the level
// loaded, so steps still come while the game is paused,
// in order; blank lines and lines starting with # are skipped:
//   throttle|brake|steer V      the drive input (0..1, steer -1..1) from then on
//   handbrake 0|1
//   key NAME 0|1                a key held or let go (W A S D Up Down Left Right Space C P Escape Return M)
//   camera                      one press of the camera-view switch
//   press NAME                  presses the first active object of that name's button
//   rewind                      one press of the rewind key (the run taken back 10 s)
//   quit                        ends the run there, as closing the window would
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kb {
class GameObject;
}

namespace kb::app {

class InputTimeline {
public:
    bool load(const std::string& file, std::string& error);
    bool empty() const { return steps_.empty(); }
    // Applies the steps due by `seconds`; `pressed` hears of each button about to be pressed.
    // False once a quit step is due.
    bool apply(double seconds, const std::function<void(GameObject&)>& pressed);

    // What a rewind step does.
    void onRewind(std::function<void()> rewind) { rewind_ = std::move(rewind); }

private:
    std::function<void()> rewind_;
    struct Step {
        double at = 0;
        std::string verb, arg;
        float value = 0;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace kb::app
