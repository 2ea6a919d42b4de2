// A test that builds its world from the shipped content: the content folder is the build's for
// the test's length (and given back after), and the engine, input and layer rules start and end
// clean, so one test's bus or settings never reach the next in the same process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"

class ContentWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = kb::Engine::get().contentDir();
        kb::Engine::get().setContentDir(KB_CONTENT_DIR);
        clean();
    }
    void TearDown() override {
        clean();
        if (!previous_.empty()) kb::Engine::get().setContentDir(previous_);
    }
    static void clean() {
        kb::Engine::get().reset();
        kb::Input::reset();
        kb::Physics::resetLayerCollisions();
    }

private:
    std::filesystem::path previous_;
};
