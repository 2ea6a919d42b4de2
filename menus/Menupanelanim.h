// Stands in for a menu page's open and close animations: the controller's "Open" shows the
// targets (local scale one), "Close" hides them (scale zero), so a closed page neither shows
// nor takes presses. Pending triggers are taken when the object comes back, the newest wins.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kb {
template <class C>
class ClassBuilder;
class Animator;
}  // namespace kb

class Menupanelanim : public kb::Component {
public:
    kb::Ref<kb::Animator> Controller;            // the page's animation controller
    std::vector<kb::Ref<kb::GameObject>> Targets;  // what the page's animations show and hide

    void OnEnable() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<Menupanelanim>& c);

private:
    void Follow();
};
