// Small components of the scene-loader tests, registered in scene_loader_test.cpp, so the tests
// depend on no engine or game component.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"

// Gives the scene tests a few reflected components and a fixture that loads files into an empty
// engine. The loader reaches a component through the names given in its reflect function, so those
// strings, not the C++ member names, are what scene data has to use. The probe has a field for
// many kinds of value, including lists and references, plus operations and static slots that can
// be named from data. The fixture works on the one shared engine, so it clears it before and after
// each test.
KB_ENUM_CLASS(SceneTestMood, Calm = 0, Angry = 5)

class SceneTestLabel : public kb::Component {
public:
    std::string text;
    int size = 0;
    static void reflect(kb::ClassBuilder<SceneTestLabel>& c) {
        c.field("text", &SceneTestLabel::text).field("size", &SceneTestLabel::size);
    }
};

class SceneTestProbe : public kb::Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string title;
    kb::Vec3 offset{};
    kb::Color tint{};
    SceneTestMood mood = SceneTestMood::Calm;
    std::vector<SceneTestMood> moods;
    kb::Ref<kb::GameObject> target;
    kb::Ref<SceneTestLabel> label;
    // References are kept singly and in lists, to objects and to components, since each of the
    // four combinations has to be resolved from ids.
    std::vector<kb::Ref<kb::GameObject>> stops;
    std::vector<kb::Ref<SceneTestLabel>> labels;
    std::vector<int> numbers;
    kb::AudioClip clip;
    // Tells three cases apart: the starting text means Awake never ran, "(no label)" that it ran
    // without a resolved reference, and other text is the label's own as it stood at that moment.
    std::string labelTextAtAwake = "(no awake)";
    static inline kb::Ref<SceneTestProbe> Obj;  // a static slot button bindings may name
    static inline int Total = 0;

    // Reads through the reference on purpose: the label's text can be copied here only if the
    // reference was resolved and the text filled in before Awake was called.
    void Awake() override { labelTextAtAwake = label ? label->text : "(no label)"; }
    void Bump() { ++count; }
    // The three operations take no argument, an int and a string, so calls by name can be tried
    // with each form.
    void Add(int n) { count += n; }
    void Rename(std::string t) { title = std::move(t); }

    static void reflect(kb::ClassBuilder<SceneTestProbe>& c) {
        c.field("count", &SceneTestProbe::count)
            .field("speed", &SceneTestProbe::speed)
            .field("flag", &SceneTestProbe::flag)
            .field("title", &SceneTestProbe::title)
            .field("offset", &SceneTestProbe::offset)
            .field("tint", &SceneTestProbe::tint)
            .field("mood", &SceneTestProbe::mood)
            .field("moods", &SceneTestProbe::moods)
            .field("target", &SceneTestProbe::target)
            .field("label", &SceneTestProbe::label)
            .field("stops", &SceneTestProbe::stops)
            .field("labels", &SceneTestProbe::labels)
            .field("numbers", &SceneTestProbe::numbers)
            .field("clip", &SceneTestProbe::clip)
            .staticField("Obj", &SceneTestProbe::Obj)
            .staticField("Total", &SceneTestProbe::Total)
            .op("Bump", &SceneTestProbe::Bump)
            .op("Add", &SceneTestProbe::Add)
            .op("Rename", &SceneTestProbe::Rename);
    }
};

// Holds call bindings as plain data; nothing in this class fires them, so a test has to do that
// itself.
class SceneTestButton : public kb::Component {
public:
    std::vector<kb::CallBinding> onClick;
    static void reflect(kb::ClassBuilder<SceneTestButton>& c) { c.field("onClick", &SceneTestButton::onClick); }
};

namespace kbtest {

// A clean engine whose content folder is the scene fixtures; restores the folder afterwards.
class SceneFileTest : public ::testing::Test {
protected:
    static std::filesystem::path data() { return std::filesystem::path(KB_TEST_DATA_DIR) / "scenes"; }
    void SetUp() override {
        // The old folder has to be noted before the fixture folder replaces it, or TearDown would
        // have nothing to put back.
        previousContent_ = kb::Engine::get().contentDir();
        kb::Engine::get().reset();
        kb::Engine::get().setContentDir(data() / "content");
    }
    void TearDown() override {
        kb::Engine::get().reset();
        // An empty path means that no folder had been set before, so there is nothing to restore.
        if (!previousContent_.empty()) kb::Engine::get().setContentDir(previousContent_);
    }
    static kb::GameObject* named(std::string_view n) {
        // Skips empty slots and objects that are no longer alive. When several objects share a
        // name, the first in the engine's order is returned, so tests should ask for names that
        // occur once.
        for (kb::GameObject* g : kb::Engine::get().objects())
            if (g && g->isAlive() && g->name == n) return g;
        return nullptr;
    }
    static size_t liveObjects() {
        size_t n = 0;
        for (kb::GameObject* g : kb::Engine::get().objects())
            if (g && g->isAlive()) ++n;
        return n;
    }
    // Builds a file inside a creation batch, as a scene load does.
    static kb::SceneBuildResult build(const std::filesystem::path& file) {
        kb::Engine::get().beginCreation();
        kb::SceneBuildResult r = kb::buildSceneFile(file);
        // The batch is closed before the result is handed back, so a test looks at the objects
        // after creation has ended. A build with faults takes the same path, which keeps the begin
        // and end calls paired.
        kb::Engine::get().endCreation();
        return r;
    }

private:
    std::filesystem::path previousContent_;
};

}  // namespace kbtest
