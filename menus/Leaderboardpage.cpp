/*
 * Merges the player's best runs of one level with the imported ones and writes them as a ranked
 * table of at most ten rows. Shownlevel chooses the level, and Refresh rebuilds the whole text
 * from the records each time. Nextlevel and Prevlevel step through the levels in a ring, while
 * Show opens on the level last looked at. Show and Hide also move the main menu out of the way and
 * back.
 */
#include "menus/Leaderboardpage.h"

#include <algorithm>
#include <string>
#include <vector>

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
KB_COMPONENT(Leaderboardpage)

namespace {
// The own five best and as many imported runs fit the page's table.
constexpr size_t kRowsShown = 10;
}  // namespace

void Leaderboardpage::Awake() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

void Leaderboardpage::Refresh() {
    if (kb::Text* t = Leveltext.get()) t->text = "LEVEL " + std::to_string(Shownlevel);
    // The player's own runs and the imported ones, whose records this game played through again
    // before listing them, ranked together as one table.
    struct Row {
        RunRecord run;
        bool imported = false;
    };
    std::vector<Row> rows;
    for (const RunRecord& r : bestRuns(Shownlevel)) rows.push_back({r, false});
    // An imported run is given false for its assist flag, so it never carries the TIME ASSIST
    // mark.
    for (const ImportedRun& r : importedRuns(Shownlevel)) rows.push_back({{r.seconds, r.stars, false}, true});
    // More stars rank first, and equal stars go to the shorter time: 4 stars in 95 seconds stand
    // above 3 stars in 60. The stable sort keeps full ties in the order they were added, which
    // puts the player's own run before an imported one.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.run.stars != b.run.stars) return a.run.stars > b.run.stars;
        return a.run.seconds < b.run.seconds;
    });
    // Cut after the sort, so the rows dropped are the lowest of both sources together.
    if (rows.size() > kRowsShown) rows.resize(kRowsShown);
    std::string table;
    if (rows.empty()) table = "No completed run yet";
    for (size_t k = 0; k < rows.size(); ++k) {
        const RunRecord& r = rows[k].run;
        // The place is the row number, so tied runs still get different places.
        table += std::to_string(k + 1) + ".   " + clockText(r.seconds) + "   " + std::to_string(r.stars) +
                 (r.stars == 1 ? " STAR" : " STARS");
        if (r.assisted) table += "   (TIME ASSIST)";
        if (rows[k].imported) table += "   (IMPORTED, VERIFIED)";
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
    // With 15 levels, 14 goes to 15 and 15 goes round to 1. The >= also brings back a number
    // beyond Levelcount.
    Shownlevel = Shownlevel >= Levelcount ? 1 : Shownlevel + 1;
    Refresh();
}

void Leaderboardpage::Prevlevel() {
    // Stepping back from level 1 shows the last level.
    Shownlevel = Shownlevel <= 1 ? Levelcount : Shownlevel - 1;
    Refresh();
}
