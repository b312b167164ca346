// A prefs.sqlite that is not a store of ours is moved aside whole, with one error line naming both
// names, and the game goes on with a fresh store; nothing of the old file is lost or overwritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "prefs_test_support.h"

namespace oto {
namespace {

namespace fs = std::filesystem;
using test::errorLines;
using test::RawDb;
using test::TempDir;

// The standard fixes the output of mt19937 for a given seed, so the same call gives the same bytes
// on each run and a failure can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = char(rng());
    return out;
}

// A real store with enough keys to span several pages, closed so that everything is in the main file.
void writeValidStore(const std::string& dataDir, int keys) {
    // The 100-character values give the store its size: 300 keys hold 30,000 bytes of values
    // alone, over seven pages of 4096. The store closes on return, so callers can then damage the
    // main file directly.
    auto store = openSqlitePrefsStore(dataDir);
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
}

void makeDatabase(const std::string& path, const std::string& sql) {
    RawDb raw(path);
    raw.exec(sql);
}

// Both paths are passed because some cases first build a real store through dataDir and then
// damage the file at path, while others write path directly.
struct CorruptCase {
    const char* name;
    // Puts the broken thing at `path` inside `dataDir`.
    std::function<void(const std::string& dataDir, const std::string& path)> make;
};

// The list mixes files that are not SQLite at all, sound databases with the wrong schema, real
// stores that were damaged, and a directory. Each name shows up in the trace of a failing check.
const std::vector<CorruptCase>& corruptCases() {
    static const std::vector<CorruptCase> cases = {
        {"garbage bytes",
         [](const std::string&, const std::string& p) { test::writeFile(p, randomBytes(8192, 1)); }},
        {"a text file",
         [](const std::string&, const std::string& p) { test::writeFile(p, "coins=100\nsound=0.5\n"); }},
        {"a valid header over garbage",
         [](const std::string&, const std::string& p) {
             // The length is given because the 16-byte SQLite signature ends in a zero byte, which
             // a plain C string conversion would drop. 16 + 4080 bytes make one 4096-byte page.
             test::writeFile(p, std::string("SQLite format 3\0", 16) + randomBytes(4080, 2));
         }},
        {"another program's database",
         [](const std::string&, const std::string& p) {
             makeDatabase(p,
                          "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO scores "
                          "VALUES (1, 'x')");
         }},
        {"a prefs table with other columns",
         [](const std::string&, const std::string& p) {
             makeDatabase(
                 p, "CREATE TABLE prefs (k TEXT PRIMARY KEY, v); INSERT INTO prefs VALUES ('coins', 5)");
         }},
        {"a prefs table without its primary key",
         [](const std::string&, const std::string& p) {
             // The column names and types match a real store here; only the primary key is
             // missing, so a check of names and types alone would accept it.
             makeDatabase(p, "CREATE TABLE prefs (key TEXT, type INTEGER, value)");
         }},
        {"a prefs table beside a trigger",
         [](const std::string&, const std::string& p) {
             // The table itself is right, but the trigger would empty it after every insert, so
             // the check has to look at more than the prefs table.
             makeDatabase(p,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                          "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
         }},
        {"a store truncated to half",
         [](const std::string& dir, const std::string& p) {
             writeValidStore(dir, 400);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"a store truncated inside its header",
         [](const std::string& dir, const std::string& p) {
             writeValidStore(dir, 10);
             // An SQLite header is 100 bytes long, so 50 cuts it in the middle.
             fs::resize_file(p, 50);
         }},
        {"a store with a page overwritten",
         [](const std::string& dir, const std::string& p) {
             writeValidStore(dir, 400);
             std::string bytes = test::readFile(p);
             const std::string junk = randomBytes(4096, 3);
             // Dividing and multiplying by 4096 rounds the middle down to a page start, so exactly
             // one page is replaced. For 61440 bytes: 30720 / 4096 gives 7, and the junk goes in
             // at 28672.
             bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, junk);
             test::writeFile(p, bytes);
         }},
        {"a directory in the way",
         [](const std::string&, const std::string& p) {
             fs::create_directory(p);
             test::writeFile(p + "/inside.txt", "keep me");
         }},
    };
    return cases;
}

// "prefs.sqlite.corrupt-" + YYYYMMDD "T" HHMMSS "Z", and with `counted` also "-N" after it. (Hand-written
// rather than std::regex, which trips GCC 12's uninitialised-use warning under the sanitizers.)
bool isAsideName(const std::string& name, bool counted = false) {
    const std::string prefix = "prefs.sqlite.corrupt-";
    const char* shape = "ddddddddTddddddZ";  // d: a digit
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + 16)
        return false;
    for (size_t i = 0; i < 16; ++i) {
        const char c = name[prefix.size() + i], want = shape[i];
        // The cast is needed because isdigit is undefined for negative char values.
        if (want == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != want)
            return false;
    }
    // What follows the stamp decides the rest: nothing is accepted, "-2" only with counted, and
    // "-" or "-wal" never. Side files therefore do not count as copies of their own.
    const std::string rest = name.substr(prefix.size() + 16);
    if (rest.empty())
        return true;
    if (!counted || rest.size() < 2 || rest[0] != '-')
        return false;
    return std::all_of(rest.begin() + 1, rest.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::vector<std::string> asideNames(const TempDir& dir, bool counted = false) {
    std::vector<std::string> out;
    for (const std::string& n : dir.names())
        if (isAsideName(n, counted))
            out.push_back(n);
    return out;
}

// The iterator's own descriptor may be counted too, but equally in each call, so two results can
// be compared.
size_t openFileCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Looser than asideNames: a side file or an oddly formed name counts too, which suits tests where
// nothing may be moved.
bool anyCorruptName(const TempDir& dir) {
    for (const std::string& n : dir.names())
        if (n.find("corrupt") != std::string::npos)
            return true;
    return false;
}

TEST(SqlitePrefsRecovery, ABrokenFileIsMovedAsideWithOneErrorLineAndAFreshStoreWorks) {
    for (const CorruptCase& c : corruptCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.prefsFile();
        c.make(dir.path(), path);
        const bool isDir = fs::is_directory(path);
        // Read before the open, because the open moves the file away. A directory has no bytes to
        // compare; its inside.txt is checked instead.
        const std::string before = isDir ? "" : test::readFile(path);
        // This stamp and the one taken after the open bracket the move, so the time in the name
        // must lie between them, ends included.
        const std::string earliest = test::utcStampNow();
        const size_t fdsBefore = openFileCount();

        Log::clear();
        auto store = openSqlitePrefsStore(dir.path());
        const std::string latest = test::utcStampNow();

        const auto asides = asideNames(dir);
        ASSERT_EQ(asides.size(), 1u) << "in the folder: " << ::testing::PrintToString(dir.names());
        const std::string aside = dir.file(asides[0]);
        // The stamp has a fixed width with the largest unit first, so comparing the strings
        // compares the times.
        const std::string stamp = asides[0].substr(std::string("prefs.sqlite.corrupt-").size());
        EXPECT_LE(earliest, stamp);
        EXPECT_LE(stamp, latest) << "the name carries the UTC time of the move";

        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // The moved file's name begins with the original path, so the trailing space is needed to
        // show that the original is named by itself.
        EXPECT_NE(errors[0].find(path + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];

        if (isDir)
            EXPECT_EQ(test::readFile(aside + "/inside.txt"), "keep me");
        else
            EXPECT_EQ(test::readFile(aside), before) << "the broken file is kept byte for byte";

        store->SetInt("coins", 42);
        EXPECT_EQ(store->GetInt("coins", 0), 42);
        // writeValidStore writes a key1, so finding it here would mean rows had been carried over
        // from the damaged store.
        EXPECT_FALSE(store->HasKey("key1")) << "nothing half-read from the broken file";
        // The fresh store holds descriptors of its own, so it is closed before the count is
        // compared.
        store.reset();
        EXPECT_EQ(openFileCount(), fdsBefore) << "no handle on the broken file is left open";
        Log::clear();
        auto reopened = openSqlitePrefsStore(dir.path());
        EXPECT_EQ(reopened->GetInt("coins", 0), 42) << "the fresh store is a real file, not memory";
        EXPECT_EQ(errorLines(), std::vector<std::string>{});
    }
}

TEST(SqlitePrefsRecovery, DamageToAnyPageIsCaughtAtOpen) {
    // Table rows, key index, free list: whichever page is hit, the store must not open half-broken (a
    // damaged index page would only fail, or mislead, at a later write).
    TempDir probe;
    writeValidStore(probe.path(), 300);
    const size_t pages = fs::file_size(probe.prefsFile()) / 4096;
    // Guards the loop below, which would prove little, or not run at all, if the store came out
    // too small.
    ASSERT_GE(pages, 8u);
    // Starts at 1 to skip the first page, which holds the file header. SQLite numbers pages from
    // 1, hence page + 1 in the trace.
    for (size_t page = 1; page < pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        TempDir dir;
        // The store is built anew for each page, so exactly one page is damaged at a time.
        writeValidStore(dir.path(), 300);
        std::string bytes = test::readFile(dir.prefsFile());
        bytes.replace(page * 4096, 4096, randomBytes(4096, unsigned(page)));
        test::writeFile(dir.prefsFile(), bytes);
        Log::clear();
        auto store = openSqlitePrefsStore(dir.path());
        EXPECT_EQ(asideNames(dir).size(), 1u);
        EXPECT_EQ(errorLines().size(), 1u);
    }
}

TEST(SqlitePrefsRecovery, SideFilesMoveWithTheBrokenFile) {
    TempDir dir;
    test::writeFile(dir.prefsFile(), randomBytes(4096, 4));
    test::writeFile(dir.prefsFile() + "-wal", "old log");
    test::writeFile(dir.prefsFile() + "-shm", "old index");
    Log::clear();
    auto store = openSqlitePrefsStore(dir.path());
    const auto asides = asideNames(dir);
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(test::readFile(dir.file(asides[0] + "-wal")), "old log");
    // The -shm is only an index of the log that SQLite rebuilds at will; it moves along, its bytes may not.
    EXPECT_TRUE(fs::exists(dir.file(asides[0] + "-shm")));
    EXPECT_EQ(errorLines().size(), 1u);
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k", ""), "v");
}

TEST(SqlitePrefsRecovery, TheLastCommitsOfABrokenFileAreKeptWithItAndNotAppliedToTheFreshStore) {
    // A killed game leaves its last commits in prefs.sqlite-wal. When the main file is then found
    // broken, that log is part of it: it goes aside untouched (not folded into the broken file, not
    // deleted), and the fresh store starts without any of it.
    TempDir source;
    writeValidStore(source.path(), 400);
    std::string brokenMain, log;
    {
        // Both files are copied while the store is open, because a clean close would fold the log
        // into the main file and delete it. Together the copies look like what a killed game
        // leaves.
        auto store = openSqlitePrefsStore(source.path());
        store->SetInt("recent", 1);
        brokenMain = test::readFile(source.prefsFile());
        brokenMain.resize(brokenMain.size() / 2);
        log = test::readFile(source.prefsFile() + "-wal");
    }
    ASSERT_FALSE(log.empty());
    TempDir dir;
    test::writeFile(dir.prefsFile(), brokenMain);
    test::writeFile(dir.prefsFile() + "-wal", log);

    Log::clear();
    auto store = openSqlitePrefsStore(dir.path());
    EXPECT_EQ(errorLines().size(), 1u);
    const auto asides = asideNames(dir);
    ASSERT_EQ(asides.size(), 1u);
    // The main file must equal the truncated copy exactly; had the log been checkpointed into it
    // during the open, its bytes would differ.
    EXPECT_EQ(test::readFile(dir.file(asides[0])), brokenMain);
    EXPECT_EQ(test::readFile(dir.file(asides[0] + "-wal")), log);
    // recent was written last and would come from the log, key1 from the main file, so the two
    // checks cover both sources.
    EXPECT_FALSE(store->HasKey("recent"));
    EXPECT_FALSE(store->HasKey("key1"));
}

TEST(SqlitePrefsRecovery, RepeatedFailuresNeverOverwriteAnEarlierCopy) {
    TempDir dir;
    std::vector<std::string> contents;
    // The passes can easily fall within one second and so share a stamp, which is why the names
    // below are matched with the "-N" ending allowed. Each pass puts new broken bytes where the
    // previous fresh store was.
    for (unsigned i = 0; i < 3; ++i) {
        contents.push_back(randomBytes(4096, 10 + i));
        test::writeFile(dir.prefsFile(), contents.back());
        Log::clear();
        auto store = openSqlitePrefsStore(dir.path());
        EXPECT_EQ(errorLines().size(), 1u);
    }
    std::vector<std::string> kept;
    for (const std::string& n : asideNames(dir, true))
        kept.push_back(test::readFile(dir.file(n)));
    // Both lists are sorted because the order of the names need not be the order in which the
    // files were made.
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents) << "each broken file has its own copy";
}

TEST(SqlitePrefsRecovery, AnEmptyFileIsAFreshStoreNotABrokenOne) {
    TempDir dir;
    // SQLite takes a zero-length file as a valid empty database, so there is nothing to move
    // aside.
    test::writeFile(dir.prefsFile(), "");
    Log::clear();
    auto store = openSqlitePrefsStore(dir.path());
    store->SetInt("coins", 3);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    EXPECT_TRUE(!anyCorruptName(dir));
    store.reset();
    EXPECT_EQ(openSqlitePrefsStore(dir.path())->GetInt("coins", 0), 3);
}

TEST(SqlitePrefsRecovery, RowsThatBreakTheTypeRulesAreReportedSkippedAndKept) {
    TempDir dir;
    {
        // This open creates the table that the raw inserts below need, along with one good row
        // that must still load beside the odd ones.
        auto store = openSqlitePrefsStore(dir.path());
        store->SetInt("good", 1);
    }
    struct BadRow {
        const char* key;
        const char* typeAndValue;
    };
    // Type 0 is an int, 1 a float's bits and 2 a string; 7 and 9 are none of these. 4294967296 is
    // 2^32, one more than 32 bits can hold. The value column has no declared type, so SQLite keeps
    // 'abc' and 1.5 as given.
    const std::vector<BadRow> bad = {
        {"unknown type", "7, 1"},
        {"int held as text", "0, 'abc'"},
        {"int beyond 32 bits", "0, 4294967296"},
        {"float bits below zero", "1, -1"},
        {"float held as real", "1, 1.5"},
        {"string held as int", "2, 5"},
        {"null value", "0, NULL"},
        {"line\nbreak", "9, 9"},
    };
    {
        RawDb raw(dir.prefsFile());
        // The key goes into the SQL unescaped, so a key in this table must not contain a single
        // quote.
        for (const BadRow& b : bad)
            raw.exec(std::string("INSERT INTO prefs VALUES ('") + b.key + "', " + b.typeAndValue + ")");
    }
    Log::clear();
    auto store = openSqlitePrefsStore(dir.path());
    EXPECT_EQ(store->GetInt("good", 0), 1);
    const auto errors = errorLines();
    EXPECT_EQ(errors.size(), bad.size());
    for (const BadRow& b : bad) {
        SCOPED_TRACE(b.key);
        EXPECT_FALSE(store->HasKey(b.key));
        std::string shown = b.key;
        // The log shows the newline as the four characters \x0a; the doubled backslash keeps the
        // compiler from turning them back into one byte.
        if (shown == "line\nbreak")
            shown = "line\\x0abreak";
        EXPECT_TRUE(Log::contains("\"" + shown + "\"", LogLevel::Error));
    }
    for (const std::string& line : errors)
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one entry, one line";
    EXPECT_TRUE(!anyCorruptName(dir)) << "one odd row is no reason to drop the rest";

    // The file still has a row under this key that was never loaded, so the write must replace it.
    // The count stays at 9, the eight odd keys plus good, and the row becomes 0:3.
    store->SetInt("unknown type", 3);
    store.reset();
    RawDb raw(dir.prefsFile());
    EXPECT_EQ(raw.column("SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(bad.size() + 1)})
        << "the odd rows are still in the file";
    EXPECT_EQ(raw.column("SELECT type || ':' || value FROM prefs WHERE key = 'unknown type'"),
              std::vector<std::string>{"0:3"});
}

}  // namespace
}  // namespace oto
