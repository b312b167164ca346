// The store on a failing machine: a disk with no room, too few file descriptors, a read-only folder or
// file. None of these says anything about the file, so none may cost the player their save: the run
// shows what is stored (when it can still be read), keeps changes in memory, says why in one line,
// and leaves the folder exactly as it was. A disk that fills up during a run keeps every earlier value
// and logs once, not once per write. Also the -wal beside the store: damaged, or from another store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "prefs_test_support.h"
#include "tests/support/fault_fs.h"

namespace oto {
namespace {

namespace fs = std::filesystem;
using test::errorLines;

// Every file of a folder (side files included) with its bytes; the -shm index is compared by name
// only: SQLite may rewrite it while reading.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename();
        if (name == ".filler")
            continue;
        out[name] = name.ends_with("-shm") ? "" : test::readFile(e.path());
    }
    return out;
}

bool anyCorruptName(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("corrupt") != std::string::npos)
            return true;
    return false;
}

// The player's save: a few values of each type, closed cleanly (everything in the main file) or left
// by a killed game (the last commits only in the -wal, with its -shm).
void writeSave(const std::string& dataDir, bool killed) {
    auto store = openSqlitePrefsStore(dataDir);
    for (int i = 0; i < 50; ++i)
        store->SetInt("level_" + std::to_string(i), i);
    store->SetInt("coins", 1234);
    store->SetString("plate", "34 OTO 34");
    store->SetFloat("sound", 0.75f);
    if (!killed)
        return;
    // A copy of the files while the store is still open is what a kill leaves behind.
    const std::string tmp = dataDir + ".copy";
    fs::create_directory(tmp);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
        fs::copy_file(fs::path(dataDir) / name, fs::path(tmp) / name);
    store.reset();
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) {
        fs::remove(fs::path(dataDir) / name);
        fs::rename(fs::path(tmp) / name, fs::path(dataDir) / name);
    }
    fs::remove(tmp);
}

bool holdsTheSave(const PrefsStore& store) {
    return store.GetInt("coins", 0) == 1234 && store.GetString("plate", "") == "34 OTO 34" &&
           store.GetFloat("sound", 0) == 0.75f && store.GetInt("level_49", 0) == 49;
}

struct OpenFault {
    const char* name;
    bool killed;            // the save was left by a killed game (values in the -wal)
    bool valuesReadable;    // the run can still show the save
    bool openFails = true;  // the open itself is refused (else a write is, later)
    // Puts the fault in place for the data folder on `disk`; returns what lifts it (nullptr and
    // `why` when this machine cannot make it).
    std::function<std::shared_ptr<void>(test::TinyDisk& disk, const std::string& dataDir, std::string& why)>
        inject;
};

std::shared_ptr<void> fullDisk(test::TinyDisk& disk, size_t leave) {
    disk.fillLeaving(leave);
    return std::shared_ptr<void>(nullptr, [&disk](void*) { disk.unfill(); });
}

std::shared_ptr<void> readOnly(const std::string& path, std::string& why) {
    auto mount = std::make_shared<test::ReadOnlyMount>(path);
    if (!mount->ok()) {
        why = mount->why();
        return nullptr;
    }
    return mount;
}

std::shared_ptr<void> descriptors(int spare) {
    return std::make_shared<test::DescriptorLimit>(spare);
}

const std::vector<OpenFault>& openFaults() {
    static const std::vector<OpenFault> faults = {
        // SQLite cannot grow the -shm index (32 KB) on this disk: SQLITE_IOERR_SHMSIZE.
        {"a disk with 16 KB free", false, true, true,
         [](test::TinyDisk& d, const std::string&, std::string&) { return fullDisk(d, 16 * 1024); }},
        {"a full disk", false, true, true,
         [](test::TinyDisk& d, const std::string&, std::string&) { return fullDisk(d, 0); }},
        // The -wal and -shm are there already: the store opens as usual, and the first write that
        // finds no room says so.
        {"a full disk after a kill", true, true, false,
         [](test::TinyDisk& d, const std::string&, std::string&) { return fullDisk(d, 0); }},
        {"no descriptor left", false, false, true,
         [](test::TinyDisk&, const std::string&, std::string&) { return descriptors(0); }},
        {"one descriptor left", false, true, true,
         [](test::TinyDisk&, const std::string&, std::string&) { return descriptors(1); }},
        {"two descriptors left after a kill", true, false, true,
         [](test::TinyDisk&, const std::string&, std::string&) { return descriptors(2); }},
        {"a read-only folder", false, true, true,
         [](test::TinyDisk&, const std::string& dir, std::string& why) { return readOnly(dir, why); }},
        {"a read-only folder after a kill", true, true, true,
         [](test::TinyDisk&, const std::string& dir, std::string& why) { return readOnly(dir, why); }},
        {"a read-only file", false, true, true,
         [](test::TinyDisk&, const std::string& dir, std::string& why) {
             return readOnly(dir + "/prefs.sqlite", why);
         }},
    };
    return faults;
}

TEST(SqlitePrefsFaults, AnOpenThatFailsForTheMachinesSakeLeavesTheSaveAloneAndShowsIt) {
    for (const OpenFault& f : openFaults()) {
        SCOPED_TRACE(f.name);
        test::TinyDisk disk(1 << 20);
        ASSERT_TRUE(disk.ok()) << "no small disk on this machine: " << disk.why();
        const std::string dataDir = disk.path() + "/data";
        writeSave(dataDir, f.killed);
        const auto before = snapshot(dataDir);

        std::string why;
        std::shared_ptr<void> fault = f.inject(disk, dataDir, why);
        ASSERT_TRUE(fault || why.empty()) << why;
        Log::clear();
        std::unique_ptr<PrefsStore> store = openSqlitePrefsStore(dataDir);
        const auto errors = errorLines();
        ASSERT_NE(store, nullptr);
        if (f.valuesReadable) {
            EXPECT_TRUE(holdsTheSave(*store)) << "the run shows the save it cannot write";
        }
        store->SetInt("coins", 99);
        EXPECT_EQ(store->GetInt("coins", 0), 99) << "the run goes on, from memory";
        store.reset();
        fault.reset();

        if (f.openFails) {
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_EQ(errors[0].find("not a usable"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("left as it is"), std::string::npos) << errors[0];
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{});
        }
        // (A store that opened as usual folds its log into the main file when it closes: same values,
        // other bytes.)
        if (f.openFails) {
            EXPECT_EQ(snapshot(dataDir), before)
                << "the folder is exactly as it was: no copy, no stray -wal/-shm";
        }
        EXPECT_FALSE(anyCorruptName(dataDir));

        Log::clear();
        auto later = openSqlitePrefsStore(dataDir);
        EXPECT_TRUE(holdsTheSave(*later)) << "the next start has the whole save";
        EXPECT_EQ(errorLines(), std::vector<std::string>{});
    }
}

TEST(SqlitePrefsFaults, ADiskThatFillsDuringARunKeepsEveryEarlierValueAndLogsOnce) {
    test::TinyDisk disk(512 * 1024);
    ASSERT_TRUE(disk.ok()) << "no small disk on this machine: " << disk.why();
    const std::string dataDir = disk.path() + "/data";
    Log::clear();
    auto store = openSqlitePrefsStore(dataDir);
    for (int i = 0; i < 20; ++i)
        store->SetInt("level_" + std::to_string(i), i);
    ASSERT_EQ(errorLines(), std::vector<std::string>{});

    disk.fillLeaving(0);
    const std::string big(1000, 'x');
    for (int i = 0; i < 100; ++i) {
        store->SetString("note_" + std::to_string(i), big);
        store->SetInt("level_" + std::to_string(i % 20), 100 + i % 20);
    }
    store->DeleteKey("level_0");
    const auto errors = errorLines();
    EXPECT_LE(errors.size(), 2u) << "one line per kind of failure (a save, a delete), not one per write";
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("full"), std::string::npos) << errors[0];
    EXPECT_EQ(store->GetString("note_99", ""), big) << "the run keeps its new values";
    EXPECT_FALSE(store->HasKey("level_0"));

    // Another start while the disk is still full sees every value written before it filled up.
    {
        Log::clear();
        auto meanwhile = openSqlitePrefsStore(dataDir);
        for (int i = 1; i < 20; ++i)
            EXPECT_GE(meanwhile->GetInt("level_" + std::to_string(i), -1), i);
        EXPECT_FALSE(anyCorruptName(dataDir));
    }

    // Room again: the next write gets through and takes the run's unsaved values with it.
    disk.unfill();
    Log::clear();
    store->SetInt("after", 1);
    EXPECT_TRUE(Log::contains("could not be written earlier are now in", LogLevel::Info));
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    store.reset();
    auto later = openSqlitePrefsStore(dataDir);
    EXPECT_EQ(later->GetString("note_99", ""), big);
    EXPECT_EQ(later->GetInt("level_19", 0), 119);
    EXPECT_FALSE(later->HasKey("level_0"));
    EXPECT_EQ(later->GetInt("after", 0), 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// A batch that meets a full disk is kept for the run and reaches the file whole with the next write
// that gets through; another start meanwhile sees none of it, never a part.
TEST(SqlitePrefsFaults, ABatchOnAFullDiskLandsWholeOrNotAtAll) {
    test::TinyDisk disk(512 * 1024);
    ASSERT_TRUE(disk.ok()) << "no small disk on this machine: " << disk.why();
    const std::string dataDir = disk.path() + "/data";
    Log::clear();
    auto store = openSqlitePrefsStore(dataDir);
    store->SetInt("money", 50000);
    disk.fillLeaving(0);
    const std::string big(4000, 'x');  // a batch too big for what little room is left
    store->SetMany({{"money", int32_t(10000)}, {"j_7", int32_t(1)}, {"jant", int32_t(7)}, {"note", big}});
    ASSERT_FALSE(errorLines().empty());
    EXPECT_EQ(store->GetInt("money", 0), 10000) << "the run keeps the purchase";
    {
        auto meanwhile = openSqlitePrefsStore(dataDir);
        EXPECT_EQ(meanwhile->GetInt("money", 0), 50000);
        EXPECT_FALSE(meanwhile->HasKey("j_7"));
        EXPECT_FALSE(meanwhile->HasKey("jant"));
    }
    disk.unfill();
    Log::clear();
    store->SetInt("after", 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    store.reset();
    auto later = openSqlitePrefsStore(dataDir);
    EXPECT_EQ(later->GetInt("money", 0), 10000);
    EXPECT_EQ(later->GetInt("j_7", 0), 1);
    EXPECT_EQ(later->GetInt("jant", 0), 7);
    EXPECT_EQ(later->GetString("note", ""), big);
}

// The files a store leaves when killed right after these writes (each SetInt one commit).
struct KilledStore {
    std::string main, wal;
};

KilledStore killedStore(int keys, int commits, bool bigCommits = false) {
    test::TempDir dir;
    {
        auto store = openSqlitePrefsStore(dir.path());
        for (int i = 0; i < keys; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    }
    auto store = openSqlitePrefsStore(dir.path());
    for (int i = 0; i < commits; ++i)
        if (bigCommits)
            store->SetString("recent" + std::to_string(i), std::string(100, 'r'));
        else
            store->SetInt("recent" + std::to_string(i), i);
    return {test::readFile(dir.prefsFile()), test::readFile(dir.prefsFile() + "-wal")};
}

std::vector<std::string> namesWith(const test::TempDir& dir, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& n : dir.names())
        if (n.find(part) != std::string::npos)
            out.push_back(n);
    return out;
}

TEST(SqlitePrefsFaults, ALogThatSQLiteWouldReadOnlyInPartIsKeptAsideAndReported) {
    const KilledStore k = killedStore(10, 4);
    const size_t frame = 24 + 4096;
    ASSERT_GE(k.wal.size(), 32 + 4 * frame);
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        bool reported;
        int recentKept;  // recent0.. that the store still has
    };
    const Case cases[] = {
        // A kill in the middle of a transaction: half a frame that was never committed. Normal.
        {"an unfinished last frame", [&](std::string w) { return w + std::string(frame / 2, '\x07'); }, false,
         4},
        // One byte of the second commit's page flipped (each commit here is two frames: the table's
        // page and its key index): SQLite stops there, silently, and would drop the two commits
        // after it as well.
        {"a damaged frame before two commits",
         [&](std::string w) {
             const size_t at = 32 + 2 * frame + 24 + 100;
             if (at < w.size())
                 w.replace(at, 1, 1, char(w.at(at) ^ 0x5a));
             return w;
         },
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string wal = c.damage(k.wal);
        test::writeFile(dir.prefsFile(), k.main);
        test::writeFile(dir.prefsFile() + "-wal", wal);
        Log::clear();
        auto store = openSqlitePrefsStore(dir.path());
        const auto errors = errorLines();
        EXPECT_EQ(store->GetString("key9", ""), std::string(100, 'j')) << "the main file is the store";
        EXPECT_EQ(test::readFile(dir.prefsFile()).empty(), false);
        int kept = 0;
        while (store->HasKey("recent" + std::to_string(kept)))
            ++kept;
        EXPECT_EQ(kept, c.recentKept);
        EXPECT_TRUE(namesWith(dir, ".corrupt-").size() == (c.reported ? 1u : 0u))
            << ::testing::PrintToString(dir.names());
        if (c.reported) {
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_NE(errors[0].find("-wal is damaged"), std::string::npos) << errors[0];
            const auto copies = namesWith(dir, ".corrupt-");
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(copies[0].ends_with("-wal"));
            EXPECT_EQ(test::readFile(dir.file(copies[0])), wal) << "the whole log is kept as it was";
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{});
        }
    }
}

TEST(SqlitePrefsFaults, ALogFromAnotherStoreGoesAsideAndTheHealthyMainFileStays) {
    // The other store is large (its tree spans many pages) and its log holds only its last changes,
    // which split pages: replayed over our small file, its tree points at pages we do not have.
    const KilledStore other = killedStore(400, 100, true);
    const KilledStore ours = killedStore(10, 0);
    test::TempDir dir;
    test::writeFile(dir.prefsFile(), ours.main);
    test::writeFile(dir.prefsFile() + "-wal", other.wal);
    Log::clear();
    auto store = openSqlitePrefsStore(dir.path());
    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].find("not a usable"), std::string::npos) << errors[0];
    EXPECT_EQ(store->GetString("key9", ""), std::string(100, 'j')) << "our store, as it was";
    EXPECT_FALSE(store->HasKey("recent0"));
    const auto copies = namesWith(dir, ".corrupt-");
    ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(dir.names());
    EXPECT_TRUE(copies[0].ends_with("-wal"));
    EXPECT_EQ(test::readFile(dir.file(copies[0])), other.wal);
    store.reset();
    EXPECT_EQ(test::readFile(dir.prefsFile()).substr(0, 100), ours.main.substr(0, 100));
}

TEST(SqlitePrefsFaults, ABrokenFileGoesAsideWithoutSideFilesItNeverHad) {
    test::TempDir dir;
    test::writeFile(dir.prefsFile(), std::string("SQLite format 3\0", 16) + std::string(4080, '\x33'));
    Log::clear();
    auto store = openSqlitePrefsStore(dir.path());
    const auto copies = namesWith(dir, ".corrupt-");
    ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(dir.names());
    EXPECT_FALSE(copies[0].ends_with("-wal") || copies[0].ends_with("-shm"))
        << "no empty -wal/-shm beside the copy: " << ::testing::PrintToString(dir.names());
}

}  // namespace
}  // namespace oto
