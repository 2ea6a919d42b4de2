// Which of a light's colliders and glows is switched on, through whole cycles: the script harness
// reads objects' active flags but not a component's enabled flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/InProcessGame.h"
#include "engine/physics/BoxCollider.h"
#include "engine/view/Light.h"
#include "traffic/CheckSignal.h"

namespace fs = std::filesystem;

namespace {

// Not __FILE__: a compiler cache may hand it over relative to the build folder.
const fs::path kData = fs::path(KB_TESTS_DIR) / "traffic" / "data";

class TrafficLight : public kbtest::InProcessGame {
protected:
    TrafficLight() : InProcessGame(kData, "kb_traffic_light") {}
    static kb::GameObject* part(const char* light, const char* path) {
        kb::GameObject* root = kb::GameObject::find(light);
        kb::Transform* t = root ? root->transform().find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static bool zoneOn(const char* light, const char* zone) {
        kb::GameObject* g = part(light, zone);
        return g && g->getComponent<kb::BoxCollider>()->enabled();
    }
    static bool glowOn(const char* light, const char* glow) {
        kb::GameObject* g = part(light, glow);
        return g && g->getComponent<kb::Light>()->enabled();
    }
};

// Exactly the state's own zone, glow and lit lamp are on, second by second over two cycles.
TEST_F(TrafficLight, OneZoneGlowAndLampPerStateThroughTwoCycles) {
    run("load-file lights.json\nframes 1\n");
    for (int second = 0; second < 125; ++second) {
        for (const char* light : {"LightR", "LightG"}) {
            SCOPED_TRACE(std::string(light) + " at " + std::to_string(second) + " s");
            auto* signal = kb::GameObject::find(light)->getComponent<CheckSignal>();
            const bool red = signal->Trafficsignal == CheckSignal::Signalenum::Red;
            ASSERT_NE(signal->Trafficsignal, CheckSignal::Signalenum::Orange);
            EXPECT_EQ(zoneOn(light, "Redzone"), red);
            EXPECT_EQ(zoneOn(light, "Greenzone"), !red);
            EXPECT_FALSE(zoneOn(light, "Orangezone"));
            EXPECT_EQ(glowOn(light, "Head/Redglow"), red);
            EXPECT_EQ(glowOn(light, "Head/Greenglow"), !red);
            EXPECT_FALSE(glowOn(light, "Head/Orangeglow"));
            EXPECT_EQ(part(light, "Head/Redlightsignal")->activeSelf(), red);
            EXPECT_EQ(part(light, "Head/Greenlightsingal")->activeSelf(), !red);
            EXPECT_TRUE(part(light, "Head/Defaultred")->activeSelf());
            EXPECT_TRUE(part(light, "Head/Defaultgreen")->activeSelf());
            EXPECT_TRUE(part(light, "Head/Defaultorange")->activeSelf());
        }
        // Started Orange: dark for good.
        EXPECT_FALSE(zoneOn("LightO", "Redzone"));
        EXPECT_FALSE(zoneOn("LightO", "Greenzone"));
        EXPECT_FALSE(zoneOn("LightO", "Orangezone"));
        EXPECT_FALSE(part("LightO", "Head/Orangelightsignal")->activeSelf());
        run("step 1\n");
    }
}

}  // namespace
