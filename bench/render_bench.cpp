// Frame cost of the window for the level scene at 1280×720 (run it under Xvfb with Mesa's
// software GL for the reference numbers): the 3D view and the UI, and the simulation beside
// them. Without a display it reports an error and measures nothing.
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/bench/render_bench
// KB_BENCH_SCREENSHOT=FILE also saves the measured frame; KB_BENCH_SCENE=FILE draws that scene file;
// KB_BENCH_LEVEL=N plays level N (default 1; 15 is the busiest); KB_BENCH_TRAFFIC=N puts N AI cars
// on the level's routes; KB_BENCH_QUALITY=0|1|2 the graphics quality (default 2, high);
// KB_BENCH_SHADOWS=0 leaves the shadows out, KB_BENCH_SHADOWMAP=N sets their map's size; KB_BENCH_CAB=1 looks from the first-person cab (its mirrors drawn too); KB_PLAIN_LOOK=1 draws
// the plain look (boxes for models, no textures, shadows or sky) to compare the art's cost with;
// BM_RenderWeather draws the level at each hour and weather.
// Counters: draw calls a frame (3D and UI), triangles of the main view's colour pass, objects
// drawn and left out by the main view.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Display.h"
#include "engine/view/MeshRenderer.h"
#include "menus/LevelTable.h"
#include "vehicle/ChaseCamera.h"

namespace {

namespace fs = std::filesystem;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The level's scene when it is there (with that level selected), else the renderer's own
// showcase scene.
bool loadScene() {
    kb::Engine& e = kb::Engine::get();
    e.reset();
    e.setContentDir(KB_CONTENT_DIR);
    // The autopilot drives, so the simulation has a moving bus, traffic and triggers to run.
    if (const kb::ClassInfo* ap = kb::TypeRegistry::get().find("Autopilot"))
        if (auto* s = ap->findStatic("Engaged")) s->set(kb::Value::ofBool(true));
    if (const kb::ClassInfo* ui = kb::TypeRegistry::get().find("UIcontrol")) {
        if (auto* s = ui->findStatic("Selectedlevelnumber")) s->set(kb::Value::ofInt(envInt("KB_BENCH_LEVEL", 1)));
        if (auto* s = ui->findStatic("Selectedbus")) s->set(kb::Value::ofInt(1));
    }
    if (const char* n = std::getenv("KB_BENCH_TRAFFIC"))
        if (const kb::ClassInfo* sp = kb::TypeRegistry::get().find("CreateAIplayers"))
            if (auto* s = sp->findStatic("TrafficOverride")) s->set(kb::Value::ofInt(std::atoi(n)));
    if (const char* file = std::getenv("KB_BENCH_SCENE")) return e.loadSceneFile(file);
    const int theme = levelTheme(envInt("KB_BENCH_LEVEL", 1));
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
        kb::render::RenderQuality q = kb::render::renderQualityFor(envInt("KB_BENCH_QUALITY", 2));
        q.shadows = q.shadows && envInt("KB_BENCH_SHADOWS", 1) != 0;
        q.shadowMapSize = envInt("KB_BENCH_SHADOWMAP", q.shadowMapSize);
        disp->scene().setQuality(q);
        return disp;
    }();
    return d;
}

bool ready(benchmark::State& state) {
    if (!display()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return false;
    }
    if (!loadScene()) {
        state.SkipWithError("no scene to draw");
        return false;
    }
    // A few seconds in, as a player sees the level.
    for (int i = 0; i < 180; ++i) kb::Engine::get().frame(1.0f / 60);
    if (envInt("KB_BENCH_CAB", 0))
        if (kb::ChaseCamera* cam = kb::ChaseCamera::instance()) {
            cam->switchView();
            kb::Engine::get().frame(1.0f / 60);
        }
    if (const kb::GameObject* bus = kb::GameObject::findWithTag("Player"))
        state.counters["bus_z_at_3s"] = bus->transform().position().z;
    state.SetLabel(kb::Engine::get().sceneName());
    return true;
}

void BM_RenderFrame(benchmark::State& state) {
    if (!ready(state)) return;
    kb::render::Display& d = *display();
    double scene = 0, ui = 0, calls = 0, drawn = 0, culled = 0, triangles = 0;
    for (auto _ : state) {
        d.layoutUi();
        d.render();
        scene += d.lastSceneMs();
        ui += d.lastUiMs();
        calls += d.lastDrawCalls();
        drawn += d.scene().lastDrawCount();
        culled += d.scene().lastCulled();
        triangles += static_cast<double>(d.scene().lastTriangles());
    }
    std::string why;
    if (const char* shot = std::getenv("KB_BENCH_SCREENSHOT"); shot && !d.saveScreenshot(shot, why))
        std::fprintf(stderr, "render bench: %s\n", why.c_str());
    d.present();
    double n = static_cast<double>(state.iterations());
    state.counters["scene_ms"] = scene / n;
    state.counters["ui_ms"] = ui / n;
    state.counters["meshes"] = static_cast<double>(kb::MeshRenderer::all().size());
    state.counters["draw_calls"] = calls / n;
    state.counters["main_drawn"] = drawn / n;
    state.counters["main_culled"] = culled / n;
    state.counters["triangles"] = triangles / n;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same level at each hour and weather of the Timeofday setting (1 day, 2 dusk, 3 night,
// 4 rain, 5 night rain), for what the sky, lamps, headlights, wet roads and rain cost beside the
// day in one run.
void BM_RenderWeather(benchmark::State& state) {
    kb::PlayerPrefs::setInt("Timeofday", static_cast<int>(state.range(0)));
    BM_RenderFrame(state);
    kb::PlayerPrefs::deleteKey("Timeofday");
}
BENCHMARK(BM_RenderWeather)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first 20 s of the level, reloaded as often as the measurement needs.
void BM_SimulateFrame(benchmark::State& state) {
    if (!ready(state)) return;
    int frames = 0;
    for (auto _ : state) {
        kb::Engine::get().frame(1.0f / 60);
        if (++frames == 1200) {
            state.PauseTiming();
            ready(state);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SimulateFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
