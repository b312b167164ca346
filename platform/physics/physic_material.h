#pragma once
// Surface properties of a collider: how much it grips and how much it bounces. A material is shared
// by every collider that points at it and is told apart by identity, not by value: two materials
// with the same numbers are still two surfaces (the car's ground lookup keys on the material object).
//
// Materials come from small JSON assets, {"friction": 0.9, "bounciness": 0}, loaded through
// Resources::Load<PhysicMaterial>("physics/asphalt.json"), or are made in code with
// std::make_shared<PhysicMaterial>(). In scene files a material field is the asset's path string, or
// null for none.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/field_codec_fwd.h"

namespace oto {

// How the values of the two touching materials make the value used by the contact.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial {
  public:
    PhysicMaterial();
    explicit PhysicMaterial(std::string name);

    std::string name;
    float friction = 0.6f;    // Coulomb coefficient while sliding, 0..2 (0 ice, ~0.9 dry asphalt)
    float bounciness = 0.0f;  // restitution, 0 (no bounce) .. 1 (keeps all its speed)
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The asset path under assets/ it was loaded from; empty for a material made in code.
    const std::string& assetPath() const { return m_assetPath; }
    // A number unique to this material for the whole run (scene files of clones refer to
    // materials made in code by it).
    uint64_t instanceId() const { return m_instanceId; }

    // Resources::Load hook. A missing file, bad JSON, an unknown key or a value out of range gives
    // nullptr and `error` naming the file and the field.
    static std::shared_ptr<PhysicMaterial> loadAsset(const std::string& fullPath, std::string& error);
    // The material made in code with this instance id, while something still holds it.
    static std::shared_ptr<PhysicMaterial> findInstance(uint64_t instanceId);

    static float combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

  private:
    std::string m_assetPath;
    uint64_t m_instanceId;
};

// Scene-file form: the asset path ("physics/asphalt.json"), null for none, or {"instance": id} for a
// material made in code (only clones write that form).
template <>
struct FieldCodec<std::shared_ptr<PhysicMaterial>> {
    static void read(const Json& j, std::shared_ptr<PhysicMaterial>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<PhysicMaterial>& v, SaveContext& ctx);
};

}  // namespace oto
