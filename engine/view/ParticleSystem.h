// Soft round particles (smoke, fire, dust) from the object's position while it is active and
// `emitting`: `rate` a second, each living `lifetime` seconds of game time, moving at `velocity`
// plus a random spread, lifted by `buoyancy`, growing from `startSize` to `endSize` and fading
// from `startColor` to `endColor`. The pool is sized once (`maxParticles`); the random stream is
// seeded from the object's name, so a run replays the same smoke.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position, velocity;
        float age = 0, life = 0;  // life 0: a free slot
    };

    bool emitting = true;
    float rate = 20;
    float lifetime = 2;
    Vec3 velocity{0, 1.5f, 0};
    float spread = 0.4f;
    float buoyancy = 0.5f;
    float startSize = 0.4f, endSize = 1.6f;
    Color startColor{0.35f, 0.35f, 0.35f, 0.7f};
    Color endColor{0.5f, 0.5f, 0.5f, 0};
    int maxParticles = 128;
    bool additive = false;  // glows (fire) rather than covers (smoke)
    int particleCount = 0;  // alive now (read-only in practice)

    const std::vector<Particle>& particles() const { return pool_; }
    // A particle's size and colour for its age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    static const std::vector<ParticleSystem*>& all();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void reflect(ClassBuilder<ParticleSystem>& c);

private:
    float random();  // 0..1
    std::vector<Particle> pool_;
    float owed_ = 0;  // particles due but not yet emitted
    uint32_t seed_ = 1;
};

}  // namespace kb
