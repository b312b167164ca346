#pragma once
// The scene's table of surfaces. One object of a level holds it; the cars look their ground up in it
// by the physics material under each wheel and under each body contact.
#include <memory>
#include <vector>

#include "game/vehicle/ground_material.h"
#include "platform/core/component.h"

namespace oto {

class GroundMaterialManager : public Component {
  public:
    std::vector<GroundMaterial> groundMaterials;

    // The first entry whose physicMaterial is this very material object (a missing material matches
    // an entry whose material is missing too), or nullptr. A linear search: callers cache the result
    // per material.
    GroundMaterial* GetGroundMaterial(const std::shared_ptr<PhysicMaterial>& physicMaterial);
    // The same lookup as a handle that stays safe across frames (none when nothing matches).
    GroundMaterialRef FindGroundMaterial(const std::shared_ptr<PhysicMaterial>& physicMaterial);
};

}  // namespace oto
