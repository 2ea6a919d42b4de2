/*
 * Runs particles in a fixed pool of slots. Awake sizes the pool and seeds the random stream; each
 * Update then ages and moves the living, frees the expired and fills free slots with what the rate
 * has made due. Readers walk particles() and ask sizeOf and colorOf for the look at a particle's
 * age.
 */
#include "engine/view/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kb {

namespace {
std::vector<ParticleSystem*>& live() {
    // Never freed: components may leave after static destruction has begun.
    static auto* v = [] {
        auto* r = new std::vector<ParticleSystem*>;
        r->reserve(256);
        return r;
    }();
    return *v;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::all() { return live(); }

void ParticleSystem::Awake() {
    pool_.assign(static_cast<size_t>(std::clamp(maxParticles, 1, 4096)), Particle{});
    // FNV-1a of the name: the same smoke on every run.
    uint32_t h = 2166136261u;
    for (char c : gameObject()->name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // A zero seed would leave the xorshift in random() stuck at zero.
    seed_ = h ? h : 1;
}

void ParticleSystem::OnEnable() {
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

void ParticleSystem::OnDisable() {
    live().erase(std::remove(live().begin(), live().end(), this), live().end());
    // Smoke switched off is gone, not frozen in the air until it is switched on again.
    for (Particle& p : pool_) p.life = 0;
    particleCount = 0;
    owed_ = 0;
}

float ParticleSystem::random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = p.life > 0 ? clamp01(p.age / p.life) : 1;
    return lerpf(startSize, endSize, t);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    float t = p.life > 0 ? clamp01(p.age / p.life) : 1;
    return {lerpf(startColor.r, endColor.r, t), lerpf(startColor.g, endColor.g, t),
            lerpf(startColor.b, endColor.b, t), lerpf(startColor.a, endColor.a, t)};
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    // With time stopped, the particles and particleCount stay as they were.
    if (dt <= 0 || pool_.empty()) return;
    particleCount = 0;
    for (Particle& p : pool_) {
        if (p.life <= 0) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.life = 0;
            continue;
        }
        p.velocity.y += buoyancy * dt;
        p.position += p.velocity * dt;
        ++particleCount;
    }
    // Switching emission off stops new particles only; those alive were moved above and live out
    // their time.
    if (!emitting || rate <= 0 || lifetime <= 0) return;
    // Fractions carry over between frames: at rate 20 and dt 0.02 each frame adds 0.4, so the
    // third reaches 1.2, emits one and keeps 0.2.
    owed_ = std::min(owed_ + rate * dt, static_cast<float>(pool_.size()));
    Vec3 origin = transform().position();
    for (Particle& p : pool_) {
        if (owed_ < 1) break;
        if (p.life > 0) continue;
        owed_ -= 1;
        Vec3 jitter{random() * 2 - 1, random() * 2 - 1, random() * 2 - 1};
        p.position = origin + jitter * (startSize * 0.25f);
        // The same jitter offsets place and speed, so with a positive spread a particle starting
        // to one side also drifts that way and the puff opens outward.
        p.velocity = velocity + jitter * spread;
        p.age = 0;
        // A lifetime of 2 gives 1.5 to 2.5 seconds, so particles born together do not all vanish
        // together.
        p.life = lifetime * (0.75f + 0.5f * random());
        ++particleCount;
    }
    if (owed_ > 1) owed_ = 1;  // a full pool does not bank particles for later
}

void ParticleSystem::reflect(ClassBuilder<ParticleSystem>& c) {
    c.field("emitting", &ParticleSystem::emitting)
        .field("rate", &ParticleSystem::rate)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("velocity", &ParticleSystem::velocity)
        .field("spread", &ParticleSystem::spread)
        .field("buoyancy", &ParticleSystem::buoyancy)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("additive", &ParticleSystem::additive)
        .field("particleCount", &ParticleSystem::particleCount);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::ParticleSystem, ParticleSystem);
