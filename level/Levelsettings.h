// The player's settings as a level uses them: on-screen controls shown or hidden, the chase
// camera's distance, steering speed and auto-centre, larger HUD text and the time assist (extra
// seconds on the countdown, marked on the complete screen by Assistmark). A run taken back with
// the rewind key is marked the same way, by Rewindmark.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class Levelsettings : public kb::Component {
public:
    kb::Ref<kb::GameObject> Assistmark;  // shown while the time assist is on
    kb::Ref<kb::GameObject> Rewindmark;  // shown once the run has been taken back
    float Largetextscale = 1.3f;

    static inline bool Timeassisted = false;  // the current run got the assist's extra time
    static inline bool Rewound = false;       // the current run was taken back at least once

    // The run has been taken back: from now on it counts as rewound. A replay calls it at the
    // frame the run was taken back to, so the replayed world shows the same.
    static void Markrewound();
    bool Controlshidden = false;              // read-out

    void Awake() override;
    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<Levelsettings>& c);

private:
    void applyOnce();
    bool applied_ = false;
};
