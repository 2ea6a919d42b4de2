#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace kb {

namespace {
// Frame times are sums of floats; a due time this close to now counts as reached.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() {
    calls_.reserve(1024);
    routines_.reserve(256);
    dueScratch_.reserve(1024);
}

void Scheduler::invoke(Component* target, std::string_view op, float delay, float repeat, bool repeating) {
    if (!target) return;
    const ClassInfo* cls = target->classInfo();
    const OpInfo* info = cls ? cls->findOp(op) : nullptr;
    if (!info || info->arg != Kind::None) {
        // Logged once per class and name; later calls are skipped quietly (and allocate nothing).
        for (const auto& [c, n] : reportedUnknown_)
            if (c == cls && n == op) return;
        reportedUnknown_.emplace_back(cls, std::string(op));
        if (info)
            log::error("content fault: delayed call \"{}\" names an operation of {} that takes an argument (on \"{}\")",
                       op, cls->name, target->gameObject()->name);
        else
            log::error("content fault: delayed call \"{}\" names no operation of {} (on \"{}\")", op,
                       cls ? cls->name : "an unregistered class", target->gameObject()->name);
        return;
    }
    double now = Time::time();
    calls_.push_back(Call{Ref<Component>(target), info, now + std::max(0.0f, delay), repeat, repeating, false, seq_++});
}

void Scheduler::cancel(const Component* target, std::string_view op) {
    for (Call& c : calls_) {
        if (c.dead || c.target.get() != target) continue;
        if (op.empty() || c.op->name == op) c.dead = true;
    }
    if (!running_) compact();
}

bool Scheduler::isInvoking(const Component* target, std::string_view op) const {
    for (const Call& c : calls_)
        if (!c.dead && c.target.get() == target && (op.empty() || c.op->name == op)) return true;
    return false;
}

void Scheduler::startRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    h.resume();  // runs up to its first wait, as a started routine does
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back(RoutineEntry{Ref<Component>(owner), owner, h, false});
}

void Scheduler::stopRoutines(const Component* owner) {
    for (RoutineEntry& e : routines_)
        if (!e.dead && e.ownerRaw == owner) e.dead = true;
    if (!running_) compact();
}

void Scheduler::run(double now, uint64_t frame) {
    running_ = true;
    // Delayed calls, in order of due time, then of scheduling.
    dueScratch_.clear();
    for (uint32_t k = 0; k < calls_.size(); ++k)
        if (!calls_[k].dead && calls_[k].due <= now + kTimeEpsilon) dueScratch_.push_back(k);
    std::sort(dueScratch_.begin(), dueScratch_.end(), [this](uint32_t a, uint32_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].seq < calls_[b].seq;
    });
    for (uint32_t k : dueScratch_) {
        if (calls_[k].dead) continue;  // cancelled by an earlier call this frame
        Component* target = calls_[k].target.get();
        if (!target) {
            calls_[k].dead = true;
            continue;
        }
        const OpInfo* op = calls_[k].op;
        if (calls_[k].repeating) {
            calls_[k].due += calls_[k].repeat > 0 ? calls_[k].repeat : 0.0;
            if (calls_[k].repeat <= 0) calls_[k].due = now + 1e-9;
        } else {
            calls_[k].dead = true;
        }
        op->call(target, Value::none());  // may schedule or cancel more calls
    }
    // Routines that were running when this pass began.
    size_t n = routines_.size();
    for (size_t k = 0; k < n; ++k) {
        if (routines_[k].dead) continue;
        if (!routines_[k].owner.get()) {
            routines_[k].dead = true;
            continue;
        }
        Routine::Handle h = routines_[k].handle;
        auto& p = h.promise();
        if (p.resumeFrame > frame || p.resumeAt > now + kTimeEpsilon) continue;
        h.resume();
        if (h.done()) routines_[k].dead = true;
    }
    running_ = false;
    compact();
}

void Scheduler::compact() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.dead || !c.target.get(); }),
                 calls_.end());
    for (RoutineEntry& e : routines_)
        if (!e.dead && !e.owner.get()) e.dead = true;
    for (RoutineEntry& e : routines_)
        if (e.dead && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.dead; }),
                    routines_.end());
}

void Scheduler::clear() {
    for (RoutineEntry& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    calls_.clear();
    reportedUnknown_.clear();
}

}  // namespace kb
