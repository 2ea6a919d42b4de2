// A camera that orbits a target: dragging on the scene (mouse or one finger) turns it around
// the target and tilts it, the scroll wheel (or a pinch) moves it in and out. The wanted yaw,
// pitch and distance take the input at once, within their limits; the camera eases toward them.
//
// Standalone it runs in LateUpdate while it has a target (and, with `onlyWhileShown` set, while
// that object is shown: the garage page, say). It starts from wherever the camera is, so taking
// over from another camera never jumps, and with `returnHome` it puts the camera back where it
// found it when the gate closes. The chase camera's orbit view drives it through follow().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

// Where an orbit puts its camera: `distance` from `center`, turned `yawDeg` about +Y from behind
// (-Z) and raised `pitchDeg` above the horizon.
Vec3 orbitPosition(const Vec3& center, float yawDeg, float pitchDeg, float distance);
// The fraction of the remaining way an ease with `sharpness` (1/s) covers in dt; 1 when off.
float easeFraction(float sharpness, float dt);

class OrbitCamera : public Component {
public:
    // Scene data.
    Ref<GameObject> target;
    Vec3 targetOffset{0, 1.5f, 0};  // the point orbited and looked at, over the target's origin
    float distance = 10;
    float minDistance = 4;
    float maxDistance = 30;
    float yaw = 0;                  // degrees about +Y; 0 looks along +Z from behind
    float pitch = 20;               // degrees above the horizon
    float minPitch = 2;
    float maxPitch = 80;
    float xSensitivity = 0.3f;      // degrees of yaw per pixel dragged across
    float ySensitivity = 0.2f;      // degrees of pitch per pixel dragged down
    float zoomSensitivity = 1.5f;   // metres per zoom step
    float smoothing = 10;           // 1/s toward the wanted pose; 0 follows at once
    float autoRotateSpeed = 0;      // degrees per second while nothing is dragging
    Ref<GameObject> onlyWhileShown;
    bool returnHome = false;

    // The pose it is heading for (also written by the scene data's yaw/pitch/distance).
    float wantedYaw() const { return yaw; }
    float wantedPitch() const { return pitch; }
    float wantedDistance() const { return distance; }
    float currentYaw() const { return curYaw_; }
    float currentDistance() const { return curDistance_; }
    bool orbiting() const { return active_; }

    // Takes this frame's orbit input and moves the camera around `center`.
    void follow(GameObject& center, float dt);
    // Starts from the camera's present place around `center` (no jump).
    void beginFrom(GameObject& center);
    // Forgets the orbit; the next follow() starts from wherever the camera is then.
    void stop();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void reflect(ClassBuilder<OrbitCamera>& c);

private:
    bool gateOpen() const;
    void goHome();

    float curYaw_ = 0, curPitch_ = 20, curDistance_ = 10;
    float startPitch_ = 20, startDistance_ = 10;  // the scene data's, for a start from inside
    bool active_ = false;
    bool haveHome_ = false;
    Vec3 homePosition_;
    Quat homeRotation_;
};

}  // namespace kb
