#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace kb {

void AudioListener::setPause(bool paused) { AudioSystem::get().setPaused(paused); }
bool AudioListener::paused() { return AudioSystem::get().paused(); }

AudioListener* AudioListener::current() { return Engine::get().findObjectOfType<AudioListener>(); }

namespace {
bool pausedStatic() { return AudioListener::paused(); }
}  // namespace

void AudioListener::reflect(ClassBuilder<AudioListener>& c) {
    c.staticGetter("pause", &pausedStatic).staticOp("setPause", &AudioListener::setPause);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::AudioListener, AudioListener)
