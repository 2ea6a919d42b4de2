// The shipped level with AI traffic, headless, as `play --headless --autopilot --traffic N` runs
// it (Google Benchmark; build in Release):
//   LevelFrame/N   one 1/60 s frame of level 1 with N AI cars spread along its routes and the
//                  autopilot driving, after 5 s of play -> ms a frame, per car, times real time
//   LevelStart/N   loading level 1 and its frames until the N cars stand on the road (the spawner
//                  makes them in the scene's first frames) -> ms, and the time of the frame that
//                  makes them
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Autopilot.h"
#include "level/UIcontrol.h"
#include "traffic/CreateAIplayers.h"

using namespace kb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Level 1 with the autopilot and `cars` AI cars on a throwaway profile, for as long as it lives.
class LevelOnThrowawayProfile {
public:
    explicit LevelOnThrowawayProfile(int cars)
        : store_(std::filesystem::temp_directory_path() / ("level_bench_" + std::to_string(::getpid()) + ".sqlite3")) {
        log::setSink(log::Sink::None);
        std::filesystem::remove(store_);
        PlayerPrefs::close();
        PlayerPrefs::open(store_);
        Engine& e = Engine::get();
        e.reset();
        e.setContentDir(KB_CONTENT_DIR);
        Input::reset();
        UIcontrol::Selectedlevelnumber = 1;
        UIcontrol::Selectedbus = 1;
        Autopilot::Engaged = true;
        CreateAIplayers::TrafficOverride = cars;
    }
    ~LevelOnThrowawayProfile() {
        CreateAIplayers::TrafficOverride = -1;
        Autopilot::Engaged = false;
        Engine::get().reset();
        PlayerPrefs::close();
        std::filesystem::remove(store_);
    }
    LevelOnThrowawayProfile(const LevelOnThrowawayProfile&) = delete;
    LevelOnThrowawayProfile& operator=(const LevelOnThrowawayProfile&) = delete;

private:
    std::filesystem::path store_;
};

void LevelFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const LevelOnThrowawayProfile level(n);
    Engine& e = Engine::get();
    if (!e.loadScene("LEVEL1_R")) {
        state.SkipWithError("the level scene could not be loaded");
        return;
    }
    for (int k = 0; k < 5 * 60; ++k) e.frame(kFrame);
    int frames = 0;
    for (auto _ : state) {
        // The run ends at the finish; start it again (outside the timing) when it does.
        if (++frames % (35 * 60) == 0) {
            state.PauseTiming();
            e.loadScene("LEVEL1_R");
            for (int k = 0; k < 5 * 60; ++k) e.frame(kFrame);
            state.ResumeTiming();
        }
        e.frame(kFrame);
    }
    state.counters["per_car_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * std::max(n, 1),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                       benchmark::Counter::kIsRate);
}

void LevelStart(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const LevelOnThrowawayProfile level(n);
    Engine& e = Engine::get();
    using Clock = std::chrono::steady_clock;
    double slowest = 0, total = 0;
    for (auto _ : state) {
        if (!e.loadScene("LEVEL1_R")) {
            state.SkipWithError("the level scene could not be loaded");
            break;
        }
        double worst = 0;
        // The spawner spreads the cars after every object's first frame; their parts start on the
        // frame after.
        for (int k = 0; k < 4; ++k) {
            const auto t0 = Clock::now();
            e.frame(kFrame);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        slowest += worst;
        total += 1;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["slowest_frame_ms"] = total > 0 ? slowest / total : 0;
}

}  // namespace

BENCHMARK(LevelStart)->Arg(100)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LevelFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
