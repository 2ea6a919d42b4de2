// Implemented by a component on a vehicle that wants to know when the chase camera enters the
// first-person view (entered = true) or any other view (entered = false).
#pragma once

namespace kb {

class CameraViewHook {
public:
    virtual ~CameraViewHook() = default;
    virtual void onFirstPersonView(bool entered) = 0;
};

}  // namespace kb
