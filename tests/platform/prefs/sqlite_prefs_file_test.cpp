// The SQLite store as a file on disk: where it lives, what it looks like to other tools, that a write
// survives the game being killed, and what happens when the disk or the folder fails under it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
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

// Each test gets its own m_dir and starts with a cleared log, so errorLines() holds just what that
// test caused. The scope blocks in the tests matter: they decide whether a store is still open
// when its files are inspected or opened again.
class SqlitePrefsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::clear(); }
    TempDir m_dir;
};

TEST_F(SqlitePrefsFileTest, CreatesTheDataFolderAndAWalStoreWithOneTable) {
    // Nothing here creates these nested folders, so the open has to make the whole chain.
    const std::string dataDir = m_dir.file("nested/data/otopark");
    {
        auto store = openSqlitePrefsStore(dataDir);
        store->SetInt("coins", 250);
        // 0.75f has the bits 0x3F400000, so the row read back below is sound=1:1061158912.
        store->SetFloat("sound", 0.75f);
        store->SetString("plate", "06 OTO 06");
        // Checked while the store is open, because SQLite normally deletes the -wal file when the
        // last connection closes cleanly.
        EXPECT_TRUE(fs::exists(fs::path(dataDir) / "prefs.sqlite-wal")) << "the store runs in WAL mode";
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    RawDb raw(dataDir + "/prefs.sqlite");
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"prefs"});
    // Each row is the column's name, declared type and position in the primary key. "value  0" has
    // two spaces because that column has no declared type.
    EXPECT_EQ(
        raw.column("SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('prefs') ORDER BY cid"),
        (std::vector<std::string>{"key TEXT 1", "type INTEGER 0", "value  0"}));
    // One row per key; the float is kept as its bit pattern so that it comes back exactly.
    EXPECT_EQ(raw.column("SELECT key || '=' || type || ':' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins=0:250", "plate=2:06 OTO 06",
                                        "sound=1:" + std::to_string(std::bit_cast<uint32_t>(0.75f))}));
}

TEST_F(SqlitePrefsFileTest, ValuesPersistAcrossManyReopens) {
    // Each pass checks what the previous one saved: run 0 finds no key and gets the default 0, run
    // 1 reads the 1 that run 0 wrote. The store closes at the end of the pass, so the next open is
    // a real reopen.
    for (int run = 0; run < 5; ++run) {
        auto store = openSqlitePrefsStore(m_dir.path());
        EXPECT_EQ(store->GetInt("runs", 0), run);
        store->SetInt("runs", run + 1);
        store->SetString("run" + std::to_string(run), "was here");
    }
    auto store = openSqlitePrefsStore(m_dir.path());
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(store->GetString("run" + std::to_string(run), ""), "was here");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(SqlitePrefsFileTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = openSqlitePrefsStore(m_dir.path());
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        // The key is written before it is deleted, so a delete that never reached the file would
        // bring the 2 back on reopen.
        store->DeleteKey("drop");
    }
    auto store = openSqlitePrefsStore(m_dir.path());
    EXPECT_TRUE(store->HasKey("keep"));
    EXPECT_FALSE(store->HasKey("drop"));
}

// Blocks until the child writes one byte or 30 s pass; false on timeout or a closed pipe.
bool waitForByte(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    // A closed pipe also makes poll return 1, but read then returns 0, so the result is false.
    return poll(&p, 1, 30000) == 1 && read(fd, &c, 1) == 1;
}

// SIGKILL runs no destructors, so the second store can find only what the writes themselves put in
// the files. The kernel's file cache outlives the process, so this covers a killed game and not a
// power cut.
TEST_F(SqlitePrefsFileTest, AWriteSurvivesTheGameBeingKilledRightAfterIt) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The store is opened in the child, after the fork, because an SQLite connection must not be
    // carried across one.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: a few writes, the last one an overwrite with another type, then it tells the
        // parent the write returned and waits to be killed without ever closing the store.
        close(pipeFds[0]);
        auto store = openSqlitePrefsStore(m_dir.path());
        store->SetInt("coins", 100);
        store->SetString("plate", "34 OTO 34");
        store->SetFloat("camber", -0.0f);
        store->SetFloat("coins", 1234.5f);
        const char done = 'w';
        // If the byte cannot be sent, exiting closes the pipe, and waitForByte in the parent
        // returns false.
        if (write(pipeFds[1], &done, 1) != 1)
            _exit(3);
        for (;;)
            pause();
    }
    // The parent must drop its own write end, or a child that died early would leave the pipe open
    // and the wait would run the full 30 s.
    close(pipeFds[1]);
    const bool signalled = waitForByte(pipeFds[0]);
    // The child is killed and reaped before the ASSERTs below can return, so a timeout does not
    // leave it sitting in pause().
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(signalled) << "the child never reported its write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The kill left the log un-checkpointed: what follows reads the commits back from the WAL.
    EXPECT_GT(fs::file_size(m_dir.file("prefs.sqlite-wal")), 0u);

    auto store = openSqlitePrefsStore(m_dir.path());
    EXPECT_EQ(store->GetFloat("coins", 0.0f), 1234.5f);
    // The float replaced the int under the same key, type included, so an int read gives the
    // default.
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_EQ(store->GetString("plate", ""), "34 OTO 34");
    // -0.0f has just the sign bit set. It compares equal to 0.0f, so the bits are compared
    // instead.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("camber", 1.0f)), 0x80000000u);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(SqlitePrefsFileTest, AFullDiskLogsTheLostWriteKeepsTheValueAndLeavesTheFileSound) {
    // The child runs under a file-size limit, which the kernel enforces like a full disk: a write past it
    // fails. Each failed check sets one bit of the exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        auto store = openSqlitePrefsStore(m_dir.path());
        store->SetInt("before", 1);
        Log::clear();
        // By default this signal ends the process when a write passes the limit; ignored, the
        // write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit original = limit;
        // Only the soft limit is lowered, so the process may raise it again later. 256 KiB has
        // room for the small writes but not for the 4 MiB value.
        limit.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(4 << 20, 'x');
        store->SetString("big", big);  // must not throw or crash
        const auto errors = errorLines();
        if (errors.size() != 1)
            failed |= 1;
        if (!errors.empty() && errors[0].find("\"big\"") == std::string::npos)
            failed |= 2;
        if (store->GetString("big", "") != big)
            failed |= 4;
        setrlimit(RLIMIT_FSIZE, &original);
        Log::clear();
        store->SetInt("after", 2);
        if (!errorLines().empty())
            failed |= 8;
        // _exit runs no destructors, so the store has to be closed by hand. _exit also keeps the
        // child from going on into the parent's checks and test report.
        store.reset();
        _exit(failed);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A crashed child stops the test here, since the failure bits mean something only after a
    // normal exit. A code of 5, for example, would be bits 1 and 4.
    ASSERT_TRUE(WIFEXITED(status));
    const int failed = WEXITSTATUS(status);
    EXPECT_FALSE(failed & 1) << "exactly one error line for the failed write";
    EXPECT_FALSE(failed & 2) << "the error line names the key";
    EXPECT_FALSE(failed & 4) << "the value still reads back for the run";
    EXPECT_FALSE(failed & 8) << "once there is room again, writes succeed";

    auto store = openSqlitePrefsStore(m_dir.path());
    EXPECT_EQ(store->GetInt("before", 0), 1);
    EXPECT_EQ(store->GetInt("after", 0), 2);
    EXPECT_EQ(store->GetString("big", ""), std::string(4 << 20, 'x'))
        << "the write that failed went in whole with the next one that had room";
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "the failed write left the file sound";
    // The store is still open, so its -wal and -shm are listed. The exact list also rules out a
    // copy moved aside.
    EXPECT_EQ(m_dir.names(),
              (std::vector<std::string>{"prefs.sqlite", "prefs.sqlite-shm", "prefs.sqlite-wal"}));
}

TEST_F(SqlitePrefsFileTest, AFileRemovedUnderTheGameIsReportedOnTheNextWrite) {
    auto store = openSqlitePrefsStore(m_dir.path());
    store->SetInt("coins", 10);
    // On POSIX an open file can be removed while its descriptors keep working, so without a check
    // a later write could seem to succeed and be lost.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
        fs::remove(m_dir.file(name));
    Log::clear();

    store->SetInt("coins", 20);
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"coins\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("removed"), std::string::npos) << errors[0];
    EXPECT_EQ(store->GetInt("coins", 0), 20);

    Log::clear();
    store->DeleteKey("coins");
    EXPECT_EQ(errorLines().size(), 1u) << "a delete that cannot reach the file is reported too";
    EXPECT_FALSE(store->HasKey("coins"));
}

TEST_F(SqlitePrefsFileTest, AnUnusableDataFolderFallsBackToMemoryWithAnError) {
    const std::string notAFolder = m_dir.file("plain-file");
    test::writeFile(notAFolder, "I am a file, not a folder");
    // The folder is in turn a plain file, a path below a plain file, and an empty path.
    for (const std::string& dir : {notAFolder, notAFolder + "/below", std::string()}) {
        SCOPED_TRACE(dir);
        Log::clear();
        auto store = openSqlitePrefsStore(dir);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(errorLines().size(), 1u);
        store->SetInt("coins", 5);
        EXPECT_EQ(store->GetInt("coins", 0), 5) << "the run still works, from memory";
    }
    EXPECT_EQ(test::readFile(notAFolder), "I am a file, not a folder");
}

TEST_F(SqlitePrefsFileTest, AStoreHeldByAnotherCopyOfTheGameIsLeftAloneNotMovedAside) {
    {
        auto store = openSqlitePrefsStore(m_dir.path());
        store->SetInt("coins", 77);
    }
    {
        RawDb other(m_dir.prefsFile());
        // Set before the first access in WAL mode, this makes SQLite do without shared memory,
        // which is why no -shm is in the list below. It also keeps the lock after COMMIT, until
        // the connection closes.
        other.exec("PRAGMA locking_mode=EXCLUSIVE");
        other.exec("BEGIN EXCLUSIVE");
        // Assigning the value to itself puts a write in the open transaction yet leaves coins at
        // 77 for the last check.
        other.exec("UPDATE prefs SET value = value WHERE key = 'coins'");

        Log::clear();
        auto store = openSqlitePrefsStore(m_dir.path());
        EXPECT_EQ(errorLines().size(), 1u);
        EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"prefs.sqlite", "prefs.sqlite-wal"}))
            << "no corrupt-* copy: the file is busy, not broken";
        store->SetInt("session", 1);
        EXPECT_EQ(store->GetInt("session", 0), 1);
        other.exec("COMMIT");
    }
    Log::clear();
    auto later = openSqlitePrefsStore(m_dir.path());
    EXPECT_EQ(later->GetInt("coins", 0), 77) << "the held file was not touched";
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace oto
