// Test fixtures for the script harness's own tests (tests/scripts/harness_*.kbs, tests/harness/):
// a component with a field of every reflected kind, counters for its callbacks, statics and
// operations, and a stand-in button. Game content never uses these.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

KB_ENUM_CLASS(HarnessMode, Idle, Driving, Parked)

namespace kb::harness::testing {

// A base class, so `:HarnessProbeBase` finds a HarnessProbe.
class HarnessProbeBase : public Component {
public:
    int baseValue = 7;
    static void reflect(ClassBuilder<HarnessProbeBase>& c);
};

class HarnessProbe : public HarnessProbeBase {
public:
    // Scene data.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{};
    Color tint{};
    HarnessMode mode = HarnessMode::Idle;
    Ref<GameObject> target;
    Ref<HarnessProbe> peer;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> items;
    Sprite icon;

    // What the engine did to it.
    int awakes = 0;
    int enables = 0;
    int disables = 0;
    int starts = 0;
    int updates = 0;
    float gameSeconds = 0;      // sum of Time::deltaTime() over its Updates
    float unscaledSeconds = 0;  // sum of Time::unscaledDeltaTime()

    static inline Ref<HarnessProbe> Obj;
    static inline int Total = 0;

    void Bump();
    void Add(int n);
    void Rename(std::string name);
    void Scale(float factor);
    void Toggle(bool on);
    int Getcount() { return count; }
    static int Gettotal() { return Total; }
    static void Resettotal() { Total = 0; }
    static void Addtotal(int n) { Total += n; }
    static void Settimescale(float s);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static void reflect(ClassBuilder<HarnessProbe>& c);
};

// Runs its bindings when the harness clicks it, as a UI button would.
class HarnessButton : public Component {
public:
    std::vector<CallBinding> onClick;
    static void reflect(ClassBuilder<HarnessButton>& c);
};

// The player input as the harness leaves it, for checking `input`.
class HarnessInput {
public:
    static float Throttle();
    static float Brake();
    static float Steer();
    static bool Handbrake();
    // Takes one press of the camera switch: true when there was one.
    static bool Takecameraswitch();
    static void reflect(ClassBuilder<HarnessInput>& c);
};

}  // namespace kb::harness::testing
