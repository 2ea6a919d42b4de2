// The template level's finish volume: the first time the template car drives in during play,
// the run's score is set and the HUD's level-completed sequence starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Collider;
}

class Levelend : public kb::Component {
public:
    int Score = 100;
    bool Reached = false;

    void OnTriggerEnter(kb::Collider& other) override;

    static void reflect(kb::ClassBuilder<Levelend>& c);
};
