// The application as the platform sees it: whether its window has the input focus and is not
// minimised. The window writes it as the system reports it; the game reads it every frame (a
// run pauses, the ad SDK is told). Headless nothing changes it but a script.
#pragma once

namespace kb {

template <class C>
class ClassBuilder;

class Application {
public:
    static bool focused() { return focused_; }
    static void setFocused(bool f) { focused_ = f; }

    static void reflect(ClassBuilder<Application>& c);

private:
    static inline bool focused_ = true;
};

}  // namespace kb
