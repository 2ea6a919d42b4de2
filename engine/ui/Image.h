// A UI picture: a sprite (content/sprites/<name>.png) tinted by `color`, or a plain colour
// rectangle without one. `fillAmount` shows part of it: a left-to-right strip (Horizontal) or a
// clockwise sweep from the top (Radial).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(ImageFillMethod, Horizontal, Radial)

class Image : public Component {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    bool preserveAspect = false;
    bool raycastTarget = true;

    static void reflect(ClassBuilder<Image>& c);
};

}  // namespace kb
