#include "engine/render/Display.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace kb::render {

bool Display::open(const DisplayOptions& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // SDL falls back to drivers that show nothing to anyone; those are no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
        !std::strcmp(driver, "evdev")) {
        log::info("window: no display (video driver {})", driver ? driver : "none");
        SDL_Quit();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int w = o.width, h = o.height;
    SDL_DisplayMode desktop;
    // Full screen at the desktop's size from the start: without a window manager nobody tells
    // the window it was resized.
    if (o.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        w = desktop.w;
        h = desktop.h;
    }
    window_ = SDL_CreateWindow(o.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        SDL_Quit();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_ || epoxy_gl_version() < 33) {
        log::info("window: no OpenGL 3.3 context ({})", SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ui_.init();
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
    if (!scene_.init()) {
        close();
        return false;
    }
    glGenQueries(kTimerRing * 2, &timers_[0][0]);
    layoutUi();
    return true;
}

void Display::close() {
    if (imgui_) {
        ui_.textures().clear();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        imgui_ = false;
    }
    if (gl_) {
        scene_.shutdown();
        if (timers_[0][0]) glDeleteQueries(kTimerRing * 2, &timers_[0][0]);
        for (auto& pair : timers_) pair[0] = pair[1] = 0;
        timersIssued_ = 0;
        if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
        if (targetColor_) glDeleteTextures(1, &targetColor_);
        if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
        targetFbo_ = targetColor_ = targetDepth_ = 0;
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
    }
}

void Display::layoutUi() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Screen::setSize(width_, height_);
    layout_.build(static_cast<float>(width_), static_cast<float>(height_));
}

bool Display::ensureTarget() {
    if (targetFbo_) return true;
    glGenTextures(1, &targetColor_);
    glBindTexture(GL_TEXTURE_2D, targetColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &targetDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTargetSize, kTargetSize);
    glGenFramebuffers(1, &targetFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void Display::renderCameraImages() {
    ui_.setImageTexture(nullptr, 0);
    imageDrawCalls_ = 0;
    // A camera aimed at a shown image draws into it; the first such image is served.
    const Camera* cam = nullptr;
    const Image* target = nullptr;
    for (Camera* c : Camera::all()) {
        Image* img = c->targetImage.get();
        if (img && layout_.find(img->gameObject())) {
            cam = c;
            target = img;
            break;
        }
    }
    ViewSetup view;
    if (cam) {
        view = ViewSetup::of(*cam);
    } else {
        // A minimap image without a camera of its own: a top-down view over the player (the
        // object tagged "Player"), heading up; without one, ahead of the main camera.
        for (const UiElement& e : layout_.elements())
            if (e.image && e.object->name == "Mapcamimage") {
                target = e.image;
                break;
            }
        const Camera* main = Camera::main();
        if (!target || !main) return;
        Vec3 eye = main->transform().position();
        Vec3 fwd = main->transform().forward();
        Vec3 centre = eye + fwd * 10.0f;
        if (const GameObject* player = GameObject::findWithTag("Player")) {
            centre = player->transform().position();
            fwd = player->transform().forward();
        }
        fwd.y = 0;
        fwd = normalize(fwd);
        if (length(fwd) < 0.5f) fwd = Vec3::forward();
        view.eye = {centre.x, eye.y + 120, centre.z};
        view.forward = {0, -1, 0};
        view.up = fwd;
        view.right = cross(view.up, view.forward);  // left-handed: right = up × forward
        view.orthographic = true;
        view.orthographicSize = 40;
        view.nearClip = 1;
        view.farClip = 400;
        view.background = {0.25f, 0.32f, 0.25f, 1};
    }
    if (!ensureTarget()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glViewport(0, 0, kTargetSize, kTargetSize);
    scene_.draw(view, kTargetSize, kTargetSize);
    imageDrawCalls_ = scene_.lastDrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ui_.setImageTexture(target, targetColor_);
}

void Display::render() {
    // The GPU's time for the 3D view and the UI comes from timer queries read a few frames later,
    // when they are done, so the frame never waits for the GPU to finish.
    const int slot = static_cast<int>(timersIssued_ % kTimerRing);
    if (timersIssued_ >= kTimerRing) readTimers(slot);
    glBeginQuery(GL_TIME_ELAPSED, timers_[slot][0]);
    renderCameraImages();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    drawCalls_ = imageDrawCalls_;
    if (const Camera* cam = Camera::main()) {
        scene_.draw(ViewSetup::of(*cam), width_, height_);
        drawCalls_ += scene_.lastDrawCalls();
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEndQuery(GL_TIME_ELAPSED);
    glBeginQuery(GL_TIME_ELAPSED, timers_[slot][1]);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ui_.draw(layout_, ImGui::GetBackgroundDrawList());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glEndQuery(GL_TIME_ELAPSED);
    ++timersIssued_;
    if (const ImDrawData* dd = ImGui::GetDrawData())
        for (int i = 0; i < dd->CmdListsCount; ++i) drawCalls_ += dd->CmdLists[i]->CmdBuffer.Size;
}

void Display::readTimers(int slot) {
    GLint ready = 0;
    glGetQueryObjectiv(timers_[slot][1], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) return;  // keep the last figures rather than wait
    GLuint64 sceneNs = 0, uiNs = 0;
    glGetQueryObjectui64v(timers_[slot][0], GL_QUERY_RESULT, &sceneNs);
    glGetQueryObjectui64v(timers_[slot][1], GL_QUERY_RESULT, &uiNs);
    sceneMs_ = static_cast<float>(sceneNs) / 1e6f;
    uiMs_ = static_cast<float>(uiNs) / 1e6f;
}

void Display::present() { SDL_GL_SwapWindow(window_); }

bool Display::saveScreenshot(const std::string& file) const {
    std::vector<unsigned char> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    // Encoded in memory and written here, because stb's own file writer reports success even
    // when the disk filled up halfway and left a truncated PNG.
    std::vector<unsigned char> png;
    auto collect = [](void* to, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(to)->insert(static_cast<std::vector<unsigned char>*>(to)->end(),
                                                             bytes, bytes + size);
    };
    bool ok = stbi_write_png_to_func(collect, &png, width_, height_, 3, px.data(), width_ * 3) != 0;
    stbi_flip_vertically_on_write(0);
    if (!ok) return false;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // No truncated picture left behind; a device named as the target (/dev/full) is not ours to remove.
    std::error_code ec;
    if (!ok && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return ok;
}

}  // namespace kb::render
