// The level list's records: each card shows the best stars (as stars) and best time of its level
// once the level has been completed. Coming back from a completed level through NEXT, the menu
// opens straight on the level list with the next level's card picked out ("NEXT").
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Image;
class Text;
}  // namespace kb
class Levelselection;

class Levelcards : public kb::Component {
public:
    kb::Ref<Levelselection> Levels;
    kb::Ref<kb::GameObject> Levelspage;   // the page object that holds the cards

    int Selectedlevel = 0;                // read-out: the card picked out, 0 for none

    void Start() override;
    void Update() override;
    void Refresh();
    void Opennextlevel();

    static void reflect(kb::ClassBuilder<Levelcards>& c);

private:
    struct Card {
        kb::Ref<kb::GameObject> card;
        std::vector<kb::Ref<kb::Image>> stars;
        kb::Ref<kb::Text> time;
        kb::Ref<kb::GameObject> nextMark;
    };
    void build();
    std::vector<Card> cards_;
    bool shown_ = false;
};
