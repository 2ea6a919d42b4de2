#include "engine/anim/AnimatorSounds.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace kb {

void AnimatorSounds::Start() {
    // What was sent before this first frame is scene set-up, not an event to sound.
    if (auto* a = gameObject()->getComponent<Animator>()) seen_ = a->sent.size();
}

void AnimatorSounds::Update() {
    auto* a = gameObject()->getComponent<Animator>();
    if (!a) return;
    // The record drops its oldest entries past its limit; then count from what is left.
    if (seen_ > a->sent.size()) seen_ = a->sent.size();
    for (; seen_ < a->sent.size(); ++seen_) {
        const std::string& entry = a->sent[seen_];
        for (size_t i = 0; i < states.size() && i < sounds.size(); ++i)
            if (states[i] == entry && sounds[i]) sounds[i]->play();
    }
}

void AnimatorSounds::reflect(ClassBuilder<AnimatorSounds>& c) {
    c.field("states", &AnimatorSounds::states).field("sounds", &AnimatorSounds::sounds);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::AnimatorSounds, AnimatorSounds);
