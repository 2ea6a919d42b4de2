#include "profile/Storepage.h"

#include <cstdint>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "profile/ProfileKeys.h"

using kb::PlayerPrefs;

void Storepage::Initializedata() {
    PlayerPrefs::update([] {
        if (!PlayerPrefs::hasKey(ProfileKeys::Levelsunlocked))
            PlayerPrefs::setInt(ProfileKeys::Levelsunlocked, kDefaultLevelsunlocked);
        if (!PlayerPrefs::hasKey(ProfileKeys::Upgradestatus))
            PlayerPrefs::setString(ProfileKeys::Upgradestatus, kDefaultUpgradestatus);
        if (!PlayerPrefs::hasKey(ProfileKeys::Totalcash))
            PlayerPrefs::setInt(ProfileKeys::Totalcash, kDefaultTotalcash);
        if (!PlayerPrefs::hasKey(ProfileKeys::Upgradepagehandshown))
            PlayerPrefs::setString(ProfileKeys::Upgradepagehandshown, kDefaultUpgradepagehandshown);
    });
}

// Read and written back in one transaction, so a second copy of the game adding at the same
// time is never overwritten with a stale sum.
void Storepage::Addcash(int amount) {
    PlayerPrefs::update([amount] {
        int64_t sum = static_cast<int64_t>(Getcash()) + amount;
        if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
        if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
        PlayerPrefs::setInt(ProfileKeys::Totalcash, static_cast<int>(sum));
    });
}

int Storepage::Getcash() { return PlayerPrefs::getInt(ProfileKeys::Totalcash); }

bool Storepage::Unlockandreward(int levelNumber, int reward) {
    bool paid = false;
    // The unlock and its reward land together: a crash between them would leave the level
    // unlocked and, since a replay pays nothing, the reward lost for good.
    bool saved = PlayerPrefs::update([&] {
        if (levelNumber < PlayerPrefs::getInt(ProfileKeys::Levelsunlocked)) return;
        // The highest level number is far below the integer limit; guard the +1 all the same.
        int next = levelNumber < std::numeric_limits<int>::max() ? levelNumber + 1 : levelNumber;
        PlayerPrefs::setInt(ProfileKeys::Levelsunlocked, next);
        Addcash(reward);
        paid = true;
    });
    return saved && paid;
}

bool Storepage::Buybus(int slot, int price) {
    if (slot < 0) return false;
    bool bought = false;
    // The payment and the ownership land together: a crash between them must not take the cash
    // without the bus.
    bool saved = PlayerPrefs::update([&] {
        const int wallet = Getcash();
        if (wallet < price) return;
        std::string status = PlayerPrefs::getString(ProfileKeys::Upgradestatus);
        // A string too short for this slot is padded with "not owned" first, so the paid-for
        // bus is recorded instead of the cash simply vanishing.
        if (status.size() <= static_cast<size_t>(slot)) status.resize(static_cast<size_t>(slot) + 1, '0');
        status[static_cast<size_t>(slot)] = '1';
        PlayerPrefs::setInt(ProfileKeys::Totalcash, wallet - price);
        PlayerPrefs::setString(ProfileKeys::Upgradestatus, status);
        bought = true;
    });
    return saved && bought;
}

bool Storepage::Isbusowned(int slot) {
    if (slot < 0) return false;
    std::string status = PlayerPrefs::getString(ProfileKeys::Upgradestatus);
    return static_cast<size_t>(slot) < status.size() && status[static_cast<size_t>(slot)] == '1';
}

namespace {

// The complete screen runs the unlock rule for the level the player chose, which the HUD keeps
// in its static UIcontrol.Selectedlevelnumber. The profile does not include the HUD: it reads
// that static through its registration, as scripts and buttons do, and takes the initial value
// 1 when the HUD is not part of the build.
int selectedLevelNumber() {
    if (const kb::ClassInfo* hud = kb::TypeRegistry::get().find("UIcontrol"))
        if (const kb::StaticInfo* s = hud->findStatic("Selectedlevelnumber")) {
            kb::Value v = s->get();
            if (v.isNumber()) return static_cast<int>(v.asNumber());
        }
    return 1;
}

bool unlockSelectedLevel(int reward) { return Storepage::Unlockandreward(selectedLevelNumber(), reward); }

}  // namespace

void Storepage::reflect(kb::ClassBuilder<Storepage>& c) {
    c.staticOp("Initializedata", &Storepage::Initializedata)
        .staticOp("Addcash", &Storepage::Addcash)
        .staticOp("Getcash", &Storepage::Getcash)
        .staticOp("Unlockandreward", &unlockSelectedLevel)
        .staticOp("Isbusowned", &Storepage::Isbusowned);
}

KB_CLASS(Storepage);
