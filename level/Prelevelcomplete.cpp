/*
 * Fills in the reward line whenever the panel is enabled and, on its button, hands over to the
 * HUD's complete screen.
 */
#include "level/Prelevelcomplete.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "level/UIcontrol.h"

void Prelevelcomplete::reflect(kb::ClassBuilder<Prelevelcomplete>& c) {
    c.field("Rewardtext", &Prelevelcomplete::Rewardtext)
        .op("Showlevelcompletenow", &Prelevelcomplete::Showlevelcompletenow);
}
KB_COMPONENT(Prelevelcomplete);

// The panel always announces the same reward, whatever the level pays.
void Prelevelcomplete::OnEnable() {
    if (kb::Text* t = Rewardtext.get()) t->text = "1000";
}

void Prelevelcomplete::Showlevelcompletenow() {
    if (UIcontrol* hud = UIcontrol::Obj.get()) hud->ShowLevelComplete();
    // Outside the HUD check, so the panel closes even when no HUD is set.
    gameObject()->setActive(false);
}
