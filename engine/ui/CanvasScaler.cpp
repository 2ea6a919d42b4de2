/*
 * Turns a window size into one canvas scale factor by blending the width and height ratios as
 * logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/reflect/Reflect.h"

namespace kb {

float CanvasScaler::scaleFactor(float windowWidth, float windowHeight) const {
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1280;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 720;
    if (windowWidth <= 0 || windowHeight <= 0) return 1;
    // For a 1280x720 reference, a 2560x720 window gives logs 1 and 0; match 0.5 blends them to
    // 0.5, a factor of about 1.41.
    float lw = std::log2(windowWidth / rw);
    float lh = std::log2(windowHeight / rh);
    return std::exp2(lerpf(lw, lh, clamp01(matchWidthOrHeight)));
}

void CanvasScaler::reflect(ClassBuilder<CanvasScaler>& c) {
    c.field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::CanvasScaler, CanvasScaler);
