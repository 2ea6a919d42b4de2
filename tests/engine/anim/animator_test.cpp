// Animator parameters: the record of what was sent, faults for names the controller lacks, and
// the IK callback after Update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

// One log shared by the probe and the tests. It is a static that outlives each test, so SetUp has
// to clear it or entries from an earlier test would turn up in the comparisons.
std::vector<std::string>& order() {
    static std::vector<std::string> v;
    return v;
}

// Logs the name of each callback as it runs, so a test can compare the exact order over several
// frames, and writes goals from inside the IK callback that the test reads back once the frame is
// over.
class IkProbe : public kb::Component {
public:
    void Update() override { order().push_back("Update"); }
    void OnAnimatorIK(int layer) override {
        order().push_back("IK" + std::to_string(layer));
        // The Animator is looked up on the probe's own object; without one the call is still
        // logged but no goal is set.
        if (auto* a = gameObject()->getComponent<kb::Animator>()) {
            a->setIKPosition(kb::AvatarIKGoal::LeftHand, {1, 2, 3});
            a->setIKPositionWeight(kb::AvatarIKGoal::LeftHand, 2);  // clamped to 1
            a->setIKHintPosition(kb::AvatarIKHint::RightElbow, {0, 1, 0});
        }
    }
    static void reflect(kb::ClassBuilder<IkProbe>&) {}
};

}  // namespace

KB_COMPONENT_NAMED(IkProbe, AnimTestIkProbe);

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        kb::log::clearCapture();
        order().clear();
    }
    void TearDown() override { kb::Engine::get().reset(); }
    // Counts captured log lines holding both the fault text and the name in double quotes. The
    // quotes stop a name from matching inside a longer one: Open is not found in "Opened". SetUp
    // clears the capture, so the count covers one test.
    static int faults(const std::string& name) {
        int n = 0;
        for (const auto& l : kb::log::captured())
            if (l.find("content fault") != std::string::npos && l.find("\"" + name + "\"") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(AnimatorTest, RecordsWhatWasSentAndFaultsUnknownNamesOnce) {
    auto* a = kb::GameObject::create("Door")->addComponent<kb::Animator>();
    a->parameters = {"Open", "Close", "isSit"};
    a->setTrigger("Open");
    a->setBool("isSit", true);
    a->setTrigger("Close");
    // Wave is not among the parameters. Both sends still go into the record, but only the first is
    // reported as a fault.
    a->setTrigger("Wave");
    a->setTrigger("Wave");
    EXPECT_EQ(a->sent, (std::vector<std::string>{"Open", "isSit=true", "Close", "Wave", "Wave"}));
    EXPECT_EQ(a->lastTrigger, "Wave");
    EXPECT_TRUE(a->getBool("isSit"));
    EXPECT_FALSE(a->getBool("other"));
    EXPECT_TRUE(a->isTriggerSet("Open"));
    a->resetTrigger("Open");
    EXPECT_FALSE(a->isTriggerSet("Open"));
    EXPECT_EQ(faults("Wave"), 1);
    EXPECT_EQ(faults("Open"), 0);
    // The record is readable by name, as scripts read it.
    const kb::FieldInfo* f = a->classInfo()->findField("sent");
    ASSERT_NE(f, nullptr);
    // Still five after resetTrigger: clearing a trigger adds nothing to the record.
    EXPECT_EQ(f->get(a).list.size(), 5u);
    // It stays bounded however often a trigger is sent.
    for (int i = 0; i < 1000; ++i) a->setTrigger("Open");
    // By now 1,005 sends have been made. A size exactly at the limit with the newest send at the
    // back means old entries give way to new ones.
    EXPECT_EQ(a->sent.size(), kb::Animator::kSentLimit);
    EXPECT_EQ(a->sent.back(), "Open");
}

TEST_F(AnimatorTest, IkCallbackRunsOncePerFrameAfterUpdate) {
    kb::GameObject* g = kb::GameObject::create("Driver");
    auto* a = g->addComponent<kb::Animator>();
    g->addComponent<IkProbe>();
    kb::Engine::get().frame(1.0f / 60);
    kb::Engine::get().frame(1.0f / 60);
    EXPECT_EQ(order(), (std::vector<std::string>{"Update", "IK0", "Update", "IK0"}));
    kb::Vec3 p = a->getIKPosition(kb::AvatarIKGoal::LeftHand);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(a->getIKPositionWeight(kb::AvatarIKGoal::LeftHand), 1);
    EXPECT_FLOAT_EQ(a->getIKHintPosition(kb::AvatarIKHint::RightElbow).y, 1);
    // With the pass off, Update goes on alone. The log is emptied first so that only this frame's
    // entries are compared.
    a->ikPass = false;
    order().clear();
    kb::Engine::get().frame(1.0f / 60);
    EXPECT_EQ(order(), std::vector<std::string>{"Update"});
}

}  // namespace
