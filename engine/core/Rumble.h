// A controller's rumble, asked for by the game and felt through the window's pad. Requests made
// within one frame keep the strongest; the window takes the pending one each frame. Headless
// runs and scripts only count them (`Rumble.requests`).
#pragma once

#include "engine/reflect/Reflect.h"

namespace kb {

class Rumble {
public:
    // strength 0..1 of both motors, for `seconds`.
    static void request(float strength, float seconds);
    // The pending request, once; false when there is none.
    static bool take(float& strength, float& seconds);
    static int requests() { return requests_; }

    static void reflect(ClassBuilder<Rumble>& c);

private:
    static inline bool pending_ = false;
    static inline float strength_ = 0;
    static inline float seconds_ = 0;
    static inline int requests_ = 0;
};

}  // namespace kb
