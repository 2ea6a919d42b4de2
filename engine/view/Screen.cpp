/*
 * Registers the display settings by name, tied to Screen's stored static values themselves and not
 * to its setters; the limits on graphicsQuality and frameCap are applied in those setters.
 */
#include "engine/view/Screen.h"


namespace kb {

void Screen::reflect(ClassBuilder<Screen>& c) {
    c.staticField("sleepTimeout", &Screen::sleepTimeout_)
        .staticField("width", &Screen::width_)
        .staticField("height", &Screen::height_)
        .staticField("fullScreen", &Screen::fullScreen_)
        .staticField("graphicsQuality", &Screen::graphicsQuality_)
        .staticField("vsync", &Screen::vsync_)
        .staticField("frameCap", &Screen::frameCap_)
        .staticField("fullScreenWidth", &Screen::fullScreenWidth_)
        .staticField("fullScreenHeight", &Screen::fullScreenHeight_);
}

}  // namespace kb

KB_CLASS_NAMED(kb::Screen, Screen);
