// Frame cost of the window at 1280×720, the art against the plain look, at each graphics quality
// and in one level of each theme, all in one run so the ratios share the machine's load. Run it
// under Xvfb with Mesa's software GL for the reference numbers:
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/bench/render_bench
// Each case loads its level afresh, lets the autopilot drive 3 s, then times 2 s of frames as a
// player gets them: the simulation steps between frames (untimed), so the bus, the traffic and the
// camera move, and each frame is drawn and shown (the swap included, where software GL finishes
// its pixels). Every case sees the same frames: the game runs the same way each load. The time of
// a case is its frames' median; the table at the end gives each quality's art ÷ plain.
// Without a display it reports an error and measures nothing.
// KB_BENCH_LEVEL=N measures level N only (default 1, 6 and 11: downtown, seafront, industrial);
// KB_BENCH_QUALITY=0|1|2 one quality only (low, medium, high); KB_BENCH_LOOK=plain|art one look;
// KB_BENCH_SCENE=FILE draws that scene file; KB_BENCH_TRAFFIC=N puts N AI cars on the level's
// routes; KB_BENCH_SHADOWS=0 leaves the shadows out, KB_BENCH_SHADOWMAP=N sets their map's size;
// KB_BENCH_MIRRORS=N draws at most N mirrors; KB_BENCH_CAB=1 looks from the first-person cab (its mirrors drawn too);
// KB_BENCH_SCREENSHOT=PREFIX saves each case's last frame as PREFIX-L<level>-<quality>-<look>.png.
// Counters: draw calls a frame (3D and UI), triangles of the main view's colour pass, objects
// drawn and left out by the main view, and the share of frames that drew the shadow map anew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <time.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Display.h"
#include "engine/view/MeshRenderer.h"
#include "menus/LevelTable.h"
#include "vehicle/ChaseCamera.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpFrames = 180;  // 3 s in, as a player sees the level
constexpr int kDrawnWarmUp = 20;    // of them drawn, so the GL has built its shader variants
constexpr int kTimedFrames = 120;
const char* const kQualityNames[] = {"low", "medium", "high"};

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

void setStatic(const char* cls, const char* field, const kb::Value& v) {
    if (const kb::ClassInfo* c = kb::TypeRegistry::get().find(cls))
        if (auto* s = c->findStatic(field)) s->set(v);
}

// The level's scene when it is there (with that level selected), else the renderer's own
// showcase scene.
bool loadScene(int level) {
    kb::Engine& e = kb::Engine::get();
    e.reset();
    e.setContentDir(KB_CONTENT_DIR);
    // The autopilot drives, so the simulation has a moving bus, traffic and triggers to run.
    setStatic("Autopilot", "Engaged", kb::Value::ofBool(true));
    setStatic("UIcontrol", "Selectedlevelnumber", kb::Value::ofInt(level));
    setStatic("UIcontrol", "Selectedbus", kb::Value::ofInt(1));
    if (const char* n = std::getenv("KB_BENCH_TRAFFIC"))
        setStatic("CreateAIplayers", "TrafficOverride", kb::Value::ofInt(std::atoi(n)));
    if (const char* file = std::getenv("KB_BENCH_SCENE")) return e.loadSceneFile(file);
    const int theme = levelTheme(level);
    const std::string scene = levelScene(theme > 0 ? theme : 1);
    for (const kb::SceneEntry& s : e.buildList())
        if (s.name == scene && fs::exists(e.contentDir() / s.file) && e.loadScene(scene)) return true;
    return e.loadSceneFile(KB_RENDER_SHOWCASE);
}

kb::render::Display* display() {
    static kb::render::Display* d = [] {
        auto* disp = new kb::render::Display;
        kb::render::DisplayOptions o;
        o.vsync = false;
        if (!disp->open(o)) {
            delete disp;
            return static_cast<kb::render::Display*>(nullptr);
        }
        return disp;
    }();
    return d;
}

void setLook(kb::render::Display& d, int quality, bool plain) {
    kb::render::RenderQuality q = kb::render::renderQualityFor(quality);
    q.shadows = q.shadows && envInt("KB_BENCH_SHADOWS", 1) != 0;
    q.shadowMapSize = envInt("KB_BENCH_SHADOWMAP", q.shadowMapSize);
    q.mirrors = envInt("KB_BENCH_MIRRORS", q.mirrors);
    d.scene().setQuality(q);
    d.scene().setPlainLook(plain);
}

void drawFrame(kb::render::Display& d) {
    d.layoutUi();
    d.render();
    d.present();
}

bool ready(benchmark::State& state, int level) {
    if (!display()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return false;
    }
    if (!loadScene(level)) {
        state.SkipWithError("no scene to draw");
        return false;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        kb::Engine::get().frame(1.0f / 60);
        if (i >= kWarmUpFrames - kDrawnWarmUp) drawFrame(*display());
    }
    if (envInt("KB_BENCH_CAB", 0))
        if (kb::ChaseCamera* cam = kb::ChaseCamera::instance()) {
            cam->switchView();
            kb::Engine::get().frame(1.0f / 60);
            drawFrame(*display());
        }
    if (const kb::GameObject* bus = kb::GameObject::findWithTag("Player"))
        state.counters["bus_z_at_3s"] = bus->transform().position().z;
    state.SetLabel(kb::Engine::get().sceneName());
    return true;
}

// CPU time of the whole process, every thread: software GL draws its pixels on threads of its
// own, so on a shared machine this shows the work a frame costs where the wall clock shows
// the machine's load too.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

// Each repetition's median frame (wall clock, and CPU of every thread), by (level, quality,
// plain), for the table at the end.
struct Medians {
    std::vector<double> wall, cpu;
};
std::map<std::tuple<int, int, bool>, Medians>& results() {
    static std::map<std::tuple<int, int, bool>, Medians> r;
    return r;
}

void BM_RenderFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    const bool plain = state.range(2) != 0;
    if (!display()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    kb::render::Display& d = *display();
    setLook(d, quality, plain);
    if (!ready(state, level)) return;
    using clock = std::chrono::steady_clock;
    std::vector<double> frameMs, cpuMs;
    frameMs.reserve(kTimedFrames);
    cpuMs.reserve(kTimedFrames);
    int frame = 0;
    double scene = 0, ui = 0, calls = 0, drawn = 0, culled = 0, triangles = 0, shadowUpdates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kb::Engine::get().frame(1.0f / 60);
        state.ResumeTiming();
        // The simulation's frame above is done; finish its GL work too, so a frame's CPU time
        // is its own.
        glFinish();
        const auto t0 = clock::now();
        const double c0 = processCpuMs();
        d.layoutUi();
        d.render();
        if (++frame == kTimedFrames)
            if (const char* prefix = std::getenv("KB_BENCH_SCREENSHOT")) {
                std::string why;
                const std::string file = std::string(prefix) + "-L" + std::to_string(level) + "-" +
                                         kQualityNames[quality] + "-" + (plain ? "plain" : "art") + ".png";
                if (!d.saveScreenshot(file, why)) std::fprintf(stderr, "render bench: %s\n", why.c_str());
            }
        d.present();
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
        cpuMs.push_back(processCpuMs() - c0);
        scene += d.lastSceneMs();
        ui += d.lastUiMs();
        calls += d.lastDrawCalls();
        drawn += d.scene().lastDrawCount();
        culled += d.scene().lastCulled();
        triangles += static_cast<double>(d.scene().lastTriangles());
        shadowUpdates += d.scene().lastShadowMapDrawn() ? 1 : 0;
    }
    const double n = static_cast<double>(state.iterations());
    Medians& m = results()[{level, quality, plain}];
    m.wall.push_back(median(frameMs));
    m.cpu.push_back(median(cpuMs));
    state.counters["frame_ms"] = m.wall.back();
    state.counters["cpu_ms"] = m.cpu.back();
    state.counters["scene_ms"] = scene / n;
    state.counters["ui_ms"] = ui / n;
    state.counters["meshes"] = static_cast<double>(kb::MeshRenderer::all().size());
    state.counters["draw_calls"] = calls / n;
    state.counters["main_drawn"] = drawn / n;
    state.counters["main_culled"] = culled / n;
    state.counters["triangles"] = triangles / n;
    state.counters["shadow_updates"] = shadowUpdates / n;
}

void renderCases(benchmark::internal::Benchmark* b) {
    std::vector<int64_t> levels{1, 6, 11}, qualities{0, 1, 2}, looks{1, 0};
    if (int l = envInt("KB_BENCH_LEVEL", 0); l > 0) levels = {l};
    if (int q = envInt("KB_BENCH_QUALITY", -1); q >= 0 && q <= 2) qualities = {q};
    if (const char* look = std::getenv("KB_BENCH_LOOK"); look && *look) looks = {std::strcmp(look, "plain") == 0 ? 1 : 0};
    b->ArgsProduct({levels, qualities, looks})->ArgNames({"level", "quality", "plain"});
}
BENCHMARK(BM_RenderFrame)
    ->Apply(renderCases)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The first 20 s of the level, reloaded as often as the measurement needs.
void BM_SimulateFrame(benchmark::State& state) {
    const int level = envInt("KB_BENCH_LEVEL", 1);
    if (!ready(state, level)) return;
    int frames = 0;
    for (auto _ : state) {
        kb::Engine::get().frame(1.0f / 60);
        if (++frames == 1200) {
            state.PauseTiming();
            ready(state, level);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SimulateFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Per level and quality: the median frame of the art and of the plain look (the median of the
// repetitions' medians) and their ratio, by the wall clock and by CPU time.
void printRatios() {
    struct Row {
        double wall[2] = {}, cpu[2] = {};  // art, plain
    };
    std::map<std::pair<int, int>, Row> rows;  // (level, quality)
    for (const auto& [key, m] : results()) {
        const auto& [level, quality, plain] = key;
        Row& row = rows[{level, quality}];
        row.wall[plain ? 1 : 0] = median(m.wall);
        row.cpu[plain ? 1 : 0] = median(m.cpu);
    }
    if (rows.empty()) return;
    auto ratio = [](const double (&v)[2]) { return v[0] > 0 && v[1] > 0 ? v[0] / v[1] : 0.0; };
    std::printf("\n%-6s %-7s %12s %12s %7s %12s %12s %7s\n", "level", "quality", "art wall ms", "plain wall ms",
                "ratio", "art cpu ms", "plain cpu ms", "ratio");
    for (const auto& [key, r] : rows)
        std::printf("%-6d %-7s %12.2f %12.2f %7.2f %12.2f %12.2f %7.2f\n", key.first, kQualityNames[key.second],
                    r.wall[0], r.wall[1], ratio(r.wall), r.cpu[0], r.cpu[1], ratio(r.cpu));
}

}  // namespace

int main(int argc, char** argv) {
    // The cases take turns, repetition by repetition, so a change in the machine's load falls on
    // every case alike rather than on whichever ran then.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
