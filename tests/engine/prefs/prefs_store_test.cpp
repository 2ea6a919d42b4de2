// The preference store: durable across processes (even one killed mid-run), verbatim keys and
// values, one type per key, and a bad file moved aside for a fresh store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using kb::PlayerPrefs;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, the same as an empty file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// PlayerPrefs is used through static calls, so its state is shared by all tests in the process.
// The fixture closes it on both sides of each test and gives the test a folder of its own.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::close();
        // The process id and the test's name keep parallel runs and different tests out of each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("kb_prefs_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.sqlite3";
        // Several tests search the captured log for a message; a line left by an earlier test
        // would satisfy them wrongly.
        kb::log::clearCapture();
    }
    void TearDown() override {
        // Closed first, so the files are not deleted under an open database.
        PlayerPrefs::close();
        fs::remove_all(dir_);
    }
    // Runs fn in a child process; its return value is the child's exit code. kill: dies by SIGKILL after fn.
    static int inChild(const std::function<int()>& fn, bool kill = false) {
        // An SQLite connection must not be carried across a fork, so the parent closes its store
        // first. A caller that wants to use the file afterwards has to open it again.
        PlayerPrefs::close();
        pid_t pid = fork();
        if (pid == 0) {
            int rc = fn();
            // SIGKILL cannot be caught, so no destructor or close runs and the file holds just
            // what fn had already written. The value of rc is lost here, so the caller's later
            // checks have to show what fn did.
            if (kill) raise(SIGKILL);
            // Leaves without running the parent's exit handlers or flushing its buffered output a
            // second time, and keeps the child from running on into the rest of the test.
            _exit(rc);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // 99 and 98 lie outside the small codes the tests return from fn, so an unexpected way of
        // ending is not mistaken for a failed step.
        if (kill) return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 99;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    }
    // Lists the stores that were moved aside. The -wal and -shm files that may travel with one are
    // skipped, so each moved store counts once.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0 &&
                e.path().string().find("-wal") == std::string::npos && e.path().string().find("-shm") == std::string::npos)
                out.push_back(e.path());
        // Directory order is unspecified, so sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_, file_;
};

TEST_F(PrefsTest, ValuesSurviveAnotherProcessEvenOneKilled) {
    // The child never closes the store, so both values can be found below only if each write
    // reached the file by itself.
    EXPECT_EQ(inChild([&] {
                  if (!PlayerPrefs::open(file_)) return 1;
                  PlayerPrefs::setInt("Totalcash", 250);
                  PlayerPrefs::setString("Upgradestatus", "110000000000000");
                  return 0;
              }, /*kill=*/true), 0);
    ASSERT_TRUE(PlayerPrefs::open(file_));
    EXPECT_EQ(PlayerPrefs::getInt("Totalcash"), 250) << "each write is committed when it returns";
    EXPECT_EQ(PlayerPrefs::getString("Upgradestatus"), "110000000000000");
    PlayerPrefs::setInt("Levelsunlocked", 4);
    PlayerPrefs::deleteKey("Totalcash");

    // This closes the parent's store before the fork, so the child reads from the file what the
    // parent wrote and deleted. A failed expectation in the child would not reach the parent's
    // result, so each check has its own exit code: 3 means the deleted key came back.
    EXPECT_EQ(inChild([&] {
                  if (!PlayerPrefs::open(file_)) return 1;
                  if (PlayerPrefs::getInt("Levelsunlocked") != 4) return 2;
                  if (PlayerPrefs::hasKey("Totalcash")) return 3;
                  return PlayerPrefs::getString("Upgradestatus") == "110000000000000" ? 0 : 4;
              }), 0);

    // The file is a WAL database, so a reader never blocks the game's writes.
    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file itself, so a plain connection that sets nothing
    // still reports it.
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(PrefsTest, KeysAndValuesRoundTripVerbatim) {
    // Quotes, SQL fragments, wildcards, control characters and text beyond ASCII all have to come
    // back unchanged. The pair with embedded NULs gives its lengths, 10 and 3, because a plain
    // literal would stop at the first NUL.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"plain", "value"},
        {"it's", "O'Brien's \"bus\""},
        {"'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"%_*?[]", "100% _done_"},
        {"", "the empty key"},
        {"new\nline\ttab", "back\\slash"},
        {"Ünïcødé ключ", "日本語の値"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"empty value", ""},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"minus one", -1}, {"\" OR 1=1 --", 42}};
    ASSERT_TRUE(PlayerPrefs::open(file_));
    for (const auto& [k, v] : strings) PlayerPrefs::setString(k, v);
    for (const auto& [k, v] : ints) PlayerPrefs::setInt(k, v);
    // Closing and opening again makes the reads below come from the file.
    PlayerPrefs::close();
    ASSERT_TRUE(PlayerPrefs::open(file_));
    // No stored value equals the fallback "missing", so a lost key cannot pass, not even the one
    // whose value is empty. The 7 below does the same for integers, where a lost "zero" would
    // otherwise read as the default 0.
    for (const auto& [k, v] : strings) EXPECT_EQ(PlayerPrefs::getString(k, "missing"), v) << k;
    for (const auto& [k, v] : ints) EXPECT_EQ(PlayerPrefs::getInt(k, 7), v) << k;

    std::vector<PlayerPrefs::Entry> all = PlayerPrefs::all();
    // Nine strings and five integers make 14 entries. A key or value run as SQL could have dropped
    // the table or deleted rows.
    ASSERT_EQ(all.size(), strings.size() + ints.size()) << "no statement ran as text";
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.key < b.key; }));
    for (const PlayerPrefs::Entry& e : all) {
        if (e.key == "max") {
            // isInt tells which of the two value fields holds the entry's value.
            EXPECT_TRUE(e.isInt && e.intValue == INT_MAX);
        } else if (e.key == "it's") {
            EXPECT_TRUE(!e.isInt && e.stringValue == "O'Brien's \"bus\"");
        }
    }
}

TEST_F(PrefsTest, MissingKeysAndOneTypePerKey) {
    ASSERT_TRUE(PlayerPrefs::open(file_));
    // Without a fallback argument, a missing key reads as 0 or as the empty string.
    EXPECT_EQ(PlayerPrefs::getInt("Tutorial"), 0);
    EXPECT_EQ(PlayerPrefs::getString("Tutorial"), "");
    EXPECT_EQ(PlayerPrefs::getInt("Tutorial", 5), 5);
    EXPECT_EQ(PlayerPrefs::getString("Tutorial", "none"), "none");
    EXPECT_FALSE(PlayerPrefs::hasKey("Tutorial"));
    PlayerPrefs::deleteKey("Tutorial");  // deleting a missing key is harmless

    // A write replaces both the value and its type. After the second write the key holds the text
    // "3", which is not converted back to a number, so getInt gives its fallback.
    PlayerPrefs::setInt("k", 3);
    PlayerPrefs::setString("k", "3");
    EXPECT_EQ(PlayerPrefs::getInt("k", -1), -1) << "a string key reads the int fallback";
    EXPECT_EQ(PlayerPrefs::getString("k"), "3");
    PlayerPrefs::setInt("k", 9);
    EXPECT_EQ(PlayerPrefs::getString("k", "x"), "x");
    EXPECT_EQ(PlayerPrefs::getInt("k"), 9);
    // Three writes under one key leave one entry, with the type of the last write.
    ASSERT_EQ(PlayerPrefs::all().size(), 1u);
    EXPECT_TRUE(PlayerPrefs::all().front().isInt);
    PlayerPrefs::deleteKey("k");
    EXPECT_FALSE(PlayerPrefs::hasKey("k"));
    EXPECT_TRUE(PlayerPrefs::all().empty());
}

TEST_F(PrefsTest, IntegersBeyond32BitsReadAsTheNearest32BitValue) {
    ASSERT_TRUE(PlayerPrefs::open(file_));
    // The first open creates the prefs table that the raw INSERT below needs. This value is within
    // range and has to come through unchanged.
    PlayerPrefs::setInt("Totalcash", -5);
    PlayerPrefs::close();
    {
        // Written by another program or by hand: SQLite keeps 64-bit integers.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "INSERT INTO prefs VALUES ('Levelsunlocked', 1000000000000), ('Debt', -1000000000000),"
                     " ('Edge', 2147483648)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The Edge value 2147483648 is one more than INT_MAX. Merely cutting it to 32 bits would give
    // INT_MIN, while the nearest value is INT_MAX.
    ASSERT_TRUE(PlayerPrefs::open(file_));
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"Levelsunlocked", INT_MAX}, {"Debt", INT_MIN}, {"Edge", INT_MAX}, {"Totalcash", -5}};
    const auto all = PlayerPrefs::all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The fallback 1 is none of the expected values, so an out-of-range integer cannot pass by
        // being treated as missing.
        EXPECT_EQ(PlayerPrefs::getInt(c.key, 1), c.value);
        auto it = std::find_if(all.begin(), all.end(), [&](const PlayerPrefs::Entry& e) { return e.key == c.key; });
        // Stops here if the key is absent, since the lines below read through the iterator. all()
        // and getInt() have to agree on the limited value.
        ASSERT_NE(it, all.end());
        EXPECT_TRUE(it->isInt);
        EXPECT_EQ(it->intValue, c.value);
    }
}

TEST_F(PrefsTest, TextFarLongerThanTheGameStoresIsRefused) {
    ASSERT_TRUE(PlayerPrefs::open(file_));
    PlayerPrefs::setString("Keybindings", "horn=J");
    // One byte over the limit. The write is dropped whole: the old text stays and is neither cut
    // nor erased.
    PlayerPrefs::setString("Keybindings", std::string(PlayerPrefs::kMaxStringBytes + 1, 'x'));
    EXPECT_EQ(PlayerPrefs::getString("Keybindings"), "horn=J");
    // Inside a change it fails the change as a whole.
    EXPECT_FALSE(PlayerPrefs::update([] {
        PlayerPrefs::setInt("Totalcash", 5);
        PlayerPrefs::setString("Runs_1", std::string(PlayerPrefs::kMaxStringBytes + 1, '1'));
    }));
    EXPECT_FALSE(PlayerPrefs::hasKey("Totalcash"));
    // The limit is inclusive: exactly kMaxStringBytes is still stored.
    PlayerPrefs::setString("Runs_1", std::string(PlayerPrefs::kMaxStringBytes, '1'));
    EXPECT_EQ(PlayerPrefs::getString("Runs_1").size(), PlayerPrefs::kMaxStringBytes);
}

// A store of a few pages with `count` bytes of garbage written at `at`.
std::string damagedStore(const fs::path& scratch, size_t at, size_t count) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(scratch.c_str(), &db);
        // The recursive query counts from 0 to 299. With 50 characters of value in each, the 300
        // rows come to more than 15000 bytes, enough to reach past the third 4096-byte page that
        // one case damages.
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                     "INSERT INTO prefs SELECT 'key' || i, printf('%.50c', 'v') FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Read only after the close, when the database is complete in its main file.
    std::string bytes = readFile(scratch);
    // Mixing in the position varies the garbage: byte 0 becomes 0xA5 and byte 1 becomes 0xA4. The
    // size check keeps the damage inside the file, so its length never changes.
    for (size_t k = at; k < at + count && k < bytes.size(); ++k) bytes[k] = static_cast<char>(0xA5 ^ k);
    // The same scratch name serves several calls, and CREATE TABLE would fail on a leftover file.
    fs::remove(scratch);
    return bytes;
}

// Builds a database from the given SQL, returns its bytes and removes the scratch file, so the
// caller can place the content at the store's own path.
std::string foreignDatabase(const fs::path& scratch,
                            const char* sql = "CREATE TABLE scores (name TEXT, points INTEGER);"
                                              "INSERT INTO scores VALUES ('x', 1)") {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readFile(scratch);
    fs::remove(scratch);
    return bytes;
}

TEST_F(PrefsTest, ABadFileIsMovedAsideAndTheStoreStartsFresh) {
    // The header case overwrites bytes 0 to 31, where SQLite's file signature sits. The page case
    // starts at 2 * 4096 + 8 = 8200, well past the header, so the file still looks like a database
    // and only a check of its pages finds the damage.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"text, not a database", "Totalcash=100\nLevelsunlocked=3\n"},
        {"damaged header", damagedStore(dir_ / "scratch.db", 0, 32)},
        {"damaged page (fails the quick check)", damagedStore(dir_ / "scratch.db", 2 * 4096 + 8, 32)},
        {"another program's database", foreignDatabase(dir_ / "scratch.db")},
        // Same names, other types: strings would be stored as numbers.
        {"a prefs table with an INTEGER value column",
         foreignDatabase(dir_ / "scratch.db", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
                                              " WITHOUT ROWID; INSERT INTO prefs VALUES ('Upgradestatus', '100')")},
        {"a prefs table without its key constraint",
         foreignDatabase(dir_ / "scratch.db", "CREATE TABLE prefs (key TEXT, value)")},
    };
    // The rounds share one folder, so files moved aside pile up. Remembering the earlier ones lets
    // each round pick out its own.
    std::vector<fs::path> earlier;
    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        // Overwrites the fresh store left by the round before, which is why each round ends with a
        // close.
        std::ofstream(file_, std::ios::binary) << bytes;
        kb::log::clearCapture();
        ASSERT_TRUE(PlayerPrefs::open(file_));
        EXPECT_TRUE(PlayerPrefs::isOpen());
        EXPECT_TRUE(PlayerPrefs::all().empty()) << "a fresh store";

        std::vector<fs::path> aside = asideFiles();
        // The first round expects one file and the sixth expects six. A reused name would leave
        // the count short.
        ASSERT_EQ(aside.size(), earlier.size() + 1) << "one more file aside, none overwritten";
        fs::path moved;
        for (const fs::path& a : aside)
            if (std::find(earlier.begin(), earlier.end(), a) == earlier.end()) moved = a;
        // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
        EXPECT_TRUE(readFile(moved) == bytes) << "the bad file is kept as it was";
        bool logged = false;
        // The log has to give the full path of the moved file, not just say that something was
        // moved.
        for (const std::string& line : kb::log::captured()) logged |= line.find(moved.string()) != std::string::npos;
        EXPECT_TRUE(logged) << "a log line names " << moved;
        earlier = aside;

        PlayerPrefs::setInt("Totalcash", 5);
        PlayerPrefs::close();
        ASSERT_TRUE(PlayerPrefs::open(file_));
        EXPECT_EQ(PlayerPrefs::getInt("Totalcash"), 5) << "the fresh store is a working file";
        // The second open found a good store, so nothing more went aside.
        EXPECT_EQ(asideFiles().size(), earlier.size());
        PlayerPrefs::close();
    }
}

// Another program's database killed with unmerged writes leaves its log beside it. What goes
// aside keeps those writes, and nothing of the log finds its way into the fresh store.
TEST_F(PrefsTest, ALeftoverLogGoesAsideWithItsFile) {
    ASSERT_EQ(inChild([&] {
                  sqlite3* db = nullptr;
                  if (sqlite3_open(file_.c_str(), &db) != SQLITE_OK) return 1;
                  sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT, points INTEGER);"
                                   "INSERT INTO scores VALUES ('x', 1)", nullptr, nullptr, nullptr);
                  return 0;  // killed before closing, so nothing is merged into the main file
              }, /*kill=*/true), 0);
    // SQLite names the log after the database by adding "-wal" to the whole file name.
    fs::path wal = file_.string() + "-wal";
    // Without a log that has content, the rest of the test would show nothing.
    ASSERT_TRUE(fs::exists(wal) && fs::file_size(wal) > 0);
    // Both files are read before the store is opened, because opening a database may merge its log
    // and change them.
    const std::string mainBytes = readFile(file_), walBytes = readFile(wal);

    ASSERT_TRUE(PlayerPrefs::open(file_));
    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_TRUE(PlayerPrefs::all().empty());
    std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside.front()) == mainBytes) << "nothing of the log was merged before the move";
    // The log has to keep the moved file's new name plus "-wal", or SQLite would not connect the
    // two.
    EXPECT_TRUE(readFile(aside.front().string() + "-wal") == walBytes);
    sqlite3* db = nullptr;
    // Opens the moved database as its owner would. The row was only ever written to the log, so
    // reading 1 back shows that file and log still work as a pair.
    ASSERT_EQ(sqlite3_open_v2(aside.front().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores WHERE name = 'x'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
    PlayerPrefs::setInt("Levelsunlocked", 2);
    PlayerPrefs::close();
    // Opening once more checks that the fresh store holds its own data and is not taken for a bad
    // file in turn.
    ASSERT_TRUE(PlayerPrefs::open(file_));
    EXPECT_EQ(PlayerPrefs::getInt("Levelsunlocked"), 2);
    EXPECT_EQ(asideFiles().size(), 1u);
}

// A store another program holds locked is in use, not bad: it stays where it is, untouched.
TEST_F(PrefsTest, AStoreInUseElsewhereIsLeftAlone) {
    ASSERT_TRUE(PlayerPrefs::open(file_));
    PlayerPrefs::setInt("Totalcash", 321);
    PlayerPrefs::close();
    // A second connection plays the other program; SQLite's locks also hold between connections of
    // one process.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read, so the exclusive locking mode is
    // needed to shut them out. The UPDATE writes every value back as it was, so the 321 is still
    // there to be checked at the end.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    EXPECT_FALSE(PlayerPrefs::open(file_));
    EXPECT_FALSE(PlayerPrefs::isOpen());
    EXPECT_TRUE(asideFiles().empty());
    bool logged = false;
    for (const std::string& line : kb::log::captured()) logged |= line.find("in use") != std::string::npos;
    EXPECT_TRUE(logged);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // Exclusive locking mode keeps its lock even after COMMIT; closing the connection lets it go.
    sqlite3_close(other);
    ASSERT_TRUE(PlayerPrefs::open(file_));
    EXPECT_EQ(PlayerPrefs::getInt("Totalcash"), 321);
}

// Whatever else sits at the path is someone else's: refused with a log line, never renamed, and
// the game runs on in memory.
TEST_F(PrefsTest, OnlyARegularFileOrNothingIsTakenAsTheStore) {
    const fs::path folder = dir_ / "folder", fifo = dir_ / "pipe", dangling = dir_ / "dangling";
    fs::create_directories(folder / "inside");
    // A file inside the folder shows afterwards whether its contents were left alone.
    std::ofstream(folder / "inside" / "save.txt") << "keep";
    // Opening a pipe for reading waits until a writer comes, so a store that simply opened this
    // path could hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The folder "nowhere" is never made, so the link has no target.
    fs::create_symlink(dir_ / "nowhere" / "prefs.sqlite3", dangling);
    const struct {
        fs::path path;
        const char* says;
    } cases[] = {
        {folder, "is a folder"},
        {fifo, "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dangling, "link to nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        kb::log::clearCapture();
        EXPECT_FALSE(PlayerPrefs::open(c.path));
        EXPECT_FALSE(PlayerPrefs::isOpen());
        bool logged = false;
        // The reason and the words "in memory" have to stand in the same log line.
        for (const std::string& line : kb::log::captured())
            logged |= line.find(c.says) != std::string::npos && line.find("in memory") != std::string::npos;
        EXPECT_TRUE(logged);
        PlayerPrefs::setInt("Totalcash", 7);
        EXPECT_EQ(PlayerPrefs::getInt("Totalcash"), 7);
    }
    EXPECT_EQ(readFile(folder / "inside" / "save.txt"), "keep");
    EXPECT_TRUE(fs::is_fifo(fifo));
    // symlink_status looks at the link itself; following it would report only that the target is
    // missing.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
    // The refused open must not have created the link's target or its folder.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();

    // A link to a real store is followed.
    ASSERT_TRUE(PlayerPrefs::open(file_));
    PlayerPrefs::setInt("Totalcash", 42);
    PlayerPrefs::close();
    fs::create_symlink(file_, dir_ / "link");
    ASSERT_TRUE(PlayerPrefs::open(dir_ / "link"));
    EXPECT_EQ(PlayerPrefs::getInt("Totalcash"), 42);
}

// A good store that cannot be opened for a passing reason (here a write refused by the file-size
// limit, as a full disk refuses it) is kept as it is for the next launch.
TEST_F(PrefsTest, APassingErrorKeepsTheStore) {
    ASSERT_TRUE(PlayerPrefs::open(file_));
    PlayerPrefs::setInt("Totalcash", 555);
    PlayerPrefs::close();
    const std::string before = readFile(file_);
    // Runs in a child because the limit and the ignored signal apply to the whole process, and a
    // lowered hard limit cannot be raised again without privileges.
    EXPECT_EQ(inChild([&] {
                  kb::log::clearCapture();
                  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
                  rlimit none{0, 0};
                  // A limit of zero lets no regular file be written, while reading still works, so
                  // the store's content is intact but opening it fails.
                  if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 1;
                  if (PlayerPrefs::open(file_)) return 2;
                  bool logged = false;
                  for (const std::string& line : kb::log::captured())
                      logged |= line.find("left as it is") != std::string::npos;
                  if (!logged) return 3;
                  PlayerPrefs::setInt("Totalcash", 1);  // lands in memory only
                  return PlayerPrefs::getInt("Totalcash") == 1 ? 0 : 4;
              }), 0);
    EXPECT_TRUE(asideFiles().empty());
    // Compares the whole file, so even a small change to it would show.
    EXPECT_TRUE(readFile(file_) == before);
    // The parent never had the limit, so this open plays the part of the next launch.
    ASSERT_TRUE(PlayerPrefs::open(file_));
    EXPECT_EQ(PlayerPrefs::getInt("Totalcash"), 555);
}

TEST_F(PrefsTest, WithoutAUsableFileTheStoreKeepsToMemory) {
    // SetUp closed the store and nothing has opened it since.
    PlayerPrefs::setInt("before open", 1);
    EXPECT_FALSE(PlayerPrefs::isOpen());
    EXPECT_EQ(PlayerPrefs::getInt("before open"), 1) << "reads and writes before open() use memory";

    // No folder can be made under /proc, so there is nowhere to put a file.
    EXPECT_FALSE(PlayerPrefs::open("/proc/kb-no-such-dir/prefs.sqlite3"));
    EXPECT_FALSE(PlayerPrefs::isOpen());
    bool logged = false;
    for (const std::string& line : kb::log::captured()) logged |= line.find("in memory") != std::string::npos;
    EXPECT_TRUE(logged);
    PlayerPrefs::setString("Upgradestatus", "100000000000000");
    EXPECT_EQ(PlayerPrefs::getString("Upgradestatus"), "100000000000000") << "the game goes on";
}

TEST_F(PrefsTest, DefaultLocation) {
    // A null pointer means the variable is unset, while "" means it is set but empty.
    struct Env {
        const char *prefs, *xdg, *home;
        std::string want;
    };
    // KERBSIDE_PREFS wins, then XDG_DATA_HOME, then the folder under HOME. In the third case the
    // first is empty and the second relative, so both are passed over and HOME decides.
    const std::vector<Env> cases = {
        {"/x/p.db", "/data", "/home/u", "/x/p.db"},
        {nullptr, "/data", "/home/u", "/data/kerbside/prefs.sqlite3"},
        {"", "relative/dir", "/home/u", "/home/u/.local/share/kerbside/prefs.sqlite3"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/kerbside/prefs.sqlite3"},
    };
    // Copies the value, because a later setenv may invalidate the pointer getenv returned. The
    // optional tells an unset variable from an empty one.
    auto keep = [](const char* n) { const char* v = getenv(n); return v ? std::optional<std::string>(v) : std::nullopt; };
    auto put = [](const char* n, const char* v) { v ? setenv(n, v, 1) : unsetenv(n); };
    auto saved = std::vector{keep("KERBSIDE_PREFS"), keep("XDG_DATA_HOME"), keep("HOME")};
    for (const Env& e : cases) {
        put("KERBSIDE_PREFS", e.prefs);
        put("XDG_DATA_HOME", e.xdg);
        put("HOME", e.home);
        EXPECT_EQ(PlayerPrefs::defaultPath(), fs::path(e.want));
    }
    // Pointing the default into the test's folder keeps openDefault() away from the user's real
    // preferences.
    put("KERBSIDE_PREFS", (dir_ / "sub" / "p.sqlite3").c_str());
    PlayerPrefs::openDefault();
    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_TRUE(fs::exists(dir_ / "sub" / "p.sqlite3")) << "missing folders are made";
    const char* names[] = {"KERBSIDE_PREFS", "XDG_DATA_HOME", "HOME"};
    // Puts the process's variables back for later tests, unsetting those that were unset. The
    // names must stay in the order in which saved was filled, since the two are matched by index.
    for (size_t k = 0; k < 3; ++k) put(names[k], saved[k] ? saved[k]->c_str() : nullptr);
}

}  // namespace
