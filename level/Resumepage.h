// The continue page: opened when the countdown runs out, the bus is wrecked or it hits a crash
// point. A 5-second bar empties on game time (held while a rewarded video plays); watching a
// video continues the run, closing the page (or letting the bar empty) opens the fail screen.
// WatchvideoRewardclicked pays the page's bonus; the page's BONUS button reaches it only through
// a watched video (ads/Rewardoffer.h).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Image;
class Text;
}  // namespace kb

class Resumepage : public kb::Component {
public:
    static inline kb::Ref<Resumepage> Obj;

    kb::Ref<kb::Image> Countdownimg;
    kb::Ref<kb::Text> Causetext;
    float Timervalue = 5.0f;                 // seconds left on the page's own countdown
    bool Resumeopened = false;

    static constexpr float kPageSeconds = 5.0f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    void Closebtnclicked();
    void Watchvideobuttonclicked();
    void Resumenow();
    void WatchvideoRewardclicked();

    static void reflect(kb::ClassBuilder<Resumepage>& c);

private:
    bool rewardPaid_ = false;  // the bonus pays once per opening of the page
};
