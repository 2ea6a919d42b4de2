// The passenger group of a level: sends the current boarding group to the bus's door.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class Charactermove;

class CharactersHandler : public kb::Component {
public:
    static inline kb::Ref<CharactersHandler> Obj;     // set on its first frame
    std::vector<kb::Ref<Charactermove>> _Allchars;    // every passenger, in calling order
    static inline int CheckCharacterLevel = 1;        // the boarding group that is called

    void Start() override;
    void MoveCharactersIntoBhogie();

    static void reflect(kb::ClassBuilder<CharactersHandler>& c);
};
