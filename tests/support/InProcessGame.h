// A fixture for GoogleTests that drive the game in process through the script harness, for what a
// script cannot read (a component's enabled flag, whether a sound is paused): a clean engine on
// the shipped content, its own preference store, and everything put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/harness/ScriptRunner.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace kbtest {

class InProcessGame : public ::testing::Test {
protected:
    // dataDir: where the script's load-file paths are looked up; storeName: this fixture's store
    // (one file per process, since CTest runs the tests of one binary side by side).
    InProcessGame(std::filesystem::path dataDir, std::string storeName)
        : data_(std::move(dataDir)), storeName_(std::move(storeName)) {}

    void SetUp() override {
        kb::log::setSink(kb::log::Sink::None);
        previousContent_ = kb::Engine::get().contentDir();
        kb::Engine::get().reset();
        kb::Engine::get().setContentDir(KB_CONTENT_DIR);
        kb::Input::reset();
        kb::AudioListener::setPause(false);
        store_ = std::filesystem::temp_directory_path() /
                 (storeName_ + "_" + std::to_string(::getpid()) + ".sqlite3");
        std::filesystem::remove(store_);
        kb::PlayerPrefs::close();
        ASSERT_TRUE(kb::PlayerPrefs::open(store_));
    }

    void TearDown() override {
        kb::Engine::get().reset();
        kb::AudioListener::setPause(false);
        kb::PlayerPrefs::close();
        std::filesystem::remove(store_);
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(store_.string() + suffix);
        if (!previousContent_.empty()) kb::Engine::get().setContentDir(previousContent_);
        kb::log::setSink(kb::log::Sink::Stderr);
    }

    // Runs script lines; every one must succeed.
    void run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        kb::harness::ScriptRunner r(out, err, "t.kbs", data_);
        ASSERT_EQ(r.run(in), 0) << err.str();
    }

private:
    std::filesystem::path data_;
    std::string storeName_;
    std::filesystem::path store_;
    std::filesystem::path previousContent_;
};

}  // namespace kbtest
