// Button presses and hit-testing: what a player cannot see or reach is not pressable, and the
// topmost target under the pointer takes the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace {

// Builds small canvases in code and checks which button, if any, answers a press, either by
// calling press() directly or by going through layout and hit-testing. Each binding that runs
// appends a string to one static list, and the tests compare that list, or its first entry, with
// what they expect. The fixture's tap() takes the full route: it empties the list, rebuilds the
// layout for a window size, finds the button under the point and presses it. Objects must be
// changed before tap() or layout.build(), since the hit test reads the built layout.
std::vector<std::string>& hits() {
    static std::vector<std::string> v;
    return v;
}

class UiTestTarget : public kb::Component {
public:
    void Hit() { hits().push_back(gameObject()->name); }
    void Note(std::string s) { hits().push_back(s); }
    // bind() looks ops up by these strings, so a renamed op has to change here and in the calls to
    // bind().
    static void reflect(kb::ClassBuilder<UiTestTarget>& c) { c.op("Hit", &UiTestTarget::Hit).op("Note", &UiTestTarget::Note); }
};

}  // namespace

KB_COMPONENT_NAMED(UiTestTarget, UiTestTarget);

namespace {

class UiButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        kb::Engine::get().reset();
        hits().clear();
        canvasObj = kb::GameObject::create("Canvas");
        canvas = canvasObj->addComponent<kb::Canvas>();
        raycaster = canvasObj->addComponent<kb::GraphicRaycaster>();
        auto* scaler = canvasObj->addComponent<kb::CanvasScaler>();
        // The reference size equals tap()'s default window, so there one layout unit is one pixel
        // and the canvas centre is at (640, 360).
        scaler->referenceResolution = {1280, 720, 0};
    }
    void TearDown() override { kb::Engine::get().reset(); }

    // A button of `size` at `pos` from the parent's centre, bound to its own Hit.
    kb::Button* button(const char* name, kb::GameObject* parent, kb::Vec3 pos, kb::Vec3 size = {200, 100, 0}) {
        kb::GameObject* g = kb::GameObject::create(name);
        g->transform().setParent(&(parent ? parent : canvasObj)->transform(), false);
        auto* rt = g->addComponent<kb::RectTransform>();
        rt->position = pos;
        rt->size = size;
        // The image is what catches the pointer: in TopmostTargetWins a panel with an image and no
        // button still blocks a press.
        g->addComponent<kb::Image>();
        auto* target = g->addComponent<UiTestTarget>();
        auto* b = g->addComponent<kb::Button>();
        b->onClick.push_back(bind(target, "Hit"));
        return b;
    }
    kb::GameObject* group(const char* name) {
        kb::GameObject* g = kb::GameObject::create(name);
        g->transform().setParent(&canvasObj->transform(), false);
        return g;
    }
    static kb::CallBinding bind(kb::Component* c, const char* op, std::string arg = {}) {
        kb::CallBinding b;
        b.target = c;
        b.op = c->classInfo()->findOp(op);
        if (!arg.empty()) b.arg.push_back(kb::Value::ofString(arg));
        return b;
    }
    // Presses at a window point of a 1280×720 window, as the window does.
    std::string tap(float x, float y, float w = 1280, float h = 720) {
        hits().clear();
        layout.build(w, h);
        if (kb::Button* b = kb::GraphicRaycaster::hitTest(layout, x, y)) b->press();
        // An empty result covers both no button under the point and a press() that ran nothing;
        // when several bindings ran, the first alone is returned.
        return hits().empty() ? "" : hits().front();
    }

    kb::GameObject* canvasObj = nullptr;
    kb::Canvas* canvas = nullptr;
    kb::GraphicRaycaster* raycaster = nullptr;
    kb::UiLayout layout;
};

TEST_F(UiButtonTest, PressRunsBindingsInOrderOnlyWhenAPlayerCouldPress) {
    struct Case {
        const char* name;
        void (*hide)(kb::Button* b, kb::GameObject* groupObj);
        bool pressed;
    };
    const Case cases[] = {
        {"visible", [](kb::Button*, kb::GameObject*) {}, true},
        {"object inactive", [](kb::Button* b, kb::GameObject*) { b->gameObject()->setActive(false); }, false},
        {"parent inactive", [](kb::Button*, kb::GameObject* g) { g->setActive(false); }, false},
        {"group scaled to zero", [](kb::Button*, kb::GameObject* g) { g->transform().setLocalScale({0, 0, 0}); }, false},
        {"own x scale zero", [](kb::Button* b, kb::GameObject*) { b->transform().setLocalScale({0, 1, 1}); }, false},
        {"component disabled", [](kb::Button* b, kb::GameObject*) { b->setEnabled(false); }, false},
        {"not interactable", [](kb::Button* b, kb::GameObject*) { b->interactable = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tap at the end of the previous case can leave entries behind, and press() below is
        // checked against the whole list.
        hits().clear();
        kb::GameObject* g = group("Page");
        kb::Button* b = button("Ok", g, {0, 0, 0});
        b->onClick.push_back(bind(b->gameObject()->getComponent<UiTestTarget>(), "Note", "second"));
        c.hide(b, g);
        EXPECT_EQ(b->press(), c.pressed);
        EXPECT_EQ(hits(), c.pressed ? std::vector<std::string>({"Ok", "second"}) : std::vector<std::string>{});
        // The same rules hold for a press through the window.
        EXPECT_EQ(tap(640, 360), c.pressed ? "Ok" : "");
        // Each case puts its button at the same spot. If the visible one from the first case
        // stayed, the tap in the next case would return "Ok" where "" is expected.
        kb::Engine::get().destroyImmediate(g);
    }
}

TEST_F(UiButtonTest, PressOpRunsTheBindings) {
    kb::Button* b = button("Ok", nullptr, {0, 0, 0});
    const kb::OpInfo* op = b->classInfo()->findOp("press");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->call(b, kb::Value::none()).asBool());
    EXPECT_EQ(hits(), std::vector<std::string>{"Ok"});
}

TEST_F(UiButtonTest, TopmostTargetWins) {
    button("Under", nullptr, {0, 0, 0});
    kb::Button* over = button("Over", nullptr, {50, 0, 0});
    // Under spans x 540 to 740 and Over 590 to 790, so 640 lies in both and 560 in Under alone.
    EXPECT_EQ(tap(640, 360), "Over");  // both cover it: the later sibling is drawn on top
    EXPECT_EQ(tap(560, 360), "Under");  // only the lower one is there
    over->gameObject()->setActive(false);
    EXPECT_EQ(tap(640, 360), "Under");  // a hidden button does not shadow what is beneath
    over->gameObject()->setActive(true);
    over->transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(tap(640, 360), "Under");
    over->transform().setLocalScale({1, 1, 1});
    // A plain panel on top takes the press itself.
    kb::GameObject* panel = group("Panel");
    panel->addComponent<kb::RectTransform>()->size = {1280, 720, 0};
    panel->addComponent<kb::Image>();
    EXPECT_EQ(tap(640, 360), "");
    panel->getComponent<kb::Image>()->raycastTarget = false;
    EXPECT_EQ(tap(640, 360), "Over");
}

TEST_F(UiButtonTest, PressOnAChildReachesItsButtonAndCanvasOrderDecides) {
    kb::Button* b = button("Big", nullptr, {0, 0, 0}, {400, 200, 0});
    // The icon covers the centre and has no button of its own, so the hit has to climb to the
    // parent to find Big.
    kb::GameObject* icon = kb::GameObject::create("Icon");
    icon->transform().setParent(&b->transform(), false);
    icon->addComponent<kb::RectTransform>()->size = {50, 50, 0};
    icon->addComponent<kb::Image>();
    EXPECT_EQ(tap(640, 360), "Big");

    // A second canvas drawn above (higher sorting order) covers the first.
    kb::GameObject* top = kb::GameObject::create("TopCanvas");
    top->addComponent<kb::Canvas>()->sortingOrder = 5;
    top->addComponent<kb::GraphicRaycaster>();
    kb::GameObject* cover = kb::GameObject::create("Cover");
    cover->transform().setParent(&top->transform(), false);
    cover->addComponent<kb::RectTransform>()->size = {100, 100, 0};
    cover->addComponent<kb::Image>();
    // Cover is hit first and neither it nor its canvas has a button, so nothing is pressed; the
    // hit does not fall through to Big.
    EXPECT_EQ(tap(640, 360), "");
    top->getComponent<kb::GraphicRaycaster>()->setEnabled(false);  // drawn, but not touchable
    EXPECT_EQ(tap(640, 360), "Big");
    raycaster->setEnabled(false);
    EXPECT_EQ(tap(640, 360), "");
}

TEST_F(UiButtonTest, LayoutScalesAnchorsAndPivotsToTheWindow) {
    kb::Button* b = button("Corner", nullptr, {-20, 10, 0}, {200, 100, 0});
    auto* rt = b->gameObject()->getComponent<kb::RectTransform>();
    rt->anchor = {1, 0, 0};  // bottom-right corner
    rt->pivot = {1, 0, 0};
    layout.build(2560, 1440);  // twice the reference size
    const kb::UiElement* e = layout.find(b->gameObject());
    ASSERT_NE(e, nullptr);
    // The scale is 2, so the offset of 20 becomes 40 pixels and x runs from 2120 to 2520. Window y
    // grows downward while the position's y grows upward: 10 units up puts the bottom edge at 1440
    // - 20 = 1420.
    EXPECT_FLOAT_EQ(e->maxX, 2560 - 40);
    EXPECT_FLOAT_EQ(e->minX, 2560 - 40 - 400);
    EXPECT_FLOAT_EQ(e->maxY, 1440 - 20);
    EXPECT_FLOAT_EQ(e->minY, 1440 - 20 - 200);
    EXPECT_EQ(tap(2560 - 100, 1440 - 100, 2560, 1440), "Corner");
    EXPECT_EQ(tap(2560 - 100, 1440 - 100), "");  // not there in a 1280×720 window
    // Half the scale on a parent halves the rectangle about the button's pivot.
    kb::GameObject* g = group("Half");
    g->addComponent<kb::RectTransform>()->stretch = true;
    b->transform().setParent(&g->transform(), false);
    g->transform().setLocalScale({0.5f, 0.5f, 1});
    layout.build(1280, 720);
    // The layout has been rebuilt since the first lookup, so the element is fetched again instead
    // of reusing the old pointer.
    e = layout.find(b->gameObject());
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->maxX - e->minX, 100);
    // The stretched group fills the canvas and shrinks about its centre at 640. The button's right
    // edge was 620 to the right of that, now 310, which gives 950.
    EXPECT_FLOAT_EQ(e->maxX, 640 + 0.5f * (640 - 20));
}

}  // namespace
