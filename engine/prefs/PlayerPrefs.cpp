#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace kb {
namespace {

// The value column has no declared type, so SQLite keeps each value's own type: INTEGER for an
// int key, TEXT for a string key. A key holds one row, so writing the other type replaces it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// The definition as SQLite keeps it in its schema table: a table of the same name and columns
// but other types or constraints (an INTEGER value column would turn strings into numbers) is
// not ours.
constexpr const char* kStoredSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// How long a write waits for another process holding the store (another copy of the game).
constexpr int kBusyMs = 2000;

enum Stmt { kGet, kPut, kDelete, kAll, kStmtCount };
constexpr const char* kSql[kStmtCount] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "SELECT key, value FROM prefs ORDER BY key",
};

struct Store {
    // Recursive: a change run by update() reads and writes through the public calls.
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmts[kStmtCount] = {};
    bool onFile = false;
    std::filesystem::path path;
    std::string openProblem;  // why the last open() fell back to memory
    bool warnedWrite = false;
    long reads = 0;
    int txDepth = 0;        // update() calls running; writes inside join their transaction
    bool txFailed = false;  // a write inside the running transaction failed: it rolls back
};

using Lock = std::lock_guard<std::recursive_mutex>;

Store& store() {
    static Store s;
    return s;
}

void closeDb(Store& s) {
    for (auto& st : s.stmts) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.onFile = false;
    s.warnedWrite = false;
    s.txDepth = 0;
    s.txFailed = false;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The single text result of a pragma, or "" when it failed.
std::string pragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

enum class Shape { Empty, Fits, Foreign, Unreadable };

// Reads only: nothing of a file that turns out not to be ours has been changed when it goes aside.
Shape shapeOf(sqlite3* db, std::string& why) {
    sqlite3_stmt* st = nullptr;
    constexpr const char* kObjects =
        "SELECT type, name, sql FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(db, kObjects, -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return Shape::Unreadable;
    }
    int objects = 0;
    bool ours = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++objects;
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (text(0) == "table" && text(1) == "prefs" && text(2) == kStoredSchema) ours = true;
    }
    sqlite3_finalize(st);
    if (objects == 0) return Shape::Empty;
    if (!ours || objects != 1) {
        why = "not a preference store (unexpected tables or table definition)";
        return Shape::Foreign;
    }
    return Shape::Fits;
}

bool prepareAll(Store& s) {
    for (int k = 0; k < kStmtCount; ++k)
        if (sqlite3_prepare_v3(s.db, kSql[k], -1, SQLITE_PREPARE_PERSISTENT, &s.stmts[k], nullptr) != SQLITE_OK)
            return false;
    return true;
}

// Why an open failed decides what happens to the file: only a file that is not a database,
// is damaged or holds something else is moved aside. Anything passing (in use, disk full, an
// I/O error, no file descriptors, no permission, the store in use by another program) leaves it
// as it is.
enum class Failure { None, Bad, Busy, Passing };

Failure classify(sqlite3* db) {
    int code = db ? (sqlite3_extended_errcode(db) & 0xff) : SQLITE_CANTOPEN;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return Failure::Bad;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Failure::Busy : Failure::Passing;
}

// Opens `target` (a path or ":memory:") into s; on failure leaves s closed and says why.
Failure tryOpen(Store& s, const std::string& target, bool isFile, std::string& why) {
    closeDb(s);
    auto fail = [&](Failure kind, std::string reason) {
        if (why.empty()) why = std::move(reason);
        closeDb(s);
        return kind;
    };
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(target.c_str(), &s.db, flags, nullptr) != SQLITE_OK)
        return fail(classify(s.db), s.db ? sqlite3_errmsg(s.db) : "cannot open");
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, kBusyMs);
    Shape shape = Shape::Empty;
    if (isFile) {
        // Closing the last connection would merge a leftover log into the file; a file that
        // fails its checks goes aside exactly as it was.
        sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string check;
        bool ran = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                   sqlite3_step(st) == SQLITE_ROW;
        if (ran) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            check = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        if (!ran) return fail(classify(s.db), sqlite3_errmsg(s.db));
        if (check != "ok") return fail(Failure::Bad, "integrity check: " + check);
        shape = shapeOf(s.db, why);
        if (shape == Shape::Foreign) return fail(Failure::Bad, why);
        if (shape == Shape::Unreadable) return fail(classify(s.db), why);
        if (pragmaText(s.db, "PRAGMA journal_mode = WAL") != "wal")
            return fail(classify(s.db), std::string("cannot use a write-ahead log: ") + sqlite3_errmsg(s.db));
        sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    if (!exec(s.db, "PRAGMA synchronous = FULL") || (shape == Shape::Empty && !exec(s.db, kSchema)) ||
        !prepareAll(s))
        return fail(classify(s.db), sqlite3_errmsg(s.db));
    s.onFile = isFile;
    return Failure::None;
}

void openMemory(Store& s) {
    std::string why;
    if (tryOpen(s, ":memory:", false, why) != Failure::None)
        log::error("preference store: no in-memory store either: {}", why);
}

// Reads and writes before open() land in memory.
bool ready(Store& s) {
    if (!s.db) openMemory(s);
    return s.db != nullptr;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames a bad store (and its log sidecars) to a fresh name beside it; never replaces an older one.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& moved) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        moved.clear();
        return true;  // nothing there: the open failed for another reason
    }
    std::string base = file.string() + ".corrupt-" + utcStamp();
    moved = base;
    auto taken = [&](const fs::path& p) {
        return fs::exists(fs::symlink_status(p, ec)) || fs::exists(fs::symlink_status(p.string() + "-wal", ec));
    };
    for (int n = 1; taken(moved); ++n) moved = base + "-" + std::to_string(n);
    fs::rename(file, moved, ec);
    if (ec) return false;
    // A stale log beside a new empty file would be replayed into it.
    for (const char* side : {"-wal", "-shm"}) {
        fs::path from = file.string() + side;
        if (fs::exists(fs::symlink_status(from, ec))) {
            fs::rename(from, moved.string() + side, ec);
            if (ec) fs::remove(from, ec);
        }
    }
    return true;
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

void runWrite(Store& s, sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && s.txDepth > 0) s.txFailed = true;
    if (rc != SQLITE_DONE && !s.warnedWrite) {
        s.warnedWrite = true;
        log::warn("preference store {}: a write failed: {}", s.onFile ? s.path.string() : "(memory)",
                  sqlite3_errmsg(s.db));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

std::string columnString(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, col)))
             : std::string();
}

// The store's integers are 32-bit; one beyond that (written by another program or by hand) reads
// as the nearest 32-bit value, so 10^12 unlocked levels is every level, not a wrapped number.
bool intColumn(sqlite3_stmt* st, int col, int& out) {
    if (sqlite3_column_type(st, col) != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(st, col);
    out = static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

}  // namespace

bool PlayerPrefs::open(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    Store& s = store();
    Lock lock(s.mutex);
    closeDb(s);
    s.path.clear();
    s.openProblem.clear();
    auto inMemory = [&](const std::string& what) {
        log::warn("preference store {} {}; keeping preferences in memory", file.string(), what);
        s.openProblem = what;
        openMemory(s);
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Only a regular file (or nothing) is a store: a folder, a device or a pipe at the path is
    // someone else's, and a dangling link may point anywhere. None of them is ever renamed.
    fs::file_status link = fs::symlink_status(file, ec);
    fs::file_status target = fs::status(file, ec);
    if (fs::is_symlink(link) && !fs::exists(target)) return inMemory("is a link to nothing");
    if (fs::exists(target) && !fs::is_regular_file(target))
        return inMemory(fs::is_directory(target) ? "is a folder, not a file" : "is not a regular file");

    std::string why;
    Failure failure = tryOpen(s, file.string(), true, why);
    if (failure == Failure::None) {
        s.path = file;
        return true;
    }
    if (failure == Failure::Busy) return inMemory("is in use by another program (" + why + ")");
    if (failure == Failure::Passing) return inMemory("cannot be used now (" + why + "); it is left as it is");
    fs::path moved;
    if (!moveAside(file, moved)) return inMemory("cannot be used (" + why + ") nor moved aside");
    if (!moved.empty())
        log::warn("preference store {} cannot be used ({}); moved it to {} and started fresh", file.string(), why,
                  moved.string());
    std::string why2;
    if (tryOpen(s, file.string(), true, why2) == Failure::None) {
        s.path = file;
        return true;
    }
    return inMemory("cannot be created (" + why2 + ")");
}

bool PlayerPrefs::update(const std::function<void()>& change) {
    Store& s = store();
    Lock lock(s.mutex);
    if (!ready(s)) return false;
    if (s.txDepth > 0) {  // joins the running transaction, which commits or rolls back as a whole
        change();
        return !s.txFailed;
    }
    // IMMEDIATE takes the write lock before the first read, so another process cannot change a
    // value between this change reading it and writing it back.
    if (!exec(s.db, "BEGIN IMMEDIATE")) {
        if (!s.warnedWrite) {
            s.warnedWrite = true;
            log::warn("preference store {}: a change could not start: {}", s.onFile ? s.path.string() : "(memory)",
                      sqlite3_errmsg(s.db));
        }
        return false;
    }
    s.txDepth = 1;
    s.txFailed = false;
    auto rollback = [&] {
        if (!sqlite3_get_autocommit(s.db)) exec(s.db, "ROLLBACK");
        s.txDepth = 0;
    };
    try {
        change();
    } catch (...) {
        rollback();
        throw;
    }
    bool ok = !s.txFailed && exec(s.db, "COMMIT");
    if (!ok) {
        if (!s.warnedWrite) {
            s.warnedWrite = true;
            log::warn("preference store {}: a change was not saved: {}", s.onFile ? s.path.string() : "(memory)",
                      sqlite3_errmsg(s.db));
        }
        rollback();
    }
    s.txDepth = 0;
    s.txFailed = false;
    return ok;
}

std::filesystem::path PlayerPrefs::defaultPath() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string p = env("KERBSIDE_PREFS"); !p.empty()) return p;
    // Relative XDG paths are to be ignored.
    if (std::string x = env("XDG_DATA_HOME"); !x.empty() && x.front() == '/')
        return std::filesystem::path(x) / "kerbside" / "prefs.sqlite3";
    if (std::string h = env("HOME"); !h.empty())
        return std::filesystem::path(h) / ".local" / "share" / "kerbside" / "prefs.sqlite3";
    return {};
}

void PlayerPrefs::openDefault() {
    std::filesystem::path p = defaultPath();
    if (p.empty()) {
        log::warn("preference store: no $KERBSIDE_PREFS, $XDG_DATA_HOME or $HOME; keeping preferences in memory");
        close();
        return;
    }
    open(p);
}

long PlayerPrefs::readCount() {
    Store& s = store();
    Lock lock(s.mutex);
    return s.reads;
}

std::string PlayerPrefs::openProblem() {
    Store& s = store();
    Lock lock(s.mutex);
    return s.openProblem;
}

void PlayerPrefs::close() {
    Store& s = store();
    Lock lock(s.mutex);
    closeDb(s);
    s.path.clear();
}

std::filesystem::path PlayerPrefs::path() {
    Store& s = store();
    Lock lock(s.mutex);
    return s.db && s.onFile ? s.path : std::filesystem::path();
}

bool PlayerPrefs::isOpen() {
    Store& s = store();
    Lock lock(s.mutex);
    return s.db && s.onFile;
}

int PlayerPrefs::getInt(std::string_view key, int fallback) {
    Store& s = store();
    Lock lock(s.mutex);
    ++s.reads;
    if (!ready(s)) return fallback;
    sqlite3_stmt* st = s.stmts[kGet];
    bindKey(st, key);
    int out = fallback;
    if (sqlite3_step(st) == SQLITE_ROW && !intColumn(st, 0, out)) out = fallback;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return out;
}

void PlayerPrefs::setInt(std::string_view key, int value) {
    Store& s = store();
    Lock lock(s.mutex);
    if (!ready(s)) return;
    sqlite3_stmt* st = s.stmts[kPut];
    bindKey(st, key);
    sqlite3_bind_int64(st, 2, value);
    runWrite(s, st);
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view fallback) {
    Store& s = store();
    Lock lock(s.mutex);
    ++s.reads;
    std::string out(fallback);
    if (!ready(s)) return out;
    sqlite3_stmt* st = s.stmts[kGet];
    bindKey(st, key);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_TEXT) out = columnString(st, 0);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return out;
}

void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    Store& s = store();
    Lock lock(s.mutex);
    if (!ready(s)) return;
    if (value.size() > kMaxStringBytes) {
        log::warn("preference store: a text of {} bytes for \"{}\" was not stored (at most {})", value.size(),
                  key.substr(0, 100), kMaxStringBytes);
        if (s.txDepth > 0) s.txFailed = true;
        return;
    }
    sqlite3_stmt* st = s.stmts[kPut];
    bindKey(st, key);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    runWrite(s, st);
}

bool PlayerPrefs::hasKey(std::string_view key) {
    Store& s = store();
    Lock lock(s.mutex);
    ++s.reads;
    if (!ready(s)) return false;
    sqlite3_stmt* st = s.stmts[kGet];
    bindKey(st, key);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return found;
}

void PlayerPrefs::deleteKey(std::string_view key) {
    Store& s = store();
    Lock lock(s.mutex);
    if (!ready(s)) return;
    sqlite3_stmt* st = s.stmts[kDelete];
    bindKey(st, key);
    runWrite(s, st);
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::all() {
    Store& s = store();
    Lock lock(s.mutex);
    ++s.reads;
    std::vector<Entry> out;
    if (!ready(s)) return out;
    sqlite3_stmt* st = s.stmts[kAll];
    while (sqlite3_step(st) == SQLITE_ROW) {
        Entry e{columnString(st, 0), false, 0, {}};
        if (intColumn(st, 1, e.intValue)) e.isInt = true;
        else e.stringValue = columnString(st, 1);
        out.push_back(std::move(e));
    }
    sqlite3_reset(st);
    return out;
}

}  // namespace kb
