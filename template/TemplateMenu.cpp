/*
 * Shows the level number and offers two ways out. Playlevel passes through the loading page, while
 * Busgame loads its scene directly.
 */
#include "template/TemplateMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "template/StaticVAriables.h"

void TemplateMenu::reflect(kb::ClassBuilder<TemplateMenu>& c) {
    c.field("Leveltext", &TemplateMenu::Leveltext)
        .field("Levelscene", &TemplateMenu::Levelscene)
        .field("Busmenu", &TemplateMenu::Busmenu)
        .op("Playlevel", &TemplateMenu::Playlevel)
        .op("Busgame", &TemplateMenu::Busgame);
}
KB_COMPONENT(TemplateMenu);

void TemplateMenu::Start() {
    // The label is written once at Start, so a later change of the level number does not show
    // here.
    if (kb::Text* t = Leveltext.get()) t->text = "LEVEL " + std::to_string(StaticVAriables::_iCurrentLevel);
}

void TemplateMenu::Playlevel() {
    // Loadnow reads this static once the loading page is up, so the name has to be stored by then.
    StaticVAriables::_SceneToLoad = Levelscene;
    kb::SceneManager::loadScene("LoadingScene");
}

void TemplateMenu::Busgame() { kb::SceneManager::loadScene(Busmenu); }
