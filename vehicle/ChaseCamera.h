// The player's camera: follows a vehicle in one of three views, switched by the player.
//
// View counter: 0 chase (behind and above), 1 first-person (the driver's seat), 2 orbit (circles
// the vehicle); each switch adds 1 and 3 wraps to 0; a view that is not available is skipped by
// switching once more. After each switch the first-person listener and every CameraViewHook on
// the followed vehicle are told whether the first-person view was entered.
//
// Boarding view: while the game's boarding predicate holds, the camera skips its own per-frame
// step; in LateUpdate it moves from p toward the boarding point t to p + (t - p) * min(1, 2 dt),
// looks at the optional look point, uses a perspective projection with field of view 60 and
// puts its pivot at local position zero.
//
// With no target, the game's fallback supplier gives one, followed at distance 6, height 2.
//
// The chase, orbit and boarding views keep out of solid geometry: the camera is pulled in along
// the ray from the followed vehicle's look point to its place, to `clearance` short of the first
// solid collider (triggers and the vehicle's own colliders let the view through). Pulled in so
// far that it would stand in or against the vehicle's own body (backed up to a wall), the chase
// and orbit views climb instead: the place swings up toward straight over the look point until
// it is clear of walls and at least `bodyMargin` outside the vehicle's solid boxes (what rides on
// it included), so the view looks down over the roof rather than among the seats.
//
// The first-person view leaves out the layers in firstPersonHiddenLayers (by default the shell
// layer, 21, on which a vehicle draws the body panels around its driver's eye), so the view
// looks out through the cab rather than at the inside of the body; the other views draw them.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class ChaseCamera : public Component {
public:
    // Scene data.
    float distance = 8;          // chase view: behind the target
    float height = 3;            // chase view: above the target
    float followSharpness = 6;   // 1/s; how fast the chase view closes in
    float lookHeight = 1.5f;     // the chase and orbit views look at this height over the target
    Vec3 firstPersonOffset{-0.7f, 2.7f, 4.0f};  // the driver's eye, in the target's frame
    float firstPersonPitch = 8;  // degrees the driver looks down from level: road and dashboard both in view
    float orbitDistance = 12;
    float orbitHeight = 4;
    float orbitSpeed = 20;       // degrees per second
    float fieldOfView = 60;      // applied to the camera in every view
    bool firstPersonAvailable = true;
    bool orbitAvailable = true;
    Ref<GameObject> pivot;       // optional child carrying the lens; zeroed in the boarding view
    float clearance = 0.4f;      // kept between the camera and a wall it was pulled in by
    float bodyMargin = 0.6f;     // kept between the camera and the followed vehicle's own body
    int obstacleLayers = -1;     // bit n: colliders on layer n pull the camera in
    static constexpr int kShellLayer = 21;
    int firstPersonHiddenLayers = 1 << kShellLayer;  // bit n: layer n not drawn in first person

    static constexpr float kFallbackDistance = 6;
    static constexpr float kFallbackHeight = 2;
    static constexpr float kBoardingFieldOfView = 60;

    static ChaseCamera* instance() { return instance_.get(); }

    void setTarget(GameObject* target) { target_ = target; }
    GameObject* target() const { return target_.get(); }
    // The object followed this frame: the target, else the fallback.
    GameObject* followed() const;
    bool followingFallback() const { return !target_.get(); }

    // 0 chase, 1 first-person, 2 orbit (scene data and scripts: the field "viewCount").
    int viewCount() const { return view_; }
    // Sets the counter without entering the view (no hook call); the next switch goes on from it.
    void setViewCount(int v) { view_ = v; }
    void switchView();
    bool viewAvailable(int view) const;
    bool boarding() const;
    // Last field of view and projection the camera was given.
    float currentFieldOfView() const { return appliedFov_; }
    bool orthographic() const { return orthographic_; }

    // Game-supplied behaviour; statics, so the game can set them before the camera exists.
    using TargetSupplier = std::function<GameObject*()>;
    using Predicate = std::function<bool()>;
    static void setFallbackTarget(TargetSupplier fn) { fallback_ = std::move(fn); }
    // While `active` holds: move toward `moveTo`'s world position and look at `lookAt`'s (either may
    // return null: no move / no turn).
    static void setBoardingView(Predicate active, TargetSupplier moveTo, TargetSupplier lookAt) {
        boardingActive_ = std::move(active);
        boardingPoint_ = std::move(moveTo);
        boardingLook_ = std::move(lookAt);
    }
    static void setFirstPersonListener(std::function<void(bool entered)> fn) { fpListener_ = std::move(fn); }
    static void clearGameHooks();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // A brief shake of the chase and first-person views (a hit): the camera is jolted up to
    // `metres` off its pose, fading out over `seconds`. The jolt is taken back before the next
    // frame's follow, so the camera's own easing never sees it.
    static void shake(float seconds, float metres) {
        shakeSeconds_ = shakeLeft_ = seconds;
        shakeMetres_ = metres;
    }
    static float shakeLeft() { return shakeLeft_; }

    static void reflect(ClassBuilder<ChaseCamera>& c);

private:
    void follow(GameObject& t, float dt, bool fallback);
    void boardingStep(float dt);
    void applyLens(float fov, bool ortho);
    // `to`, or the nearest point before it on the way from `from` that keeps clear of solid
    // geometry other than `own`'s.
    Vec3 keepClear(const Vec3& from, const Vec3& to, const GameObject* own) const;
    // keepClear, then, if that leaves the camera in or against `own`'s body, the first place on
    // the way up over `from` that is clear of both.
    Vec3 keepClearOfBody(const Vec3& from, const Vec3& to, GameObject& own) const;
    // Whether `p` lies within bodyMargin of one of the solid box colliders of `own` and its children.
    bool nearBody(GameObject& own, const Vec3& p) const;
    void notifyView();

    Ref<GameObject> target_;
    int view_ = 0;
    float orbitAngle_ = 0;
    float appliedFov_ = 60;
    Vec3 shakeApplied_{};
    static inline float shakeSeconds_ = 0, shakeLeft_ = 0, shakeMetres_ = 0;
    bool orthographic_ = false;
    bool snapped_ = false;  // the chase view starts at its place, then eases
    int removedLayers_ = 0;    // the lens's layers this camera took away for the first-person view
    bool layersRemoved_ = false;
    Ref<GameObject> lastFollowed_;

    static inline Ref<ChaseCamera> instance_;
    static inline TargetSupplier fallback_;
    static inline Predicate boardingActive_;
    static inline TargetSupplier boardingPoint_;
    static inline TargetSupplier boardingLook_;
    static inline std::function<void(bool)> fpListener_;
};

}  // namespace kb
