// How parking feels, in figures. Headless: the shipped Parking scene in-process.
//   figure park_window_l1_s <v> s      level 1 driven at the keyboard with a plain W-then-S: the width
//                                      of the window of W-hold times that end parked (sweep of holds
//                                      1-9 s in 0.05 s steps). Target >= 0.6 s.
//   figure parking_sensor_us <v> us    the parking sensor's bumper casts for one frame (the car among
//                                      level 27's parked cars, reversing), CPU time. Target <= 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/vehicle/parking_sensor.h"
#include "tests/content/parking_feel/parking_drive.h"

namespace {

using namespace oto;
using namespace oto::parking_drive;

void BM_ParkWindowLevel1(benchmark::State& state) {
    constexpr double kStep = 0.05;
    double window = 0;
    for (auto _ : state) {
        window = widestWindow(sweep(1, 1.0, 9.0, kStep), kStep);
        benchmark::DoNotOptimize(window);
    }
    std::printf("figure park_window_l1_s %.2f s\n", window);
}
BENCHMARK(BM_ParkWindowLevel1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ParkingSensorCasts(benchmark::State& state) {
    Session s(27);
    ParkingSensor* sensor = s.engine->findObjectOfType<ParkingSensor>();
    if (!sensor) {
        state.SkipWithError("no parking sensor on the car");
        return;
    }
    s.seconds(0.5);
    s.key(KeyCode::R, true);
    s.frame();
    s.key(KeyCode::R, false);
    s.frame();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sensor->Measure());
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("figure parking_sensor_us %.2f us\n", us.empty() ? 0.0 : us[us.size() / 2]);
}
BENCHMARK(BM_ParkingSensorCasts)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
