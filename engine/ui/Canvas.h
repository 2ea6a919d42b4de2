// The root of a screen-space UI tree. Every active descendant with a RectTransform is laid out
// over the whole window; canvases with a higher sortingOrder are drawn (and hit) above others.
#pragma once

#include "engine/core/Component.h"

namespace kb {

template <class C>
class ClassBuilder;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    static void reflect(ClassBuilder<Canvas>& c);
};

}  // namespace kb
