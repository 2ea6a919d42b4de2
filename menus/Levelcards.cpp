/*
 * Adds best-run records and a mark for the picked level to the level list's pictures, tells the
 * player why a level is locked, and opens the list by itself when a level is pending. build makes
 * the extra objects and keeps them in cards_, where entry k belongs to level k + 1; Refresh then
 * updates them from the run records. Update calls Refresh when the page goes from hidden to shown
 * and runs down the notice's time. Opennextlevel takes the static request from Nextlevel, sets the
 * picked level and brings up the list through the menu.
 */
#include "menus/Levelcards.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/Levelselection.h"
#include "menus/Menupage.h"
#include "profile/Runrecords.h"

void Levelcards::reflect(kb::ClassBuilder<Levelcards>& c) {
    c.field("Levels", &Levelcards::Levels)
        .field("Levelspage", &Levelcards::Levelspage)
        .field("Noticeset", &Levelcards::Noticeset)
        .field("Noticetext", &Levelcards::Noticetext)
        .field("Noticeseconds", &Levelcards::Noticeseconds)
        .field("Selectedlevel", &Levelcards::Selectedlevel)
        .op("Refresh", &Levelcards::Refresh)
        .op("Opennextlevel", &Levelcards::Opennextlevel)
        .op("Lockedclicked", &Levelcards::Lockedclicked);
}
KB_COMPONENT(Levelcards);

namespace {
constexpr int kStars = 4;
// A picked card grows by less than the gap between cards, so it never reaches under its
// neighbours (cards drawn later would cover it).
constexpr float kPickedScale = 1.05f;

kb::GameObject* child(kb::GameObject* parent, const char* name, kb::Vec3 anchor, kb::Vec3 pos, kb::Vec3 size) {
    kb::GameObject* go = kb::GameObject::create(name);
    go->transform().setParent(&parent->transform(), false);
    auto* r = go->addComponent<kb::RectTransform>();
    r->anchor = anchor;
    r->position = pos;
    r->size = size;
    return go;
}

kb::Text* label(kb::GameObject* go, int fontSize, kb::TextAnchor align) {
    auto* t = go->addComponent<kb::Text>();
    t->fontSize = fontSize;
    t->color = {1, 1, 1, 1};
    t->alignment = align;
    return t;
}
}  // namespace

void Levelcards::Start() {
    showNotice(false);
    // Pending is static and may hold a request from before this component existed. Without one,
    // the list waits for the player to open it.
    if (Nextlevel::Pending > 0) Invoke(&Levelcards::Opennextlevel, 0.3f);
}

// The cards are the level list's pictures; their record rows are made once, on first showing.
// Everything sits inside its card: the map is light, so the records have a dark band of their own.
void Levelcards::build() {
    cards_.clear();
    const Levelselection* levels = Levels.get();
    // Without a level list cards_ stays empty, so the next Refresh tries to build again.
    if (!levels) return;
    for (const kb::Ref<kb::Image>& picture : levels->Themeimages) {
        Card c;
        kb::GameObject* card = picture.get() ? picture->gameObject() : nullptr;
        if (card) {
            c.card = card;
            kb::GameObject* band = child(card, "Records", {0.5f, 1, 0}, {0, -37, 0}, {172, 28, 0});
            auto* bandImage = band->addComponent<kb::Image>();
            bandImage->color = {0.05f, 0.06f, 0.1f, 0.75f};
            bandImage->raycastTarget = false;
            c.records = band;
            for (int k = 0; k < kStars; ++k) {
                // The four stars sit 13, 34, 55 and 76 units from the band's left edge, a step one
                // unit wider than the 20-unit star.
                kb::GameObject* s = child(band, "Beststar", {0, 0.5f, 0}, {13.0f + 21.0f * static_cast<float>(k), 0, 0}, {20, 20, 0});
                auto* img = s->addComponent<kb::Image>();
                img->sprite = kb::Sprite{"star"};
                img->raycastTarget = false;
                c.stars.emplace_back(img);
            }
            c.time = label(child(band, "Besttime", {1, 0.5f, 0}, {-47, 0, 0}, {86, 28, 0}), 15, kb::TextAnchor::MiddleRight);
            kb::GameObject* mark = child(card, "Nextmark", {0.5f, 0.5f, 0}, {0, -4, 0}, {104, 28, 0});
            auto* bg = mark->addComponent<kb::Image>();
            bg->color = {0.15f, 0.65f, 0.25f, 1};
            bg->sprite = kb::Sprite{"button_round"};
            bg->raycastTarget = false;  // a press on it is a press on the card
            c.nextMark = mark;
            c.nextLabel = label(child(mark, "Text", {0.5f, 0.5f, 0}, {0, 0, 0}, {104, 28, 0}), 18, kb::TextAnchor::MiddleCenter);
        }
        // Added even when the picture is missing: the empty card keeps the later entries in step
        // with their level numbers, and Refresh skips its empty references.
        cards_.push_back(std::move(c));
    }
}

void Levelcards::Refresh() {
    if (cards_.empty()) build();
    for (size_t k = 0; k < cards_.size(); ++k) {
        Card& c = cards_[k];
        const int level = static_cast<int>(k) + 1;
        const int stars = bestStars(level);
        const int time = bestTime(level);
        // Asked of the run list, not of the stars or the time, so a recorded run without stars
        // still counts as played.
        const bool played = !bestRuns(level).empty();
        if (kb::GameObject* band = c.records.get()) band->setActive(played);
        // With a best of 3 stars, images 0 to 2 turn gold and image 3 stays a faint white.
        for (size_t s = 0; s < c.stars.size(); ++s)
            if (kb::Image* img = c.stars[s].get())
                img->color = static_cast<int>(s) < stars ? kb::Color{1, 0.8f, 0.1f, 1} : kb::Color{1, 1, 1, 0.3f};
        if (kb::Text* t = c.time.get()) t->text = played ? "BEST " + clockText(time) : "";
        // A Selectedlevel of 0 matches no card, because levels count from 1.
        const bool picked = level == Selectedlevel;
        if (kb::GameObject* mark = c.nextMark.get()) mark->setActive(picked);
        if (kb::Text* t = c.nextLabel.get()) t->text = retry_ ? "RETRY" : "NEXT";
        if (kb::GameObject* card = c.card.get()) {
            // The scale is written for unpicked cards too, which brings a formerly picked one back
            // to normal size.
            const float s = picked ? kPickedScale : 1.0f;
            card->transform().setLocalScale({s, s, s});
        }
    }
}

void Levelcards::Update() {
    const kb::GameObject* page = Levelspage.get();
    // Asks for the state in the hierarchy, so a page under a hidden parent counts as hidden too.
    const bool shown = page && page->activeInHierarchy();
    // Refreshes only on the change from hidden to shown, so an open page does not read the records
    // again on each frame.
    if (shown && !shown_) Refresh();
    shown_ = shown;
    if (noticeLeft_ > 0) {
        // Unscaled time lets the notice run out even while the game's time scale is 0.
        noticeLeft_ -= kb::Time::unscaledDeltaTime();
        // Leaving the page ends the notice early, so it is not still there when the page opens
        // again.
        if (noticeLeft_ <= 0 || !shown) showNotice(false);
    }
}

void Levelcards::showNotice(bool on) {
    if (kb::GameObject* set = Noticeset.get()) set->setActive(on);
    // A time of 0 also stops the countdown in Update.
    noticeLeft_ = on ? Noticeseconds : 0;
}

void Levelcards::Lockedclicked(int Levelnumber) {
    const int unlocked = kb::PlayerPrefs::getInt(Menupage::Levelsunlocked);
    // An open level needs no notice, and level 1 has none before it to complete. With 3 levels
    // unlocked, a press on level 5 says that it opens once level 4 is complete.
    if (Levelnumber <= unlocked || Levelnumber < 2) return;
    kb::Text* t = Noticetext.get();
    if (!t) return;
    // Levels open strictly in order: completing the one before opens it.
    t->text = "LEVEL " + std::to_string(Levelnumber) + " OPENS ONCE LEVEL " + std::to_string(Levelnumber - 1) +
              " IS COMPLETE";
    showNotice(true);
}

// Straight to the level list, as PLAY and the garage's SELECT would go, with the bus kept.
void Levelcards::Opennextlevel() {
    const int next = Nextlevel::Pending;
    retry_ = Nextlevel::Retry;
    // The request is copied and cleared before the checks below, so it is used up even when the
    // list cannot be opened. Left standing, it would open the list again the next time Start ran.
    Nextlevel::Pending = 0;
    Nextlevel::Retry = false;
    Levelselection* levels = Levels.get();
    if (next <= 0 || !levels) return;
    // A level beyond the last picture, such as 16 with 15 pictures, becomes 0: the list still
    // opens, but with no card picked and no page chosen.
    Selectedlevel = next <= static_cast<int>(levels->Themeimages.size()) ? next : 0;
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->MenuDown();
        menu->Playlevelselectionsound();
    }
    if (kb::GameObject* page = Levelspage.get()) page->setActive(true);
    // The picked card's page is the one that opens.
    if (Selectedlevel > 0) levels->Showpageof(Selectedlevel);
    levels->LevelUp();
    // Called directly because the picked level and retry_ may have changed while the page was
    // already showing, a case in which Update sees no change from hidden to shown.
    Refresh();
}
