// The display as the game sees it: the sleep time-out switch (the window passes it to the
// system's screensaver setting; headless it is only kept) and the window size in pixels.
#pragma once

#include "engine/reflect/Reflect.h"


namespace kb {

KB_ENUM_CLASS(SleepTimeout, SystemSetting, NeverSleep)

class Screen {
public:
    static void setSleepTimeout(SleepTimeout t) { sleepTimeout_ = t; }
    static SleepTimeout sleepTimeout() { return sleepTimeout_; }
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    static void reflect(ClassBuilder<Screen>& c);

private:
    static inline SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace kb
