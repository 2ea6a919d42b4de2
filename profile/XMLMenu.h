// The start-up scene's splash. On its first frame it starts a routine that loads the menu scene
// (build index 1) after 3 s. The routine belongs to the start-up scene and ends with it, so when
// the ad facade's 1 s load comes first this load never happens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace kb {
template <class C>
class ClassBuilder;
}

class XMLMenu : public kb::Component {
public:
    kb::Ref<kb::GameObject> splashimage;
    kb::Ref<kb::GameObject> loadingimage;

    void Start() override;

    static void reflect(kb::ClassBuilder<XMLMenu>& c);

private:
    kb::Routine Loadmenu();
};
