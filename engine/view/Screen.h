// The display as the game sees it: the sleep time-out switch (the window passes it to the
// system's screensaver setting; headless it is only kept), the window size in pixels, full screen,
// the graphics quality, and how frames are paced (vsync, a cap) and what size full screen is.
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

    // Full screen or windowed: the window follows this switch on its next frame.
    static void setFullScreen(bool on) { fullScreen_ = on; }
    static bool fullScreen() { return fullScreen_; }
    // 0 low, 1 medium, 2 high: how much the renderer draws beyond the scene itself.
    static void setGraphicsQuality(int q) { graphicsQuality_ = q < 0 ? 0 : (q > 2 ? 2 : q); }
    static int graphicsQuality() { return graphicsQuality_; }
    // Camera pictures on meshes (mirrors) the renderer draws at a quality: 1 low, 2 medium, 3 high.
    static int mirrorsFor(int quality) { return quality <= 0 ? 1 : (quality == 1 ? 2 : 3); }
    // Frames wait for the display's refresh; at most frameCap() a second (0: no cap); full screen
    // at fullScreenWidth x fullScreenHeight (0 x 0: the desktop's own size). The window follows
    // each on its next frame.
    static void setVsync(bool on) { vsync_ = on; }
    static bool vsync() { return vsync_; }
    static void setFrameCap(int perSecond) { frameCap_ = perSecond < 0 ? 0 : perSecond; }
    static int frameCap() { return frameCap_; }
    static void setFullScreenSize(int w, int h) {
        fullScreenWidth_ = w;
        fullScreenHeight_ = h;
    }
    static int fullScreenWidth() { return fullScreenWidth_; }
    static int fullScreenHeight() { return fullScreenHeight_; }

    static void reflect(ClassBuilder<Screen>& c);

private:
    static inline SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline bool fullScreen_ = false;
    static inline int graphicsQuality_ = 1;
    static inline bool vsync_ = true;
    static inline int frameCap_ = 0;
    static inline int fullScreenWidth_ = 0;
    static inline int fullScreenHeight_ = 0;
};

}  // namespace kb
