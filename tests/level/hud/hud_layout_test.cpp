// The driving HUD at the window shapes players use (16:9, 4:3, 16:10, a phone held sideways):
// no two of its widgets overlap, and every label fits the graphic it sits on. Text widths are
// estimated from the font size (the window's font is not loaded here), a little on the wide side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/InProcessGame.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(__FILE__).parent_path() / "data";

// The widgets that can be up together while driving (the banners for a while).
const char* const kWidgets[] = {"Pausebtn",        "Healthsetup",       "Timer",          "Cashtext",
                                "Cashlabel",       "Topbuttons",        "Mapcamimage",    "Stars",
                                "Canvasdashboard", "Controllerbuttons", "Steeringcontrol", "Helpset",
                                "Signaljump"};

struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool empty() const { return minX > maxX; }
    void add(const kb::UiElement& e) {
        minX = std::min(minX, e.minX);
        minY = std::min(minY, e.minY);
        maxX = std::max(maxX, e.maxX);
        maxY = std::max(maxY, e.maxY);
    }
    bool overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

bool within(const kb::GameObject* g, const kb::GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

kb::GameObject* childNamed(kb::GameObject* g, const std::string& name) {
    for (kb::Transform* c : g->transform().children())
        if (c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}

// The width a sprite's drawn shape takes of its rectangle (the pedal is a narrow shape).
float visibleShare(const kb::Image& img) { return img.sprite.name == "pedal" ? 0.55f : 1.0f; }

class HudLayout : public kbtest::InProcessGame {
protected:
    HudLayout() : InProcessGame(kData, "kb_hud_layout") {}
};

TEST_F(HudLayout, WidgetsDoNotOverlapAndLabelsFitAtEveryWindowShape) {
    run("load-file hud_level.json\nframes 1\n");
    // The banners, shown, slide or grow in: they are measured where they come to rest, well
    // before they hide themselves again.
    if (kb::GameObject* hud = kb::GameObject::find("HUD"))
        for (const char* banner : {"Helpset", "Signaljump"})
            if (kb::GameObject* g = childNamed(hud, banner)) g->setActive(true);
    run("step 0.7\n");
    struct Size {
        float w, h;
    };
    for (Size size : {Size{1280, 720}, Size{1024, 768}, Size{1280, 800}, Size{800, 360}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.w)) + "x" + std::to_string(static_cast<int>(size.h)));
        kb::GameObject* hud = kb::GameObject::find("HUD");
        ASSERT_NE(hud, nullptr);
        for (const char* banner : {"Helpset", "Signaljump"})
            if (kb::GameObject* g = childNamed(hud, banner)) g->setActive(true);
        kb::UiLayout layout;
        layout.build(size.w, size.h);
        std::vector<std::pair<std::string, Box>> boxes;
        for (const char* name : kWidgets) {
            const kb::GameObject* root = childNamed(hud, name);
            ASSERT_NE(root, nullptr) << name;
            Box b;
            for (const kb::UiElement& e : layout.elements())
                // A container counts by its own rectangle, its parts by what they draw.
                if (e.object == root || (within(e.object, root) && (e.image || e.text))) b.add(e);
            ASSERT_FALSE(b.empty()) << name << " is not laid out";
            EXPECT_TRUE(b.minX >= 0 && b.minY >= 0 && b.maxX <= size.w && b.maxY <= size.h) << name << " leaves the window";
            for (const auto& [other, ob] : boxes) EXPECT_FALSE(b.overlaps(ob)) << name << " overlaps " << other;
            boxes.emplace_back(name, b);
        }
        for (const kb::UiElement& e : layout.elements()) {
            if (!e.text || e.text->text.empty()) continue;
            const float em = static_cast<float>(e.text->fontSize) * e.pixelScale;
            const float estimate = static_cast<float>(e.text->text.size()) * em * 0.68f;
            // The renderer wraps long texts onto the lines the box has room for.
            const float lines = std::max(1.0f, std::floor(e.height / (em * 1.2f)));
            EXPECT_LE(estimate, e.width * lines) << "\"" << e.text->text << "\" is wider than its box";
            const kb::GameObject* parent = e.object->parent();
            const kb::UiElement* under = parent ? layout.find(parent) : nullptr;
            if (under && under->image && under->image->sprite.name == "pedal") {
                EXPECT_LE(estimate, under->width * visibleShare(*under->image))
                    << "\"" << e.text->text << "\" is wider than its pedal";
            }
        }
    }
}

// Where a text's letters go in its box, estimated as above: as wide as its characters (the
// widest line), as tall as its lines, placed by its alignment.
Box inkOf(const kb::UiElement& e) {
    const float em = static_cast<float>(e.text->fontSize) * e.pixelScale;
    size_t longest = 0, lines = 1, run = 0;
    for (char ch : e.text->text) {
        if (ch == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    const float w = std::min(e.width, static_cast<float>(longest) * em * 0.68f);
    const float h = std::min(e.height, static_cast<float>(lines) * em * 1.2f);
    const int a = static_cast<int>(e.text->alignment);
    const int col = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
    Box b;
    b.minX = col == 0 ? e.minX : col == 1 ? (e.minX + e.maxX - w) / 2 : e.maxX - w;
    b.minY = row == 0 ? e.minY : row == 1 ? (e.minY + e.maxY - h) / 2 : e.maxY - h;
    b.maxX = b.minX + w;
    b.maxY = b.minY + h;
    return b;
}

// With the larger HUD text on, no two texts of the complete screen (title, "NEW BEST!", the
// figures, the messages) write over each other.
TEST_F(HudLayout, CompleteScreenTextsStayApartWithLargerText) {
    run("prefs set Largetext 1\nload-file hud_level.json\nframes 2\nset UIcontrol.Obj.Noofstopsreached 2\n"
        "set UIcontrol.Obj.Totaltimetaken 61\n"
        "call UIcontrol.Obj.ShowLevelComplete\nframes 1\n");
    kb::GameObject* card = kb::GameObject::find("Levelcomplete");
    ASSERT_NE(card, nullptr);
    // "NEW BEST!" shows for a better run; this fixture's run (a minute, as a run that can be) is the first.
    run("expect #Levelcomplete/Card/Bestmark.activeSelf true\nstep 3\n");
    struct Size {
        float w, h;
    };
    for (Size size : {Size{1280, 720}, Size{800, 360}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.w)) + "x" + std::to_string(static_cast<int>(size.h)));
        kb::UiLayout layout;
        layout.build(size.w, size.h);
        std::vector<std::pair<std::string, Box>> inks;
        for (const kb::UiElement& e : layout.elements()) {
            if (!e.text || e.text->text.empty() || !within(e.object, card)) continue;
            const Box ink = inkOf(e);
            for (const auto& [other, ob] : inks)
                EXPECT_FALSE(ink.overlaps(ob)) << "\"" << e.text->text << "\" overlaps \"" << other << "\"";
            inks.emplace_back(e.text->text, ink);
        }
        EXPECT_GE(inks.size(), 8u);
    }
}

}  // namespace
