// A UI scroll bar: `value` 0..1 is the handle's place along the bar, `size` 0..1 the handle's
// share of it. Dragging in the window writes `value`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(ScrollbarDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Scrollbar : public Component {
public:
    float value = 0;
    float size = 0.2f;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Color handleColor{0.9f, 0.9f, 0.9f, 1};
    bool interactable = true;

    static void reflect(ClassBuilder<Scrollbar>& c);
};

}  // namespace kb
