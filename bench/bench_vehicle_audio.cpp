// The car's sound work per frame.
//   figure vehicle_audio_frame_us   one frame of one car's VehicleAudio with every source playing
//                                   (engine, turbo, transmission, skid, off-road, two scrapes, wind),
//                                   its physics-step bump check, and the audio system pushing those
//                                   sources (null back-end)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/vehicle/ground_material_manager.h"
#include "game/vehicle/vehicle_audio.h"
#include "game/vehicle/vehicle_audio_types.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/systems/engine_systems.h"

namespace oto {
namespace {

// One car with its own engine. Only the engine is owned here; the other pointers are borrowed from
// objects created while that engine exists, so they must not be used once it is gone.
struct Car {
    std::unique_ptr<Engine> engine;
    VehicleController* vehicle = nullptr;
    VehicleAudio* audio = nullptr;
    std::vector<AudioSource*> sources;
};

// Builds a car whose state is written by hand instead of simulated, so each frame gives the audio
// code the same vehicle inputs.
std::unique_ptr<Car> makeCar() {
    auto car = std::make_unique<Car>();
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_ASSETS_DIR;
    car->engine = std::make_unique<Engine>(std::move(cfg));
    oto::installEngineSystems(*car->engine);
    registerVehicleAudioTypes();
    GameObject* go = GameObject::Create("Car");
    // The object stays inactive until its clips, sources, ground materials and wheels are all
    // filled in; SetActive(true) further down comes only after that.
    go->SetActive(false);
    car->vehicle = go->AddComponent<VehicleController>();
    car->vehicle->setEnabled(false);  // the bench writes its state
    car->audio = go->AddComponent<VehicleAudio>();
    VehicleAudio& a = *car->audio;
    // One second of a constant 0.1 signal in mono, shared by every source and the bump sound.
    auto clip = AudioClip::Create("loop", 44100, 1, 44100, std::vector<float>(44100, 0.1f));
    // Appends to car->sources in call order, and oneFrame picks a source by its index, so the
    // order of the calls below matters: Engine is 0, HardDrag 5, SoftDrag 6 and Wind 7.
    auto source = [&](const char* name) {
        GameObject* s = GameObject::Create(name);
        s->transform()->SetParent(go->transform(), false);
        AudioSource* src = s->AddComponent<AudioSource>();
        src->clip = clip;
        src->loop = true;
        src->playOnAwake = false;
        car->sources.push_back(src);
        return src;
    };
    a.engine.audioSource = source("Engine");
    a.engineExtras.turboAudioSource = source("Turbo");
    a.engineExtras.transmissionAudioSource = source("Transmission");
    a.wheels.skidAudioSource = source("Skid");
    a.wheels.offroadAudioSource = source("Offroad");
    a.drags.hardDragAudioSource = source("HardDrag");
    a.drags.softDragAudioSource = source("SoftDrag");
    a.wind.windAudioSource = source("Wind");
    a.wheels.bumpAudioClip = clip;

    GameObject* grounds = GameObject::Create("Grounds");
    auto* gm = grounds->AddComponent<GroundMaterialManager>();
    gm->groundMaterials.resize(2);
    gm->groundMaterials[1].surfaceType = SurfaceType::Soft;
    car->vehicle->wheelData.resize(4);
    // Wheels 2 and 3 are driven while the odd wheels are on the soft ground, so each surface has
    // one driven and one free wheel.
    for (int i = 0; i < 4; ++i) {
        WheelData& wd = car->vehicle->wheelData[size_t(i)];
        wd.wheel.drive = i >= 2;
        wd.grounded = true;
        wd.angularVelocity = 60;
        wd.combinedTireSlip = 5;
        wd.velocity = {0, 0, 20};
        wd.downforce = 3500;
        wd.groundMaterial = {gm, i % 2};  // two wheels on grass, two on asphalt: skid and rumble
    }
    car->vehicle->throttleInput = 0.8f;
    car->vehicle->m_speed = 20;
    go->SetActive(true);
    car->engine->runFrames(30);
    // Both scrapes run: the hard one now, the soft one is kept going by hand below.
    car->vehicle->m_localDragVelocity = {0, 0, 8};
    return car;
}

// Calls the audio component directly rather than running an engine frame, so the time covers the
// sound work alone.
void oneFrame(Car& car) {
    car.audio->FixedUpdate();
    car.audio->Update();
    // Index 6 is SoftDrag, fed the same speed of 8 as the hard scrape's drag velocity. Coming
    // after Update, this call has the last word on that source before render.
    VehicleAudio::ProcessSpeedBasedAudio(car.sources[6], 8, 0.01f, 2, 20, 0, 0.6f, 0.8f, 0.8f, 1);
    audioSystem().render();
}

void BM_VehicleAudioFrame(benchmark::State& state) {
    auto car = makeCar();
    for (auto _ : state)
        oneFrame(*car);
    int playing = 0;
    for (AudioSource* s : car->sources)
        playing += s->isPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
}
BENCHMARK(BM_VehicleAudioFrame)->Unit(benchmark::kMicrosecond);

// Takes a copy, so the caller's order survives the sort. The list must not be empty; 21 values
// give index 10, the middle one, and an even count gives the upper of the two middle values.
double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace
}  // namespace oto

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    {
        auto car = oto::makeCar();
        int playing = 0;
        // One untimed frame before the check, because makeCar sets the drag velocity after its
        // last engine frame and the scrapes get it only here.
        oto::oneFrame(*car);
        for (oto::AudioSource* s : car->sources)
            playing += s->isPlaying() ? 1 : 0;
        // A silent source only brings a warning on stderr; the figure is still measured and
        // printed.
        if (playing != int(car->sources.size()))
            std::fprintf(stderr, "only %d of %zu sources play: the figure would flatter us\n", playing,
                         car->sources.size());
        std::vector<double> us;
        for (int run = 0; run < 21; ++run) {
            constexpr int kFrames = 2000;
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kFrames; ++i)
                oto::oneFrame(*car);
            auto t1 = std::chrono::steady_clock::now();
            // Wall time per frame: a run of 10,000 us over 2000 frames counts as 5 us.
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames);
        }
        std::printf("figure vehicle_audio_frame_us %.3f us\n", oto::medianOf(us));
    }
    benchmark::Shutdown();
    return 0;
}
