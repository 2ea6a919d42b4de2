// Player input as the game and the vehicle package read it. The window layer (keyboard, on-screen
// controls, game controller) and the script harness (`input AXIS VALUE`) write it.
#pragma once

#include <array>
#include <cstdint>

namespace kb {

enum class Key : uint8_t { W, A, S, D, Up, Down, Left, Right, Space, C, P, Escape, Return, M, Count };

struct DriveInput {
    float throttle = 0;   // -1..1 (negative backs up; the pedals give 0..1)
    float brake = 0;      // 0..1
    float steer = 0;      // -1 (left) .. 1 (right)
    bool handbrake = false;
};

// Pixels dragged on the scene (not on the UI) and zoom steps (scroll-wheel notches or pinch,
// positive toward the target).
struct OrbitInput {
    float dragX = 0, dragY = 0;  // screen pixels; y grows downward
    float zoom = 0;
    bool dragging = false;       // a pointer is held down on the scene
};

// Everything the input layer has written for the coming frame, for recording a run and
// putting the same input back when it is replayed.
static_assert(static_cast<size_t>(Key::Count) <= 32, "InputState keeps the keys in 32-bit masks");
struct InputState {
    DriveInput drive;
    int cameraSwitches = 0;
    uint32_t held = 0;  // bit k: Key k
    uint32_t down = 0;
};

class Input {
public:
    static DriveInput& drive() { return drive_; }
    // Presses of the camera-view switch not yet taken by the camera.
    static void pressCameraSwitch() { ++cameraSwitches_; }
    static bool takeCameraSwitch() {
        if (cameraSwitches_ == 0) return false;
        --cameraSwitches_;
        return true;
    }

    // Orbit input not yet taken by a camera. Left over input is dropped at the end of each
    // frame, so a camera that starts orbiting later does not jump.
    using Orbit = OrbitInput;
    static void addOrbitDrag(float dx, float dy) {
        orbit_.dragX += dx;
        orbit_.dragY += dy;
    }
    static void addZoom(float steps) { orbit_.zoom += steps; }
    static void setOrbitDragging(bool held) { orbit_.dragging = held; }
    static const Orbit& orbit() { return orbit_; }
    // Returns the pending drag and zoom and clears them (the held flag stays).
    static Orbit takeOrbit() {
        Orbit o = orbit_;
        orbit_.dragX = orbit_.dragY = orbit_.zoom = 0;
        return o;
    }

    // Keyboard state: held, and went down since the last endFrame().
    static bool getKey(Key k) { return held_[static_cast<size_t>(k)]; }
    static bool getKeyDown(Key k) { return down_[static_cast<size_t>(k)]; }
    static void setKey(Key k, bool held) {
        size_t i = static_cast<size_t>(k);
        if (held && !held_[i]) down_[i] = true;
        held_[i] = held;
    }
    // Touch screens the window found: -1 not known (headless, scripts), else how many.
    static int touchScreens() { return touchScreens_; }
    static void setTouchScreens(int n) { touchScreens_ = n; }

    static void endFrame() {
        down_.fill(false);
        orbit_.dragX = orbit_.dragY = orbit_.zoom = 0;
    }
    static InputState state() {
        InputState st;
        st.drive = drive_;
        st.cameraSwitches = cameraSwitches_;
        for (size_t i = 0; i < held_.size(); ++i) {
            if (held_[i]) st.held |= 1u << i;
            if (down_[i]) st.down |= 1u << i;
        }
        return st;
    }
    static void setState(const InputState& st) {
        drive_ = st.drive;
        cameraSwitches_ = st.cameraSwitches;
        for (size_t i = 0; i < held_.size(); ++i) {
            held_[i] = (st.held >> i) & 1u;
            down_[i] = (st.down >> i) & 1u;
        }
    }
    static void reset() {
        drive_ = {};
        cameraSwitches_ = 0;
        orbit_ = {};
        held_.fill(false);
        down_.fill(false);
    }

private:
    static inline DriveInput drive_{};
    static inline int cameraSwitches_ = 0;
    static inline int touchScreens_ = -1;
    static inline Orbit orbit_{};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> down_{};
};

}  // namespace kb
