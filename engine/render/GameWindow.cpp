#include "engine/render/GameWindow.h"

#include <SDL2/SDL.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/KeyMap.h"
#include "engine/core/PadChoice.h"
#include "engine/core/Rumble.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/UserFolders.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Display.h"
#include "engine/render/KeyBindings.h"
#include "engine/render/SdlAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/DriveControl.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyPress.h"
#include "engine/ui/Text.h"
#include "engine/ui/Scrollbar.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace kb::render {

namespace {

constexpr float kMaxFrame = 0.1f;  // a stall is not simulated as one huge step
// Game time of one frame in screenshot and fixed-frame runs, whatever the clock measured.
constexpr float kScreenshotFrame = 1.0f / 60.0f;
// At 1/60 s a frame this is about 0.13 s of game time per drawn picture. A larger debt is not
// lost: it stays owed to the following passes.
constexpr int kMaxCatchUpFrames = 8;

// A finger or the mouse on the UI.
struct Pointer {
    int64_t id = -1;  // -1: free slot
    float x = 0, y = 0, downX = 0;
    Ref<Button> button;          // pressed on down; runs on up over the same button
    Ref<DriveControl> control;   // held while down
    Ref<GameObject> named;       // a control known by its name (no DriveControl on it)
    DriveAxis namedAxis = DriveAxis::Throttle;
    Ref<Scrollbar> scrollbar;    // dragged while down
    const UiElement* barElement = nullptr;
    bool orbit = false;          // pressed on the scene, not on the UI: turns an orbit camera
};

// Pixels two fingers must spread apart for one zoom step.
constexpr float kPinchPixelsPerStep = 40.0f;

// Whether any element that takes touches lies under a point.
bool uiTargetAt(const UiLayout& layout, float x, float y) {
    // Asked only after no control or button was hit, so that a press on a plain panel does not
    // turn the camera. An element with a Button counts even if neither its image nor its text
    // takes touches.
    for (const UiElement& e : layout.elements()) {
        if (!layout.canvases()[static_cast<size_t>(e.canvas)].touchable || !e.contains(x, y)) continue;
        if ((e.image && e.image->raycastTarget) || e.scrollbar || (e.text && e.text->raycastTarget) ||
            e.object->getComponent<Button>())
            return true;
    }
    return false;
}

// Only the searched string is lowered, so the word must be given in lower case or its capitals
// match nothing.
bool containsNoCase(const std::string& s, const char* word) {
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, which is
    // undefined.
    auto it = std::search(s.begin(), s.end(), word, word + std::strlen(word),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != s.end();
}

// The topmost element under a point that belongs to a drive control or scroll bar.
template <class T>
T* controlAt(const UiLayout& layout, float x, float y, const UiElement** where = nullptr) {
    // Walks the elements from the last to the first, the last being the topmost. The first one
    // that takes touches settles the search, whether or not it leads to a control.
    const auto& els = layout.elements();
    for (size_t i = els.size(); i-- > 0;) {
        const UiElement& e = els[i];
        if (!layout.canvases()[static_cast<size_t>(e.canvas)].touchable || !e.contains(x, y)) continue;
        bool target = (e.image && e.image->raycastTarget) || e.scrollbar || (e.text && e.text->raycastTarget);
        if (!target) continue;
        // The hit element is often a child, such as a scroll bar's handle or a pedal's label, so
        // the component is looked for on its parents too.
        for (GameObject* g = e.object; g; g = g->parent())
            if (auto* c = g->getComponent<T>(); c && c->isActiveAndEnabled()) {
                // Gives the element of the object that owns the component, not of the child that
                // was hit. It is null when the owner is not in the layout.
                if (where) *where = layout.find(g);
                return c;
            }
        return nullptr;  // the topmost target takes the touch
    }
    return nullptr;
}

// HUDs built without DriveControl components name their controls; these names drive.
struct NamedControl {
    // Lower case, as containsNoCase needs.
    const char* word;
    DriveAxis axis;
};
// The first word found in the name wins, so a word that contains another must come before it:
// "HandBrakeBtn" holds both "handbrake" and "brake" and has to stop at the handbrake.
constexpr NamedControl kNamedControls[] = {
    {"accelerator", DriveAxis::Throttle}, {"throttle", DriveAxis::Throttle}, {"gas", DriveAxis::Throttle},
    {"handbrake", DriveAxis::Handbrake},  {"brake", DriveAxis::Brake},       {"steering", DriveAxis::SteeringWheel},
    {"steerleft", DriveAxis::SteerLeft},  {"steerright", DriveAxis::SteerRight},
};

// The object under a point that is a named control, and its axis: the topmost target decides.
GameObject* namedControlAt(const UiLayout& layout, float x, float y, DriveAxis& axis) {
    // The axis is written only when a control is found; otherwise the caller's value stays.
    const auto& els = layout.elements();
    for (size_t i = els.size(); i-- > 0;) {
        const UiElement& e = els[i];
        if (!layout.canvases()[static_cast<size_t>(e.canvas)].touchable || !e.contains(x, y)) continue;
        if (!((e.image && e.image->raycastTarget) || (e.text && e.text->raycastTarget))) continue;
        // The nearest object with a matching name wins. The button test comes first at each level,
        // so a Button on the named object itself, or between it and the hit, also ends the search.
        for (GameObject* g = e.object; g; g = g->parent()) {
            if (g->getComponent<Button>()) return nullptr;  // a button is not a pedal
            // A name with "dummy" in it matches no entry, and the search goes on with its parent.
            for (const NamedControl& n : kNamedControls)
                if (containsNoCase(g->name, n.word) && !containsNoCase(g->name, "dummy")) {
                    axis = n.axis;
                    return g;
                }
        }
        return nullptr;
    }
    return nullptr;
}

class WindowLoop {
public:
    explicit WindowLoop(const GameWindowOptions& o) : opt_(o) {}
    int run();

private:
    void handle(const SDL_Event& ev);
    void pointerDown(int64_t id, float x, float y);
    void pointerMove(int64_t id, float x, float y);
    void pointerUp(int64_t id, float x, float y);
    Pointer* pointer(int64_t id, bool create);
    Pointer* otherOrbitPointer(const Pointer* p);
    void updateOrbitHeld();
    void updateDriveInput();
    void pressButton(Button& b);
    void shortcut(std::string_view keyName);
    void refreshBoundKeys();
    void applySleepTimeout();
    void applyFullScreen();
    void applyGraphicsQuality();
    void applyVsync();
    void applyRumble();
    void announceScene();
    void setWindowIcon();
    void loadControllerMappings();
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID id);
    void padUsed(SDL_JoystickID id);
    void saveScreenshotNow();
    void holdToFrameCap(std::chrono::steady_clock::time_point frameStart);

    GameWindowOptions opt_;
    Display display_;
    SdlAudioBackend audio_;
    bool audioOpen_ = false;
    bool quit_ = false;
    std::array<Pointer, 10> pointers_{};
    // Every connected pad is open; the one used last drives (and rumbles).
    std::array<SDL_GameController*, PadChoice::kMaxPads> pads_{};
    PadChoice padChoice_;
    SDL_GameController* pad_ = nullptr;
    int sleepState_ = -1;
    bool fullScreenState_ = false;
    int fullScreenWidth_ = 0, fullScreenHeight_ = 0;
    int vsyncState_ = -1;
    bool screenshotWanted_ = false;
    int qualityState_ = -1;
    // The physical key each drive-table entry reads now (the player may have moved it).
    SDL_Scancode boundKeys_[std::size(kKeyBindings)]{};
    // The KeyMap generation that boundKeys_ was filled from.
    uint32_t boundGeneration_ = ~0u;
    std::string titledScene_;
};

// Looks through all slots for the id before claiming one, so moves and lifts reach the slot of
// their press. Null for an unknown id without create, or when nothing can be claimed; an eleventh
// finger beside ten others is ignored.
Pointer* WindowLoop::pointer(int64_t id, bool create) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    if (!create) return nullptr;
    for (Pointer& p : pointers_)
        if (p.id < 0) {
            p = Pointer{};
            p.id = id;
            return &p;
        }
    return nullptr;
}

Pointer* WindowLoop::otherOrbitPointer(const Pointer* p) {
    for (Pointer& q : pointers_)
        if (&q != p && q.id >= 0 && q.orbit) return &q;
    return nullptr;
}

void WindowLoop::updateOrbitHeld() {
    bool held = false;
    for (const Pointer& q : pointers_) held = held || (q.id >= 0 && q.orbit);
    Input::setOrbitDragging(held);
}

// Decides once what the pointer holds until it is lifted. The order is scroll bar, drive control,
// named control, button, and last the bare scene.
void WindowLoop::pointerDown(int64_t id, float x, float y) {
    Pointer* p = pointer(id, true);
    if (!p) return;
    // downX stays at the press point, as the zero from which a steering wheel is turned.
    p->x = p->downX = x;
    p->y = y;
    const UiLayout& l = display_.layout();
    const UiElement* barEl = nullptr;
    // A bar that is not interactable does not end the search; the press goes on to the tests
    // below.
    if (auto* bar = controlAt<Scrollbar>(l, x, y, &barEl); bar && bar->interactable) {
        p->scrollbar = bar;
        p->barElement = barEl;
        // The press counts as a first drag, so the bar jumps to the pressed point without waiting
        // for a movement.
        pointerMove(id, x, y);
        return;
    }
    if (auto* c = controlAt<DriveControl>(l, x, y)) {
        p->control = c;
        return;
    }
    if (GameObject* g = namedControlAt(l, x, y, p->namedAxis)) {
        p->named = g;
        return;
    }
    p->button = GraphicRaycaster::hitTest(l, x, y);
    if (!p->button.get() && !uiTargetAt(l, x, y)) {
        p->orbit = true;
        updateOrbitHeld();
    }
}

// A mouse moving with no button down has no slot and stops here.
void WindowLoop::pointerMove(int64_t id, float x, float y) {
    Pointer* p = pointer(id, false);
    if (!p) return;
    if (p->orbit) {
        // One pointer drags; a second one on the scene makes it a pinch, which only zooms.
        if (Pointer* q = otherOrbitPointer(p)) {
            // Spread before and after this one finger's move. Going from 100 to 140 pixels gives
            // 40 / 40 = one zoom step; when both fingers move, each event adds its own part.
            const float before = std::hypot(p->x - q->x, p->y - q->y);
            const float after = std::hypot(x - q->x, y - q->y);
            Input::addZoom((after - before) / kPinchPixelsPerStep);
        } else {
            Input::addOrbitDrag(x - p->x, y - p->y);
        }
    }
    // Stored only now, since the drag and pinch above need the previous position.
    p->x = x;
    p->y = y;
    if (Scrollbar* bar = p->scrollbar.get()) {
        // The element found at press time may be stale after a re-layout: look it up again.
        const UiElement* e = display_.layout().find(bar->gameObject());
        float u = 0, v = 0;
        if (e) {
            // The point is clamped into the element, so a drag past either end still gives a
            // position at that end.
            e->contains(std::clamp(x, e->minX, e->maxX), std::clamp(y, e->minY, e->maxY), &u, &v);
            bool vertical = bar->direction == ScrollbarDirection::BottomToTop || bar->direction == ScrollbarDirection::TopToBottom;
            float along = vertical ? v : u;
            // These two directions count from the opposite end.
            if (bar->direction == ScrollbarDirection::RightToLeft || bar->direction == ScrollbarDirection::TopToBottom)
                along = 1 - along;
            float size = clamp01(bar->size);
            // The handle's centre travels only from size/2 to 1 - size/2. With size 0.2, along 0.1
            // gives 0, 0.5 gives (0.5 - 0.1) / 0.8 = 0.5, and 0.9 gives 1. A handle that fills the
            // bar has nowhere to go and would divide by zero, so it gives 0.
            float value = size < 1 ? clamp01((along - size / 2) / (1 - size)) : 0;
            // Called before the assignment: the bar still shows the old value and the new one
            // comes as the argument.
            if (opt_.onScrollbarDrag) opt_.onScrollbarDrag(*bar, value);
            bar->value = value;
        }
    }
}

void WindowLoop::pointerUp(int64_t id, float x, float y) {
    Pointer* p = pointer(id, false);
    if (!p) return;
    // Sliding off a button before lifting cancels the press.
    if (Button* b = p->button.get())
        if (GraphicRaycaster::hitTest(display_.layout(), x, y) == b) pressButton(*b);
    // Lets the control go. Named controls have no component and nothing to reset; they stop
    // driving because the slot is emptied.
    if (DriveControl* c = p->control.get()) c->value = 0;
    *p = Pointer{};
    updateOrbitHeld();
}

// A "C" switches the camera and can press a button bound to it as well; neither rules out the
// other.
void WindowLoop::shortcut(std::string_view keyName) {
    // The same handling as kb::pressKey, with the button pressed through pressButton so that a
    // recorded run sees the press.
    if (sameKeyName(keyName, "C")) Input::pressCameraSwitch();
    if (Button* b = shortcutButton(display_.layout(), keyName)) pressButton(*b);
}

// Pointer and shortcut presses both come through here, so a recording sees them alike. It is told
// before the press runs, while the button is still as the player found it.
void WindowLoop::pressButton(Button& b) {
    // Only a press that will run is news to a recording.
    if (opt_.onButtonPress && b.pressable()) opt_.onButtonPress(b);
    b.press();
}

void WindowLoop::handle(const SDL_Event& ev) {
    if (!opt_.playerInput) {
        if (ev.type == SDL_QUIT) quit_ = true;
        return;
    }
    ImGui_ImplSDL2_ProcessEvent(&ev);
    // Mouse positions come in window points; the UI is laid out in drawable pixels (HiDPI).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(display_.window(), &ww, &wh);
    const float sx = static_cast<float>(display_.width()) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(display_.height()) / static_cast<float>(wh > 0 ? wh : 1);
    switch (ev.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: Application::setFocused(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: Application::setFocused(true); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (ev.key.repeat) break;
            if (const char* name = SDL_GetScancodeName(ev.key.keysym.scancode); !KeyMap::offerCapture(name)) {
                // The key the player moved there, or itself.
                const std::string_view key = KeyMap::translate(name);
                if (sameKeyName(key, "F12")) screenshotWanted_ = true;
                if (!key.empty()) shortcut(key);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                pointerDown(-2, static_cast<float>(ev.button.x) * sx, static_cast<float>(ev.button.y) * sy);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) pointerMove(-2, static_cast<float>(ev.motion.x) * sx, static_cast<float>(ev.motion.y) * sy);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                pointerUp(-2, static_cast<float>(ev.button.x) * sx, static_cast<float>(ev.button.y) * sy);
            break;
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which != SDL_TOUCH_MOUSEID)
                Input::addZoom(static_cast<float>(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y));
            break;
        case SDL_FINGERDOWN:
            pointerDown(ev.tfinger.fingerId, ev.tfinger.x * static_cast<float>(display_.width()),
                        ev.tfinger.y * static_cast<float>(display_.height()));
            break;
        case SDL_FINGERMOTION:
            pointerMove(ev.tfinger.fingerId, ev.tfinger.x * static_cast<float>(display_.width()),
                        ev.tfinger.y * static_cast<float>(display_.height()));
            break;
        case SDL_FINGERUP:
            pointerUp(ev.tfinger.fingerId, ev.tfinger.x * static_cast<float>(display_.width()),
                      ev.tfinger.y * static_cast<float>(display_.height()));
            break;
        case SDL_CONTROLLERDEVICEADDED: padAdded(ev.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(ev.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION:
            // A stick pushed or a trigger pulled well past its rest makes that pad the one.
            if (ev.caxis.value > 16000 || ev.caxis.value < -16000) padUsed(ev.caxis.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            padUsed(ev.cbutton.which);
            if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_Y) Input::pressCameraSwitch();
            if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_START) shortcut("Start");
            // Every button also by its name ("Pad" + SDL's name: "Padb", "Padleftshoulder"), for
            // the buttons that list controller buttons among their shortcuts.
            else if (const char* b = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(ev.cbutton.button))) {
                char name[40];
                std::snprintf(name, sizeof name, "Pad%s", b);
                shortcut(name);
            }
            break;
        default: break;
    }
}

void WindowLoop::padAdded(int deviceIndex) {
    for (SDL_GameController*& slot : pads_) {
        if (slot) continue;
        slot = SDL_GameControllerOpen(deviceIndex);
        if (slot && !padChoice_.add(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)))) {
            SDL_GameControllerClose(slot);
            slot = nullptr;
        }
        break;
    }
    pad_ = padChoice_.active() < 0 ? nullptr : SDL_GameControllerFromInstanceID(padChoice_.active());
}

void WindowLoop::padRemoved(SDL_JoystickID id) {
    padChoice_.remove(id);
    for (SDL_GameController*& slot : pads_)
        if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
            SDL_GameControllerClose(slot);
            slot = nullptr;
        }
    pad_ = padChoice_.active() < 0 ? nullptr : SDL_GameControllerFromInstanceID(padChoice_.active());
}

void WindowLoop::padUsed(SDL_JoystickID id) {
    padChoice_.used(id);
    pad_ = padChoice_.active() < 0 ? nullptr : SDL_GameControllerFromInstanceID(padChoice_.active());
}

// A hit or crash the game asked to be felt, on the pad in use (where it has motors). The request
// is taken even without a pad, so an old one never fires when a pad is plugged in later.
void WindowLoop::applyRumble() {
    float strength = 0, seconds = 0;
    if (!Rumble::take(strength, seconds) || !pad_) return;
    const auto motor = static_cast<Uint16>(std::lround(strength * 65535.0f));
    SDL_GameControllerRumble(pad_, motor, motor, static_cast<Uint32>(std::lround(seconds * 1000.0f)));
}

// SDL reads the player's own mappings ($XDG_CONFIG_HOME/kerbside/gamecontrollerdb.txt, SDL's
// format) when its controller support starts, before any pad is opened.
void WindowLoop::loadControllerMappings() {
    const std::filesystem::path file = platform::configFolder() / "gamecontrollerdb.txt";
    std::error_code ec;
    if (file.has_parent_path() && file.parent_path() != "/" && std::filesystem::is_regular_file(file, ec)) {
        SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE, file.c_str());
        log::info("window: controller mappings from {}", file.string());
    }
}

void WindowLoop::setWindowIcon() {
    const std::filesystem::path file = Engine::get().contentDir() / "icons" / "kerbside-64.png";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!px) return;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(display_.window(), icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(px);
}

void WindowLoop::saveScreenshotNow() {
    screenshotWanted_ = false;
    const std::filesystem::path file = platform::timeStampedFile(platform::screenshotFolder(), "kerbside", ".png");
    if (file.empty()) {
        log::error("window: no folder for screenshots (is $HOME set?)");
        display_.showNotice("SCREENSHOT NOT SAVED: NO FOLDER FOR IT", 2.5f);
        return;
    }
    std::string why;
    if (display_.saveScreenshot(file.string(), why)) {
        log::info("window: screenshot saved to {}", file.string());
        display_.showNotice("SCREENSHOT SAVED: " + file.filename().string(), 2.5f);
    } else {
        log::error("window: the screenshot was not saved: {}", why);
        display_.showNotice("SCREENSHOT NOT SAVED (see the log)", 2.5f);
    }
}

// Without vsync (or with a display faster than the cap) a frame waits out the rest of its share
// of a second. Test and recorded runs pace themselves.
void WindowLoop::holdToFrameCap(std::chrono::steady_clock::time_point frameStart) {
    const int cap = Screen::frameCap();
    if (cap <= 0 || !opt_.screenshot.empty() || opt_.fixedFrames) return;
    const auto until = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(1.0 / cap));
    std::this_thread::sleep_until(until);
}

void WindowLoop::applyVsync() {
    // Tests and recorded runs pace frames themselves: vsync would only slow them.
    const int want = Screen::vsync() && opt_.screenshot.empty() && !opt_.fixedFrames ? 1 : 0;
    if (want == vsyncState_) return;
    vsyncState_ = want;
    SDL_GL_SetSwapInterval(want);
}

// Name lookups for the whole table are done only when the key map has changed, as updateDriveInput
// calls this in every pass.
void WindowLoop::refreshBoundKeys() {
    if (boundGeneration_ == KeyMap::generation()) return;
    boundGeneration_ = KeyMap::generation();
    for (size_t i = 0; i < std::size(kKeyBindings); ++i) {
        const std::string physical(KeyMap::physicalFor(SDL_GetScancodeName(kKeyBindings[i].scancode)));
        // A binding with no physical key becomes UNKNOWN, which updateDriveInput reads as not
        // held.
        boundKeys_[i] = physical.empty() ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromName(physical.c_str());
    }
}

// Starts from zero and writes every drive value, so an input that is let go needs no event of its
// own to end. It runs once per pass, after the events that refresh SDL's key state, and all
// catch-up frames of the pass begin from its result.
void WindowLoop::updateDriveInput() {
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    float throttle = 0, brake = 0, left = 0, right = 0, wheel = 0;
    bool handbrake = false;
    refreshBoundKeys();
    for (size_t i = 0; i < std::size(kKeyBindings); ++i) {
        const KeyBinding& k = kKeyBindings[i];
        const SDL_Scancode sc = boundKeys_[i];
        const bool held = sc != SDL_SCANCODE_UNKNOWN && sc < keyCount && keys[sc] != 0;
        // Two keys share a slot only through the table, so a slot is held if any of its keys is.
        Input::setKey(k.key, held);
        if (!held) continue;
        switch (k.action) {
            case KeyAction::Throttle: throttle = 1; break;
            case KeyAction::Brake: brake = 1; break;
            case KeyAction::SteerLeft: left = 1; break;
            case KeyAction::SteerRight: right = 1; break;
            case KeyAction::Handbrake: handbrake = true; break;
            default: break;
        }
    }
    for (Pointer& p : pointers_) {
        if (p.id == -1) continue;
        // A DriveControl's own axis goes before one guessed from a name.
        DriveControl* c = p.control.get();
        GameObject* g = c ? c->gameObject() : p.named.get();
        // A control hidden under the finger (controls hidden for boarding) lets go.
        if (!g || !display_.layout().find(g)) continue;
        float v = 1;
        DriveAxis axis = c ? c->axis : p.namedAxis;
        switch (axis) {
            case DriveAxis::Throttle: throttle = 1; break;
            case DriveAxis::Brake: brake = 1; break;
            case DriveAxis::SteerLeft: left = 1; break;
            case DriveAxis::SteerRight: right = 1; break;
            case DriveAxis::Handbrake: handbrake = true; break;
            case DriveAxis::SteeringWheel: {
                const UiElement* e = display_.layout().find(g);
                // Half the wheel's width is full lock: on a wheel 200 wide, pressed at 300 and
                // dragged to 350, the steering is 50 / 100 = 0.5. The minimum of 1 keeps a flat
                // element from dividing by zero.
                float half = e ? std::max(e->width / 2, 1.0f) : 100;
                v = clamp((p.x - p.downX) / half, -1, 1);
                wheel = v;
                break;
            }
        }
        // The control gets its own value back, the steering fraction for a wheel and 1 for the
        // rest.
        if (c) c->value = v;
    }
    if (pad_) {
        // The raw range is -32768 to 32767, so full left comes out slightly below -1; the callers
        // clamp it.
        auto axis = [&](SDL_GameControllerAxis a) { return static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f; };
        float stick = axis(SDL_CONTROLLER_AXIS_LEFTX);
        // Small readings of a resting stick are ignored. Beyond that the stick replaces a wheel
        // turned by touch and is not rescaled: 0.2 steers 0.2.
        if (std::fabs(stick) > 0.15f) wheel = clamp(stick, -1, 1);
        // The stronger input wins and nothing adds up: a held key with the trigger at 0.4 stays at
        // 1.
        throttle = std::max(throttle, clamp01(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        brake = std::max(brake, clamp01(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_A)) handbrake = true;
    }
    DriveInput& d = Input::drive();
    d.throttle = throttle;
    d.brake = brake;
    // Left and right held together cancel, leaving the wheel: 1 - 1 + 0.5 = 0.5. The clamp holds a
    // key and a wheel turned the same way to full lock.
    d.steer = clamp(right - left + wheel, -1, 1);
    d.handbrake = handbrake;
}

void WindowLoop::applyGraphicsQuality() {
    const int want = Screen::graphicsQuality();
    if (want == qualityState_) return;
    qualityState_ = want;
    display_.scene().setQuality(renderQualityFor(want));
}

void WindowLoop::applyFullScreen() {
    const bool want = Screen::fullScreen();
    const int w = Screen::fullScreenWidth(), h = Screen::fullScreenHeight();
    if (want == fullScreenState_ && (!want || (w == fullScreenWidth_ && h == fullScreenHeight_))) return;
    fullScreenState_ = want;
    fullScreenWidth_ = w;
    fullScreenHeight_ = h;
    SDL_Window* win = display_.window();
    if (!want) {
        SDL_SetWindowFullscreen(win, 0);
        return;
    }
    // A size of its own: the display's nearest mode; none near enough, the desktop's.
    SDL_DisplayMode asked{}, mode{};
    asked.w = w;
    asked.h = h;
    const int screen = SDL_GetWindowDisplayIndex(win);
    if (w > 0 && h > 0 && SDL_GetClosestDisplayMode(screen < 0 ? 0 : screen, &asked, &mode) &&
        SDL_SetWindowDisplayMode(win, &mode) == 0 && SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN) == 0)
        return;
    SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowLoop::applySleepTimeout() {
    // Every setting other than NeverSleep leaves the screen saver to the system. The state starts
    // at -1, so the first pass applies either choice.
    int want = Screen::sleepTimeout() == SleepTimeout::NeverSleep ? 1 : 0;
    if (want == sleepState_) return;
    sleepState_ = want;
    if (want) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

// The title names the scene once its first frame is laid out and drawn: from then on a press
// lands on its UI. Window tests wait for this title instead of sleeping.
void WindowLoop::announceScene() {
    const std::string& scene = Engine::get().sceneName();
    // Compared by name, so loading the same scene again leaves the title as it is.
    if (scene == titledScene_) return;
    titledScene_ = scene;
    const std::string title = std::string(opt_.title) + " - " + scene;
    SDL_SetWindowTitle(display_.window(), title.c_str());
}

int WindowLoop::run() {
    DisplayOptions d;
    d.width = opt_.width;
    d.height = opt_.height;
    d.fullscreen = opt_.fullscreen;
    fullScreenState_ = opt_.fullscreen;
    Screen::setFullScreen(opt_.fullscreen);
    d.title = opt_.title;
    d.vsync = opt_.screenshot.empty() && !opt_.fixedFrames;
    if (!display_.open(d)) return -1;
    setWindowIcon();
    loadControllerMappings();
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    Input::setTouchScreens(SDL_GetNumTouchDevices());
    SDL_RaiseWindow(display_.window());
    if (!opt_.mute && audio_.open()) {
        audioOpen_ = true;
        setAudioBackend(&audio_);
    }
    int rc = 0;
    if (opt_.start && !opt_.start()) rc = 1;

    using clock = std::chrono::steady_clock;
    auto last = clock::now(), began = last;
    double frames = 0, simMs = 0, drawMs = 0, swapMs = 0, played = 0;
    bool first = true;
    while (rc == 0 && !quit_ && !Application::quitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) handle(ev);
        if (opt_.playerInput) updateDriveInput();
        applySleepTimeout();
        applyFullScreen();
        applyGraphicsQuality();
        applyVsync();
        if (const Camera* cam = Camera::main())
            AudioSystem::get().setListener(cam->transform().position(), cam->transform().right());

        auto now = clock::now();
        const auto frameStart = now;
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!opt_.screenshot.empty() || opt_.fixedFrames) {
            // Tests want a given amount of game time: fixed frames, never ahead of the clock,
            // so input sent from outside in real time lands when expected. A recorded run needs
            // the same frames for the same reason, and a replay to repeat them exactly.
            dt = kScreenshotFrame;
            const double speed = opt_.speed > 0 ? opt_.speed : 1.0;
            double ahead = (played + dt) / speed - std::chrono::duration<double>(now - began).count();
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
        dt = std::min(dt, kMaxFrame);
        // Fixed frames fall behind the clock when drawing is slow (or a replay runs fast): a few
        // frames are simulated per drawn one to catch up, the same frames in the same order.
        int steps = 1;
        if (opt_.fixedFrames) {
            const double speed = opt_.speed > 0 ? opt_.speed : 1.0;
            double owed = std::chrono::duration<double>(clock::now() - began).count() * speed - played;
            steps = std::clamp(static_cast<int>(owed / dt), 1, kMaxCatchUpFrames);
        }
        bool stop = false;
        auto t0 = clock::now();
        for (int i = 0; i < steps && !stop; ++i) {
            if (opt_.beforeFrame && !opt_.beforeFrame()) {
                stop = true;
                break;
            }
            Engine::get().frame(dt);
            Input::endFrame();
            if (opt_.afterFrame && !opt_.afterFrame()) stop = true;
            played += dt;
        }
        if (stop) break;
        auto t1 = clock::now();
        applyRumble();
        display_.layoutUi();
        display_.render();
        if (screenshotWanted_) saveScreenshotNow();
        announceScene();
        auto t2 = clock::now();
        if (first) {
            first = false;
            if (opt_.afterFirstFrame) opt_.afterFirstFrame();
        }
        frames += 1;
        simMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        if (!opt_.screenshot.empty() && played + 1e-6 >= opt_.after) {
            std::string why;
            if (!display_.saveScreenshot(opt_.screenshot, why)) {
                log::error("window: the screenshot was not saved: {}", why);
                std::fprintf(stderr, "play: the screenshot was not saved: %s\n", why.c_str());
                rc = 1;
            }
            break;
        }
        // The swap is part of drawing: software GL finishes the frame's pixels there, and a
        // synchronised swap waits for the screen.
        const auto t3 = clock::now();
        display_.present();
        const double swap = std::chrono::duration<double, std::milli>(clock::now() - t3).count();
        swapMs += swap;
        drawMs += swap;
        holdToFrameCap(frameStart);
    }
    if (frames > 0)
        log::info("window: {} frames, simulation {:.2f} ms, rendering {:.2f} ms per frame (the swap {:.2f} ms of it)",
                  frames, simMs / frames, drawMs / frames, swapMs / frames);
    if (opt_.beforeExit) opt_.beforeExit();
    if (audioOpen_) {
        setAudioBackend(nullptr);
        audio_.close();
    }
    for (SDL_GameController* p : pads_)
        if (p) SDL_GameControllerClose(p);
    pad_ = nullptr;
    display_.close();
    return rc;
}

}  // namespace

// Blocks until the run ends and passes on the exit code of WindowLoop::run.
int runGameWindow(const GameWindowOptions& options) {
    WindowLoop loop(options);
    return loop.run();
}

}  // namespace kb::render
