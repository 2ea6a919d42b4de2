// A steady-state frame allocates nothing: a counting global operator new (counting only while
// the flag is on) over 1,000 frames of a scene with frame callbacks, delayed calls and routines.
// (Under AddressSanitizer every malloc is counted through its hook instead.)
#include <cstdlib>
#include <new>

#include "tests/engine/core_test_support.h"

namespace {
bool gCounting = false;
size_t gAllocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the allocator stays its own (replacing operator new would blind its
// new/delete checks for every test in the binary); its allocation hook does the counting.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));
namespace {
void onMalloc(const volatile void*, size_t) {
    if (gCounting) ++gAllocations;
}
void onFree(const volatile void*) {}
const int kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace
#else
namespace {
void* countedAlloc(size_t n, size_t align = 0) {
    if (gCounting) ++gAllocations;
    if (n == 0) n = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(size_t n) { return countedAlloc(n); }
void* operator new[](size_t n) { return countedAlloc(n); }
void* operator new(size_t n, std::align_val_t a) { return countedAlloc(n, static_cast<size_t>(a)); }
void* operator new[](size_t n, std::align_val_t a) { return countedAlloc(n, static_cast<size_t>(a)); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try { return countedAlloc(n); } catch (...) { return nullptr; }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try { return countedAlloc(n); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
#endif

using namespace kb;

namespace {

// Every per-frame path at once: the three frame callbacks, a repeating call, a once-call that
// re-arms itself, a cancel-and-restart of a repeating call, a seconds routine and a frame routine.
struct Busy : Component {
    int n = 0;
    float acc = 0;
    Ref<GameObject> blinker;
    void Start() override {
        InvokeRepeating("Tick", 0.05f, 0.1f);
        Invoke("Rearm", 0.07f);
        InvokeRepeating("Countdown", 1, 1);
        StartCoroutine(Seconds());
        StartCoroutine(Frames());
    }
    void Update() override { acc += Time::deltaTime(); }
    void LateUpdate() override { transform().setLocalPosition({acc, 0, 0}); }
    void FixedUpdate() override { ++n; }
    void Tick() { ++n; }
    void Rearm() { Invoke("Rearm", 0.07f); }
    void Countdown() {
        // The level timer's pause/resume: cancel by name, then start again.
        CancelInvoke("Countdown");
        InvokeRepeating("Countdown", 1, 1);
        if (GameObject* b = blinker.get()) b->setActive(!b->activeSelf());
    }
    Routine Seconds() {
        for (;;) {
            co_await WaitForSeconds{0.25f};
            ++n;
        }
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    }
    static void reflect(ClassBuilder<Busy>& c) {
        c.op("Tick", &Busy::Tick).op("Rearm", &Busy::Rearm).op("Countdown", &Busy::Countdown);
    }
};
KB_COMPONENT_NAMED(Busy, CoreAllocBusy)

struct Blink : Component {
    int flips = 0;
    void OnEnable() override { ++flips; }
    void OnDisable() override { ++flips; }
    void Update() override {}
};

class SteadyFrame : public kbtest::EngineTest {};

TEST_F(SteadyFrame, AllocatesNothingOver1000Frames) {
    engine().beginCreation();
    std::vector<Busy*> busy;
    for (int k = 0; k < 300; ++k) {
        GameObject* g = GameObject::create("busy" + std::to_string(k));
        GameObject* child = GameObject::create("blink" + std::to_string(k));
        child->transform().setParent(&g->transform());
        child->addComponent<Blink>();
        Busy* b = g->addComponent<Busy>();
        b->blinker = child;
        busy.push_back(b);
    }
    engine().endCreation();
    for (int k = 0; k < 120; ++k) engine().frame(1 / 60.0f);  // warm-up: buffers reach their size
    const size_t calls = engine().scheduler().pendingCalls();
    const size_t routines = engine().scheduler().runningRoutines();
    ASSERT_EQ(calls, 900u);
    ASSERT_EQ(routines, 600u);

    gAllocations = 0;
    gCounting = true;
    for (int k = 0; k < 1000; ++k) engine().frame(1 / 60.0f);
    gCounting = false;

    EXPECT_EQ(gAllocations, 0u);
    EXPECT_EQ(engine().scheduler().pendingCalls(), calls);
    EXPECT_EQ(engine().scheduler().runningRoutines(), routines);
    EXPECT_GT(busy[0]->n, 1000) << "the frame did run its work";
    EXPECT_NE(busy[0]->blinker->getComponent<Blink>()->flips, 0);
}

// The counter itself works.
TEST(CountingAllocator, Counts) {
    static int* volatile sink;  // keeps the compiler from eliding the pair
    gAllocations = 0;
    gCounting = true;
    sink = new int(3);
    std::vector<int> v(5);
    gCounting = false;
    delete sink;
    EXPECT_EQ(gAllocations, 2u);
}

}  // namespace
