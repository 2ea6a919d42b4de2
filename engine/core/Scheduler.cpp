#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace kb {

namespace {
// Frame times are sums of floats; a due time this close to now counts as reached.
constexpr double kTimeEpsilon = 1e-6;

// Heap order: the earliest due time on top, ties in order of scheduling.
struct Later {
    template <class C>
    bool operator()(const C& a, const C& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

Scheduler::Scheduler() {
    calls_.reserve(1024);
    due_.reserve(256);
    routines_.reserve(256);
}

void Scheduler::pushCall(Call c) {
    calls_.push_back(std::move(c));
    std::push_heap(calls_.begin(), calls_.end(), Later{});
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
    pushCall(Call{Ref<Component>(target), info, now + std::max(0.0f, delay), repeat, repeating, false, seq_++});
}

void Scheduler::cancel(const Component* target, std::string_view op) {
    for (Call& c : calls_) {
        if (c.dead || c.target.get() != target) continue;
        if (op.empty() || c.op->name == op) {
            c.dead = true;
            ++deadInHeap_;
        }
    }
    for (Call& c : due_)  // due this frame and not yet run
        if (!c.dead && c.target.get() == target && (op.empty() || c.op->name == op)) c.dead = true;
    if (!running_ && deadInHeap_ > 32 && deadInHeap_ * 2 > calls_.size()) sweepCalls();
}

bool Scheduler::isInvoking(const Component* target, std::string_view op) const {
    for (const std::vector<Call>* v : {&calls_, &due_})
        for (const Call& c : *v)
            if (!c.dead && c.target.get() == target && (op.empty() || c.op->name == op)) return true;
    return false;
}

size_t Scheduler::pendingCalls() const {
    size_t n = 0;
    for (const std::vector<Call>* v : {&calls_, &due_})
        for (const Call& c : *v)
            if (!c.dead && c.target.get()) ++n;
    return n;
}

void Scheduler::sweepCalls() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead || !c.target.get(); }),
                 calls_.end());
    std::make_heap(calls_.begin(), calls_.end(), Later{});
    deadInHeap_ = 0;
    sweepTargets_ = false;
}

void Scheduler::startRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    h.resume();  // runs up to its first wait, as a started routine does
    // Done already, or its first step destroyed or deactivated its owner: it ends here.
    Ref<Component> alive(owner);
    if (h.done() || !alive || !owner->gameObject()->activeInHierarchy()) {
        h.destroy();
        return;
    }
    routines_.push_back(
        RoutineEntry{Ref<Component>(owner), owner, h, h.promise().resumeAt, h.promise().resumeFrame, false});
}

void Scheduler::stopRoutines(const Component* owner) {
    for (RoutineEntry& e : routines_)
        if (!e.dead && e.ownerRaw == owner) {
            e.dead = true;
            routinesDirty_ = true;
        }
    if (!running_) compactRoutines();
}

size_t Scheduler::runningRoutines() const {
    size_t n = 0;
    for (const RoutineEntry& e : routines_)
        if (!e.dead && e.owner.get()) ++n;
    return n;
}

void Scheduler::run(double now, uint64_t frame) {
    running_ = true;
    if (sweepTargets_) sweepCalls();
    // Take every due call out of the heap first, so calls made or re-armed while these run wait
    // for the next frame; they come out in order of due time, then of scheduling.
    due_.clear();
    while (!calls_.empty() && calls_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(calls_.begin(), calls_.end(), Later{});
        if (calls_.back().dead) --deadInHeap_;
        else due_.push_back(std::move(calls_.back()));
        calls_.pop_back();
    }
    for (size_t k = 0; k < due_.size(); ++k) {
        if (due_[k].dead) continue;  // cancelled by an earlier call this frame
        Component* target = due_[k].target.get();
        if (!target) {
            due_[k].dead = true;
            continue;
        }
        const OpInfo* op = due_[k].op;
        if (due_[k].repeating) {
            // Re-armed before the call, so the operation can cancel itself by name.
            Call next = due_[k];
            next.due = next.repeat > 0 ? next.due + next.repeat : now + 1e-9;
            pushCall(std::move(next));
        }
        due_[k].dead = true;
        op->call(target, Value::none());  // may schedule or cancel more calls
    }
    due_.clear();
    // Routines that were running when this pass began.
    size_t n = routines_.size();
    for (size_t k = 0; k < n && k < routines_.size(); ++k) {  // (clear() may run meanwhile)
        RoutineEntry& e = routines_[k];
        if (e.dead || e.resumeFrame > frame || e.resumeAt > now + kTimeEpsilon) continue;
        if (!e.owner.get()) {
            e.dead = true;
            routinesDirty_ = true;
            continue;
        }
        Routine::Handle h = e.handle;
        h.resume();  // may start routines: routines_ may move, so index it again below
        if (h.done()) {
            routines_[k].dead = true;
            routinesDirty_ = true;
        } else {
            routines_[k].resumeAt = h.promise().resumeAt;
            routines_[k].resumeFrame = h.promise().resumeFrame;
        }
    }
    running_ = false;
    compactRoutines();
    if (deadInHeap_ > 32 && deadInHeap_ * 2 > calls_.size()) sweepCalls();
}

void Scheduler::compactRoutines() {
    if (!routinesDirty_) return;
    routinesDirty_ = false;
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
    routinesDirty_ = false;
    calls_.clear();
    due_.clear();
    deadInHeap_ = 0;
    sweepTargets_ = false;
    reportedUnknown_.clear();
}

}  // namespace kb
