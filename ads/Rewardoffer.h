// A bonus for watching a rewarded video, on the button that offers it. Pressing it plays the
// video when the ad SDK has one ready; Onrewarded runs once the SDK reports the video's reward,
// never at the press. The offer pays once in its life, and it lives with its scene: on the
// continue page that is one level attempt, on the settings page one visit of the menu. With no
// video ready, or a video closed before its reward, nothing is paid and the status line says so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Rewardoffer : public kb::Component {
public:
    std::vector<kb::CallBinding> Onrewarded;  // run once, when the video's reward is reported
    kb::Ref<kb::Text> Statustext;             // its object is shown for Statusseconds a message
    float Statusseconds = 3;
    std::string Paidtext = "BONUS PAID";

    // Read-outs.
    bool Watching = false;  // the offer's video is on screen
    bool Paid = false;

    void Awake() override;
    void Update() override;
    // The button.
    void Watchnow();

    // From the ad adapter, for the video played for this offer.
    void Rewardgranted();
    void Videoclosed();

    static void reflect(kb::ClassBuilder<Rewardoffer>& c);

private:
    void say(const char* text, bool untilDone = false);
    float statusLeft_ = 0;
};
