#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace kb {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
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
