// Inputs that once crashed or aborted scene loading (kept from fuzz runs and reports): each is
// validated and, if it passes, loaded, and must end as faults or a scene, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputLoadsOrFailsCleanly) {
    kb::log::setSink(kb::log::Sink::None);
    kb::Engine& engine = kb::Engine::get();
    const fs::path saved = engine.contentDir();
    engine.setContentDir(KB_CONTENT_DIR);
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(fs::path(KB_TESTS_DIR) / "fuzz" / "regressions"))
        if (e.is_regular_file()) inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::vector<std::string> faults = kb::validateSceneFile(input);
        EXPECT_EQ(engine.loadSceneFile(input), faults.empty());
        engine.reset();
    }
    engine.setContentDir(saved);
    kb::log::setSink(kb::log::Sink::Stderr);
}

}  // namespace
