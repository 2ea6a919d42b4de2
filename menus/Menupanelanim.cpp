/*
 * Turns the controller's pending triggers into a scale of one or zero for the targets.
 */
#include "menus/Menupanelanim.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"

void Menupanelanim::reflect(kb::ClassBuilder<Menupanelanim>& c) {
    c.field("Controller", &Menupanelanim::Controller).field("Targets", &Menupanelanim::Targets);
}
KB_COMPONENT(Menupanelanim);

// Following here as well applies a waiting trigger as soon as the object returns, without waiting
// for the next Update.
void Menupanelanim::OnEnable() { Follow(); }

void Menupanelanim::Update() { Follow(); }

void Menupanelanim::Follow() {
    kb::Animator* a = Controller.get();
    if (!a) return;
    const bool open = a->isTriggerSet("Open");
    const bool close = a->isTriggerSet("Close");
    if (!open && !close) return;
    // Both pending: the page was closed and opened again while this object was away.
    const bool show = open && (!close || a->lastTrigger == "Open");
    // Both are cleared, including the one that lost, or it would be obeyed on the next frame.
    a->resetTrigger("Open");
    a->resetTrigger("Close");
    const float s = show ? 1.0f : 0.0f;
    for (auto& t : Targets)
        if (kb::GameObject* g = t.get()) g->transform().setLocalScale({s, s, s});
}
