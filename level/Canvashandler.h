// Switches a canvas's drawing, scaling and hit-testing together with its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Canvas;
class CanvasScaler;
class GraphicRaycaster;
}  // namespace kb

class Canvashandler : public kb::Component {
public:
    kb::Ref<kb::Canvas> Thiscanvas;
    kb::Ref<kb::CanvasScaler> Thiscanvasscaler;
    kb::Ref<kb::GraphicRaycaster> Thisgraphicraycaster;

    void OnEnable() override;
    void OnDisable() override;

    static void reflect(kb::ClassBuilder<Canvashandler>& c);
};
