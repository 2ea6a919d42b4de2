// Scales a canvas designed at a reference resolution to the actual window: the scale factor is
// interpolated in log space between width-fit (match 0) and height-fit (match 1), so a 16:9
// layout keeps its proportions on other aspect ratios.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kb {

template <class C>
class ClassBuilder;

class CanvasScaler : public Component {
public:
    Vec3 referenceResolution{1280, 720, 0};  // (width, height, unused)
    float matchWidthOrHeight = 0;

    // Window pixels per reference unit for a window of this size.
    float scaleFactor(float windowWidth, float windowHeight) const;

    static void reflect(ClassBuilder<CanvasScaler>& c);
};

}  // namespace kb
