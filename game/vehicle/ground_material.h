#pragma once
// A kind of surface the car can drive on (asphalt, grass, sand), told apart by the physics material
// of the ground's collider.
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/physics/physic_material.h"

namespace oto {

// Hard surfaces crack on impacts and screech; soft ones thud and rustle (vehicle audio, contacts).
enum class SurfaceType { Hard, Soft };

struct GroundMaterial {
    std::shared_ptr<PhysicMaterial>
        physicMaterial;             // the material that identifies this surface (by identity)
    float grip = 1.0f;              // multiplier of the tyre force limit, >= 0 (1 dry asphalt)
    float drag = 0.0f;              // ground drag coefficient, >= 0: slows wheels rolling in it (sand, grass)
    Ref<GameObject> marksRenderer;  // tyre-marks drawer of this surface (tyre effects)
    Ref<GameObject> particleEmitter;  // tyre smoke / dust of this surface (tyre effects)
    SurfaceType surfaceType = SurfaceType::Hard;
};

class GroundMaterialManager;

// Where a wheel or a contact found its surface: an entry of a scene's GroundMaterialManager, held as
// a handle so a destroyed manager reads as "no material" instead of a dangling pointer.
struct GroundMaterialRef {
    Ref<GroundMaterialManager> manager;
    int index = -1;  // into manager->groundMaterials; -1 for none

    GroundMaterial* get() const;  // nullptr when none, the manager is gone or the index is out of range
    GroundMaterial* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const GroundMaterialRef& o) const { return get() == o.get(); }
};

}  // namespace oto
