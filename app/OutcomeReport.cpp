#include "app/OutcomeReport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Resumepage.h"
#include "level/UIcontrol.h"
#include "menus/Menupage.h"

namespace kb::app {
namespace {

bool shown(const Ref<GameObject>& panel) {
    GameObject* g = panel.get();
    return g && g->activeInHierarchy();
}

}  // namespace

OutcomeReport readOutcomeScreens(int cashBefore) {
    OutcomeReport r;
    if (UIcontrol* ui = UIcontrol::Obj.get()) {
        if (shown(ui->Levelcompletobj)) r.screen = "complete";
        else if (shown(ui->Levelfailobj)) r.screen = "fail";
        else if (shown(ui->Resumepage)) r.screen = "continue";
        else if (shown(ui->Pausepage)) r.screen = "pause";
        // The fail source is given its clip when the fail screen opens (it may have ended since);
        // named here by the HUD's clip that was chosen.
        if (r.screen == "fail")
            if (AudioSource* fail = ui->Failbg.get()) {
                if (fail->clip == ui->Timerup) r.failSound = "Timerup";
                else if (fail->clip == ui->Crashed) r.failSound = "Crashed";
                else r.failSound = fail->clip.name;
            }
    }
    r.levelsUnlocked = PlayerPrefs::getInt(Menupage::Levelsunlocked);
    r.cashPaid = PlayerPrefs::getInt(Menupage::Totalcash) - cashBefore;
    return r;
}

bool declineContinuePage() {
    Resumepage* page = Resumepage::Obj.get();
    if (!page || !page->gameObject()->activeInHierarchy()) return false;
    page->Closebtnclicked();
    return true;
}

}  // namespace kb::app
