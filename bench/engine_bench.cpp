// Engine core benchmarks (Google Benchmark; build in Release):
//   FrameDispatch/10000   one frame of 10,000 objects with an Update each   -> ns per component
//   PendingCalls/10000    one frame with 10,000 pending delayed calls, ~1% due -> ns per pending call
//   PendingCallsNoneDue   the same with none due (the cost of waiting calls alone)
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

using namespace kb;

namespace {

std::string name(const char* prefix, int k) {
    std::string s(prefix);
    s += std::to_string(k);
    return s;
}

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
    void Tick() { angle += 1; }
    static void reflect(ClassBuilder<Spinner>& c) { c.op("Tick", &Spinner::Tick); }
};
KB_COMPONENT_NAMED(Spinner, BenchSpinner);

struct Idle : Component {
    void Tick() {}
    static void reflect(ClassBuilder<Idle>& c) { c.op("Tick", &Idle::Tick); }
};
KB_COMPONENT_NAMED(Idle, BenchIdle);

void FrameDispatch(benchmark::State& state) {
    Engine& e = Engine::get();
    e.reset();
    const int n = static_cast<int>(state.range(0));
    for (int k = 0; k < n; ++k) GameObject::create(name("o", k))->addComponent<Spinner>();
    e.frame(1 / 60.0f);  // Starts
    for (auto _ : state) e.frame(1 / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    e.reset();
}
BENCHMARK(FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 repeating calls on 1,000 components, with periods spread so about one in a hundred is
// due in any frame; the frame itself has no Update work.
void PendingCalls(benchmark::State& state) {
    Engine& e = Engine::get();
    e.reset();
    const int n = static_cast<int>(state.range(0));
    std::vector<Idle*> owners;
    for (int k = 0; k < n / 10; ++k) owners.push_back(GameObject::create(name("c", k))->addComponent<Idle>());
    for (int k = 0; k < n; ++k) {
        float period = 1.0f + static_cast<float>(k % 100) * 0.01f;  // 1..2 s: ~1 due per 100 frames each
        owners[static_cast<size_t>(k) % owners.size()]->InvokeRepeating(&Idle::Tick, period * static_cast<float>(k % 7 + 1) / 7.0f, period);
    }
    for (int k = 0; k < 10; ++k) e.frame(1 / 60.0f);
    for (auto _ : state) e.frame(1 / 60.0f);
    state.counters["pending"] = static_cast<double>(e.scheduler().pendingCalls());
    state.counters["ns_per_pending_call"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    e.reset();
}
BENCHMARK(PendingCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same 10,000 calls, none due during the run: what waiting costs.
void PendingCallsNoneDue(benchmark::State& state) {
    Engine& e = Engine::get();
    e.reset();
    const int n = static_cast<int>(state.range(0));
    std::vector<Idle*> owners;
    for (int k = 0; k < n / 10; ++k) owners.push_back(GameObject::create(name("c", k))->addComponent<Idle>());
    for (int k = 0; k < n; ++k) owners[static_cast<size_t>(k) % owners.size()]->Invoke(&Idle::Tick, 1e6f + static_cast<float>(k));
    e.frame(1 / 60.0f);
    for (auto _ : state) e.frame(1 / 60.0f);
    state.counters["ns_per_pending_call"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    e.reset();
}
BENCHMARK(PendingCallsNoneDue)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
