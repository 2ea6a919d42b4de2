// The application as the platform sees it: whether its window has the input focus and is not
// minimised. The window writes it as the system reports it; the game reads it every frame (a
// run pauses, the ad SDK is told). Headless nothing changes it but a script. The game asks to
// quit through quit(); the window closes at the end of that frame (headless it is only kept).
#pragma once

namespace kb {

template <class C>
class ClassBuilder;

class Application {
public:
    static bool focused() { return focused_; }
    static void setFocused(bool f) { focused_ = f; }

    static void quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    // A replay under the viewer's hand replays the run's own QUIT without closing its window.
    static void cancelQuit() { quitRequested_ = false; }

    static void reflect(ClassBuilder<Application>& c);

private:
    static inline bool focused_ = true;
    static inline bool quitRequested_ = false;
};

}  // namespace kb
