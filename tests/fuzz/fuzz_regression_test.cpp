// Every input that once broke a reader of outside data (tests/fuzz/regressions/<target>/), replayed
// through the same fuzz target `make fuzz` runs. A crash, an overflow or undefined behaviour ends the
// test program (and `make sanitize` sees what a normal build would not).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/targets.h"

namespace oto {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = fs::path(OTOPARK_SOURCE_DIR) / "tests/fuzz/regressions";

TEST(FuzzRegressions, EveryFolderNamesATarget) {
    for (const auto& dir : fs::directory_iterator(kRegressions))
        EXPECT_NE(fuzz::find(dir.path().filename().string()), nullptr) << dir.path();
}

TEST(FuzzRegressions, EveryKeptInputRunsThroughItsTarget) {
    int replayed = 0;
    for (const fuzz::NamedTarget& t : fuzz::targets()) {
        const fs::path dir = kRegressions / t.name;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& file : fs::directory_iterator(dir)) {
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "the regression inputs are in " << kRegressions;
}

}  // namespace
}  // namespace oto
