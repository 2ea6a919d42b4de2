// The preference store: 32-bit integers and strings by key, kept in an SQLite file that survives
// restarts. Every write is its own transaction (WAL, synchronous FULL); update() groups several
// into one. A key holds one type at a time; writing the other type replaces it. Until open()
// runs, reads and writes use memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class PlayerPrefs {
public:
    // Opens or creates the store. A file that is not a database, is damaged or holds another
    // program's tables is moved aside (a log line names the new path) and a fresh store starts at
    // `file`. Anything else (the file in use, a passing I/O error, something other than a regular
    // file at the path) leaves the path untouched, logs once and returns false: the store then
    // runs in memory.
    static bool open(const std::filesystem::path& file);
    // Why the last open() fell back to memory ("is a folder, not a file"), empty after one that
    // succeeded.
    static std::string openProblem();
    // $KERBSIDE_PREFS, else $XDG_DATA_HOME/kerbside/prefs.sqlite3, else ~/.local/share/kerbside/prefs.sqlite3.
    static void openDefault();
    // Back to an empty in-memory store.
    static void close();
    // True while a file is open.
    static bool isOpen();
    // The file open now; empty while the store runs in memory.
    static std::filesystem::path path();

    // A missing key, or a key of the other type, reads the fallback.
    static int getInt(std::string_view key, int fallback = 0);
    static void setInt(std::string_view key, int value);
    static std::string getString(std::string_view key, std::string_view fallback = "");
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);

    // Runs `change` as one transaction: its writes land together or not at all, even if the
    // process dies halfway, and what it reads no other process can change before it commits (the
    // write lock is taken first, waiting for another holder up to a few seconds). A call inside
    // `change` joins the running transaction. False when nothing was saved (the lock could not be
    // had or a write failed: every write of the change is then undone).
    static bool update(const std::function<void()>& change);

    // Reads of the store since the process started (getInt, getString, hasKey, all), for tests
    // that check a path asks the store only when it must.
    static long readCount();

    // Longer text is refused (a warning, the key left as it was): far above anything the game
    // stores, and a row that large slows every lookup beside it.
    static constexpr size_t kMaxStringBytes = size_t{64} << 10;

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
