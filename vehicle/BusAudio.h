// The bus's own sounds: the engine loop's pitch and volume follow the engine's revs and the
// throttle (idle to full revs, falling back at each change up), the air brakes hiss once when a
// braking bus comes to a stand, and the horn sounds on request. Every source is optional.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class AudioSource;
class BusController;

class BusAudio : public Component {
public:
    Ref<AudioSource> engine;
    Ref<AudioSource> brakes;
    Ref<AudioSource> horn;
    float idlePitch = 0.7f, fullPitch = 1.9f;
    float idleVolume = 0.35f, fullVolume = 0.9f;
    float response = 4;  // how fast the revs follow, per second

    float revs = 0;   // 0 idle .. 1 full (read-only in practice)
    int hisses = 0;   // brake hisses played (read-only in practice)

    void Horn();
    void Start() override;
    void Update() override;

    static void reflect(ClassBuilder<BusAudio>& c);

private:
    BusController* bus_ = nullptr;
    bool braking_ = false;  // braked while moving, not yet come to a stand
};

}  // namespace kb
