// A UI label: `text` in `fontSize` reference pixels and `color`, placed in its rectangle by
// `alignment`. Texts are not raycast targets unless asked, so a label never hides its button.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

class Text : public Component {
public:
    std::string text;
    int fontSize = 14;
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool raycastTarget = false;

    static void reflect(ClassBuilder<Text>& c);
};

}  // namespace kb
