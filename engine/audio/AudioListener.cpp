#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace kb {

void AudioListener::setPause(bool paused) { AudioSystem::get().setPaused(paused); }
bool AudioListener::paused() { return AudioSystem::get().paused(); }

namespace {
// Every listener in creation (scene) order. Each playing 3D source asks for the ears every frame,
// so this is kept instead of searching the scene.
std::vector<AudioListener*>& listeners() {
    static auto* v = new std::vector<AudioListener*>;
    return *v;
}
}  // namespace

void AudioListener::OnCreated() {
    auto& v = listeners();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void AudioListener::unlist() {
    auto& v = listeners();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AudioListener::OnDestroy() { unlist(); }
AudioListener::~AudioListener() { unlist(); }

AudioListener* AudioListener::current() {
    for (AudioListener* l : listeners()) {
        GameObject* g = l->gameObject();
        if (g && !g->pendingDestroy() && g->activeInHierarchy()) return l;
    }
    return nullptr;
}

namespace {
bool pausedStatic() { return AudioListener::paused(); }
}  // namespace

void AudioListener::reflect(ClassBuilder<AudioListener>& c) {
    c.staticGetter("pause", &pausedStatic).staticOp("setPause", &AudioListener::setPause);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::AudioListener, AudioListener);
