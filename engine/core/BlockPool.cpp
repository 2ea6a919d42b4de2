#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace kb::pool {

namespace {

constexpr std::size_t kHeader = 16;  // keeps the payload 16-aligned; holds the size class
constexpr int kMinShift = 5;         // 32-byte blocks at the least
constexpr int kMaxShift = 24;        // larger blocks go straight to malloc and back
constexpr uint32_t kUnpooled = 0xffffffffu;
constexpr std::size_t kRun = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct State {
    std::mutex lock;  // the physics library is only used from the main thread, but be safe
    FreeBlock* lists[kMaxShift + 1] = {};
};

State& state() {
    // Never destroyed: blocks may be released during static destruction.
    static auto* s = new State;
    return *s;
}

int classFor(std::size_t total) {
    int shift = kMinShift;
    while ((std::size_t{1} << shift) < total) ++shift;
    return shift;
}

// An empty class takes a run of blocks at once (small ones by the 16 KiB run), so a scene that
// grows busier reaches its high-water mark in few calls to malloc.
void* refill(State& s, int shift) {
    const std::size_t block = std::size_t{1} << shift;
    const std::size_t count = block >= kRun ? 1 : kRun / block;
    auto* run = static_cast<char*>(std::aligned_alloc(kHeader, block * count));
    if (!run) return nullptr;
    std::lock_guard<std::mutex> g(s.lock);
    for (std::size_t k = 1; k < count; ++k) {
        auto* b = reinterpret_cast<FreeBlock*>(run + k * block);
        b->next = s.lists[shift];
        s.lists[shift] = b;
    }
    return run;
}

}  // namespace

void* allocate(std::size_t size) {
    const std::size_t total = size + kHeader;
    const int shift = classFor(total);
    void* raw = nullptr;
    if (shift <= kMaxShift) {
        State& s = state();
        {
            std::lock_guard<std::mutex> g(s.lock);
            if (FreeBlock* b = s.lists[shift]) {
                s.lists[shift] = b->next;
                raw = b;
            }
        }
        if (!raw) raw = refill(s, shift);
    } else {
        raw = std::aligned_alloc(kHeader, (total + kHeader - 1) / kHeader * kHeader);
    }
    if (!raw) throw std::bad_alloc();
    *static_cast<uint32_t*>(raw) = shift <= kMaxShift ? static_cast<uint32_t>(shift) : kUnpooled;
    return static_cast<char*>(raw) + kHeader;
}

void release(void* p) {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    const uint32_t shift = *static_cast<uint32_t*>(raw);
    if (shift == kUnpooled) {
        std::free(raw);
        return;
    }
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    auto* b = static_cast<FreeBlock*>(raw);
    b->next = s.lists[shift];
    s.lists[shift] = b;
}

}  // namespace kb::pool
