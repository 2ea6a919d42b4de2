// The preference store: 32-bit integers and strings by key, kept in an SQLite file that survives
// restarts. Every write is its own transaction (WAL, synchronous FULL). A key holds one type at a
// time; writing the other type replaces it. Until open() runs, reads and writes use memory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class PlayerPrefs {
public:
    // Opens or creates the store; a file that cannot be opened or fails its check is moved aside
    // (a log line names the new path) and a fresh store starts at `file`. False when even that
    // failed and the store runs in memory.
    static bool open(const std::filesystem::path& file);
    // $KERBSIDE_PREFS, else $XDG_DATA_HOME/kerbside/prefs.sqlite3, else ~/.local/share/kerbside/prefs.sqlite3.
    static void openDefault();
    // Back to an empty in-memory store.
    static void close();
    // True while a file is open.
    static bool isOpen();

    // A missing key, or a key of the other type, reads the fallback.
    static int getInt(std::string_view key, int fallback = 0);
    static void setInt(std::string_view key, int value);
    static std::string getString(std::string_view key, std::string_view fallback = "");
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);

    struct Entry {
        std::string key;
        bool isInt;
        int intValue;
        std::string stringValue;
    };
    // Every key, sorted by key.
    static std::vector<Entry> all();

    // The path the store resolves for openDefault() (used by tools and tests).
    static std::filesystem::path defaultPath();
};

}  // namespace kb
