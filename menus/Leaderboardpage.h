// The LEADERBOARD page: the player's own best runs, one level at a time (most stars first, then
// quickest), with runs helped by the time assist marked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Leaderboardpage : public kb::Component {
public:
    kb::Ref<kb::GameObject> Page;
    kb::Ref<kb::Text> Leveltext;
    kb::Ref<kb::Text> Tabletext;
    int Levelcount = 15;

    int Shownlevel = 1;   // read-out

    void Awake() override;
    void Show();
    void Hide();
    void Nextlevel();
    void Prevlevel();
    void Refresh();

    static void reflect(kb::ClassBuilder<Leaderboardpage>& c);
};
