// Delayed calls by operation name and timed routines, both on game time.
// Calls are keyed by component handle and the operation's registry entry, never by raw pointer,
// so a call whose component has gone simply never runs.
// Pending calls sit in a min-heap on (due time, order of scheduling): a frame costs the calls
// that are due, not the ones that wait. Cancelled calls are dropped lazily.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace kb {

class Component;
struct OpInfo;
struct ClassInfo;

class Scheduler {
public:
    Scheduler();
    void invoke(Component* target, std::string_view op, float delay, float repeat, bool repeating);
    void cancel(const Component* target, std::string_view op);  // empty op: every call of target
    bool isInvoking(const Component* target, std::string_view op) const;
    size_t pendingCalls() const;  // calls that may still run (live target, not cancelled)

    void startRoutine(Component* owner, Routine r);
    void stopRoutines(const Component* owner);
    size_t runningRoutines() const;

    // Runs what is due at the current game time; new entries made meanwhile wait for the next frame.
    // A repeating call runs at most once a frame.
    void run(double now, uint64_t frame);
    // Components were destroyed: their waiting calls are swept out at the next run.
    void noteDestroyed() { sweepTargets_ = true; }
    // Drops every call and routine (and the record of names already reported).
    void clear();

private:
    struct Call {
        Ref<Component> target;
        const OpInfo* op;
        double due;
        float repeat;
        bool repeating;
        bool dead;
        uint64_t seq;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine::Handle handle;
        double resumeAt;       // copied from the promise, so waiting routines are not touched
        uint64_t resumeFrame;
        bool dead;
    };
    void pushCall(Call c);
    void sweepCalls();  // removes cancelled calls and calls of gone targets, keeps the heap
    void compactRoutines();

    std::vector<Call> calls_;  // heap (see Scheduler.cpp)
    std::vector<Call> due_;    // the calls taken out of the heap by the current run
    size_t deadInHeap_ = 0;
    bool sweepTargets_ = false;
    std::vector<RoutineEntry> routines_;
    bool routinesDirty_ = false;
    std::vector<std::pair<const ClassInfo*, std::string>> reportedUnknown_;  // logged once each
    uint64_t seq_ = 0;
    bool running_ = false;
};

}  // namespace kb
