// The cab's mirrors on the shipped bus: as many as the graphics quality draws pictures in, none
// left blank, and each one whole on the screen and clear of the HUD's panels on a 16:9 window,
// a 4:3 one and a phone held sideways.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Screen.h"
#include "level/CabMirrors.h"
#include "tests/support/InProcessGame.h"

namespace {

// Loads a level for each pairing of three window sizes and three quality settings, then compares
// where each active mirror lands on the window with the HUD's layout. onScreen() projects a
// mirror's glass through the main camera into window pixels, the same units UiLayout gives its
// elements, so the two rectangles can be compared directly. Window size and quality are held by
// kb::Screen and outlast a test, so TearDown puts fixed values back.
class CabMirrorsTest : public kbtest::InProcessGame {
protected:
    CabMirrorsTest() : InProcessGame(KB_TEST_DATA_DIR, "kb_cab_mirrors") {}
    void TearDown() override {
        kb::Screen::setSize(1280, 720);
        kb::Screen::setGraphicsQuality(1);
        InProcessGame::TearDown();
    }
};

struct Rect {
    float x0, y0, x1, y1;
};

// The glass's rectangle on a W x H window, seen through the main camera.
Rect onScreen(const kb::Transform& glass, const kb::Camera& cam, float W, float H) {
    const kb::Transform& eye = cam.transform();
    const float t = std::tan(cam.fieldOfView * 0.5f * kb::kDeg2Rad), aspect = W / H;
    // Starts inside out, so the first corner replaces all four bounds; the result encloses the
    // glass even when it is tilted.
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (float cx : {-0.5f, 0.5f})
        for (float cy : {-0.5f, 0.5f}) {
            const kb::Vec3 d = glass.transformPoint({cx, cy, 0}) - eye.position();
            // Depth along the view direction. The divisions below need it positive, so each corner
            // must be in front of the camera.
            const float z = kb::dot(d, eye.forward());
            const float x = (kb::dot(d, eye.right()) / (z * t * aspect) + 1) / 2 * W;
            // Pixel y counts down from the top while the camera's up is positive, hence the
            // subtraction: a point at the upper edge of the view gives 0, one at the lower edge
            // gives H.
            const float y = (1 - kb::dot(d, eye.up()) / (z * t)) / 2 * H;
            r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
        }
    return r;
}

TEST_F(CabMirrorsTest, AsManyAsTheQualityDrawsEachOnTheScreenAndClearOfTheHud) {
    const int sizes[][2] = {{1280, 720}, {1024, 768}, {800, 360}};
    for (const auto& size : sizes) {
        for (int quality = 0; quality <= 2; ++quality) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " quality " + std::to_string(quality));
            kb::Screen::setSize(size[0], size[1]);
            kb::Screen::setGraphicsQuality(quality);
            run("set UIcontrol.Selectedlevelnumber 1\nset UIcontrol.Selectedbus 1\nload LEVEL1_R\nstep 1\nkey C\nframes 2\n");
            const kb::GameObject* holder = kb::GameObject::find("Cabmirrors");
            ASSERT_NE(holder, nullptr);
            const CabMirrors* fit = holder->getComponent<CabMirrors>();
            ASSERT_NE(fit, nullptr);
            const kb::Camera* cam = kb::Camera::main();
            ASSERT_NE(cam, nullptr);
            const float W = static_cast<float>(size[0]), H = static_cast<float>(size[1]);
            kb::UiLayout hud;
            hud.build(W, H);
            int shown = 0;
            for (size_t i = 0; i < fit->Mirrors.size(); ++i) {
                const kb::GameObject* mirror = fit->Mirrors[i].get();
                const kb::GameObject* camObj = fit->Mirrorcameras[i].get();
                ASSERT_TRUE(mirror && camObj);
                // The two lists pair up by index, and a shown mirror whose camera is off would
                // have no fresh picture.
                EXPECT_EQ(mirror->activeInHierarchy(), camObj->activeInHierarchy()) << "mirror " << i;
                if (!mirror->activeInHierarchy()) continue;
                ++shown;
                const kb::MeshRenderer* glass = camObj->getComponent<kb::Camera>()->targetRenderer.get();
                ASSERT_NE(glass, nullptr);
                const Rect r = onScreen(glass->transform(), *cam, W, H);
                EXPECT_GE(r.x0, 0) << "mirror " << i << " off the left edge";
                EXPECT_LE(r.x1, W) << "mirror " << i << " off the right edge";
                EXPECT_GE(r.y0, 0) << "mirror " << i << " off the top";
                EXPECT_LE(r.y1, H) << "mirror " << i << " off the bottom";
                // At a height of 720 this asks for more than 57.6 pixels, at 360 for more than
                // 28.8.
                EXPECT_GT(r.y1 - r.y0, 0.08f * H) << "mirror " << i << " too small to see";
                for (const std::string& name : fit->Keepclear) {
                    const kb::GameObject* panel = kb::GameObject::find(name);
                    const kb::UiElement* e = panel ? hud.find(panel) : nullptr;
                    // A panel that is not in the scene or has no place in the layout cannot cover
                    // a mirror, so its name is skipped.
                    if (!e) continue;
                    // Strict comparisons let edges touch: a mirror ending exactly where a panel
                    // begins does not overlap it.
                    const bool overlaps = r.x0 < e->maxX && r.x1 > e->minX && r.y0 < e->maxY && r.y1 > e->minY;
                    EXPECT_FALSE(overlaps) << "mirror " << i << " under " << name;
                }
            }
            EXPECT_EQ(shown, kb::Screen::mirrorsFor(quality));
            EXPECT_EQ(fit->Shown, shown);
        }
    }
}

}  // namespace
