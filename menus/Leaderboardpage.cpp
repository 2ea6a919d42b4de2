#include "menus/Leaderboardpage.h"

#include <string>

#include "engine/ui/Text.h"
#include "menus/Menupage.h"
#include "profile/Runrecords.h"

void Leaderboardpage::reflect(kb::ClassBuilder<Leaderboardpage>& c) {
    c.field("Page", &Leaderboardpage::Page)
        .field("Leveltext", &Leaderboardpage::Leveltext)
        .field("Tabletext", &Leaderboardpage::Tabletext)
        .field("Levelcount", &Leaderboardpage::Levelcount)
        .field("Shownlevel", &Leaderboardpage::Shownlevel)
        .op("Show", &Leaderboardpage::Show)
        .op("Hide", &Leaderboardpage::Hide)
        .op("Nextlevel", &Leaderboardpage::Nextlevel)
        .op("Prevlevel", &Leaderboardpage::Prevlevel)
        .op("Refresh", &Leaderboardpage::Refresh);
}
KB_COMPONENT(Leaderboardpage);

void Leaderboardpage::Awake() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

void Leaderboardpage::Refresh() {
    if (kb::Text* t = Leveltext.get()) t->text = "LEVEL " + std::to_string(Shownlevel);
    const auto runs = bestRuns(Shownlevel);
    std::string table;
    if (runs.empty()) table = "No completed run yet";
    for (size_t k = 0; k < runs.size(); ++k) {
        const RunRecord& r = runs[k];
        table += std::to_string(k + 1) + ".   " + clockText(r.seconds) + "   " + std::to_string(r.stars) +
                 (r.stars == 1 ? " STAR" : " STARS");
        if (r.assisted) table += "   (TIME ASSIST)";
        table += '\n';
    }
    if (kb::Text* t = Tabletext.get()) t->text = table;
}

void Leaderboardpage::Show() {
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->MenuDown();
        menu->Playbuttonsound();
    }
    if (kb::GameObject* p = Page.get()) p->setActive(true);
    Refresh();
}

void Leaderboardpage::Hide() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->Playbuttonsound();
        menu->MenuUp();
    }
}

void Leaderboardpage::Nextlevel() {
    Shownlevel = Shownlevel >= Levelcount ? 1 : Shownlevel + 1;
    Refresh();
}

void Leaderboardpage::Prevlevel() {
    Shownlevel = Shownlevel <= 1 ? Levelcount : Shownlevel - 1;
    Refresh();
}
