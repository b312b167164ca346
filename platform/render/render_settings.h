#pragma once
// Scene-wide look: the sun, ambient light, fog, sky gradient and shadows. A scene file may carry
// them in its top-level "settings" object (every key optional, defaults below):
//   "settings": {"sunDirection": [-0.4, -1, 0.3], "sunColor": "#fff5e0", "sunIntensity": 0.85,
//                "ambientSkyColor": …, "ambientEquatorColor": …, "ambientGroundColor": …,
//                "fog": true, "fogMode": "Linear", "fogColor": …, "fogStartDistance": 60,
//                "fogEndDistance": 400, "fogDensity": 0.01, "skyTopColor": …, "skyHorizonColor": …,
//                "skyGroundColor": …, "shadows": true, "shadowDistance": 70, "shadowStrength": 0.6}
// Game code may change current() at run time; the next scene load starts again from the file.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/math/math.h"

namespace oto {

class Scene;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    Vector3 sunDirection{-0.4f, -1.0f, 0.3f};  // the way sunlight travels (normalised when used)
    Color sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 0.85f;  // 0..8
    // Hemisphere ambient: from the sky above, the horizon, and bounced off the ground below.
    Color ambientSkyColor{0.46f, 0.50f, 0.58f};
    Color ambientEquatorColor{0.40f, 0.41f, 0.43f};
    Color ambientGroundColor{0.30f, 0.29f, 0.27f};
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.80f, 0.88f, 0.96f};
    float fogStartDistance = 60;  // metres (Linear)
    float fogEndDistance = 400;   // metres (Linear), > start
    float fogDensity = 0.01f;     // per metre (Exponential, ExponentialSquared), 0..1
    Color skyTopColor{0.30f, 0.56f, 0.92f};
    Color skyHorizonColor{0.80f, 0.88f, 0.96f};
    Color skyGroundColor{0.55f, 0.57f, 0.58f};
    bool shadows = true;
    float shadowDistance = 70;    // metres from the camera that get sun shadows, 1..500
    float shadowStrength = 0.6f;  // 0 (no darkening) .. 1 (shadowed parts get ambient only)

    // The settings in force (process-wide, like the engine's other statics).
    static RenderSettings& current();
    // Defaults overlaid with a "settings" object; false and `error` ("fogMode: …") for a bad one,
    // leaving `out` unchanged.
    static bool fromJson(const nlohmann::json& settings, RenderSettings& out, std::string& error);
    // current() = defaults + the scene's "settings"; a bad object is logged with the scene's file
    // and leaves the defaults.
    static void applyScene(const Scene& scene);
};

}  // namespace oto
