/*
 * Keeps a list of enabled cameras and picks the main one from it. OnEnable adds a camera and
 * OnDisable removes it, so the list follows their state. The main camera is worked out afresh on
 * each call, with nothing cached.
 */
#include "engine/view/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/view/MeshRenderer.h"

namespace kb {

namespace {
std::vector<Camera*>& liveCameras() {
    // Never freed: components may leave after static destruction has begun.
    static auto* v = [] {
        auto* r = new std::vector<Camera*>;
        r->reserve(16);
        return r;
    }();
    return *v;
}
}  // namespace

// This is the live list itself: enabling or disabling a camera while looping over it can
// invalidate the loop's iterators.
const std::vector<Camera*>& Camera::all() { return liveCameras(); }

Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : liveCameras()) {
        // A camera that draws to an image or renderer is never the main one, even when tagged.
        if (c->targetImage.get() || c->targetRenderer.get()) continue;
        bool tagged = c->gameObject()->compareTag("MainCamera");
        // The tag outranks depth: a tagged camera at depth 0 beats an untagged one at 5. On a full
        // tie the camera earlier in the list stays.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

void Camera::OnEnable() {
    auto& v = liveCameras();
    // The check keeps a repeated enable from listing the camera twice.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() {
    auto& v = liveCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Camera::reflect(ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetImage", &Camera::targetImage)
        .field("targetRenderer", &Camera::targetRenderer)
        .field("cullingMask", &Camera::cullingMask)
        .staticGetter("main", &Camera::main);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Camera, Camera);
