// Keeps the run's records: when the complete screen opens it stores the run (stars, time, time
// assist) among the level's best, marks a new best on the screen, and unlocks the achievements
// the run earned, each announced once. NEXT on the complete screen asks the level list to select
// the following level, RETRY on the fail screen the same level.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Text;
}

class Levelrecords : public kb::Component {
public:
    kb::Ref<kb::GameObject> Bestmark;   // "NEW BEST!" on the complete screen
    kb::Ref<kb::Text> Toasttext;        // "ACHIEVEMENT: ..." for a few seconds
    float Toastseconds = 3;

    // Read-outs.
    int Redlights = 0;                  // red lights run this run
    bool Recorded = false;
    bool Newbest = false;

    // Everything a completed level changes in the profile, as one change: the unlock and its
    // reward, the run among the level's best, the achievements it earned. A crash at any moment
    // leaves all of it or none. The complete screen calls it; true when the reward was paid.
    static bool Storecompletion(int levelNumber, int reward);

    // Keeps the record of the run now completing as the level's best-time run and returns the
    // kept file's name ("" when none could be kept). Called inside the completion's change, so
    // the profile's pointer to it lands with the best time or not at all; the file is on the disk
    // before that change commits. Unset (a replay, a test): no record is kept.
    static inline std::function<std::string(int level)> Keepbestrun;

    void Start() override;
    void Update() override;
    void Nextlevelchosen();
    void Retrychosen();

    static void reflect(kb::ClassBuilder<Levelrecords>& c);

private:
    void unlock(const char* id);
    void recordCompletion();

    int levelStars_ = 0;
    bool redShown_ = false;
    bool firstStopSeen_ = false;
    float toastLeft_ = 0;
    std::string toastQueue_;
};
