// Stands in for a music object's animation controller: "In" fades the track on this object out
// and stops it, "Out" brings it back to full volume. The page that sends "Out" also starts it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kb {
template <class C>
class ClassBuilder;
class Animator;
class AudioSource;
}  // namespace kb

class Menumusicanim : public kb::Component {
public:
    kb::Ref<kb::Animator> Controller;
    kb::Ref<kb::AudioSource> Music;
    float Fullvolume = 1;
    float Fadeseconds = 0.5f;

    void Update() override;

    static void reflect(kb::ClassBuilder<Menumusicanim>& c);

private:
    bool fading_ = false;
};
