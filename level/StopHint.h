// The stop panel's instruction: what the driver has to do to be served at the stop the bus is
// in (pull in to the kerb, move the door up to the stop or back to it, stop, hold still). Reads
// the bus; changes nothing in the run. Where the driver works the doors, or a passenger waits for
// the ramp, it says which key does it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class StopHint : public kb::Component {
public:
    kb::Ref<kb::Text> Hinttext;

    void Start() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<StopHint>& c);

private:
    std::string openDoors_;  // "OPEN THE DOORS (F)", with the player's key
    std::string kneel_;
};
