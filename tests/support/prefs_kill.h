#pragma once
// The game killed (SIGKILL) at a random moment while it writes preferences, again and again, and the
// store checked after each kill the way the next start sees it.
//
// The game here is a child process running the real store (openSqlitePrefsStore) through a fixed,
// seeded sequence of writes: ints, floats, strings of up to 300 bytes, deletes, over 40 keys. A write
// counts as reported done when its call returned and logged no error; the child then sends its index
// down a pipe. After the kill the parent opens the store as the next start would and compares every
// key with its model of the writes reported done: the store must hold exactly those, or those plus
// the one write that was under way when the kill came (it may have committed before its report went
// out). Anything else, an error line at the open, or a copy set aside is a loss.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace oto::test {

struct PrefsOp {
    enum Kind { Int, Float, String, Delete } kind = Int;
    std::string key;
    PrefValue value;
};

// The i-th write of run `run`: the same on both sides of the pipe.
inline PrefsOp prefsOp(uint64_t run, uint64_t i) {
    std::mt19937_64 rng(run * 1000003u + i);
    PrefsOp op;
    op.key = "k" + std::to_string(rng() % 40);
    const unsigned pick = unsigned(rng() % 100);
    if (pick < 60) {
        op.kind = PrefsOp::Int;
        op.value = int32_t(rng());
    } else if (pick < 75) {
        op.kind = PrefsOp::Float;
        op.value = float(int32_t(rng() % 100000)) * 0.25f;
    } else if (pick < 95) {
        op.kind = PrefsOp::String;
        op.value = std::string(rng() % 300, char('a' + rng() % 26)) + std::to_string(i);
    } else {
        op.kind = PrefsOp::Delete;
    }
    return op;
}

using PrefsModel = std::map<std::string, PrefValue>;

inline void applyOp(PrefsModel& m, const PrefsOp& op) {
    if (op.kind == PrefsOp::Delete)
        m.erase(op.key);
    else
        m[op.key] = op.value;
}

inline void applyOp(PrefsStore& s, const PrefsOp& op) {
    switch (op.kind) {
        case PrefsOp::Int:
            s.SetInt(op.key, std::get<int32_t>(op.value));
            break;
        case PrefsOp::Float:
            s.SetFloat(op.key, std::get<float>(op.value));
            break;
        case PrefsOp::String:
            s.SetString(op.key, std::get<std::string>(op.value));
            break;
        case PrefsOp::Delete:
            s.DeleteKey(op.key);
            break;
    }
}

inline PrefsModel contentsOf(const PrefsStore& s) {
    PrefsModel m;
    s.forEach([&](const std::string& k, const PrefValue& v) { m[k] = v; });
    return m;
}

inline bool sameModel(const PrefsModel& a, const PrefsModel& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end() || it->second.index() != v.index())
            return false;
        // Floats bit for bit (the store keeps them so).
        if (auto* f = std::get_if<float>(&v)) {
            if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(it->second)))
                return false;
        } else if (v != it->second) {
            return false;
        }
    }
    return true;
}

struct KillTally {
    int runs = 0;
    int losses = 0;
    long reportedWrites = 0;
    std::vector<std::string> problems;  // the first few, for the report
};

// One game run killed after `delayUs` microseconds of writing (the open included). `model` holds what
// the store must contain before it, and is brought up to date.
inline void killOnce(const std::string& dataDir, uint64_t run, int delayUs, PrefsModel& model,
                     KillTally& tally) {
    int fds[2];
    if (pipe(fds) != 0) {
        tally.problems.push_back("pipe failed");
        ++tally.losses;
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Log::setStderr(false);
        Log::clear();
        auto store = openSqlitePrefsStore(dataDir);
        if (!Log::lines().empty())
            _exit(3);  // the open itself complained: the parent sees no report and checks the store
        for (uint32_t i = 0;; ++i) {
            applyOp(*store, prefsOp(run, i));
            if (!Log::lines().empty())
                _exit(4);
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(5);
        }
    }
    close(fds[1]);
    ++tally.runs;
    // Drain the reports while waiting, so the child never blocks on a full pipe.
    uint32_t reported = 0;
    bool any = false;
    std::string pending;
    auto drain = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            return false;
        pending.append(buf, size_t(n));
        while (pending.size() >= 4) {
            std::memcpy(&reported, pending.data(), 4);
            any = true;
            pending.erase(0, 4);
        }
        return true;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs);
    while (std::chrono::steady_clock::now() < until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        drain(int(std::max<int64_t>(0, left.count())));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (drain(0)) {
    }
    close(fds[0]);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        ++tally.losses;
        tally.problems.push_back("run " + std::to_string(run) + ": the game stopped by itself (status " +
                                 std::to_string(status) + ") instead of being killed");
    }

    const uint32_t done = any ? reported + 1 : 0;  // writes 0..done-1 were reported
    tally.reportedWrites += done;
    PrefsModel withDone = model;
    for (uint32_t i = 0; i < done; ++i)
        applyOp(withDone, prefsOp(run, i));
    PrefsModel withNext = withDone;
    applyOp(withNext, prefsOp(run, done));

    Log::clear();
    auto store = openSqlitePrefsStore(dataDir);
    const PrefsModel found = contentsOf(*store);
    std::string problem;
    if (!Log::lines().empty())
        problem = "the next start logged: " + Log::lines()[0].message;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().find("corrupt") != std::string::npos)
            problem = "a copy was set aside: " + e.path().filename().string();
    if (sameModel(found, withDone))
        model = std::move(withDone);
    else if (sameModel(found, withNext))
        model = std::move(withNext);
    else if (problem.empty())
        problem = "the store holds " + std::to_string(found.size()) + " keys that match neither the " +
                  std::to_string(done) + " reported writes nor those and the next";
    if (!problem.empty()) {
        ++tally.losses;
        if (tally.problems.size() < 5)
            tally.problems.push_back("run " + std::to_string(run) + ": " + problem);
        model = found;  // go on from what is there
    }
}

// `runs` kills in one data folder, each run going on from the last; with `firstStart` every run starts
// from an empty folder (the kill may land while the store is being created).
inline KillTally killRuns(const std::string& dataDir, int runs, bool firstStart, int maxDelayUs,
                          uint64_t seed) {
    KillTally tally;
    PrefsModel model;
    std::mt19937_64 rng(seed);
    for (int r = 0; r < runs; ++r) {
        if (firstStart) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            model.clear();
        }
        killOnce(dataDir, seed * 100000 + uint64_t(r), int(rng() % uint64_t(maxDelayUs + 1)), model, tally);
    }
    return tally;
}

}  // namespace oto::test
