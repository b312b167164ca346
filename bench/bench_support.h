#pragma once
// What the benchmark programs share: clocks, medians and the reference workload.
//
// The machine the figures are taken on is shared and its speed changes from minute to minute. So
// every timed figure is the median of several runs inside one process, and beside it the program
// prints the same figure divided by the time of a fixed reference workload timed in the same process
// between the runs (`<name>_per_ref`). When the machine is busy both slow down together and the
// ratio stays put; the raw figure is for comparing with the targets.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace oto::bench {

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double medianOf(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The reference workload: a fixed mix of what a game frame does (float maths on small vectors,
// branches, a sort, scattered memory reads), about 5 ms on this machine. Its result is returned so
// the compiler cannot drop it.
inline double referenceWorkload() {
    constexpr int kN = 1 << 15;
    static std::vector<float> values(kN);
    static std::vector<uint32_t> order(kN);
    uint32_t s = 12345;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return s;
    };
    for (int i = 0; i < kN; ++i) {
        values[size_t(i)] = float(next() >> 8) * (1.0f / 16777216.0f);
        order[size_t(i)] = next() % uint32_t(kN);
    }
    double acc = 0;
    for (int round = 0; round < 12; ++round) {
        float x = 0.5f, y = 0.25f, z = 0.125f;
        for (int i = 0; i < kN; ++i) {
            const float v = values[order[size_t(i)]];
            x = x * 0.999f + v * y;
            y = y * 0.998f + std::sqrt(v + z * z);
            z = v > 0.5f ? z * 0.5f + x * 0.01f : z + 0.001f;
        }
        acc += double(x + y + z);
    }
    std::vector<float> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return acc + double(sorted[sorted.size() / 2]);
}

// One timed figure: `runs` runs of `run`, each returning how long it took in seconds (CPU or wall,
// as the figure says), with the reference workload timed (CPU seconds of this thread) before each.
struct Timed {
    double seconds = 0;  // median of the runs
    double perRef = 0;   // median over the runs of run time / reference time
    double refMs = 0;    // median reference workload time, ms
    double spread = 0;   // (slowest - fastest) / median
};

inline Timed timeRuns(int runs, const std::function<double()>& run) {
    std::vector<double> values, ratios, refs;
    volatile double sink = 0;
    for (int i = 0; i < runs; ++i) {
        const double r0 = threadCpuSeconds();
        sink = sink + referenceWorkload();
        const double ref = threadCpuSeconds() - r0;
        const double v = run();
        values.push_back(v);
        refs.push_back(ref);
        ratios.push_back(v / std::max(ref, 1e-9));
    }
    Timed t;
    t.seconds = medianOf(values);
    t.perRef = medianOf(ratios);
    t.refMs = medianOf(refs) * 1e3;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    t.spread = t.seconds > 0 ? (*hi - *lo) / t.seconds : 0;
    return t;
}

inline void printSpread(const char* name, const Timed& t) {
    std::printf("  (%s: spread %.0f %% over the runs, reference workload %.2f ms)\n", name, t.spread * 100,
                t.refMs);
}

// A duration per unit of work: `figure <name> <seconds·scale> <unit>` and
// `figure <name>_per_ref <run / reference> ratio` (the run's time in reference workloads, divided by
// `workPerRun`, the units of work one run does).
inline void printDuration(const char* name, const Timed& t, double scale, const char* unit,
                          double workPerRun = 1) {
    std::printf("figure %s %.3f %s\n", name, t.seconds * scale / workPerRun, unit);
    std::printf("figure %s_per_ref %.5f ratio\n", name, t.perRef / workPerRun);
    printSpread(name, t);
}

// A speed: `simulated` seconds of game per run. `figure <name> <simulated / run time> ratio` and
// `figure <name>_per_ref <simulated seconds per reference workload> ratio`.
inline void printSpeed(const char* name, const Timed& t, double simulated) {
    std::printf("figure %s %.0f ratio\n", name, simulated / std::max(t.seconds, 1e-12));
    std::printf("figure %s_per_ref %.3f ratio\n", name, simulated / std::max(t.perRef, 1e-12));
    printSpread(name, t);
}

}  // namespace oto::bench
