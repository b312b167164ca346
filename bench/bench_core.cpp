// Engine core costs: loading a big scene and one frame of many components.
//   figure scene_load_2000_ms         2,000 objects with 3 components each, parsed JSON to awake objects
//   figure frame_1000_components_us   one frame of 1,000 components with an empty Update
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {
namespace {

// Measures scene loading and the per-frame cost of components in two ways: as Google Benchmark
// cases, then as medians that printFigures takes with its own clock. Both use the same registered
// component types and the same generated scene, so their numbers describe the same work. The types
// must be registered before a scene is loaded, because the JSON refers to them by name.
class Empty : public Component {
  public:
    void Update() override {}
};
// Has a float, an int, a vector and an object reference, so loading the scene has to fill each of
// these kinds of field.
class Tuned : public Component {
  public:
    float speed = 1;
    int count = 0;
    Vector3 offset{0, 0, 0};
    Ref<GameObject> target;
};

void registerBenchTypes() {
    Registry& r = Registry::get();
    // The registry is shared by the whole process, and Google Benchmark may call a case several
    // times, so later calls must not register again.
    if (r.has("BenchEmpty"))
        return;
    r.component<Empty>("BenchEmpty");
    r.component<Tuned>("BenchTuned")
        .field("speed", &Tuned::speed)
        .field("count", &Tuned::count)
        .field("offset", &Tuned::offset)
        .field("target", &Tuned::target);
}

Json generatedScene(int objects) {
    Json list = Json::array();
    // For 2000 this makes 200 groups of 10 children: 2,000 objects with 6,000 components, plus the
    // 200 parents. The division drops a remainder, so 2005 gives the same scene.
    for (int i = 0; i < objects / 10; ++i) {
        Json group = {{"name", "group" + std::to_string(i)}, {"children", Json::array()}};
        for (int k = 0; k < 10; ++k) {
            std::string name = "obj" + std::to_string(k);
            group["children"].push_back(
                {{"name", name},
                 {"transform", {{"position", {i, 0, k}}, {"rotation", {0, k * 10, 0}}}},
                 {"components",
                  {{{"type", "BenchEmpty"}},
                   {{"type", "BenchTuned"},
                    {"speed", 2.5},
                    {"count", k},
                    {"offset", {1, 2, 3}},
                    {"target", "group" + std::to_string(i)}},
                   {{"type", "BenchTuned"}, {"speed", 1.0}}}}});
        }
        list.push_back(std::move(group));
    }
    return {{"name", "Big"}, {"objects", list}};
}

// Sorts its own copy, so the caller keeps its order. Needs at least one value; 15 samples give the
// eighth smallest, and an even count gives the upper of the middle two.
double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_SceneLoad2000(benchmark::State& state) {
    Engine engine;
    Log::setStderr(false);
    registerBenchTypes();
    // Built before the loop so that generating the JSON is not timed.
    Json scene = generatedScene(2000);
    for (auto _ : state)
        engine.loadSceneFromJson(scene, "big.json");
    Log::setStderr(true);
}
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond);

void BM_Frame1000Components(benchmark::State& state) {
    Engine engine;
    registerBenchTypes();
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("o")->AddComponent<Empty>();
    // One untimed frame keeps first-frame work out of the measurement.
    engine.frame();
    for (auto _ : state)
        engine.frame();
}
BENCHMARK(BM_Frame1000Components)->Unit(benchmark::kMicrosecond);

// The figures, measured directly as medians so one slow run does not move them.
void printFigures() {
    registerBenchTypes();
    {
        // This block ends the engine's life before the next one begins, so the loaded scene does
        // not weigh on the frame figure.
        Engine engine;
        Log::setStderr(false);
        Json scene = generatedScene(2000);
        std::vector<double> ms;
        for (int i = 0; i < 15; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            engine.loadSceneFromJson(scene, "big.json");
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        Log::setStderr(true);
        std::printf("figure scene_load_2000_ms %.2f ms\n", medianOf(ms));
    }
    {
        Engine engine;
        for (int i = 0; i < 1000; ++i)
            GameObject::Create("o")->AddComponent<Empty>();
        engine.runFrames(10);
        std::vector<double> us;
        for (int i = 0; i < 2000; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            engine.frame();
            // Each sample is a whole frame, not one component: 50 us would mean 0.05 us per
            // component.
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        std::printf("figure frame_1000_components_us %.2f us\n", medianOf(us));
    }
}

}  // namespace
}  // namespace oto

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs whatever benchmark filter was given, since the filter applies only to the registered
    // cases.
    oto::printFigures();
    return 0;
}
