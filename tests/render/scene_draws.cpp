// What the renderer draws of a level: loaded again, as a retry loads it, the level draws what its
// first load drew (the same draw calls and meshes in the main view, half a second in); and a
// frame of a standing scene draws no shadow map (the last one still holds). Run under Xvfb
// with software GL.
//   scene_draws CONTENT_DIR
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Display.h"

namespace {

struct Drawn {
    int calls = 0, meshes = 0;
};

Drawn playAndDraw(kb::render::Display& d) {
    // Half a second: the traffic is out and moving.
    for (int i = 0; i < 30; ++i) kb::Engine::get().frame(1.0f / 60);
    d.layoutUi();
    d.render();
    d.present();
    return {d.scene().lastDrawCalls(), d.scene().lastDrawCount()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_draws CONTENT_DIR\n");
        return 2;
    }
    kb::render::Display d;
    kb::render::DisplayOptions o;
    o.vsync = false;
    o.hidden = true;
    if (!d.open(o)) {
        std::fprintf(stderr, "scene_draws: no display\n");
        return 1;
    }
    kb::Engine& e = kb::Engine::get();
    e.setContentDir(argv[1]);
    if (const kb::ClassInfo* ui = kb::TypeRegistry::get().find("UIcontrol"))
        if (auto* s = ui->findStatic("Selectedlevelnumber")) s->set(kb::Value::ofInt(1));
    const std::string scene = "LEVEL1_R";
    if (!e.loadScene(scene)) return 1;
    const Drawn first = playAndDraw(d);
    kb::SceneManager::loadScene(scene);  // at the end of the next frame, as the game asks for it
    e.frame(1.0f / 60);
    const Drawn again = playAndDraw(d);
    std::printf("first load: %d draw calls, %d meshes; reloaded: %d draw calls, %d meshes\n", first.calls, first.meshes,
                again.calls, again.meshes);
    bool ok = first.calls == again.calls && first.meshes == again.meshes && first.calls > 0;
    // The same moment drawn again: nothing moved, so the shadow map stands.
    const bool drewShadows = d.scene().lastShadowMapDrawn();
    d.render();
    d.present();
    std::printf("shadow map drawn in the first frame after the reload: %s; in the same frame drawn again: %s\n",
                drewShadows ? "yes" : "no", d.scene().lastShadowMapDrawn() ? "yes" : "no");
    ok = ok && drewShadows && !d.scene().lastShadowMapDrawn();
    return ok ? 0 : 1;
}
