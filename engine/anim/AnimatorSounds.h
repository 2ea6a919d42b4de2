// Sounds that go with an animation controller's states: when the object's Animator is sent one
// of `states` as a trigger, the matching entry of `sounds` plays (doors hissing open and shut).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class AudioSource;

class AnimatorSounds : public Component {
public:
    std::vector<std::string> states;
    std::vector<Ref<AudioSource>> sounds;

    void Start() override;
    void Update() override;
    static void reflect(ClassBuilder<AnimatorSounds>& c);

private:
    size_t seen_ = 0;  // animator entries already answered
};

}  // namespace kb
