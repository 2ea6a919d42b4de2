/*
 * Opens an SDL window with an OpenGL 3.3 core context and fills its back buffer once per render()
 * call. Each frame runs in a fixed order: the picture for a UI image, the mirror pictures, the
 * main camera's view that may show them, then the UI and overlay through ImGui. The passes share
 * scene_, so one that changes its quality or pictures has to put them back. width_ and height_,
 * set by layoutUi(), size the main view, the overlay and screenshots, so open() and later resizes
 * go through it before render(). close() takes everything down while the context still exists.
 */
#include "engine/render/Display.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Screen.h"

namespace kb::render {

// Before window_ is set a failure calls SDL_Quit() itself, because close() only quits SDL when
// there is a window. After that, failures go through close(), which tests each handle and so can
// undo a half-finished open.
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
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before SDL_CreateWindow().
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
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. It needs
    // a current context, which SDL_GL_CreateContext() has already provided.
    if (!gl_ || epoxy_gl_version() < 33) {
        log::info("window: no OpenGL 3.3 context ({})", SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With a null name ImGui does not write its settings file into the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ui_.init();
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set once both ImGui backends are up and before scene_.init(), so that the close() on a scene
    // failure shuts ImGui down too.
    imgui_ = true;
    if (!scene_.init()) {
        close();
        return false;
    }
    // Fills the whole 4 by 2 array with eight query names in one call. In each slot, entry 0 times
    // the 3D passes and entry 1 the UI.
    glGenQueries(kTimerRing * 2, &timers_[0][0]);
    layoutUi();
    return true;
}

// May run twice, since the destructor calls it as well: each part is skipped once its handle is
// cleared. The order matters, as GL objects need the context to be deleted, the context goes
// before its window, and SDL itself quits last.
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
        // The names are generated together, so the first one stands for all eight. It is still 0
        // when scene_.init() failed before they were made.
        if (timers_[0][0]) glDeleteQueries(kTimerRing * 2, &timers_[0][0]);
        for (auto& pair : timers_) pair[0] = pair[1] = 0;
        // Back to zero so that, after another open(), render() does not read queries that were
        // never issued.
        timersIssued_ = 0;
        if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
        if (targetColor_) glDeleteTextures(1, &targetColor_);
        if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
        targetFbo_ = targetColor_ = targetDepth_ = 0;
        for (Target& t : mirrors_) t.release();
        sceneTarget_.release();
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
    // The size in pixels, not window points: with a high-DPI scale of 2, a 1280x720 window gives
    // 2560x1440 here.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Screen::setSize(width_, height_);
    layout_.build(static_cast<float>(width_), static_cast<float>(height_));
}

bool Display::ensureTarget() {
    if (targetFbo_) return true;
    glGenTextures(1, &targetColor_);
    glBindTexture(GL_TEXTURE_2D, targetColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. Only level 0 exists here, so without this the
    // texture would be incomplete and could not be sampled.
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

// Keeps the existing picture when the size matches. The kind is not compared, so one Target must
// be asked for the same kind each time: mirrors_ pass true, sceneTarget_ false. A new size drops
// the old picture and its owner, which makes renderMirrors() draw it afresh. On failure nothing is
// kept, and the next call tries again.
bool Display::Target::ensure(int w, int h, bool texture) {
    if (fbo && width == w && height == h) return true;
    release();
    // Only after release(), which needs the old value to choose how the old colour object is
    // deleted.
    isTexture = texture;
    // A texture when it is sampled (a mirror), a renderbuffer when it is only copied out.
    if (texture) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (texture) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = w;
    height = h;
    if (!ok) {
        log::warn("window: no off-screen picture of {}x{}", w, h);
        release();
    }
    return ok;
}

// Also cleans up a partly built target, since names of 0 are skipped. drawnAt can stay as it is:
// with owner null, no mirror matches the old picture.
void Display::Target::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (color && isTexture) glDeleteTextures(1, &color);
    else if (color) glDeleteRenderbuffers(1, &color);
    fbo = color = depth = 0;
    width = height = 0;
    owner = nullptr;
}

// Walks the cameras that have a target renderer, gives each accepted mirror the next slot in
// mirrors_, and draws or reuses its picture. If an earlier mirror drops out, the later ones move
// down a slot; the owner check then notices that the slot holds another mirror's picture.
void Display::renderMirrors() {
    scene_.clearPictures();
    mirrorDrawCalls_ = 0;
    const Camera* main = Camera::main();
    // The clamp also keeps n inside mirrors_ and shown, whatever the quality setting says.
    const int want = std::clamp(scene_.quality().mirrors, 0, kMaxMirrors);
    if (!main || want == 0) return;
    const Vec3 eye = main->transform().position();
    const Vec3 ahead = main->transform().forward();
    const RenderQuality full = scene_.quality();
    RenderQuality lite = full;
    lite.shadows = false;
    lite.drawDistance = std::min(full.drawDistance, kMirrorDistance);
    // Cameras in the order they were enabled, so the same mirrors keep their pictures as the
    // quality falls: the first is the one a low setting keeps.
    const MeshRenderer* shown[kMaxMirrors] = {};
    int n = 0, drawn = 0;
    ++frames_;
    // The lighter quality applies to the mirror passes only. There must be no return between here
    // and setQuality(full), or the main view would lose its shadows, its draw distance and
    // possibly more of its settings.
    scene_.setQuality(lite);
    for (Camera* c : Camera::all()) {
        if (n >= want) break;
        const MeshRenderer* on = c->targetRenderer.get();
        if (!on || !on->isActiveAndEnabled()) continue;
        const int layer = on->gameObject()->layer;
        // Layer 5 tests bit 0x20 of the main camera's mask. Shifting by a number outside 0 to 31
        // is undefined, so such layers skip the test and count as visible.
        if (layer >= 0 && layer < 32 && !(static_cast<unsigned>(main->cullingMask) & (1u << layer))) continue;
        // Only a mirror near the eye and in front of it is worth a picture.
        const Vec3 to = on->transform().position() - eye;
        // The dot product only rejects what lies behind the eye's plane, so a mirror far off to
        // the side still gets a picture.
        if (length(to) > 40 || dot(to, ahead) < 0) continue;
        const Vec3 size = on->transform().lossyScale();
        // The picture takes the mirror's proportions: a scale of 0.3 by 0.2 gives 1.5, so 240x160
        // pixels. fabs allows for negative (flipped) scales, the 1e-3 floor avoids dividing by
        // zero, and the clamp keeps widths between 40 and 640.
        const float aspect = std::clamp(std::fabs(size.x) / std::max(std::fabs(size.y), 1e-3f), 0.25f, 4.0f);
        const int w = std::clamp(static_cast<int>(std::lround(kMirrorHeight * aspect)), 32, 4 * kMirrorHeight);
        Target& t = mirrors_[n];
        // On failure n does not advance, so the next mirror tries the same slot.
        if (!t.ensure(w, kMirrorHeight, true)) continue;
        // A picture of this mirror from the last frame or two may stand for one more frame when
        // the mirrors are more than a frame's share; the others are drawn, in turn.
        const bool fresh = t.owner == on && t.drawnAt + 2 >= frames_;
        // With three mirrors wanted and one drawn per frame, slot n has its turn when n equals
        // frames_ % 3. In frame 7 that remainder is 1: slot 0 gives (0+3-1)%3 = 2 and waits, slot
        // 1 gives (1+3-1)%3 = 0 and is drawn. Adding count first keeps the unsigned subtraction
        // from wrapping.
        const unsigned long count = static_cast<unsigned long>(want), per = kMirrorsPerFrame;
        const bool myTurn = count <= per || (static_cast<unsigned long>(n) + count - frames_ * per % count) % count < per;
        // A picture that is not fresh is drawn whatever the turn or the share, because its texture
        // holds nothing usable for this mirror. Several mirrors coming into view together are
        // therefore all drawn in that frame.
        if (fresh && (!myTurn || drawn >= kMirrorsPerFrame)) {
            shown[n++] = on;
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.width, t.height);
        // The sky the player sees, and nothing the player's view leaves out (a map's layer).
        ViewSetup view = ViewSetup::of(*c);
        view.background = main->backgroundColor;
        view.cullingMask &= static_cast<unsigned>(main->cullingMask);
        scene_.draw(view, t.width, t.height);
        mirrorDrawCalls_ += scene_.lastDrawCalls();
        t.owner = on;
        t.drawnAt = frames_;
        ++drawn;
        shown[n++] = on;
    }
    scene_.setQuality(full);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set after every mirror is drawn: no picture is read while another is drawn into.
    for (int i = 0; i < n; ++i) scene_.setPicture(i, shown[i], mirrors_[i].color);
}

// The free view replaces the position, the axes and the projection type; clip planes, background
// and culling mask still come from the camera.
ViewSetup Display::mainView(const Camera& cam) const {
    ViewSetup v = ViewSetup::of(cam);
    if (!freeView_ || !freeView_->on) return v;
    v.eye = freeView_->eye;
    v.forward = normalize(freeView_->forward);
    // Level with the ground: no roll, whatever the pitch.
    Vec3 right = cross(Vec3::up(), v.forward);
    // Looking straight up or down, the cross product with the vertical vanishes, so the world's
    // right stands in. Facing (0,-1,0) then gives an up of (0,0,1).
    if (length(right) < 1e-4f) right = Vec3::right();
    v.right = normalize(right);
    v.up = cross(v.forward, v.right);
    v.orthographic = false;
    return v;
}

// Must run between ImGui::NewFrame() and ImGui::Render(), as it adds to ImGui's foreground list.
void Display::drawOverlay() {
    if (!overlay_) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Sizes are given for a window 720 pixels high: 1080 gives 1.5, and anything under 432 stays
    // at 0.6 so the text remains readable.
    const float k = std::max(0.6f, h / 720.0f);
    const float size = 15.0f * k;
    const char* text = overlay_->text.c_str();
    const ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0, text);
    const float pad = 8 * k;
    // The text starts two pads in and the box ends three pads past the text's size, which leaves
    // one pad around it.
    dl->AddRectFilled(ImVec2(pad, pad), ImVec2(pad * 3 + t.x, pad * 3 + t.y), IM_COL32(10, 14, 24, 200), 6 * k);
    dl->AddText(font, size, ImVec2(pad * 2, pad * 2), IM_COL32(235, 240, 250, 255), text);
    const float x0 = w * kTimelineLeft, x1 = w * kTimelineRight;
    const float mid = h - kTimelineRaise * k, half = kTimelineThickness * k / 2;
    dl->AddRectFilled(ImVec2(x0 - pad, mid - half - pad), ImVec2(x1 + pad, mid + half + pad), IM_COL32(10, 14, 24, 190), 6 * k);
    dl->AddRectFilled(ImVec2(x0, mid - half), ImVec2(x1, mid + half), IM_COL32(70, 78, 96, 255));
    const float at = x0 + (x1 - x0) * std::clamp(overlay_->position, 0.0f, 1.0f);
    dl->AddRectFilled(ImVec2(x0, mid - half), ImVec2(at, mid + half), IM_COL32(250, 194, 31, 255));
    for (const TimelineMark& m : overlay_->marks) {
        const float x = x0 + (x1 - x0) * std::clamp(m.at, 0.0f, 1.0f);
        // Red sits in the highest byte: 0xFAC21FFF unpacks to 250, 194, 31, 255.
        const ImU32 c = IM_COL32((m.rgba >> 24) & 255, (m.rgba >> 16) & 255, (m.rgba >> 8) & 255, m.rgba & 255);
        dl->AddRectFilled(ImVec2(x - 2 * k, mid - half - 5 * k), ImVec2(x + 2 * k, mid + half + 5 * k), c);
    }
    // Drawn last so that no mark covers the current position.
    dl->AddRectFilled(ImVec2(at - 3 * k, mid - half - 8 * k), ImVec2(at + 3 * k, mid + half + 8 * k), IM_COL32(255, 255, 255, 255));
}

// Expects the window's framebuffer and viewport to be bound, as render() leaves them, and leaves
// them bound for the UI.
void Display::renderMainView() {
    const Camera* cam = Camera::main();
    if (!cam) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const float scale = std::clamp(scene_.quality().resolutionScale, 0.25f, 1.0f);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    // At a scale of 0.75 a 1280x720 window is drawn at 960x540. If rounding leaves the size
    // unchanged, or the target cannot be made, the view goes straight to the window at full size.
    if ((w < width_ || h < height_) && sceneTarget_.ensure(w, h, false)) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.fbo);
        glViewport(0, 0, w, h);
        scene_.draw(mainView(*cam), w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Colour only: GL does not allow linear filtering when depth is copied.
        glBlitFramebuffer(0, 0, w, h, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
    } else {
        scene_.draw(mainView(*cam), width_, height_);
    }
    // Added, not assigned: render() has already put the counts of the image and mirror passes
    // here.
    drawCalls_ += scene_.lastDrawCalls();
}

void Display::renderCameraImages() {
    // Cleared first, along with the count, so that an early return leaves no image tied to an
    // older picture.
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
        // Flattened so that the map's up lies in the ground plane even when the player is on a
        // slope. A heading with no horizontal part cannot be normalised, and the length check
        // below replaces it with the world's forward.
        fwd.y = 0;
        fwd = normalize(fwd);
        if (length(fwd) < 0.5f) fwd = Vec3::forward();
        // Centred on the player but 120 above the main camera's height. With the clip planes
        // below, the map covers from 119 above that camera to 280 below it.
        view.eye = {centre.x, eye.y + 120, centre.z};
        view.forward = {0, -1, 0};
        view.up = fwd;
        // With a heading of (0,0,1) and a view of (0,-1,0) this gives (1,0,0), so east is on the
        // right when the player drives north.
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
    // The slot about to be reused was issued four frames ago: at a count of 5, slot 1 holds the
    // queries of count 1. The first four frames have nothing to read.
    if (timersIssued_ >= kTimerRing) readTimers(slot);
    glBeginQuery(GL_TIME_ELAPSED, timers_[slot][0]);
    renderCameraImages();
    renderMirrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // Assigned, so the count starts anew each frame; the main view and the UI are added
    // afterwards.
    drawCalls_ = imageDrawCalls_ + mirrorDrawCalls_;
    renderMainView();
    // Pictures belong to this frame's main view; the next frame's minimap draws before the mirrors.
    scene_.clearPictures();
    // GL allows one active GL_TIME_ELAPSED query at a time, so the 3D query has to end before the
    // UI's begins.
    glEndQuery(GL_TIME_ELAPSED);
    glBeginQuery(GL_TIME_ELAPSED, timers_[slot][1]);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The UI goes into the background list, the overlay and notice into the foreground list, so
    // those two always end up on top.
    ui_.draw(layout_, ImGui::GetBackgroundDrawList());
    drawOverlay();
    if (!notice_.empty() && std::chrono::steady_clock::now() < noticeUntil_)
        ui_.drawNotice(ImGui::GetForegroundDrawList(), notice_.c_str(), static_cast<float>(width_),
                       static_cast<float>(height_));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glEndQuery(GL_TIME_ELAPSED);
    ++timersIssued_;
    if (const ImDrawData* dd = ImGui::GetDrawData())
        for (int i = 0; i < dd->CmdListsCount; ++i) drawCalls_ += dd->CmdLists[i]->CmdBuffer.Size;
}

// Asking about the UI query is enough: it was issued after the slot's 3D query, and once a later
// query of the same type is available the earlier ones are too. Times arrive in nanoseconds, so
// 4,200,000 becomes 4.2 ms.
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

// After the swap the back buffer's contents are undefined, which is why a screenshot has to be
// taken first.
void Display::present() { SDL_GL_SwapWindow(window_); }

// A new notice replaces the one showing. The steady clock keeps its duration right even if the
// system time is changed.
void Display::showNotice(std::string text, float seconds) {
    notice_ = std::move(text);
    noticeUntil_ = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(seconds));
}

bool Display::saveScreenshot(const std::string& file, std::string& why) const {
    std::vector<unsigned char> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    // By default GL pads each row to a multiple of 4 bytes. At a width of 1366 a row is 4098 bytes
    // and would be written as 4100, running past the end of px.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    // Encoded in memory and written here, because stb's own file writer reports success even
    // when the disk filled up halfway and left a truncated PNG.
    std::string png;
    auto collect = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    const bool ok = stbi_write_png_to_func(collect, &png, width_, height_, 3, px.data(), width_ * 3) != 0;
    // The flip is a global setting in stb, so it is reset on success and failure alike, before any
    // return.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        why = "the picture could not be encoded";
        return false;
    }
    // No cut picture is left behind; a device named as the target (/dev/full) is written in
    // place and never removed.
    return writeWholeFile(file, png, why);
}

}  // namespace kb::render
