// Timed routines as C++ coroutines:
//   kb::Routine Blink() { co_await kb::WaitForSeconds{1}; ...; co_await kb::NextFrame{}; }
//   StartCoroutine(Blink());
// A routine runs up to its first wait when started, resumes on game time after the frame's
// Update, and is destroyed with its owning component.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/BlockPool.h"

namespace kb {

// The engine's clocks as routines see them (game time in seconds, frame counter).
double routineClockNow();
uint64_t routineFrameNow();

class Routine {
public:
    struct promise_type {
        double resumeAt = 0;
        uint64_t resumeFrame = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Routines start and end during play (a brush between cars starts one): their frames
        // are recycled instead of coming from the heap each time.
        static void* operator new(std::size_t size) { return pool::allocate(size); }
        static void operator delete(void* p) noexcept { pool::release(p); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// Waits this many seconds of game time (at least one frame).
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeAt = routineClockNow() + seconds;
        h.promise().resumeFrame = routineFrameNow() + 1;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeAt = routineClockNow();
        h.promise().resumeFrame = routineFrameNow() + 1;
    }
    void await_resume() const noexcept {}
};

}  // namespace kb
