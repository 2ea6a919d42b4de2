/*
 * Passes this component's enabled state on to three referenced UI components, with OnEnable and
 * OnDisable going through one shared helper.
 */
#include "level/Canvashandler.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

void Canvashandler::reflect(kb::ClassBuilder<Canvashandler>& c) {
    c.field("Thiscanvas", &Canvashandler::Thiscanvas)
        .field("Thiscanvasscaler", &Canvashandler::Thiscanvasscaler)
        .field("Thisgraphicraycaster", &Canvashandler::Thisgraphicraycaster);
}
KB_COMPONENT(Canvashandler);

namespace {
template <class T>
void enable(const kb::Ref<T>& r, bool on) {
    // An empty reference is skipped, so a canvas with no scaler or raycaster still has its other
    // parts switched.
    if (T* p = r.get()) p->setEnabled(on);
}
}  // namespace

void Canvashandler::OnEnable() {
    enable(Thiscanvas, true);
    enable(Thiscanvasscaler, true);
    enable(Thisgraphicraycaster, true);
}

void Canvashandler::OnDisable() {
    enable(Thiscanvas, false);
    enable(Thisgraphicraycaster, false);
    enable(Thiscanvasscaler, false);
}
