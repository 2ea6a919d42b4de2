#include "ui_effects/EnableObjectsnow.h"

void EnableObjectsnow::reflect(kb::ClassBuilder<EnableObjectsnow>& c) {
    c.field("Allobjs", &EnableObjectsnow::Allobjs)
        .field("count", &EnableObjectsnow::count)
        .op("Enablenow", &EnableObjectsnow::Enablenow);
}
KB_COMPONENT(EnableObjectsnow);

void EnableObjectsnow::Awake() { Enablenow(); }

void EnableObjectsnow::Enablenow() {
    if (count >= static_cast<int>(Allobjs.size())) return;
    // An empty entry (a reference the scene left out) holds its place in the sequence.
    if (kb::GameObject* go = Allobjs[static_cast<size_t>(count)].get()) go->setActive(true);
    ++count;
    Invoke(&EnableObjectsnow::Enablenow, 0.25f);
}
