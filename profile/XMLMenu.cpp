/*
 * Start launches the coroutine and returns, so frames keep running during the wait before the
 * scene at build index 1 is requested.
 */
#include "profile/XMLMenu.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

void XMLMenu::Start() { StartCoroutine(Loadmenu()); }

kb::Routine XMLMenu::Loadmenu() {
    co_await kb::WaitForSeconds{3};
    kb::SceneManager::loadScene(1);
}

void XMLMenu::reflect(kb::ClassBuilder<XMLMenu>& c) {
    c.field("splashimage", &XMLMenu::splashimage).field("loadingimage", &XMLMenu::loadingimage);
}

KB_COMPONENT(XMLMenu);
