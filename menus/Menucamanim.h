// Turns the menu camera towards its target and eases its field of view, every frame after all
// updates. Both ease exponentially, so a snapped field of view (60 on returning to the main
// menu) drifts back to the value the main menu sets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace kb {
template <class C>
class ClassBuilder;
class Camera;
}  // namespace kb

class Menucamanim : public kb::Component {
public:
    kb::Ref<kb::GameObject> Targetobj;
    float Fieldofviewvalue = 50;  // degrees; the main menu sets 45
    kb::Ref<kb::Camera> Thiscam;

    void LateUpdate() override;

    static void reflect(kb::ClassBuilder<Menucamanim>& c);

private:
    kb::Vec3 rot;     // camera to target, world space
    kb::Vec3 Newdir;  // Euler angles of the rotation looking along rot
};
