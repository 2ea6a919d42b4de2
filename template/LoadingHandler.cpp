/*
 * Runs two independent clocks from Start: Invoke schedules Loadnow after Loadseconds, while Update
 * adds up frame times to fill the bar. The bar is display only, so a missing image does not hold
 * up the load.
 */
#include "template/LoadingHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "template/StaticVAriables.h"

void LoadingHandler::reflect(kb::ClassBuilder<LoadingHandler>& c) {
    c.field("Loadingbar", &LoadingHandler::Loadingbar)
        .field("Loadseconds", &LoadingHandler::Loadseconds)
        .op("Loadnow", &LoadingHandler::Loadnow);
}
KB_COMPONENT(LoadingHandler);

void LoadingHandler::Start() {
    shown_ = 0;
    if (kb::Image* bar = Loadingbar.get()) bar->fillAmount = 0;
    Invoke(&LoadingHandler::Loadnow, Loadseconds);
}

void LoadingHandler::Update() {
    shown_ += kb::Time::deltaTime();
    // With Loadseconds 2 and 0.5 s shown, the fill is 0.25. A zero or negative duration shows a
    // full bar and avoids the division.
    if (kb::Image* bar = Loadingbar.get()) bar->fillAmount = Loadseconds > 0 ? kb::clamp01(shown_ / Loadseconds) : 1;
}

void LoadingHandler::Loadnow() {
    const std::string& want = StaticVAriables::_SceneToLoad;
    bool listed = false;
    for (const kb::SceneEntry& e : kb::Engine::get().buildList())
        if (e.name == want) listed = true;
    // The comparison is by exact name, so an empty or misspelt name that matches no entry takes
    // the fallback.
    if (!listed || want == kSelf) {
        kb::log::warn("LoadingScene: no scene \"{}\" to load; going to \"{}\"", want, kFallback);
        kb::SceneManager::loadScene(kFallback);
        return;
    }
    kb::SceneManager::loadScene(want);
}
