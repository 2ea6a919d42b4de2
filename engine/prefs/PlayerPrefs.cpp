#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>

#include "engine/log/Log.h"

namespace kb {
namespace {

// The value column has no declared type, so SQLite keeps each value's own type: INTEGER for an
// int key, TEXT for a string key. A key holds one row, so writing the other type replaces it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

enum Stmt { kGet, kPut, kDelete, kAll, kStmtCount };
constexpr const char* kSql[kStmtCount] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "SELECT key, value FROM prefs ORDER BY key",
};

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmts[kStmtCount] = {};
    bool onFile = false;
    std::filesystem::path path;
    bool warnedWrite = false;
};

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

enum class Shape { Empty, Fits, Foreign };

// Read-only, so a file that belongs to something else is moved aside exactly as it was.
Shape shapeOf(sqlite3* db, std::string& why) {
    sqlite3_stmt* st = nullptr;
    constexpr const char* kTables =
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(db, kTables, -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return Shape::Foreign;
    }
    int tables = 0;
    bool hasPrefs = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++tables;
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t && std::string_view(reinterpret_cast<const char*>(t)) == "prefs") hasPrefs = true;
    }
    sqlite3_finalize(st);
    if (tables == 0) return Shape::Empty;
    if (!hasPrefs || tables != 1) {
        why = "not a preference store (unexpected tables)";
        return Shape::Foreign;
    }
    std::string cols;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr) !=
        SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return Shape::Foreign;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        cols += t ? reinterpret_cast<const char*>(t) : "";
        cols += ',';
    }
    sqlite3_finalize(st);
    if (cols != "key,value,") {
        why = "not a preference store (wrong columns)";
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

// A store held by another program is in use, not bad: it is left where it is.
bool inUse(sqlite3* db) {
    int code = db ? (sqlite3_extended_errcode(db) & 0xff) : SQLITE_OK;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Opens `target` (a path or ":memory:") into s; on failure leaves s closed and says why.
bool tryOpen(Store& s, const std::string& target, bool isFile, std::string& why, bool* busy = nullptr) {
    closeDb(s);
    auto fail = [&](std::string reason) {
        if (why.empty()) why = std::move(reason);
        if (busy) *busy = inUse(s.db);
        closeDb(s);
        return false;
    };
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(target.c_str(), &s.db, flags, nullptr) != SQLITE_OK)
        return fail(s.db ? sqlite3_errmsg(s.db) : "cannot open");
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 2000);
    Shape shape = Shape::Empty;
    if (isFile) {
        std::string check = pragmaText(s.db, "PRAGMA quick_check");
        if (check != "ok") return fail(check.empty() ? sqlite3_errmsg(s.db) : "integrity check: " + check);
        shape = shapeOf(s.db, why);
        if (shape == Shape::Foreign) return fail(why);
        if (pragmaText(s.db, "PRAGMA journal_mode = WAL") != "wal")
            return fail(std::string("cannot use a write-ahead log: ") + sqlite3_errmsg(s.db));
    }
    if (!exec(s.db, "PRAGMA synchronous = FULL") || (shape == Shape::Empty && !exec(s.db, kSchema)) ||
        !prepareAll(s))
        return fail(sqlite3_errmsg(s.db));
    s.onFile = isFile;
    return true;
}

void openMemory(Store& s) {
    std::string why;
    if (!tryOpen(s, ":memory:", false, why)) log::error("preference store: no in-memory store either: {}", why);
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

bool intColumn(sqlite3_stmt* st, int col, int& out) {
    if (sqlite3_column_type(st, col) != SQLITE_INTEGER) return false;
    sqlite3_int64 v = sqlite3_column_int64(st, col);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool PlayerPrefs::open(const std::filesystem::path& file) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    closeDb(s);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    bool busy = false;
    if (tryOpen(s, file.string(), true, why, &busy)) {
        s.path = file;
        return true;
    }
    if (busy) {
        log::warn("preference store {} is in use by another program ({}); keeping preferences in memory",
                  file.string(), why);
        openMemory(s);
        return false;
    }
    std::filesystem::path moved;
    if (!moveAside(file, moved)) {
        log::warn("preference store {} cannot be used ({}) nor moved aside; keeping preferences in memory",
                  file.string(), why);
        openMemory(s);
        return false;
    }
    if (!moved.empty())
        log::warn("preference store {} cannot be used ({}); moved it to {} and started fresh", file.string(), why,
                  moved.string());
    std::string why2;
    if (tryOpen(s, file.string(), true, why2)) {
        s.path = file;
        return true;
    }
    log::warn("preference store {} cannot be created ({}); keeping preferences in memory", file.string(), why2);
    openMemory(s);
    return false;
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

void PlayerPrefs::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    closeDb(s);
    s.path.clear();
}

bool PlayerPrefs::isOpen() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.db && s.onFile;
}

int PlayerPrefs::getInt(std::string_view key, int fallback) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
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
    std::lock_guard lock(s.mutex);
    if (!ready(s)) return;
    sqlite3_stmt* st = s.stmts[kPut];
    bindKey(st, key);
    sqlite3_bind_int64(st, 2, value);
    runWrite(s, st);
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view fallback) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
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
    std::lock_guard lock(s.mutex);
    if (!ready(s)) return;
    sqlite3_stmt* st = s.stmts[kPut];
    bindKey(st, key);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    runWrite(s, st);
}

bool PlayerPrefs::hasKey(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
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
    std::lock_guard lock(s.mutex);
    if (!ready(s)) return;
    sqlite3_stmt* st = s.stmts[kDelete];
    bindKey(st, key);
    runWrite(s, st);
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::all() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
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
