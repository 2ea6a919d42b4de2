// Shared fixture and probe component for the engine-core tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace kbtest {

// Every callback of every probe, as "name:Callback", in call order.
inline std::vector<std::string>& events() {
    static std::vector<std::string> v;
    return v;
}

// Records its callbacks under its object's name; counts delayed calls by operation.
class CoreProbe : public kb::Component {
public:
    int value = 0;
    int pings = 0, pongs = 0;
    bool recordFrames = true;  // Update/LateUpdate/FixedUpdate too

    void Awake() override { rec("Awake"); }
    void OnEnable() override { rec("OnEnable"); }
    void OnDisable() override { rec("OnDisable"); }
    void Start() override { rec("Start"); }
    void Update() override { if (recordFrames) rec("Update"); }
    void LateUpdate() override { if (recordFrames) rec("LateUpdate"); }
    void FixedUpdate() override { if (recordFrames) rec("FixedUpdate"); }
    void OnDestroy() override { rec("OnDestroy"); }
    void Ping() { ++pings; rec("Ping"); }
    void Pong() { ++pongs; rec("Pong"); }
    void Takes(int x) { value = x; }

    void rec(const char* what) { events().push_back(gameObject()->name + ":" + what); }
    static void reflect(kb::ClassBuilder<CoreProbe>& c) {
        c.field("value", &CoreProbe::value).op("Ping", &CoreProbe::Ping).op("Pong", &CoreProbe::Pong)
         .op("Takes", &CoreProbe::Takes);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        kb::Input::reset();
        kb::log::clearCapture();
        events().clear();
    }
    void TearDown() override {
        kb::Engine::get().reset();
        kb::Input::reset();
        events().clear();
    }
    static kb::Engine& engine() { return kb::Engine::get(); }
    // An object with a probe, outside any creation batch (Awake and OnEnable at once).
    static CoreProbe* probe(const char* name, kb::GameObject* parent = nullptr) {
        kb::GameObject* g = kb::GameObject::create(name);
        if (parent) g->transform().setParent(&parent->transform(), false);
        return g->addComponent<CoreProbe>();
    }
    static int logLinesContaining(const std::string& text) {
        int n = 0;
        for (const std::string& l : kb::log::captured())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // Events recorded since the last call, then cleared.
    static std::vector<std::string> take() {
        std::vector<std::string> v;
        v.swap(events());
        return v;
    }
};

}  // namespace kbtest
