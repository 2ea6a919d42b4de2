// Inputs that once crashed, aborted or hung a reader (kept from fuzz runs and reports): each scene
// is validated and, if it passes, loaded, and must end as faults or a scene; each run record and
// each model is read and must end as a refusal with its reason or a record or model, never a
// crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/model/Model.h"
#include "engine/scene/SceneLoader.h"
#include "app/RunRecord.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> keptInputs(const char* folder) {
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(fs::path(KB_TESTS_DIR) / "fuzz" / folder))
        if (e.is_regular_file() && e.path().extension() != ".md") inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST(FuzzRegressions, EveryKeptRecordReadsOrIsRefusedWithItsReason) {
    const std::vector<fs::path> inputs = keptInputs("record_regressions");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        kb::app::RunRecord r;
        std::string error;
        if (!kb::app::readRunRecord(input, r, error)) {
            EXPECT_FALSE(error.empty());
        }
        EXPECT_LT(error.size(), 1000u);
    }
}

TEST(FuzzRegressions, EveryKeptModelLoadsOrIsRefusedWithItsReason) {
    const std::vector<fs::path> inputs = keptInputs("model_regressions");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        kb::Model m;
        std::string error;
        if (!kb::loadModelFile(input.string(), m, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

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
