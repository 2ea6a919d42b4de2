#include "level/Busnamelabel.h"

#include "engine/ui/Text.h"
#include "level/UIcontrol.h"

void Busnamelabel::reflect(kb::ClassBuilder<Busnamelabel>& c) {
    c.field("Names", &Busnamelabel::Names).field("_Nametext", &Busnamelabel::_Nametext);
}
KB_COMPONENT(Busnamelabel);

// A bus past the table keeps the text the scene data gives.
void Busnamelabel::Awake() {
    const int i = UIcontrol::Selectedbus - 1;
    if (i < 0 || i >= static_cast<int>(Names.size())) return;
    if (kb::Text* t = _Nametext.get()) t->text = Names[static_cast<size_t>(i)];
}
