// Makes its canvas touchable: a press at a window point goes to the topmost raycast target
// (Image or Text) under it, and from there to the nearest Button on it or above it.
#pragma once

#include "engine/core/Component.h"

namespace kb {

template <class C>
class ClassBuilder;
class Button;
class UiLayout;

class GraphicRaycaster : public Component {
public:
    // The button a press at window pixel (x, y) (y down) would reach; null when the topmost
    // target under the point has no pressable button, or nothing is there.
    static Button* hitTest(const UiLayout& layout, float x, float y);

    static void reflect(ClassBuilder<GraphicRaycaster>& c);
};

}  // namespace kb
