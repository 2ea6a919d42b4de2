// The SDL2 window with its OpenGL 3.3 core context, and everything drawn into it each frame:
// the 3D view of the main camera, camera pictures shown in UI images (the minimap) and on meshes
// (mirrors), and the UI. Below a resolution scale of 1 the 3D view is drawn at fewer pixels and
// stretched over the window; the UI is always drawn at the window's own.
#pragma once

#include <chrono>

#include <string>

#include "engine/render/GameWindow.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UiLayout.h"

struct SDL_Window;

namespace kb::render {

struct DisplayOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;  // benchmarks
    bool vsync = true;
    const char* title = "Kerbside";
};

class Display {
public:
    // False when there is no display to open (no video driver, no window, no GL 3.3 context).
    bool open(const DisplayOptions& o);
    void close();
    ~Display() { close(); }

    SDL_Window* window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Reads the drawable size (after a resize) and lays the UI out for it.
    void layoutUi();
    const UiLayout& layout() const { return layout_; }

    // Draws the frame into the back buffer; present() shows it.
    void render();
    void present();
    // The back buffer as a PNG (call after render(), before present()).
    // False with the reason when the picture could not be written whole.
    bool saveScreenshot(const std::string& file, std::string& why) const;
    // A line the window shows over the game for `seconds` (a screenshot saved).
    void showNotice(std::string text, float seconds);
    // Drawn with every frame while set (null: none); the caller keeps them alive.
    void setOverlay(const ReplayOverlay* overlay) { overlay_ = overlay; }
    void setFreeView(const FreeView* view) { freeView_ = view; }

    // GPU time of the 3D passes and of the UI in a recent frame (timer queries, a few frames
    // behind); draw calls of the last frame, 3D and UI.
    float lastSceneMs() const { return sceneMs_; }
    float lastUiMs() const { return uiMs_; }
    int lastDrawCalls() const { return drawCalls_; }
    const SceneRenderer& scene() const { return scene_; }
    SceneRenderer& scene() { return scene_; }

private:
    void renderCameraImages();
    void renderMirrors();
    void renderMainView();
    bool ensureTarget();

    // An off-screen colour picture with its own depth buffer, remade when its size changes.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool isTexture = false;
        const void* owner = nullptr;     // the mirror whose picture it holds
        unsigned long drawnAt = 0;       // the frame it was last drawn in
        bool ensure(int w, int h, bool texture);
        void release();
    };

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    std::string notice_;
    const ReplayOverlay* overlay_ = nullptr;
    const FreeView* freeView_ = nullptr;
    ViewSetup mainView(const Camera& cam) const;
    void drawOverlay();
    std::chrono::steady_clock::time_point noticeUntil_{};
    bool imgui_ = false;
    int width_ = 0, height_ = 0;
    UiLayout layout_;
    SceneRenderer scene_;
    UiRenderer ui_;
    // The off-screen picture a camera draws for a UI image.
    GLuint targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    static constexpr int kTargetSize = 256;
    // Mirrors: one picture each, a little more than the height a mirror takes on screen, and
    // drawn without shadows to a nearer horizon than the main view (they are small).
    static constexpr int kMaxMirrors = SceneRenderer::kMaxPictures;
    static constexpr int kMirrorHeight = 160;
    static constexpr float kMirrorDistance = 120;
    // Mirrors redrawn a frame, at most: with more, they take turns, so two or three mirrors cost
    // a frame no more draw calls than one (each picture is a frame or two old at worst).
    static constexpr int kMirrorsPerFrame = 1;
    Target mirrors_[kMaxMirrors];
    Target sceneTarget_;  // the 3D view below a resolution scale of 1
    float sceneMs_ = 0, uiMs_ = 0;
    void readTimers(int slot);
    static constexpr int kTimerRing = 4;
    GLuint timers_[kTimerRing][2] = {};
    unsigned long timersIssued_ = 0;
    unsigned long frames_ = 0;
    int drawCalls_ = 0, imageDrawCalls_ = 0, mirrorDrawCalls_ = 0;
};

}  // namespace kb::render
