// The "LoadingScene" page: shows a filling bar for a moment, then loads the scene named in
// StaticVAriables._SceneToLoad. A name the build does not list (or this page itself, which would
// load forever) goes to the template menu instead, so a bad value never strands the player.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Image;
}

class LoadingHandler : public kb::Component {
public:
    kb::Ref<kb::Image> Loadingbar;
    float Loadseconds = 1.0f;

    static constexpr const char* kSelf = "LoadingScene";
    static constexpr const char* kFallback = "Menu";

    void Start() override;
    void Update() override;
    void Loadnow();

    static void reflect(kb::ClassBuilder<LoadingHandler>& c);

private:
    float shown_ = 0;
};
