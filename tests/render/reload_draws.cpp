// A level loaded again, as a retry loads it, draws what its first load drew: the same draw calls
// and the same meshes in the main view, half a second in. Run under Xvfb with software GL.
//   reload_draws CONTENT_DIR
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
        std::fprintf(stderr, "usage: reload_draws CONTENT_DIR\n");
        return 2;
    }
    kb::render::Display d;
    kb::render::DisplayOptions o;
    o.vsync = false;
    o.hidden = true;
    if (!d.open(o)) {
        std::fprintf(stderr, "reload_draws: no display\n");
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
    return first.calls == again.calls && first.meshes == again.meshes && first.calls > 0 ? 0 : 1;
}
