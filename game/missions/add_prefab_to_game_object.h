#pragma once
// Puts the small finish-area marker under the level's marker parent "P" when the level starts.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class AddPrefabToGameObject : public Component {
  public:
    static constexpr const char* parentName = "P";
    static constexpr const char* prefabName = "finish_area (1)";
    static constexpr const char* missingMessage = "Parent object or prefab not found!";

    // Pose of the marker under "P": metres, degrees (Euler, applied Z, X, Y) and scale factors. It
    // lies flat (tipped back 90° about X) and is squashed to a thin plate.
    static inline const Vector3 markerLocalPosition{0.0f, 0.18f, -0.76f};
    static inline const Vector3 markerLocalEuler{-90.0f, 0.0f, 0.0f};
    static inline const Vector3 markerLocalScale{0.1f, 0.3f, 0.05f};

    void Start() override;
};

}  // namespace oto
