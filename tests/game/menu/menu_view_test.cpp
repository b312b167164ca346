// The garage view: the category panels sliding in while the turntable turns the car, the suspension
// sliders with their corrections, camber, the plate field, and what the start sequence loads.
#include <cmath>

#include "menu_test_support.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/render.h"
#include "platform/render/text_mesh.h"

namespace oto::menu_test {
namespace {

// Builds a garage scene in JSON on top of the fixture menu and drives the Menu component through
// it, moving sliders through their change handlers and pressing buttons by handler name. Results
// are read back from the controls, from the car on the turntable and from the stored preferences,
// which have to agree. The scene's objects are tied to the Menu's fields by path, so a renamed
// object must be renamed in the paths too. The view has to be started before a slider, wheel or
// panel is looked up, because the lookups use what they find without a null check.
Json rect(const std::string& name, bool active = true) {
    return {{"name", name},
            {"active", active},
            {"transform",
             {{"type", "RectTransform"}, {"anchoredPosition", {1920, 40}}, {"sizeDelta", {400, 400}}}}};
}

// The change call names a method on the Menu of MenuController, so moving the slider in a test
// reaches the menu by the scene's own wiring.
Json slider(const std::string& name, float lo, float hi, float value, const std::string& handler) {
    Json s = rect(name);
    // The outer braces make a list holding one component object. With one pair fewer, the JSON
    // library would read the name and value pairs as a single object.
    s["components"] = {{{"type", "Slider"},
                        {"minValue", lo},
                        {"maxValue", hi},
                        {"value", value},
                        {"onValueChangedCalls",
                         {{{"target", "MenuController"}, {"component", "Menu"}, {"method", handler}}}}}};
    return s;
}

// The fixture menu with a garage car on a turntable (four wheel colliders, a plate), the fourteen
// category panels, the four sliders and the plate field.
Json viewScene() {
    Json scene = menuSceneJson();
    // This reference points into the objects array, and adding to that array may move its
    // elements. The turntable is therefore pushed after the last use of canvas.
    Json& canvas = scene["objects"][0];
    Json colliders = Json::array();
    Json wheels = Json::array();
    // The order fixes the indices the tests use: wheels 0 and 1 are the front pair, 2 and 3 the
    // rear pair.
    for (const char* w : {"FL", "FR", "RL", "RR"}) {
        colliders.push_back(
            {{"name", w}, {"components", {{{"type", "WheelCollider"}, {"suspensionDistance", 0.15}}}}});
        wheels.push_back(std::string("Turntable/Car/Wheels/") + w);
    }
    // The 218 degrees belong to the car. The turntable, whose yaw the tests read, is given no
    // rotation of its own.
    Json car = {{"name", "Car"},
                {"transform", {{"rotation", {0, 218, 0}}}},
                {"children",
                 {{{"name", "Wheels"}, {"children", colliders}},
                  {{"name", "Plate"}, {"components", {{{"type", "TextMesh"}, {"text", "?"}}}}},
                  {{"name", "Plate2"}, {"components", {{{"type", "TextMesh"}, {"text", "?"}}}}}}}};
    // Keys are Menu fields and values are object paths. slid_left and slid_right hold the front
    // and rear sliders, whatever their names suggest. The panel fields are added in the loop
    // below.
    Json fields = {{"platform", "Turntable"},
                   {"wheelCol", wheels},
                   {"plakaText", "Turntable/Car/Plate"},
                   {"plakaText2", "Turntable/Car/Plate2"},
                   {"slid_left", "Canvas/Suspansiyon_btn/Front"},
                   {"slid_right", "Canvas/Suspansiyon_btn/Rear"},
                   {"slid_camberFront", "Canvas/Camber_btn/Front"},
                   {"slid_camberRear", "Canvas/Camber_btn/Rear"},
                   {"plakaField", "Canvas/Plaka_btn/Field"}};
    for (const char* panel :
         {"Renk_btn", "Jant_btn", "Neon_btn", "Spoyler_btn", "Decal_btn", "Detail_btn", "Detailon_btn",
          "Cover_btn", "Egzoz_btn", "Cam_btn", "Suspansiyon_btn", "Camber_btn", "Plaka_btn", "Driver_btn"}) {
        // A panel starts hidden at (1920, 40), the spot of kBackwardExit, so finding it at the
        // centre later proves that it slid in.
        Json p = rect(panel, false);
        p["children"] = Json::array();
        fields[panel] = std::string("Canvas/") + panel;
        if (std::string(panel) == "Suspansiyon_btn") {
            p["children"].push_back(slider("Front", 0.05f, 0.25f, 0.15f, "Slider_Left"));
            p["children"].push_back(slider("Rear", 0.05f, 0.25f, 0.15f, "Slider_Right"));
        } else if (std::string(panel) == "Camber_btn") {
            p["children"].push_back(slider("Front", -8, 8, 0, "Slider_CamberFront"));
            p["children"].push_back(slider("Rear", -8, 8, 0, "Slider_CamberRear"));
        } else if (std::string(panel) == "Plaka_btn") {
            Json field = rect("Field");
            field["components"] = Json::array({{{"type", "InputField"}}});
            p["children"].push_back(field);
        }
        // The panel is copied into the canvas, so its children must be complete by now.
        canvas["children"].push_back(p);
    }
    scene["objects"].push_back({{"name", "Turntable"}, {"children", Json::array({car})}});
    // Looks at top-level objects, where the Menu has to sit. update adds or overwrites the given
    // keys and keeps the Menu's other fields.
    for (Json& o : scene["objects"])
        if (o.contains("components"))
            for (Json& c : o["components"])
                if (c["type"] == "Menu")
                    c.update(fields);
    return scene;
}

class GarageView : public MenuTest {
  protected:
    // The scene names TextMesh and WheelCollider, so their types are registered before it loads.
    // The menu and UI types come from the base fixture.
    void startView() {
        registerRenderTypes();
        registerPhysicsTypes();
        startMenu(viewScene());
    }
    // Takes a path below the canvas, because both the suspension and the camber panel have a Front
    // and a Rear.
    Slider* slider(const std::string& path) { return object("Canvas/" + path)->GetComponent<Slider>(); }
    WheelCollider* wheel(int i) { return menu()->wheelCol[size_t(i)].get(); }
    float yaw() { return object("Turntable")->transform()->eulerAngles().y; }
};

// Moves a slider as the player does: its change handler runs.
void drag(Slider* s, float value) {
    // setValue reports the change, unlike SetValueWithoutNotify, so the handler's effects can be
    // checked right after the call without running a frame.
    s->setValue(value);
}

// The correction is not symmetric: a far move of the front takes the rear to 0.18 from either
// side, while a far move of the rear takes the front to 0.07 or 0.13.
TEST_F(GarageView, SuspensionSlidersCorrectEachOtherAndStoreTheirValues) {
    struct Case {
        const char* what;
        float front0, rear0;  // where the sliders stand before the move (set quietly)
        bool moveFront;       // the front slider is moved (else the rear)
        float to;
        float wantFront, wantRear;
    };
    // clang-format off
    const Case cases[] = {
        {"front down to 0.05 with the rear at 0.2: the rear comes down to 0.18", 0.15f, 0.20f, true, 0.05f, 0.05f, 0.18f},
        {"front up to 0.25 with the rear at 0.1: the rear is raised to 0.18",     0.15f, 0.10f, true, 0.25f, 0.25f, 0.18f},
        {"front to 0.1 with the rear at 0.15: nothing else moves",                0.15f, 0.15f, true, 0.10f, 0.10f, 0.15f},
        {"rear down to 0.06 with the front at 0.1: the front becomes 0.07",       0.10f, 0.15f, false, 0.06f, 0.07f, 0.06f},
        {"rear up to 0.24 with the front at 0.12: the front becomes 0.13",        0.12f, 0.15f, false, 0.24f, 0.13f, 0.24f},
        {"rear to 0.2 with the front at 0.15: nothing else moves",                0.15f, 0.15f, false, 0.20f, 0.15f, 0.20f},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new engine with an empty store keeps a value stored by one row from satisfying the
        // next row's checks.
        restart();
        startView();
        // Set quietly, because a handler run here would store values and could correct the pair
        // before the move under test.
        slider("Suspansiyon_btn/Front")->SetValueWithoutNotify(c.front0);
        slider("Suspansiyon_btn/Rear")->SetValueWithoutNotify(c.rear0);
        drag(slider(c.moveFront ? "Suspansiyon_btn/Front" : "Suspansiyon_btn/Rear"), c.to);
        EXPECT_NEAR(slider("Suspansiyon_btn/Front")->value(), c.wantFront, 1e-6) << c.what;
        EXPECT_NEAR(slider("Suspansiyon_btn/Rear")->value(), c.wantRear, 1e-6) << c.what;
        EXPECT_NEAR(wheel(0)->suspensionDistance, c.wantFront, 1e-6) << c.what;
        EXPECT_NEAR(wheel(1)->suspensionDistance, c.wantFront, 1e-6) << c.what;
        // In the two rows without a correction the unmoved slider stands at 0.15, the travel the
        // scene gives the wheels. Another value there would not match, since a quiet set runs no
        // handler.
        EXPECT_NEAR(wheel(2)->suspensionDistance, c.wantRear, 1e-6) << c.what;
        EXPECT_NEAR(wheel(3)->suspensionDistance, c.wantRear, 1e-6) << c.what;
        // Each side is stored when its handler ran (moved, or corrected by the other's).
        if (c.moveFront || c.wantFront != c.front0) {
            EXPECT_NEAR(Prefs::GetFloat("sus_on", -1), c.wantFront, 1e-6) << c.what;
        }
        // In the first row the rear goes from 0.20 to 0.18, so its stored value is checked. In the
        // third it stays at 0.15 and the check is skipped. The fallback of -1 lies outside the
        // slider's range, so a missing key fails.
        if (!c.moveFront || c.wantRear != c.rear0) {
            EXPECT_NEAR(Prefs::GetFloat("sus_arka", -1), c.wantRear, 1e-6) << c.what;
        }
    }
}

TEST_F(GarageView, CamberTiltsTheWheelsOppositeWaysAndIsStored) {
    startView();
    drag(slider("Camber_btn/Front"), 4);
    // Angles are read back in 0..360, so this folds them to a signed value: 356 becomes -4.
    auto z = [&](int i) {
        float a = wheel(i)->transform()->localEulerAngles().z;
        return a > 180 ? a - 360 : a;
    };
    EXPECT_NEAR(z(0), -4, 1e-3);
    EXPECT_NEAR(z(1), 4, 1e-3);
    EXPECT_NEAR(z(2), 0, 1e-3);
    // The store keeps the slider's own value, not the mirrored angle of a wheel.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("camber_on", 0), 4);
    drag(slider("Camber_btn/Rear"), -2.5f);
    EXPECT_NEAR(z(2), 2.5f, 1e-3);
    EXPECT_NEAR(z(3), -2.5f, 1e-3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("camber_arka", 0), -2.5f);
    // Absolute angles: a second move replaces the first.
    drag(slider("Camber_btn/Front"), 1);
    // Adding to the earlier 4 would give -5 here.
    EXPECT_NEAR(z(0), -1, 1e-3);
}

TEST_F(GarageView, StartLoadsTheSlidersAndTheWheelsWithoutStoringOrCorrecting) {
    // A stored pair that a handler would correct (front 0.05 with rear 0.2) stays as it is at start.
    Prefs::SetFloat("sus_on", 0.05f);
    // Stored before the view starts, since the start sequence reads them. The rear camber is left
    // out on purpose, to cover a missing key.
    Prefs::SetFloat("sus_arka", 0.2f);
    Prefs::SetFloat("camber_on", 3);
    startView();
    EXPECT_NEAR(slider("Suspansiyon_btn/Front")->value(), 0.05f, 1e-6);
    EXPECT_NEAR(slider("Suspansiyon_btn/Rear")->value(), 0.2f, 1e-6);
    // A run of the front handler would have stored 0.18 here.
    EXPECT_NEAR(Prefs::GetFloat("sus_arka", 0), 0.2f, 1e-6);
    EXPECT_NEAR(wheel(2)->suspensionDistance, 0.2f, 1e-6);
    EXPECT_NEAR(slider("Camber_btn/Front")->value(), 3, 1e-6);
    float a = wheel(0)->transform()->localEulerAngles().z;
    EXPECT_NEAR(a > 180 ? a - 360 : a, -3, 1e-3);
    EXPECT_NEAR(slider("Camber_btn/Rear")->value(), 0, 1e-6);
}

TEST_F(GarageView, PlateFieldStoresAndShowsTheTextEvenWhenEmpty) {
    startView();
    // With nothing stored, the default text replaces the scene's question mark on both plates.
    EXPECT_EQ(object("Turntable/Car/Plate")->GetComponent<TextMesh>()->text, "MELU GAMES");
    EXPECT_EQ(object("Turntable/Car/Plate2")->GetComponent<TextMesh>()->text, "MELU GAMES");
    auto* field = object("Canvas/Plaka_btn/Field")->GetComponent<InputField>();
    field->setText("34 OTO 34");
    // This scene wires no call to the field, so the test presses the handler itself after setting
    // the text.
    press("PlakaField");
    EXPECT_EQ(Prefs::GetString("plaka", "?"), "34 OTO 34");
    EXPECT_EQ(object("Turntable/Car/Plate")->GetComponent<TextMesh>()->text, "34 OTO 34");
    EXPECT_EQ(object("Turntable/Car/Plate2")->GetComponent<TextMesh>()->text, "34 OTO 34") << "both ends";
    field->setText("");
    press("PlakaField");
    // HasKey tells a stored empty text from a missing one.
    EXPECT_TRUE(Prefs::HasKey("plaka"));
    EXPECT_EQ(Prefs::GetString("plaka", "?"), "");
    EXPECT_EQ(object("Turntable/Car/Plate")->GetComponent<TextMesh>()->text, "");
}

TEST_F(GarageView, EachCategoryTurnsTheTurntableToItsSideAndBackHome) {
    struct Case {
        const char* open;
        const char* back;
        const char* panel;
        float angle;
    };
    // clang-format off
    const Case cases[] = {
        {"Renk", "Renk_back", "Renk_btn", 15},          {"Jant", "Jant_back", "Jant_btn", 20},
        {"Neon", "Neon_back", "Neon_btn", 10},          {"Spoyler", "Spoyler_back", "Spoyler_btn", 35},
        {"Decal", "Decal_back", "Decal_btn", -80},      {"Detail", "Detail_back", "Detail_btn", 90},
        {"DetailOn", "Detail_onback", "Detailon_btn", -90}, {"Cover", "Cover_back", "Cover_btn", 20},
        {"Egzoz", "Egzoz_back", "Egzoz_btn", 90},       {"Cam", "Cam_back", "Cam_btn", -20},
        {"Suspansiyon", "Suspansiyon_back", "Suspansiyon_btn", 20}, {"Camber", "Camber_back", "Camber_btn", -30},
        {"Plaka", "Plaka_back", "Plaka_btn", 100},      {"Driver", "Driver_back", "Driver_btn", -70},
    };
    // clang-format on
    startView();
    // The garage panel is opened first and given time to arrive, because the rows check that it
    // leaves and returns.
    press("Garage");
    runFor(1.1);
    ASSERT_TRUE(active("Canvas/Garage"));
    for (const Case& c : cases) {
        press(c.open);
        EXPECT_TRUE(active(std::string("Canvas/") + c.panel)) << c.open;
        runFor(3.05);
        // Yaw is read in 0..360, so a turn to -80 is expected as 280.
        const float want = c.angle < 0 ? c.angle + 360 : c.angle;
        EXPECT_NEAR(yaw(), want, 0.05) << c.open;
        EXPECT_TRUE(near2(localXY(std::string("Canvas/") + c.panel), kCentre)) << c.open;
        EXPECT_FALSE(active("Canvas/Garage")) << c.open << ": the garage panel slid out";
        press(c.back);
        runFor(3.05);
        // Rounding may leave home just below a full turn, such as 359.97, so both ends of the
        // range count. The rows share one engine, and the next one starts from here.
        const float home = yaw();
        EXPECT_TRUE(home < 0.05 || home > 359.95) << c.back << " leaves the turntable at " << home;
        EXPECT_TRUE(active("Canvas/Garage")) << c.back;
        EXPECT_FALSE(active(std::string("Canvas/") + c.panel)) << c.back;
    }
}

TEST_F(GarageView, TheTurntableTakesThreeSecondsEasingOut) {
    startView();
    press("Spoyler");
    runFor(0.5);
    // A steady turn would stand near 5.8 of its 35 degrees after half a second of three. The bound
    // below asks for more than 21.
    const float early = yaw();
    runFor(1.0);
    const float mid = yaw();
    // Exponential ease-out: most of the turn is done in the first half second, none is overshot.
    EXPECT_GT(early, 35 * 0.6f);
    EXPECT_LT(early, 35.0f);
    EXPECT_GT(mid, early);
    EXPECT_LE(mid, 35.01f);
}

}  // namespace
}  // namespace oto::menu_test
