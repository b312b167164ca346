#pragma once
// Modifiye: the player's customisation on the car in a level. It sits on the car prefab, so every
// level scene that places the car has it, and applies the stored choices once when the car starts:
// plate text, suspension and camber, the chosen spoiler, decal, details and exhaust, the rim set,
// body colour, neon glow, window tint and cover texture (the level's own tint tables).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace oto {

class Material;
class Slider;
class TextMesh;
class Texture;
class WheelCollider;

class Modifiye : public Component {
  public:
    static constexpr int kRimSets = 21;

    Ref<TextMesh> plaka;   // the front plate's text
    Ref<TextMesh> plaka2;  // the rear plate's text
    std::string plakaString;
    // The four wheel colliders: 0 and 1 the front pair, 2 and 3 the rear pair.
    std::vector<Ref<WheelCollider>> wc;
    std::vector<Ref<GameObject>> spoyler;
    std::vector<Ref<GameObject>> decal;
    std::vector<Ref<GameObject>> detail;
    std::vector<Ref<GameObject>> detailon;
    std::vector<Ref<GameObject>> egzoz;
    // Rim sets j_0 .. j_20, four rim objects each (one per wheel).
    std::vector<Ref<GameObject>> j_0, j_1, j_2, j_3, j_4, j_5, j_6, j_7, j_8, j_9, j_10, j_11, j_12, j_13,
        j_14, j_15, j_16, j_17, j_18, j_19, j_20;
    // Rim set `index` (0..20).
    std::vector<Ref<GameObject>>& rimSet(int index);
    static const std::array<std::vector<Ref<GameObject>> Modifiye::*, kRimSets> kRimFields;
    std::shared_ptr<Material> mat;                // body
    std::shared_ptr<Material> mat3;               // windows
    std::shared_ptr<Material> neon;               // the glow under the car ("_TintColor")
    std::vector<std::shared_ptr<Texture>> cover;  // entry 0 unused: stock has none
    Ref<GameObject> neonMesh;
    Ref<Slider> slid_left;   // front suspension, when the scene has one
    Ref<Slider> slid_right;  // rear suspension

    int jant_str = 0, spoyler_str = 0, decal_str = 0, detail_str = 0, detailon_str = 0, egzoz_str = 0,
        renk_str = 0, neon_str = 0, camRenk_str = 0, cover_str = 0;

    void Start() override;

    void ResetJant();
    void SetJant(const std::vector<Ref<GameObject>>& set);
    // Front (colliders 0, 1) and rear (2, 3) suspension distance from the sliders; nothing stored.
    void Slider_Left();
    void Slider_Right();

  private:
    void setSuspension(int first, float distance);
    void camber(int collider, float degrees);
};

void registerGarageTypes();

}  // namespace oto
