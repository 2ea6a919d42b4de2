// Base of every component. Callbacks are optional overrides; the engine calls them in this order:
// Awake (once, when the object is first active in the hierarchy) and OnEnable at creation,
// Start once before the first Update, then each frame FixedUpdate (per fixed step, followed by
// the physics step and its trigger/collision reports), Update, due delayed calls and routines,
// LateUpdate. OnDisable when the component or its object stops being live, OnDestroy last.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/OpKey.h"
#include "engine/core/Routine.h"

namespace kb {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ClassInfo;

enum CallbackFlag : uint32_t {
    kHasUpdate = 1u << 0,
    kHasLateUpdate = 1u << 1,
    kHasFixedUpdate = 1u << 2,
    kHasStart = 1u << 3,
    // The reports of lasting contacts, which come every step for every touching pair: an object
    // with no part that takes them is not told.
    kHasTriggerStay = 1u << 4,
    kHasCollisionStay = 1u << 5,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const ClassInfo* classInfo() const { return class_; }
    // The registry's number for this component's class; 0 when the class is not registered.
    uint32_t classIndex() const { return classIndex_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return live_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    // Every later fixed step for as long as that contact lasts.
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnDestroy() {}
    // Engine hook: once, when the component is wired into the scene (at the end of its file's
    // creation, or at once when added outside one), whether or not its object is active; just
    // before its own Awake. For engine components such as KeepAlive; game code uses Awake.
    virtual void OnCreated() {}

    // Delayed calls by operation name (see the class's reflection list), on game time.
    void Invoke(std::string_view op, float delaySeconds);
    void InvokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view op);
    void CancelInvoke();
    bool IsInvoking(std::string_view op) const;
    bool IsInvoking() const;

    // The same by member pointer (Invoke(&CheckTrigger::Parknow, 0)): the call is made under the
    // name the class registered for that function. A function registered as no operation of
    // this component's class is logged once and nothing is scheduled, cancelled or found.
    template <class M>
        requires std::is_member_function_pointer_v<M>
    void Invoke(M op, float delaySeconds) {
        if (std::string_view n = opName(OpKey::of(op)); !n.empty()) Invoke(n, delaySeconds);
    }
    template <class M>
        requires std::is_member_function_pointer_v<M>
    void InvokeRepeating(M op, float delaySeconds, float repeatSeconds) {
        if (std::string_view n = opName(OpKey::of(op)); !n.empty()) InvokeRepeating(n, delaySeconds, repeatSeconds);
    }
    template <class M>
        requires std::is_member_function_pointer_v<M>
    void CancelInvoke(M op) {
        if (std::string_view n = opName(OpKey::of(op)); !n.empty()) CancelInvoke(n);
    }
    template <class M>
        requires std::is_member_function_pointer_v<M>
    bool IsInvoking(M op) const {
        std::string_view n = opName(OpKey::of(op));
        return !n.empty() && IsInvoking(n);
    }
    // The registered name of the operation that calls `key` on this component's class (its
    // own or a base class's list), else empty.
    std::string_view opName(const OpKey& key) const;

    // Timed routines; they end with this component (and when its object is deactivated).
    // A routine cannot start on an inactive object (logged; the routine is dropped).
    // Delayed calls, unlike routines, keep running while the component is disabled or its
    // object inactive; they end with the component.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    const ClassInfo* class_ = nullptr;
    uint32_t classIndex_ = 0;
    uint32_t callbacks_ = 0;
    int dispatchIndex_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and not yet OnDisable
    bool started_ = false;
    bool destroyed_ = false;
};

// Set by registration (engine/reflect); null for a component class that is not registered.
template <class T>
struct ClassSlot {
    static inline const ClassInfo* info = nullptr;
};

// Which per-frame callbacks T overrides. A callback T declares private (as Unity-style code
// does) cannot be inspected from here, so it counts as overridden.
#define KB_CALLBACK_FLAG_OF(Name, Flag, ...)                                                \
    if constexpr (!requires { &T::Name; }) f |= Flag;                                       \
    else if constexpr (!std::is_same_v<decltype(&T::Name), void (Component::*)(__VA_ARGS__)>) f |= Flag;
#define KB_CALLBACK_FLAG(Name, Flag) KB_CALLBACK_FLAG_OF(Name, Flag)
template <class T>
constexpr uint32_t callbackFlagsOf() {
    uint32_t f = 0;
    KB_CALLBACK_FLAG(Update, kHasUpdate)
    KB_CALLBACK_FLAG(LateUpdate, kHasLateUpdate)
    KB_CALLBACK_FLAG(FixedUpdate, kHasFixedUpdate)
    KB_CALLBACK_FLAG(Start, kHasStart)
    KB_CALLBACK_FLAG_OF(OnTriggerStay, kHasTriggerStay, Collider&)
    KB_CALLBACK_FLAG_OF(OnCollisionStay, kHasCollisionStay, Collision&)
    return f;
}
#undef KB_CALLBACK_FLAG
#undef KB_CALLBACK_FLAG_OF

namespace detail {
// Per target type T: whether each registered class is a T (0 not asked yet, 1 yes, 2 no). Every
// instance of a registered class has that class as its exact type, so one dynamic_cast per class
// answers for all of them and lookups in the frame path are a table read.
template <class T>
struct KindTable {
    static inline std::vector<uint8_t> isT;
};
}  // namespace detail

// c as a T, or null; c may be null.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        if (!c) return nullptr;
        const uint32_t k = c->classIndex();
        if (k == 0) return dynamic_cast<T*>(c);
        auto& table = detail::KindTable<T>::isT;
        if (k >= table.size()) table.resize(k + 64, 0);
        uint8_t& known = table[k];
        if (known == 0) known = dynamic_cast<T*>(c) ? 1 : 2;
        return known == 1 ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace kb
