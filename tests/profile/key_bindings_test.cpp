// The player's keys as a hand-edited profile holds them: after clean-up no key has two actions,
// the pairs that can stand together are kept, and the defaults fill what is left.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include <set>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "profile/KeyBindings.h"

using kb::PlayerPrefs;

namespace {

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::close(); }
    void TearDown() override { PlayerPrefs::close(); }
};

int action(std::string_view id) {
    for (int i = 0; i < kKeyActionCount; ++i)
        if (kKeyActions[i].id == id) return i;
    return -1;
}

TEST_F(KeyBindingsTest, NoKeyHasTwoActionsAfterCleanUp) {
    struct Case {
        const char* stored;
        const char* expect;  // "action=Key" pairs that must hold after clean-up
    } cases[] = {
        // S on the throttle clashes with braking's S: both go home rather than S doing both and
        // W nothing.
        {"throttle=S,brake=A", "throttle=W,brake=S,steerleft=A,steerright=D"},
        {"throttle=S", "throttle=W,brake=S"},
        {"throttle=S,brake=W", "throttle=S,brake=W"},  // a swap the KEYS page writes stands
        {"brake=W,throttle=W", "throttle=W,brake=S"},
        {"horn=J,camera=J,headlights=J", "camera=J,horn=H,headlights=L"},
        {"steerleft=D,steerright=A", "steerleft=D,steerright=A"},
        {"throttle=A,brake=W,steerleft=S", "throttle=A,brake=W,steerleft=S"},  // a three-way turn stands
        {"throttle=D,brake=A,steerright=S", "throttle=W,brake=S,steerleft=A,steerright=D"},
        {"throttle=Escape,brake=,nosuch=K,horn", "throttle=W,brake=S,horn=H"},
        {"pause=Return,skip=P", "pause=Return,skip=P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::setString("Keybindings", c.stored);
        std::set<std::string> keys;
        for (int i = 0; i < kKeyActionCount; ++i) {
            std::string k = boundKey(i);
            for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_FALSE(k.empty()) << kKeyActions[i].id;
            EXPECT_TRUE(keys.insert(k).second) << kKeyActions[i].id << " shares " << k;
        }
        std::string want = c.expect;
        for (size_t at = 0; at < want.size();) {
            size_t end = want.find(',', at);
            if (end == std::string::npos) end = want.size();
            const std::string pair = want.substr(at, end - at);
            at = end + 1;
            const size_t eq = pair.find('=');
            EXPECT_EQ(boundKey(action(pair.substr(0, eq))), pair.substr(eq + 1)) << pair;
        }
    }
}

TEST_F(KeyBindingsTest, AStoredTextFarTooLongForTheGameIsNotRead) {
    // The store itself refuses such a text, so it is put there as another program would.
    const auto file = std::filesystem::temp_directory_path() / ("kb_keys_" + std::to_string(::getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    ASSERT_TRUE(PlayerPrefs::open(file));
    PlayerPrefs::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES ('Keybindings', ?1)", -1, &st, nullptr), SQLITE_OK);
    const std::string text = "horn=J," + std::string(2 << 20, 'x');
    sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_TRUE(PlayerPrefs::open(file));
    ASSERT_EQ(PlayerPrefs::getString("Keybindings").size(), text.size());
    for (int i = 0; i < kKeyActionCount; ++i) EXPECT_EQ(boundKey(i), kKeyActions[i].defaultKey);
    PlayerPrefs::close();
    std::filesystem::remove(file);
}

}  // namespace
