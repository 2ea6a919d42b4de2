// The level list's records: each card shows the best stars (as stars) and best time of its level
// once the level has been completed. Coming back from a level through NEXT (the following level)
// or RETRY (the same level), the menu opens straight on the level list with that level's card
// picked out ("NEXT" or "RETRY" on it), so one click plays. A locked card, clicked, says what
// opens it.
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
    kb::Ref<kb::GameObject> Noticeset;    // the page's notice line, shown for a while
    kb::Ref<kb::Text> Noticetext;
    float Noticeseconds = 3;

    int Selectedlevel = 0;                // read-out: the card picked out, 0 for none

    void Start() override;
    void Update() override;
    void Refresh();
    void Opennextlevel();
    // A card's second action (after Levelselection.ClikedOnLevel): a locked level says what opens it.
    void Lockedclicked(int Levelnumber);

    static void reflect(kb::ClassBuilder<Levelcards>& c);

private:
    struct Card {
        kb::Ref<kb::GameObject> card;
        kb::Ref<kb::GameObject> records;  // the band with the stars and the best time
        std::vector<kb::Ref<kb::Image>> stars;
        kb::Ref<kb::Text> time;
        kb::Ref<kb::GameObject> nextMark;
        kb::Ref<kb::Text> nextLabel;
    };
    void build();
    void showNotice(bool on);
    std::vector<Card> cards_;
    bool shown_ = false;
    bool retry_ = false;                  // the pick is a retry
    float noticeLeft_ = 0;
};
