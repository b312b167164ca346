// Cost of the preferences store as the game sees it: a committed write (one SQLite transaction in WAL
// mode) and a cached read (a hash look-up, no SQLite). Prints the Google Benchmark table, then
// measures each figure directly and prints
//   figure prefs_write_median_us <value> us   (median of 2,000 individually timed committed writes)
//   figure prefs_read_cached_us <value> us    (median over batches of cached GetInt reads)
// Targets on a desktop-class machine: write median <= 50 us, cached read <= 0.2 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// A scratch data folder for one measurement, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "otopark-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// The kind of keys the game keeps: level results, bought flags, settings.
std::vector<std::string> gameKeys(int n) {
    std::vector<std::string> keys;
    const char* prefixes[] = {"p_", "career_", "cp_", "lap_", "ramps_", "j_"};
    for (int i = 0; i < n; ++i)
        keys.push_back(prefixes[i % 6] + std::to_string(i / 6));
    for (const char* k : {"money", "control", "sound", "manuelGear", "plate"})
        keys.push_back(k);
    return keys;
}

void fill(oto::PrefsStore& store, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i)
        store.SetInt(keys[i], int32_t(i));
}

void BM_CommittedWriteInt(benchmark::State& state) {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    const auto keys = gameKeys(240);
    fill(*store, keys);
    int32_t v = 0;
    size_t k = 0;
    for (auto _ : state) {
        store->SetInt(keys[k], ++v);
        k = (k + 1) % keys.size();
    }
}
BENCHMARK(BM_CommittedWriteInt)->Unit(benchmark::kMicrosecond);

void BM_CommittedWriteString(benchmark::State& state) {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    // A value that changes each time, as the plate text does while the player types it: rewriting the
    // same bytes lets SQLite skip most of the work and would flatter the figure.
    int n = 0;
    for (auto _ : state)
        store->SetString("plate", "34 OTO " + std::to_string(n++ % 10000));
}
BENCHMARK(BM_CommittedWriteString)->Unit(benchmark::kMicrosecond);

void BM_CommittedWriteFloat(benchmark::State& state) {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    float v = 0.0f;
    for (auto _ : state)
        store->SetFloat("sound", v += 0.001f);
}
BENCHMARK(BM_CommittedWriteFloat)->Unit(benchmark::kMicrosecond);

template <bool Sqlite>
void BM_CachedReadInt(benchmark::State& state) {
    ScratchDir dir;
    auto store = Sqlite ? oto::openSqlitePrefsStore(dir.path()) : oto::makeMemoryPrefsStore();
    const auto keys = gameKeys(240);
    fill(*store, keys);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[k], 0));
        k = (k + 1) % keys.size();
    }
}
BENCHMARK(BM_CachedReadInt<true>)->Name("BM_CachedReadInt/sqlite");
BENCHMARK(BM_CachedReadInt<false>)->Name("BM_CachedReadInt/memory");

void BM_CachedReadFloat(benchmark::State& state) {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    store->SetFloat("sound", 0.5f);
    const std::string key = "sound";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetFloat(key, 0.0f));
}
BENCHMARK(BM_CachedReadFloat);

void BM_HasKeyMissing(benchmark::State& state) {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    fill(*store, gameKeys(240));
    const std::string key = "j_never_bought";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->HasKey(key));
}
BENCHMARK(BM_HasKeyMissing);

void BM_OpenStore(benchmark::State& state) {
    ScratchDir dir;
    {
        auto store = oto::openSqlitePrefsStore(dir.path());
        fill(*store, gameKeys(240));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(oto::openSqlitePrefsStore(dir.path()));
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// 2,000 writes, each timed on its own: the median is what one purchase or level result costs the frame
// it happens in; checkpoints (every ~1,000 pages of log) show up only in the tail.
double measureWriteMedianUs() {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    const auto keys = gameKeys(240);
    fill(*store, keys);
    constexpr int kWrites = 2000;
    std::vector<double> us;
    us.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const auto t0 = Clock::now();
        store->SetInt(keys[size_t(i) % keys.size()], i);
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::printf("committed write: median %.2f us, p90 %.2f us, p99 %.2f us, max %.2f us over %d writes\n",
                median(us), percentile(us, 0.90), percentile(us, 0.99),
                *std::max_element(us.begin(), us.end()), kWrites);
    return median(us);
}

// Reads are far below the clock's resolution one by one, so each sample is a batch of reads over the
// game's keys; the figure is the median batch divided by its size.
double measureCachedReadUs() {
    ScratchDir dir;
    auto store = oto::openSqlitePrefsStore(dir.path());
    const auto keys = gameKeys(240);
    fill(*store, keys);
    constexpr int kBatches = 200, kReadsPerBatch = 10000;
    std::vector<double> us;
    int64_t sum = 0;
    for (int b = 0; b < kBatches; ++b) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kReadsPerBatch; ++i)
            sum += store->GetInt(keys[size_t(i) % keys.size()], 0);
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kReadsPerBatch);
    }
    benchmark::DoNotOptimize(sum);
    return median(us);
}

}  // namespace

int main(int argc, char** argv) {
    oto::Log::setStderr(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double writeUs = measureWriteMedianUs();
    const double readUs = measureCachedReadUs();
    std::printf("figure prefs_write_median_us %.2f us\n", writeUs);
    std::printf("figure prefs_read_cached_us %.4f us\n", readUs);
    return 0;
}
