// The profile under crashes and a second game process: a child buying buses and completing
// levels is killed at random moments, and each change of several keys is found whole or not at
// all, with no committed change lost; two processes adding to one wallet lose nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Levelrecords.h"
#include "level/UIcontrol.h"
#include "menus/Menupage.h"
#include "profile/Achievements.h"
#include "profile/Runrecords.h"
#include "profile/Storepage.h"

namespace {

namespace fs = std::filesystem;
using kb::PlayerPrefs;

constexpr int kReward = 100;
constexpr int kPrice = 150;
constexpr int kSlots = 15;

class ProfileCrash : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::close();
        dir_ = fs::temp_directory_path() /
               ("kb_crash_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override {
        PlayerPrefs::close();
        fs::remove_all(dir_);
    }
    fs::path dir_, file_;
};

int killCount() {
    // 100 in the suite; KB_PROFILE_KILLS=1000 (say) for a longer run by hand.
    const char* more = std::getenv("KB_PROFILE_KILLS");
    return more && std::atoi(more) > 0 ? std::atoi(more) : 100;
}

int owned(const std::string& status) { return static_cast<int>(std::count(status.begin(), status.end(), '1')); }

// Runs `child` (which never returns, writing the number of each change it has made whole to the
// pipe it is given) in a process of its own, kills that process after `delay`, and gives back the
// last change it acknowledged; nothing when the child could not be started or ended by itself.
template <class Child>
std::optional<int> killChildAfter(std::chrono::microseconds delay, Child child) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(pipefd[0]);
        child(pipefd[1]);
        _exit(1);  // a child that returned is a fault the parent reports (not signalled)
    }
    close(pipefd[1]);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int acknowledged = 0, v = 0;
    while (read(pipefd[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) acknowledged = v;
    close(pipefd[0]);
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child stopped by itself: " << WEXITSTATUS(status);
        return std::nullopt;
    }
    return acknowledged;
}

// What the child plays: complete the newest level, buy the next bus when the wallet allows, and
// once every bus is owned trade them all back in (one more change of two keys) to go on buying.
// After each committed unlock it reports the new level count on `report`.
[[noreturn]] void playForever(const fs::path& file, int report) {
    kb::log::setSink(kb::log::Sink::None);
    if (!PlayerPrefs::open(file)) _exit(3);
    Storepage::Initializedata();
    for (;;) {
        int level = PlayerPrefs::getInt(Menupage::Levelsunlocked);
        if (Storepage::Unlockandreward(level, kReward)) {
            int now = level + 1;
            if (write(report, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) _exit(4);
        }
        std::string status = PlayerPrefs::getString(Menupage::Upgradestatus);
        size_t next = status.find('0');
        if (next != std::string::npos) {
            Storepage::Buybus(static_cast<int>(next), kPrice);
        } else {
            PlayerPrefs::update([&] {
                Storepage::Addcash(kPrice * (owned(status) - 1));
                PlayerPrefs::setString(Menupage::Upgradestatus, Storepage::kDefaultUpgradestatus);
            });
        }
    }
}

// Every change keeps cash = start + reward × levels completed − price × buses bought.
int expectedCash(int levels, const std::string& status) {
    return Storepage::kDefaultTotalcash + kReward * (levels - Storepage::kDefaultLevelsunlocked) -
           kPrice * (owned(status) - 1);
}

std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

TEST_F(ProfileCrash, EveryPurchaseAndUnlockIsWholeAfterAKillAtARandomMoment) {
    const int kKills = killCount();
    std::mt19937 rng(20261224);
    // From before the child opens the store to well into its loop of changes.
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int torn = 0, lost = 0, bad = 0, unlocks = 0, purchases = 0;
    int drift = 0;  // how far the profile is off the rule; each torn change moves it
    std::string lastStatus = Storepage::kDefaultUpgradestatus;
    for (int k = 0; k < kKills; ++k) {
        const std::optional<int> ack = killChildAfter(std::chrono::microseconds(delayUs(rng)),
                                                      [&](int report) { playForever(file_, report); });
        ASSERT_TRUE(ack);
        const int acknowledged = *ack;
        if (!fs::exists(file_)) continue;  // killed before the store was created

        if (integrity(file_) != "ok") ++bad;
        ASSERT_TRUE(PlayerPrefs::open(file_));
        if (!PlayerPrefs::hasKey(Menupage::Totalcash)) {  // killed before the defaults were written
            PlayerPrefs::close();
            continue;
        }
        int levels = PlayerPrefs::getInt(Menupage::Levelsunlocked);
        std::string bought = PlayerPrefs::getString(Menupage::Upgradestatus);
        int cash = PlayerPrefs::getInt(Menupage::Totalcash);
        PlayerPrefs::close();
        if (cash - expectedCash(levels, bought) != drift) ++torn;
        drift = cash - expectedCash(levels, bought);
        if (levels < acknowledged) ++lost;
        unlocks = levels - 1;
        if (bought != lastStatus) ++purchases;
        lastStatus = bought;
    }
    EXPECT_EQ(bad, 0) << "kills that left a damaged file";
    EXPECT_EQ(torn, 0) << "kills that left a change of several keys half done";
    EXPECT_EQ(lost, 0) << "kills that lost an unlock the child had seen committed";
    EXPECT_GT(unlocks, kKills) << "the kills landed while the child was changing the profile";
    std::printf("%d kills: %d torn, %d lost, %d damaged; %d unlocks, %d kills after a purchase\n", kKills, torn, lost,
                bad, unlocks, purchases);
    EXPECT_GT(purchases, kKills / 4);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

// What the child plays here: complete the newest level again and again as the complete screen
// does, each run a second slower than the last, reporting each completion it saw committed.
[[noreturn]] void completeForever(const fs::path& file, int report) {
    kb::log::setSink(kb::log::Sink::None);
    if (!PlayerPrefs::open(file)) _exit(3);
    Storepage::Initializedata();
    kb::GameObject* hud = kb::GameObject::create("HUD");
    UIcontrol* ui = hud->addComponent<UIcontrol>();
    Levelrecords* records = hud->addComponent<Levelrecords>();
    if (!ui || !records || UIcontrol::Obj.get() != ui) _exit(5);
    for (;;) {
        const int level = PlayerPrefs::getInt(Menupage::Levelsunlocked);
        UIcontrol::Selectedlevelnumber = level;
        ui->Totaltimetaken = 30 + level;
        ui->Starcount = 2;
        records->Recorded = false;
        if (Levelrecords::Storecompletion(level, kReward)) {
            int now = level + 1;
            if (write(report, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) _exit(4);
        }
    }
}

TEST_F(ProfileCrash, EveryLevelCompletionIsWholeAfterAKillAtARandomMoment) {
    const int kKills = killCount();
    std::mt19937 rng(20270104);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int torn = 0, lost = 0, bad = 0, completions = 0;
    for (int k = 0; k < kKills; ++k) {
        const std::optional<int> ack = killChildAfter(std::chrono::microseconds(delayUs(rng)),
                                                      [&](int report) { completeForever(file_, report); });
        ASSERT_TRUE(ack);
        const int acknowledged = *ack;
        if (!fs::exists(file_)) continue;
        if (integrity(file_) != "ok") ++bad;
        ASSERT_TRUE(PlayerPrefs::open(file_));
        if (!PlayerPrefs::hasKey(Menupage::Totalcash)) {
            PlayerPrefs::close();
            continue;
        }
        const int levels = PlayerPrefs::getInt(Menupage::Levelsunlocked);
        // Every level below the unlocked count was completed once: its run, both bests and the
        // first achievement are there with it; the level being played has none of them yet;
        // the wallet holds every reward.
        bool whole = PlayerPrefs::getInt(Menupage::Totalcash) ==
                     Storepage::kDefaultTotalcash + kReward * (levels - Storepage::kDefaultLevelsunlocked);
        for (int n = 1; n < levels && whole; ++n)
            whole = bestRuns(n).size() == 1 && PlayerPrefs::getInt("Besttime_" + std::to_string(n)) == 30 + n &&
                    PlayerPrefs::getInt("Beststars_" + std::to_string(n)) == 2;
        whole = whole && (levels == 1 || isUnlocked("firstlevel")) && !PlayerPrefs::hasKey("Runs_" + std::to_string(levels)) &&
                !PlayerPrefs::hasKey("Besttime_" + std::to_string(levels));
        PlayerPrefs::close();
        if (!whole) ++torn;
        if (levels < acknowledged) ++lost;
        completions = levels - 1;
        if (torn) break;  // one torn completion spoils every later check
    }
    EXPECT_EQ(bad, 0) << "kills that left a damaged file";
    EXPECT_EQ(torn, 0) << "kills that left a level completion half stored";
    EXPECT_EQ(lost, 0) << "kills that lost a completion the child had seen committed";
    EXPECT_GT(completions, kKills) << "the kills landed while the child was completing levels";
    std::printf("%d kills: %d torn, %d lost, %d damaged; %d completions\n", kKills, torn, lost, bad, completions);
}

TEST_F(ProfileCrash, TwoProcessesAddingToOneWalletLoseNothing) {
    constexpr int kEach = 500;
    ASSERT_TRUE(PlayerPrefs::open(file_));
    Storepage::Initializedata();
    PlayerPrefs::close();
    pid_t kids[2];
    for (pid_t& pid : kids) {
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            kb::log::setSink(kb::log::Sink::None);
            if (!PlayerPrefs::open(file_)) _exit(3);
            for (int k = 0; k < kEach; ++k) Storepage::Addcash(1);
            PlayerPrefs::close();
            _exit(0);
        }
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(PlayerPrefs::open(file_));
    EXPECT_EQ(Storepage::Getcash(), Storepage::kDefaultTotalcash + 2 * kEach);
}

}  // namespace
