#include "level/CharactersHandler.h"

#include "level/Charactermove.h"

void CharactersHandler::reflect(kb::ClassBuilder<CharactersHandler>& c) {
    c.staticField("Obj", &CharactersHandler::Obj)
        .field("_Allchars", &CharactersHandler::_Allchars)
        .staticField("CheckCharacterLevel", &CharactersHandler::CheckCharacterLevel)
        .op("MoveCharactersIntoBhogie", &CharactersHandler::MoveCharactersIntoBhogie);
}
KB_COMPONENT(CharactersHandler);

void CharactersHandler::Start() {
    Obj = this;
    // The group is a static: a new level starts with the first group, whatever the last one served.
    CheckCharacterLevel = 1;
}

void CharactersHandler::MoveCharactersIntoBhogie() {
    for (auto& ref : _Allchars)
        if (Charactermove* p = ref.get(); p && p->Level == CheckCharacterLevel) p->Walknow();
}
