// The ears of the scene (usually on the camera): 3D sources fade with distance from it. The
// global pause holds every source where it is and lets each carry on when lifted; a source
// started while paused waits for the resume.
#pragma once

#include "engine/core/Component.h"

namespace kb {

template <class C>
class ClassBuilder;

class AudioListener : public Component {
public:
    static void setPause(bool paused);
    static bool paused();
    // The first live listener, or null (then the main camera is the ears).
    static AudioListener* current();

    static void reflect(ClassBuilder<AudioListener>& c);

    void OnCreated() override;
    void OnDestroy() override;
    ~AudioListener() override;

private:
    void unlist();
};

}  // namespace kb
