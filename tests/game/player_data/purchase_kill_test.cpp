// Garage purchases killed (SIGKILL) at random moments of their writes, again and again: at the next
// start the money, the bought flags and the selection always tell the same story. Every flag that is
// set was paid for and nothing was paid for without its flag; the selection is the last item bought.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "game/player_data/pref_keys.h"
#include "game/player_data/utilities.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace oto {
namespace {

// Item i costs a little more than item i-1's neighbour, so a sum of the wrong set never matches.
int priceOf(int item) {
    return 1000 + 37 * (item % 11) + item;
}

struct PurchaseState {
    int money = PrefKeys::moneyDefault;
    int selection = 0;
    int boughtCount = 0;  // flags "j_1".."j_<n>" set; also checks that no others are
    std::string problem;
};

PurchaseState readState(const std::string& dataDir) {
    PurchaseState s;
    Log::clear();
    auto store = openSqlitePrefsStore(dataDir);
    if (!Log::lines().empty())
        s.problem = "the next start logged: " + Log::lines()[0].message;
    s.money = store->GetInt("money", PrefKeys::moneyDefault);
    s.selection = store->GetInt("jant", 0);
    int expectMoney = PrefKeys::moneyDefault;
    bool gap = false;
    store->forEach([&](const std::string& key, const PrefValue&) {
        if (key.rfind("j_", 0) == 0)
            ++s.boughtCount;
    });
    for (int i = 1; i <= s.boughtCount; ++i) {
        if (store->GetInt("j_" + std::to_string(i), 0) != 1)
            gap = true;
        expectMoney -= priceOf(i);
    }
    if (s.problem.empty() && gap)
        s.problem = "the bought flags are not 1.." + std::to_string(s.boughtCount);
    if (s.problem.empty() && s.money != expectMoney)
        s.problem = "money " + std::to_string(s.money) + " but " + std::to_string(s.boughtCount) +
                    " items bought should leave " + std::to_string(expectMoney);
    if (s.problem.empty() && s.selection != s.boughtCount)
        s.problem = "selection " + std::to_string(s.selection) + " but the last item bought is " +
                    std::to_string(s.boughtCount);
    return s;
}

// The game buying item after item through Utilities::BuyItem on the real store, from where the
// store stands; each purchase that returned is reported down the pipe.
[[noreturn]] void buyForever(const std::string& dataDir, int writeFd) {
    Log::setStderr(false);
    EngineConfig cfg;
    cfg.prefs = openSqlitePrefsStore(dataDir);
    Engine engine(std::move(cfg));
    for (int item = Prefs::GetInt("jant", 0) + 1;; ++item) {
        Utilities::BuyItem(priceOf(item), "j_" + std::to_string(item), {{"jant", int32_t(item)}});
        if (write(writeFd, &item, sizeof item) != sizeof item)
            _exit(5);
    }
}

TEST(PurchaseKill, MoneyFlagsAndSelectionAgreeAfterEveryKill) {
    std::string dir = (std::filesystem::temp_directory_path() / "otopark-purchase-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::mt19937 rng(19);
    int kills = 0, reportedMax = 0, problems = 0;
    std::string first;
    for (int run = 0; run < 80; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            buyForever(dir, fds[1]);
        }
        close(fds[1]);
        // Up to 25 ms: past the start-up most times, in the middle of a commit some of them.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 25000);
        int last = 0;
        auto drain = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return false;
            int buf[1024];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n < ssize_t(sizeof(int)))
                return false;
            last = buf[n / ssize_t(sizeof(int)) - 1];
            return true;
        };
        while (std::chrono::steady_clock::now() < until)
            drain(1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (drain(0)) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ++kills;
        const PurchaseState s = readState(dir);
        if (s.problem.empty() && s.boughtCount < last)
            ++problems, first = first.empty() ? "a purchase reported done is missing" : first;
        if (!s.problem.empty()) {
            ++problems;
            if (first.empty())
                first = "run " + std::to_string(run) + ": " + s.problem;
        }
        reportedMax = std::max(reportedMax, last);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(problems, 0) << first;
    EXPECT_EQ(kills, 80);
    EXPECT_GT(reportedMax, 80) << "the kills came while purchases were going on";
}

}  // namespace
}  // namespace oto
