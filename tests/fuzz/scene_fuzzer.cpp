// libFuzzer target: scene and template loading. Each input is a scene file; it is validated the
// way `kerbside validate` does and, when it has no fault, built into a scene (objects, fields,
// references, templates from content/, Awake and OnEnable), then everything is destroyed.
// Build and run it with scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

std::filesystem::path inputFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kb::log::setSink(kb::log::Sink::None);
    kb::Engine::get().setContentDir(KB_CONTENT_DIR);
    // The loader reads files: every input goes to the same one, which the plan cache then
    // rereads because its content changed.
    inputFile = fuzzInputFile("scene", "input.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeFuzzInput(inputFile, data, size)) return 0;
    kb::Engine& engine = kb::Engine::get();
    kb::validateSceneFile(inputFile);
    engine.loadSceneFile(inputFile);
    engine.reset();
    return 0;
}
