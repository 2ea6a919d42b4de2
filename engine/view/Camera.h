// A view into the scene from its object, looking along its forward (+Z). The window shows
// Camera::main(); a camera with a targetImage draws into that UI image instead (a minimap), and
// one with a targetRenderer into a picture shown on that mesh, flipped left to right (a mirror).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kb {

template <class C>
class ClassBuilder;
class Image;
class MeshRenderer;

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Color backgroundColor{0.49f, 0.66f, 0.85f, 1};
    Ref<Image> targetImage;
    Ref<MeshRenderer> targetRenderer;
    int cullingMask = -1;  // bit n set: objects on layer n are drawn (a map layer kept off the main view)

    // The camera the window shows: among live cameras not drawing into an image or a mesh, those tagged
    // "MainCamera" first, then the highest depth (the earliest enabled on a tie); null if none.
    static Camera* main();
    // Live cameras, in the order they were enabled.
    static const std::vector<Camera*>& all();

    void OnEnable() override;
    void OnDisable() override;

    static void reflect(ClassBuilder<Camera>& c);
};

}  // namespace kb
