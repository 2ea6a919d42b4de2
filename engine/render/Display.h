// The SDL2 window with its OpenGL 3.3 core context, and everything drawn into it each frame:
// the 3D view of the main camera, camera pictures shown in UI images (the minimap), and the UI.
#pragma once

#include <string>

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
    bool saveScreenshot(const std::string& file) const;

    // GPU time of the 3D passes and of the UI in a recent frame (timer queries, a few frames
    // behind); draw calls of the last frame, 3D and UI.
    float lastSceneMs() const { return sceneMs_; }
    float lastUiMs() const { return uiMs_; }
    int lastDrawCalls() const { return drawCalls_; }
    const SceneRenderer& scene() const { return scene_; }
    SceneRenderer& scene() { return scene_; }

private:
    void renderCameraImages();
    bool ensureTarget();

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool imgui_ = false;
    int width_ = 0, height_ = 0;
    UiLayout layout_;
    SceneRenderer scene_;
    UiRenderer ui_;
    // The off-screen picture a camera draws for a UI image.
    GLuint targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    static constexpr int kTargetSize = 256;
    float sceneMs_ = 0, uiMs_ = 0;
    void readTimers(int slot);
    static constexpr int kTimerRing = 4;
    GLuint timers_[kTimerRing][2] = {};
    unsigned long timersIssued_ = 0;
    int drawCalls_ = 0, imageDrawCalls_ = 0;
};

}  // namespace kb::render
