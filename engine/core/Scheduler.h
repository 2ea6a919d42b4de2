// Delayed calls by operation name and timed routines, both on game time.
// Calls are keyed by component handle and the operation's registry entry, never by raw pointer,
// so a call whose component has gone simply never runs.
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
    size_t pendingCalls() const { return calls_.size(); }

    void startRoutine(Component* owner, Routine r);
    void stopRoutines(const Component* owner);
    size_t runningRoutines() const { return routines_.size(); }

    // Runs what is due at the current game time; new entries made meanwhile wait for the next frame.
    void run(double now, uint64_t frame);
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
        bool dead;
    };
    void compact();

    std::vector<Call> calls_;
    std::vector<RoutineEntry> routines_;
    std::vector<uint32_t> dueScratch_;
    std::vector<std::pair<const ClassInfo*, std::string>> reportedUnknown_;  // logged once each
    uint64_t seq_ = 0;
    bool running_ = false;
};

}  // namespace kb
