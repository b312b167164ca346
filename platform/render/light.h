#pragma once
// Lights besides the sun's scene settings: street lamps and headlights (point and spot). A
// Directional light in the scene takes the place of the settings' sun (its forward axis is the
// direction the light travels).
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
  public:
    ~Light() override;

    LightType type = LightType::Point;  // "lightType" in scene files
    Color color = Color::white();
    float intensity = 1;   // multiplier, 0..8
    float range = 10;      // metres: the light fades to nothing at this distance (point, spot)
    float spotAngle = 30;  // full cone angle in degrees, 1..179 (spot)
    bool shadows = false;  // the sun only: casts the scene's shadow map

    static const std::vector<Light*>& allLights();

    void OnEnable() override;
    void OnDisable() override;

  private:
    size_t m_slot = SIZE_MAX;
};

}  // namespace oto
