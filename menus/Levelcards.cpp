/*
 * Adds best stars, best time and a NEXT mark to the level list's pictures, and opens that list
 * directly when a next level is pending. The rows are built on the first Refresh and only updated
 * after that. Update refreshes them each time the page comes into view, while Opennextlevel takes
 * the level from Nextlevel::Pending, marks its card and shows the page itself.
 */
#include "menus/Levelcards.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/Levelselection.h"
#include "menus/Menupage.h"
#include "profile/Runrecords.h"

void Levelcards::reflect(kb::ClassBuilder<Levelcards>& c) {
    c.field("Levels", &Levelcards::Levels)
        .field("Levelspage", &Levelcards::Levelspage)
        .field("Selectedlevel", &Levelcards::Selectedlevel)
        .op("Refresh", &Levelcards::Refresh)
        .op("Opennextlevel", &Levelcards::Opennextlevel);
}
KB_COMPONENT(Levelcards)

namespace {
constexpr int kStars = 4;

kb::GameObject* child(kb::GameObject* parent, const char* name, kb::Vec3 anchor, kb::Vec3 pos, kb::Vec3 size) {
    kb::GameObject* go = kb::GameObject::create(name);
    // Attached without keeping the world pose, so the anchor, position and size set below are
    // relative to the card.
    go->transform().setParent(&parent->transform(), false);
    auto* r = go->addComponent<kb::RectTransform>();
    r->anchor = anchor;
    r->position = pos;
    r->size = size;
    return go;
}
}  // namespace

void Levelcards::Start() {
    // Only schedules the opening; Pending is read and cleared when the delayed call runs.
    if (Nextlevel::Pending > 0) Invoke(&Levelcards::Opennextlevel, 0.3f);
}

// The cards are the level list's pictures; their record rows are made once, on first showing.
void Levelcards::build() {
    cards_.clear();
    const Levelselection* levels = Levels.get();
    // Leaves cards_ empty, so the next Refresh tries to build again.
    if (!levels) return;
    for (const kb::Ref<kb::Image>& picture : levels->Themeimages) {
        Card c;
        // A missing picture still gets an empty Card below. Skipping it would shift the later
        // cards, since the card at index k stands for level k + 1.
        kb::GameObject* card = picture.get() ? picture->gameObject() : nullptr;
        if (card) {
            c.card = card;
            for (int k = 0; k < kStars; ++k) {
                // Four stars 36 apart starting at -54 land on -54, -18, 18 and 54, centred on the
                // card.
                kb::GameObject* s = child(card, "Beststar", {0.5f, 1, 0}, {-54.0f + 36.0f * static_cast<float>(k), -30, 0}, {30, 30, 0});
                auto* img = s->addComponent<kb::Image>();
                img->sprite = kb::Sprite{"star"};
                // The star must not catch the pointer, or it would block clicks meant for the card
                // beneath.
                img->raycastTarget = false;
                c.stars.emplace_back(img);
            }
            kb::GameObject* t = child(card, "Besttime", {0.5f, 1, 0}, {0, -62, 0}, {220, 30, 0});
            auto* text = t->addComponent<kb::Text>();
            text->fontSize = 20;
            text->color = {0.1f, 0.1f, 0.1f, 1};
            text->alignment = kb::TextAnchor::MiddleCenter;
            c.time = text;
            kb::GameObject* mark = child(card, "Nextmark", {0.5f, 0, 0}, {0, -20, 0}, {120, 34, 0});
            auto* bg = mark->addComponent<kb::Image>();
            bg->color = {0.2f, 0.7f, 0.3f, 1};
            bg->raycastTarget = false;
            kb::GameObject* label = child(mark, "Text", {0.5f, 0.5f, 0}, {0, 0, 0}, {120, 34, 0});
            auto* lt = label->addComponent<kb::Text>();
            lt->text = "NEXT";
            lt->fontSize = 22;
            lt->color = {1, 1, 1, 1};
            lt->alignment = kb::TextAnchor::MiddleCenter;
            c.nextMark = mark;
        }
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
        // Taken from the run list rather than the star count, so a completed run with no stars
        // still shows its time and four dim stars.
        const bool played = !bestRuns(level).empty();
        for (size_t s = 0; s < c.stars.size(); ++s)
            if (kb::Image* img = c.stars[s].get()) {
                img->gameObject()->setActive(played);
                // With 2 best stars, indices 0 and 1 are gold and 2 and 3 stay dim.
                img->color = static_cast<int>(s) < stars ? kb::Color{1, 0.8f, 0.1f, 1} : kb::Color{0, 0, 0, 0.25f};
            }
        if (kb::Text* t = c.time.get()) t->text = played ? "BEST " + clockText(time) : "";
        // Levels start at 1, so a Selectedlevel of 0 marks no card.
        const bool picked = level == Selectedlevel;
        if (kb::GameObject* mark = c.nextMark.get()) mark->setActive(picked);
        if (kb::GameObject* card = c.card.get()) {
            // The scale is written for unpicked cards too, so a card that was picked earlier
            // shrinks back to normal.
            const float s = picked ? 1.1f : 1.0f;
            card->transform().setLocalScale({s, s, s});
        }
    }
}

void Levelcards::Update() {
    const kb::GameObject* page = Levelspage.get();
    const bool shown = page && page->activeInHierarchy();
    // Refreshes only on the step from hidden to shown, not on every frame the page is open.
    if (shown && !shown_) Refresh();
    shown_ = shown;
}

// Straight to the level list, as PLAY and the garage's SELECT would go, with the bus kept.
void Levelcards::Opennextlevel() {
    const int next = Nextlevel::Pending;
    // Cleared before the checks, so a request is used up even if it cannot be carried out and does
    // not reopen the list later.
    Nextlevel::Pending = 0;
    Levelselection* levels = Levels.get();
    if (next <= 0 || !levels) return;
    // Past the last picture there is no card to mark: with 15 pictures, 16 becomes 0, and the list
    // still opens.
    Selectedlevel = next <= static_cast<int>(levels->Themeimages.size()) ? next : 0;
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->MenuDown();
        menu->Playlevelselectionsound();
    }
    if (kb::GameObject* page = Levelspage.get()) page->setActive(true);
    levels->LevelUp();
    Refresh();
}
