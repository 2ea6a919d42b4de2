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
