/*
 * Hands a component's delayed calls and routines to the engine's scheduler with the component as
 * their owner, so no timer state is kept here. Enabling only flips a flag; the engine then decides
 * which callbacks follow. Calls by member pointer are first turned into a registered operation
 * name through opName.
 */
#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace kb {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // OnEnable or OnDisable may run inside this call, so the new flag must already be stored.
    Engine::get().refreshComponent(this);
}

void Component::Invoke(std::string_view op, float delay) {
    Engine::get().scheduler().invoke(this, op, delay, 0, false);
}

void Component::InvokeRepeating(std::string_view op, float delay, float repeat) {
    Engine::get().scheduler().invoke(this, op, delay, repeat, true);
}

void Component::CancelInvoke(std::string_view op) { Engine::get().scheduler().cancel(this, op); }
void Component::CancelInvoke() { Engine::get().scheduler().cancel(this, {}); }
bool Component::IsInvoking(std::string_view op) const { return Engine::get().scheduler().isInvoking(this, op); }
bool Component::IsInvoking() const { return Engine::get().scheduler().isInvoking(this, {}); }

std::string_view Component::opName(const OpKey& key) const {
    const ClassInfo* cls = class_;
    if (cls)
        if (const OpInfo* op = cls->findOp(key)) return op->name;
    // Logged once per class and function; later calls are skipped quietly.
    static std::vector<std::pair<const ClassInfo*, OpKey>> reported;
    for (const auto& [c, k] : reported)
        if (c == cls && k == key) return {};
    reported.emplace_back(cls, key);
    log::error("code fault: a delayed call names a function that {} does not register as an operation",
               cls ? cls->name : std::string("an unregistered class"));
    return {};
}

// A destroyed component drops the routine silently, while an inactive object also logs. Only the
// object's activity is tested, so a disabled component on an active object can still start one.
void Component::StartCoroutine(Routine routine) {
    if (destroyed_) return;
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        log::warn("a routine could not start on \"{}\": the object is inactive",
                  gameObject_ ? gameObject_->name : std::string("?"));
        return;  // the routine is destroyed with `routine`
    }
    Engine::get().scheduler().startRoutine(this, std::move(routine));
}

void Component::StopAllCoroutines() { Engine::get().scheduler().stopRoutines(this); }

}  // namespace kb
