#include "level/Levelrecords.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/Levelsettings.h"
#include "level/Ridecomfort.h"
#include "level/StopRemark.h"
#include "level/UIcontrol.h"
#include "profile/Achievements.h"
#include "profile/ProfileKeys.h"
#include "profile/Runrecords.h"
#include "profile/Storepage.h"

void Levelrecords::reflect(kb::ClassBuilder<Levelrecords>& c) {
    c.field("Bestmark", &Levelrecords::Bestmark)
        .field("Toasttext", &Levelrecords::Toasttext)
        .field("Toastseconds", &Levelrecords::Toastseconds)
        .field("Redlights", &Levelrecords::Redlights)
        .field("Recorded", &Levelrecords::Recorded)
        .field("Newbest", &Levelrecords::Newbest)
        .op("Nextlevelchosen", &Levelrecords::Nextlevelchosen)
        .op("Retrychosen", &Levelrecords::Retrychosen);
}
KB_COMPONENT(Levelrecords)

namespace {
constexpr int kSmoothRide = 90;  // comfort at the finish that earns the smooth-ride achievement
}

void Levelrecords::Start() {
    std::vector<kb::GameObject*> found;
    kb::GameObject::findAllWithTag("Star", found);
    levelStars_ = static_cast<int>(found.size());
    if (kb::GameObject* mark = Bestmark.get()) mark->setActive(false);
    if (kb::Text* t = Toasttext.get()) t->gameObject()->setActive(false);
}

void Levelrecords::unlock(const char* id) {
    // Update asks for "firststop" on every frame once a stop is reached, so a refused unlock has
    // to end here without queuing a toast.
    if (!unlockAchievement(id)) return;
    const AchievementInfo* a = findAchievement(id);
    if (!a) return;
    // Several at once show one after another.
    if (!toastQueue_.empty()) toastQueue_ += '\n';
    toastQueue_ += "ACHIEVEMENT: ";
    toastQueue_ += a->title;
}

void Levelrecords::recordCompletion() {
    Recorded = true;
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return;
    const int level = UIcontrol::Selectedlevelnumber;
    RunRecord run{ui->Totaltimetaken, ui->Starcount, Levelsettings::Timeassisted};
    Newbest = recordRun(level, run);
    if (kb::GameObject* mark = Bestmark.get()) mark->setActive(Newbest);

    unlock("firstlevel");
    if (Redlights == 0) unlock("nored");
    if (ui->Damagecount >= ui->Initialdamage) unlock("nodamage");
    if (levelStars_ > 0 && ui->Starcount >= levelStars_) unlock("allstars");
    if (const auto* remarks = kb::findObjectOfType<StopRemark>();
        remarks && remarks->Latestops == 0 && remarks->Ontimestops >= ui->LevelTarget)
        unlock("ontime");
    if (const auto* comfort = kb::findObjectOfType<Ridecomfort>(); comfort && comfort->Shown() >= kSmoothRide)
        if (const CharactersHandler* group = CharactersHandler::Obj.get(); group && group->Carried() > 0)
            unlock("smoothride");
    // Levels open strictly in order, so five completed levels have opened the sixth.
    if (kb::PlayerPrefs::getInt(ProfileKeys::Levelsunlocked) >= 6) unlock("fivelevels");
}

namespace {
// A run that sets the level's best time keeps its record, and the profile points at it. A tie
// keeps the older run: it got there first.
void keepBestRun(int level, int bestBefore) {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!Levelrecords::Keepbestrun || !ui) return;
    const int seconds = ui->Totaltimetaken;
    if (seconds <= 0 || (bestBefore > 0 && seconds >= bestBefore)) return;
    const std::string name = Levelrecords::Keepbestrun(level);
    if (!name.empty()) kb::PlayerPrefs::setString(bestRecordKey(level), name);
}
}  // namespace

bool Levelrecords::Storecompletion(int levelNumber, int reward) {
    bool paid = false;
    const bool saved = kb::PlayerPrefs::update([&] {
        paid = Storepage::Unlockandreward(levelNumber, reward);
        auto* records = kb::findObjectOfType<Levelrecords>();
        if (!records || records->Recorded) return;
        const int bestBefore = bestTime(UIcontrol::Selectedlevelnumber);
        records->recordCompletion();
        keepBestRun(UIcontrol::Selectedlevelnumber, bestBefore);
    });
    return saved && paid;
}

void Levelrecords::Update() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return;
    // A red light shows the penalty banner; each showing is one light run.
    const kb::GameObject* banner = ui->Signaljump.get();
    const bool red = banner && banner->activeSelf();
    if (red && !redShown_) ++Redlights;
    redShown_ = red;
    // Asked of the store once, not every frame: a store read a frame is slow where the store
    // holds a large value (SQLite compares whole rows when it looks up a key beside one).
    if (!firstStopSeen_ && ui->Noofstopsreached >= 1) {
        firstStopSeen_ = true;
        unlock("firststop");
    }
    const kb::GameObject* complete = ui->Levelcompletobj.get();
    if (!Recorded && complete && complete->activeSelf()) recordCompletion();

    kb::Text* toast = Toasttext.get();
    if (!toast) return;
    if (toastLeft_ > 0) {
        toastLeft_ -= kb::Time::unscaledDeltaTime();
        if (toastLeft_ <= 0) toast->gameObject()->setActive(false);
    } else if (!toastQueue_.empty()) {
        toast->text = toastQueue_;
        toastQueue_.clear();
        toast->gameObject()->setActive(true);
        toastLeft_ = Toastseconds;
    }
}

void Levelrecords::Nextlevelchosen() {
    Nextlevel::Pending = UIcontrol::Selectedlevelnumber + 1;
    Nextlevel::Retry = false;
}

void Levelrecords::Retrychosen() {
    Nextlevel::Pending = UIcontrol::Selectedlevelnumber;
    Nextlevel::Retry = true;
}
