// Files and folders of the data folder: whole-file reads and atomic writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "device_test_support.h"
#include "platform/core/log.h"
#include "platform/device/files.h"

namespace oto {
namespace {

namespace fs = std::filesystem;

size_t entriesIn(const std::string& dir) {
    size_t n = 0;
    for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

TEST(Files, BytesRoundTripIncludingZerosAndReplaceWholeFiles) {
    test::TempDir dir;
    const std::string path = dir.file("TEP Games.jpg");
    Bytes data = {0xFF, 0xD8, 0x00, 0x00, 0x7F, 0x00, 0xFF, 0xD9};
    EXPECT_FALSE(File::Exists(path));
    ASSERT_TRUE(File::WriteAllBytes(path, data));
    EXPECT_TRUE(File::Exists(path));
    EXPECT_EQ(File::ReadAllBytes(path), data);

    Bytes shorter = {1, 2, 3};
    ASSERT_TRUE(File::WriteAllBytes(path, shorter));
    EXPECT_EQ(File::ReadAllBytes(path), shorter);  // no tail of the old content
    EXPECT_EQ(entriesIn(dir.path()), 1u);          // and no temporary file left beside it

    ASSERT_TRUE(File::WriteAllBytes(path, {}));
    EXPECT_EQ(File::ReadAllBytes(path), Bytes{});

    ASSERT_TRUE(File::WriteAllText(dir.file("note.txt"), "plaka\nMELU GAMES"));
    EXPECT_EQ(File::ReadAllText(dir.file("note.txt")), "plaka\nMELU GAMES");
    EXPECT_TRUE(File::Delete(dir.file("note.txt")));
    EXPECT_FALSE(File::Exists(dir.file("note.txt")));
    EXPECT_TRUE(File::Delete(dir.file("note.txt")));  // already gone is fine
}

TEST(Files, FailuresWarnWithThePathAndLeaveNothingBehind) {
    test::TempDir dir;
    Log::clear();
    EXPECT_EQ(File::ReadAllBytes(dir.file("missing.jpg")), std::nullopt);
    EXPECT_TRUE(Log::contains("missing.jpg", LogLevel::Warning));

    EXPECT_FALSE(File::WriteAllBytes(dir.file("no/such/folder/x.jpg"), {1, 2}));
    EXPECT_TRUE(Log::contains("no/such/folder/x.jpg", LogLevel::Warning));
    EXPECT_FALSE(fs::exists(dir.file("no")));

    EXPECT_FALSE(File::WriteAllBytes("", {1}));
    EXPECT_FALSE(File::Exists(dir.path()));  // a folder is not a file
    EXPECT_FALSE(File::Exists(""));
}

// The disk filling up in the middle of a write (here: a file-size limit) must not cost the old file.
TEST(Files, AFailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.file("promo.jpg");
    ASSERT_TRUE(File::WriteAllBytes(path, {'o', 'l', 'd'}));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing us
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool wrote = File::WriteAllBytes(path, Bytes(4096, 0xAB));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(File::ReadAllBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Directories, CreateNestedFoldersAndReportWhatIsThere) {
    test::TempDir dir;
    const std::string nested = dir.file("data/TEP Games/cache");
    EXPECT_FALSE(Directory::Exists(nested));
    EXPECT_TRUE(Directory::CreateDirectory(nested));
    EXPECT_TRUE(Directory::Exists(nested));
    EXPECT_TRUE(Directory::CreateDirectory(nested));  // already there

    ASSERT_TRUE(File::WriteAllBytes(dir.file("plain"), {1}));
    Log::clear();
    EXPECT_FALSE(Directory::Exists(dir.file("plain")));
    EXPECT_FALSE(Directory::CreateDirectory(dir.file("plain")));
    EXPECT_TRUE(Log::contains("cannot create the folder", LogLevel::Warning));
    EXPECT_FALSE(Directory::CreateDirectory(""));
}

}  // namespace
}  // namespace oto
