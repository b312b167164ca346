// Cost of drawing a frame as the game's busiest levels will: 1,000 meshes (parked cars, cones, lamp
// posts, kerbs, ramps; a dozen distinct meshes and a handful of materials, some blended windows), a
// few street lamps and plates, and 200 UI elements (images, filled bars and labels) over it.
//
// Needs a display and OpenGL 3.3. Without one, run it in a virtual X server with Mesa's software
// renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
// Options: --screenshot=FILE writes the benchmark scene as a PNG (to look at it).
//
// Figures:
//   figure first_frame_ms <v> ms          start of main() to the first presented frame of a small
//                                         scene (window, GL context, shaders, scene load, draw, swap)
//   figure frame_cpu_1000_meshes_ms <v> ms  median CPU time (of the render thread) the renderer spends
//                                         building and submitting one frame of the big scene: culling,
//                                         sorting, batching, uploads and GL state calls. The swap and
//                                         the GPU's work are not counted — with Mesa's software GPU that
//                                         includes the vertex shading it does inside glDraw* calls on
//                                         our thread (RenderStats in renderer.h)
//   figure draw_calls_1000_meshes <v> count  draw calls of that frame (shadow map, sky, scene, UI)
// Targets: first_frame_ms <= 500, frame_cpu_1000_meshes_ms <= 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();

constexpr int kWidth = 1280, kHeight = 720;

struct Session {
    std::unique_ptr<oto::Engine> engine;
    std::unique_ptr<oto::Window> window;
    oto::Renderer* renderer = nullptr;

    bool open() {
        oto::EngineConfig cfg;
        cfg.screenWidth = kWidth;
        cfg.screenHeight = kHeight;
        engine = std::make_unique<oto::Engine>(std::move(cfg));
        oto::installEngineSystems(*engine);
        oto::registerRenderTypes();
        oto::registerUiTypes();
        std::string error;
        oto::WindowOptions options;
        options.vsync = false;  // measure our work, not the display's refresh
        window = oto::Window::open("Otopark render benchmark", kWidth, kHeight, options, &error);
        if (!window) {
            std::fprintf(stderr, "bench_render: %s (run it under xvfb-run, see the file's header)\n",
                         error.c_str());
            return false;
        }
        renderer = engine->addSystem(std::make_unique<oto::Renderer>(*window));
        return renderer->ok();
    }
    ~Session() {
        engine.reset();
        oto::Resources::clearCache();
        window.reset();
    }
};

std::shared_ptr<oto::Mesh> mesh(const std::string& source) {
    std::string error;
    auto m = oto::meshFromSource(source, error);
    if (!m)
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return m;
}

oto::GameObject* prop(const std::string& name, const std::shared_ptr<oto::Mesh>& m,
                      std::vector<std::shared_ptr<oto::Material>> materials, const oto::Vector3& at,
                      float yaw = 0) {
    oto::GameObject* go = oto::GameObject::Create(name);
    go->transform()->setPosition(at);
    go->transform()->setEulerAngles({0, yaw, 0});
    go->AddComponent<oto::MeshFilter>()->sharedMesh = m;
    go->AddComponent<oto::MeshRenderer>()->sharedMaterials = std::move(materials);
    return go;
}

std::shared_ptr<oto::Material> material(const std::string& shader, const oto::Color& c) {
    auto m = std::make_shared<oto::Material>(shader);
    m->setColor(c);
    return m;
}

// The small scene of the first-frame figure: a camera, a ground, a car-sized box, one label.
void buildSmallScene() {
    using namespace oto;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 2, -7});
    cam->AddComponent<Camera>();
    prop("Ground", mesh("gen:plane?size=50,50"), {material("lit", Color(0.6f, 0.62f, 0.64f))}, {0, 0, 0});
    prop("Car", mesh("gen:box?size=1.8,1.45,4.1"), {material("lit", Color(0.9f, 0.1f, 0.1f))},
         {0, 0.725f, 0});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label");
    label->AddComponent<RectTransform>();
    label->transform()->SetParent(canvas->transform(), false);
    Text* t = label->AddComponent<Text>();
    t->text = "Otopark";
    t->fontSize = 48;
}

// The big scene: a parking lot seen from one end, most of it in view.
void buildBigScene() {
    using namespace oto;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 9, -18});
    cam->transform()->setEulerAngles({22, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 400;
    prop("Ground", mesh("gen:plane?size=240,240"), {material("lit", Color(0.55f, 0.57f, 0.6f))}, {0, 0, 60});

    std::vector<std::shared_ptr<Material>> paints = {
        material("lit", Color(0.86f, 0.12f, 0.12f)), material("lit", Color(0.1f, 0.45f, 0.85f)),
        material("lit", Color(0.95f, 0.93f, 0.9f)), material("lit", Color(0.2f, 0.2f, 0.22f))};
    auto glass = material("transparent", Color(0.3f, 0.35f, 0.4f, 0.45f));
    auto orange = material("lit", Color(1.0f, 0.45f, 0.05f));
    auto grey = material("lit", Color(0.5f, 0.5f, 0.52f));
    auto rubber = material("lit", Color(0.08f, 0.08f, 0.08f));
    auto kerbPaint = material("lit", Color(0.9f, 0.9f, 0.85f));
    auto neon = std::make_shared<Material>("unlit_tint");
    neon->SetColor("_TintColor", Color(0, 0.8f, 1.0f, 0.2f));

    auto body = mesh(
        "gen:extrude?points=-2.05,0.3;2.05,0.3;2.05,0.8;1.2,0.85;0.6,1.4;-1.1,1.4;-1.7,0.9;-2.05,0.85&depth="
        "1.8&axis=x");
    auto cabinGlass = mesh("gen:box?size=1.6,0.45,1.5");
    auto tyre = mesh("gen:tyre");
    auto cone = mesh("gen:cone?radius=0.18&height=0.7&segments=12");
    auto post = mesh("gen:cylinder?radius=0.08&height=5&segments=8");
    auto lampHead = mesh("gen:sphere?radius=0.25&segments=8&rings=4");
    auto kerb = mesh("gen:extrude?points=-0.15,0;0.15,0;0.12,0.15;-0.12,0.15&depth=5&axis=z");
    auto ramp = mesh("gen:wedge?size=3,0.8,5");
    auto underglow = mesh("gen:plane?size=1.6,3.6");

    int count = 1;  // the ground
    // 60 parked cars, each body + glass + 4 tyres + neon = 7 meshes → 420.
    for (int i = 0; i < 60 && count < 1000; ++i) {
        float x = float(i % 12) * 3.0f - 16.5f, z = float(i / 12) * 12.0f + 4.0f;
        prop("Car", body, {paints[size_t(i) % paints.size()]}, {x, 0, z}, 90);
        prop("Glass", cabinGlass, {glass}, {x, 1.15f, z - 0.2f});
        for (int w = 0; w < 4; ++w)
            prop("Tyre", tyre, {rubber}, {x + ((w & 1) ? 0.8f : -0.8f), 0.34f, z + ((w & 2) ? 1.3f : -1.3f)});
        prop("Neon", underglow, {neon}, {x, 0.02f, z});
        count += 7;
    }
    // Lamp posts with heads and lights → 2 meshes each.
    for (int i = 0; i < 40 && count < 1000; ++i) {
        float x = (i % 2 ? 20.0f : -20.0f), z = float(i / 2) * 6.0f;
        prop("Post", post, {grey}, {x, 2.5f, z});
        prop("Lamp", lampHead, {kerbPaint}, {x, 5.1f, z});
        if (i < 8) {
            GameObject* lamp = GameObject::Create("Lamp Light");
            lamp->transform()->setPosition({x, 4.8f, z});
            Light* l = lamp->AddComponent<Light>();
            l->range = 12;
            l->intensity = 0.6f;
            l->color = Color(1, 0.9f, 0.7f);
        }
        count += 2;
    }
    for (int i = 0; i < 10 && count < 1000; ++i, ++count)
        prop("Ramp", ramp, {grey}, {float(i) * 4.0f - 18.0f, 0.4f, 80});
    for (int i = 0; count < 1000; ++i, ++count) {
        if (i % 2)
            prop("Kerb", kerb, {kerbPaint},
                 {float(i % 24) * 1.6f - 19.0f, 0.0f, float(i / 24) * 5.5f + 1.0f});
        else
            prop("Cone", cone, {orange}, {float(i % 30) * 1.3f - 19.0f, 0.35f, float(i / 30) * 4.0f + 2.0f});
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* plate = GameObject::Create("Plate");
        plate->transform()->setPosition({float(i) * 3.0f - 16.5f, 0.5f, 1.9f});
        TextMesh* t = plate->AddComponent<TextMesh>();
        t->text = "34 OTO " + std::to_string(100 + i);
        t->characterSize = 0.12f;
        t->color = Color(0.1f, 0.1f, 0.1f);
    }

    // 200 UI elements: 100 images (a third of them filled bars and dials) and 100 labels.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        GameObject* e = GameObject::Create("Element");
        auto* rt = e->AddComponent<RectTransform>();
        e->transform()->SetParent(canvas->transform(), false);
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setSizeDelta({150, 60});
        rt->setAnchoredPosition({float(i % 12) * 155.0f + 80.0f, float(i / 12) * 62.0f + 40.0f});
        if (i % 2 == 0) {
            Image* img = e->AddComponent<Image>();
            img->color = Color(0.1f, 0.1f, 0.15f, 0.5f);
            if (i % 6 == 0) {
                img->type = Image::Type::Filled;
                img->fillMethod = Image::FillMethod::Radial360;
                img->setFillAmount(float(i % 10) / 10.0f + 0.05f);
            }
        } else {
            Text* t = e->AddComponent<Text>();
            t->text = "Seviye " + std::to_string(i);
            t->fontSize = 30;
            t->color = Color::white();
        }
    }
}

struct Figures {
    double firstFrameMs = 0;
    double frameCpuMs = 0;
    int drawCalls = 0;
};
Figures g_figures;
Session* g_big = nullptr;

void BM_Frame1000Meshes(benchmark::State& state) {
    oto::Renderer& r = *g_big->renderer;
    std::vector<double> cpu;
    for (auto _ : state) {
        r.drawFrame();
        double ms = r.stats().cpuMilliseconds;
        state.SetIterationTime(ms / 1000.0);
        cpu.push_back(ms);
        r.present();
        r.finish();  // keep the software GPU from queueing frames behind the timed part
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["meshes_drawn"] = r.stats().meshesDrawn;
    state.counters["meshes_culled"] = r.stats().meshesCulled;
    state.counters["frame_ms"] = r.stats().frameMilliseconds;
    state.counters["draw_call_cpu_ms"] = r.stats().drawCallCpuMilliseconds;
    // The median: other work on a busy machine (a build, the software GPU's own threads) pollutes
    // the caches of a frame now and then; the typical frame is what the player gets.
    std::sort(cpu.begin(), cpu.end());
    g_figures.frameCpuMs = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    g_figures.drawCalls = r.stats().drawCalls;
}
// A fixed count: with manual (CPU) time the library would otherwise run until the CPU time alone
// added up to its minimum, many times longer in wall time with a software GPU.
BENCHMARK(BM_Frame1000Meshes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    std::string screenshot;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0)
            screenshot = argv[i] + 13;
        else
            args.push_back(argv[i]);
    }
    oto::Log::setStderr(false);
    {
        // First frame: everything a player waits for before the first picture.
        Session small;
        if (!small.open())
            return 1;
        buildSmallScene();
        small.engine->frame();
        small.renderer->finish();
        g_figures.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
    }
    Session big;
    if (!big.open())
        return 1;
    buildBigScene();
    big.engine->runFrames(3);  // glyphs rasterised, meshes uploaded
    if (!screenshot.empty() && !big.renderer->screenshot(screenshot))
        return 1;
    g_big = &big;

    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_big = nullptr;

    std::printf("figure first_frame_ms %.1f ms\n", g_figures.firstFrameMs);
    std::printf("figure frame_cpu_1000_meshes_ms %.3f ms\n", g_figures.frameCpuMs);
    std::printf("figure draw_calls_1000_meshes %d count\n", g_figures.drawCalls);
    return 0;
}
