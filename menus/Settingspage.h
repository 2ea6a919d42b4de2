// The settings page and the run-wide mute flag. The flag starts clear at every launch and is
// never stored; each audio source applies it itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class Settingspage : public kb::Component {
public:
    static inline kb::Ref<Settingspage> Obj;
    static inline bool IsMute = false;

    void Awake() override;

    static void reflect(kb::ClassBuilder<Settingspage>& c);
};
