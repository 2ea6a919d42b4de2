// A UI element's rectangle, in reference units of its canvas (y up, as the layout is authored):
// the anchor is a point of the parent's rectangle (0..1 on each axis), `position` offsets the
// pivot from that anchor, and the rectangle of `size` sits around the pivot. With `stretch`
// the rectangle is the parent's, `size` unused (a full-screen panel or backdrop). The object's local scale scales the rectangle about its pivot, and children
// inherit it; its local position adds to `position` (tweens move either).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kb {

template <class C>
class ClassBuilder;

class RectTransform : public Component {
public:
    Vec3 anchor{0.5f, 0.5f, 0};
    Vec3 pivot{0.5f, 0.5f, 0};
    Vec3 position{0, 0, 0};
    Vec3 size{100, 100, 0};
    bool stretch = false;

    static void reflect(ClassBuilder<RectTransform>& c);
};

}  // namespace kb
