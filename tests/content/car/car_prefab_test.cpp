// The player car's prefab as the rest of the game relies on it: it loads cleanly, its objects sit at
// the paths the controls, cameras and garage look for, its lamps are on the right sides, the driver
// sits in the seat, the wipers sweep the glass and the footprint is a city car's.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/level_flow/driver_instantiate.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/vehicle/vehicle_audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/prefs.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/text_mesh.h"
#include "platform/sdk/driver_animation.h"
#include "tests/content/car/car_test_support.h"

namespace oto::car_test {
namespace {

// Each test starts from the fresh engine that the inherited SetUp makes and calls loadCar itself,
// which leaves room to write Prefs before the car is built.
class CarPrefabTest : public CarTest {};

// World-space box round every vertex of the renderers at and under `go` (inactive ones too).
Bounds meshBounds(GameObject* go) {
    // Must be given an object, not null. When no mesh is found the default-constructed box comes
    // back, so callers look at objects known to have a mesh.
    Bounds b;
    bool first = true;
    for (MeshFilter* mf : go->GetComponentsInChildren<MeshFilter>(true)) {
        if (!mf->sharedMesh)
            continue;
        const Matrix4x4 m = mf->transform()->localToWorldMatrix();
        for (const Vector3& v : mf->sharedMesh->vertices) {
            const Vector3 w = Vector3(m * Vector4(v, 1));
            if (first) {
                // The first vertex seeds a box of zero extent at that point. Growing a default box
                // instead could pull in a place where the car has no vertex and spoil the min and
                // max checks.
                b = {w, Vector3(0)};
                first = false;
            } else {
                b.Encapsulate(w);
            }
        }
    }
    return b;
}

TEST_F(CarPrefabTest, LoadsWithoutAContentErrorOrWarning) {
    loadCar();
    // Five frames are 0.1 s of play, enough for trouble in the first updates to be logged as well
    // as trouble while loading.
    steps(5);
    // SetUp clears the log before it makes the engine, so this covers type registration, the scene
    // load and the frames above.
    for (const LogLine& line : Log::lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.message;
    EXPECT_TRUE(vc->enabled()) << "the wheel set-up was accepted";
    EXPECT_EQ(vc->wheelData.size(), 4u);
}

TEST_F(CarPrefabTest, ObjectsSitAtThePathsTheGameUses) {
    loadCar();
    // The root's components.
    EXPECT_NE(root->GetComponent<VehicleStandardInput>(), nullptr);
    EXPECT_NE(root->GetComponent<CollisionDetect>(), nullptr);
    EXPECT_NE(root->GetComponent<mission_failed>(), nullptr);
    EXPECT_NE(root->GetComponent<DriverInstantiate>(), nullptr);
    EXPECT_NE(root->GetComponent<VehicleAudio>(), nullptr);
    ASSERT_NE(root->GetComponent<GearBox>(), nullptr);
    EXPECT_FALSE(root->GetComponent<GearBox>()->enabled()) << "the panel enables it for a manual gearbox";

    GameObject* bodyObject = child("Body");
    ASSERT_NE(bodyObject, nullptr);
    EXPECT_EQ(bodyObject->tag, "Player");
    EXPECT_EQ(bodyObject->layer, 0);
    EXPECT_GE(bodyObject->GetComponents<BoxCollider>().size(), 1u);

    GameObject* eyes = child("Anchors/Interior");
    ASSERT_NE(eyes, nullptr);
    // A dot product of unit vectors above 0.999 allows about 2.6 degrees between the eye line and
    // the car's nose.
    EXPECT_GT(Vec3::Dot(eyes->transform()->forward(), root->transform()->forward()), 0.999f);
    // Local positions are relative to Anchors, so these limits read as car coordinates only while
    // Anchors itself sits at the car's origin.
    EXPECT_LT(eyes->transform()->localPosition().x, -0.2f) << "the driver sits on the left";
    EXPECT_NEAR(eyes->transform()->localPosition().y, 1.15f, 0.1f);

    GameObject* mirror = child("Mirror/MirrorCam");
    ASSERT_NE(mirror, nullptr);
    Camera* cam = mirror->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_EQ(cam->targetTexture->name(), "mirror");
    EXPECT_EQ(cam->targetTexture->width(), 480);
    EXPECT_EQ(cam->targetTexture->height(), 120);
    // Below -0.95 means within about 18 degrees of straight back, which leaves room for the
    // downward tilt checked next.
    EXPECT_LT(Vec3::Dot(mirror->transform()->forward(), root->transform()->forward()), -0.95f)
        << "looks back";
    // Nearly level, a little down, with a narrow vertical view: the road and the cars behind fill the
    // mirror, not the tarmac just behind the bumper (nor the sky).
    const float down = std::asin(-mirror->transform()->forward().y) * 180.0f / 3.14159265f;
    // The forward vector has length 1, so its y is the sine of the pitch: a y of -0.035 gives
    // about 2 degrees down, inside the 0 to 4 allowed.
    EXPECT_GT(down, 0.0f) << "looks a little down";
    EXPECT_LT(down, 4.0f) << "nearly level";
    EXPECT_LE(cam->fieldOfView, 30.0f) << "a narrow vertical view";

    for (const char* lamp :
         {"Lights/SignalLeft", "Lights/SignalRight", "Lights/HazardInterior", "Lights/Brake"}) {
        SCOPED_TRACE(lamp);
        GameObject* go = child(lamp);
        ASSERT_NE(go, nullptr);
        // The lookup by path has to find a lamp that is switched off, because that is the state
        // the car loads in.
        EXPECT_FALSE(go->activeSelf()) << "off until switched on";
        MeshRenderer* r = go->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_FALSE(r->sharedMaterials.empty());
        EXPECT_EQ(r->sharedMaterials[0]->shaderKind(), ShaderKind::Unlit) << "lit up, whatever the sun";
    }

    const struct {
        const char* path;
        Vector3 rest;
    } wipers[] = {{"Wipers/WiperL", {-32, -10, 0}}, {"Wipers/WiperR", {-44, -10, 0}}};
    for (const auto& w : wipers) {
        SCOPED_TRACE(w.path);
        GameObject* go = child(w.path);
        ASSERT_NE(go, nullptr);
        // The angle between the two rotations is compared, not their Euler numbers, since one
        // rotation can be written in several ways: -32 and 328 degrees about X are the same pose.
        const float angle =
            Quat::Angle(go->transform()->localRotation(), Quat::Euler(w.rest.x, w.rest.y, w.rest.z));
        EXPECT_LT(angle, 0.05f);
    }

    GameObject* horn = child("Audio/Horn");
    ASSERT_NE(horn, nullptr);
    AudioSource* hornSource = horn->GetComponent<AudioSource>();
    ASSERT_NE(hornSource, nullptr);
    EXPECT_NE(hornSource->clip, nullptr);
    EXPECT_FALSE(hornSource->loop);
    EXPECT_EQ(hornSource->spatialBlend, 0.0f) << "2D";
    EXPECT_FALSE(hornSource->playOnAwake);
}

TEST_F(CarPrefabTest, PaintGlassAndNeonAreTheMaterialsTheGarageRecolours) {
    loadCar();
    // Gives the material in the first slot of the object at `path`, or null when the object, its
    // renderer or its materials are missing, so one ASSERT_NE at the call covers all three.
    auto first = [&](const std::string& path) -> Material* {
        GameObject* go = child(path);
        if (!go)
            return nullptr;
        MeshRenderer* r = go->GetComponent<MeshRenderer>();
        return r && !r->sharedMaterials.empty() ? r->sharedMaterials[0].get() : nullptr;
    };
    Material* paint = first("Body/Shell");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->source, "materials/cars/mat.json");
    // Shared by everything painted: one colour change repaints the whole car.
    EXPECT_EQ(paint, first("Body/Mirrors"));
    // The paint is the most saturated colour of the car.
    auto saturation = [](const Color& c) {
        // Saturation as in HSV: (0.8, 0.1, 0.2) gives (0.8 - 0.1) / 0.8 = 0.875 and passes, while
        // a grey gives 0. Black has no highest channel to divide by, so it counts as 0.
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi > 0 ? (hi - lo) / hi : 0.0f;
    };
    EXPECT_GT(saturation(paint->color()), 0.75f);

    Material* glass = first("Body/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->source, "materials/cars/mat3.json");
    EXPECT_TRUE(glass->isTransparent());
    EXPECT_LT(glass->color().a, 0.8f) << "see-through";

    GameObject* neon = child("Body/Neon");
    ASSERT_NE(neon, nullptr);
    EXPECT_FALSE(neon->activeSelf());
    Material* glow = first("Body/Neon");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->source, "materials/cars/neon.json");
    EXPECT_EQ(glow->shaderKind(), ShaderKind::UnlitTint);
    // The neon is inactive at this point; it can still be measured because meshBounds takes in
    // inactive renderers.
    const Bounds nb = meshBounds(neon);
    EXPECT_LT(nb.max().y, 0.05f) << "a glow on the ground";
    // The body shell is about 4.1 long (see FootprintAndSizeAreACityHatchbacks), so a longer glow
    // shows beyond it.
    EXPECT_GT(nb.size().z, 4.1f) << "reaching past the body";
}

TEST_F(CarPrefabTest, PlatesCarryTheDefaultTextFrontAndBack) {
    loadCar();
    for (const char* plate : {"Body/PlateFront", "Body/PlateRear"}) {
        SCOPED_TRACE(plate);
        GameObject* go = child(plate);
        ASSERT_NE(go, nullptr);
        TextMesh* text = go->GetComponent<TextMesh>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "MELU GAMES");
        // Text is read from the object's -Z side: that side must face away from the car.
        const Vector3 out = -go->transform()->forward();
        // Signed distance of the plate along the car's nose direction, positive in front and
        // negative behind. It is measured from the world origin, which is where loadCar puts the
        // car.
        const float along = Vec3::Dot(go->transform()->position(), root->transform()->forward());
        // Multiplying by `along` lets one check serve both ends. A rear plate at -2 that faces
        // back gives -1 * -2 = 2, above 0.9 * 2 = 1.8; turned round it would give -2 and fail.
        EXPECT_GT(Vec3::Dot(out, root->transform()->forward()) * along, 0.9f * std::fabs(along))
            << "readable from outside";
        EXPECT_GT(std::fabs(along), 1.9f) << "at the end of the car";
    }
}

TEST_F(CarPrefabTest, IndicatorsAndBrakeLampsAreWhereTheyShouldBe) {
    loadCar();
    // World axes stand for the car's own axes here, as the car is at the origin and no frame has
    // moved it: +X is right and +Z is forward.
    const Bounds left = meshBounds(child("Lights/SignalLeft"));
    const Bounds right = meshBounds(child("Lights/SignalRight"));
    // The inner edge of each box is tested, so no vertex of a lamp may come nearer the centre line
    // than 0.3.
    EXPECT_LT(left.max().x, -0.3f) << "left is -X";
    EXPECT_GT(right.min().x, 0.3f);
    // Each side blinks at the front, the flank and the back.
    for (const Bounds& b : {left, right}) {
        // One box spans all lamps of a side, so its reach to the front and to the back is what
        // shows that both ends have one.
        EXPECT_GT(b.max().z, 1.9f);
        EXPECT_LT(b.min().z, -1.8f);
    }
    const Bounds brake = meshBounds(child("Lights/Brake"));
    // For rear lamps the foremost vertex is the one that matters, and for the headlamps below the
    // rearmost: if it is far enough along, so is the rest.
    EXPECT_LT(brake.max().z, -1.4f) << "brake lamps only at the back";
    EXPECT_LT(brake.min().x, -0.6f);
    EXPECT_GT(brake.max().x, 0.6f);
    EXPECT_LT(meshBounds(child("Lights/Reverse")).max().z, -1.8f);
    const Bounds head = meshBounds(child("Lights/Head"));
    EXPECT_GT(head.min().z, 1.8f) << "headlamps only at the front";
}

TEST_F(CarPrefabTest, FootprintAndSizeAreACityHatchbacks) {
    loadCar();
    Bounds colliders;
    bool first = true;
    for (BoxCollider* box : child("Body")->GetComponents<BoxCollider>()) {
        // Bounds takes a centre and half extents. Only the centre goes through the transform; the
        // size is used as stored, so the result is a world box only while Body is neither turned
        // nor scaled.
        const Bounds b{box->transform()->TransformPoint(box->center()), box->size() * 0.5f};
        if (first) {
            colliders = b;
            first = false;
        } else {
            colliders.Encapsulate(b);
        }
    }
    EXPECT_NEAR(colliders.size().x, 1.8f, 0.05f);
    EXPECT_NEAR(colliders.size().z, 4.1f, 0.05f);
    EXPECT_NEAR(colliders.max().y, 1.43f, 0.05f);
    EXPECT_GT(colliders.min().y, 0.15f) << "clear of kerbs";
    // With a length of 4.1 this centre puts the ends near z = -1.975 and 2.125, which is what the
    // lamp and plate limits in the other tests are measured against.
    EXPECT_NEAR(colliders.center.z, 0.075f, 0.1f) << "the origin between the axles";

    const Bounds shell = meshBounds(child("Body/Shell"));
    EXPECT_NEAR(shell.size().x, 1.78f, 0.03f);
    EXPECT_NEAR(shell.size().z, 4.10f, 0.03f);
    EXPECT_NEAR(shell.max().y, 1.45f, 0.02f);
    // The collider wraps the body it stands for.
    EXPECT_NEAR(shell.min().z, colliders.min().z, 0.02f);
    EXPECT_NEAR(shell.max().z, colliders.max().z, 0.02f);
}

TEST_F(CarPrefabTest, EveryDriverFigureSitsInsideTheCabin) {
    for (int driver = 0; driver <= 10; ++driver) {
        SCOPED_TRACE(driver);
        // gtest runs SetUp once for the whole test, so the loop ends the engine and makes a new
        // one for each driver. The last engine is left to the fixture's own TearDown.
        TearDown();
        SetUp();
        // The choice has to be stored before loadCar: no frame is stepped afterwards, and the
        // figure is expected as soon as the scene has loaded.
        Prefs::SetInt("driver", driver);
        loadCar();
        EXPECT_FALSE(Log::contains("driver", LogLevel::Warning)) << "every garage choice has a figure";
        GameObject* figure = nullptr;
        for (int i = 0; i < root->transform()->childCount(); ++i) {
            GameObject* c = root->transform()->GetChild(i)->gameObject();
            // The whole tag is compared, not its beginning, so "driver1" is not taken for
            // "driver10".
            if (c->tag == "driver" + std::to_string(driver))
                figure = c;
        }
        ASSERT_NE(figure, nullptr);
        EXPECT_NE(figure->GetComponent<DriverAnimation>(), nullptr);
        const Bounds b = meshBounds(figure);
        // The car's centre line is x = 0, so the figure may reach at most 5 cm past it towards the
        // passenger side.
        EXPECT_GT(b.min().x, -0.75f);
        EXPECT_LT(b.max().x, 0.05f) << "in the left seat";
        EXPECT_GT(b.min().y, 0.25f) << "above the floor";
        EXPECT_LT(b.max().y, 1.38f) << "under the roof";
        EXPECT_GT(b.min().z, -1.0f);
        EXPECT_LT(b.max().z, 0.80f) << "behind the dashboard";
        // The eye anchor is in the figure's head.
        const Vector3 eyes = child("Anchors/Interior")->transform()->position();
        EXPECT_TRUE(b.Contains(eyes));
    }
}

TEST_F(CarPrefabTest, TheBoughtExhaustPlaysItsOwnEngineNote) {
    // The garage stores "egzoz" and "egzozSound" together; the engine source plays that exhaust's
    // note from the first frame, the stock exhaust (and any stored value out of the catalogue) the
    // car's own. The exhaust part shows on the body as before.
    struct Case {
        int stored;
        const char* clip;
        const char* part;  // exhaust shown on the body, nullptr when not checked
    };
    // 1 and 20 are the lowest and highest values with a note of their own, 7 and 12 lie between
    // them, and 21 and -3 fall outside and must give the stock note.
    for (Case c : {Case{0, "engine_loop", "Egzoz_0"}, Case{1, "exhaust_01", "Egzoz_1"},
                   Case{7, "exhaust_07", "Egzoz_7"}, Case{12, "exhaust_12", "Egzoz_12"},
                   Case{20, "exhaust_20", "Egzoz_20"}, Case{21, "engine_loop", nullptr},
                   Case{-3, "engine_loop", nullptr}}) {
        SCOPED_TRACE(c.stored);
        // A new engine for each case, as in the driver test, with both keys written before the car
        // is loaded.
        TearDown();
        SetUp();
        Prefs::SetInt("egzoz", c.stored);
        Prefs::SetInt("egzozSound", c.stored);
        loadCar();
        steps(2);
        VehicleAudio* audio = root->GetComponent<VehicleAudio>();
        ASSERT_NE(audio, nullptr);
        AudioSource* source = audio->engine.audioSource.get();
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->clip);
        EXPECT_EQ(source->clip->name(), c.clip);
        EXPECT_TRUE(source->isPlaying()) << "the engine runs on the new note";
        EXPECT_FALSE(Log::contains("exhaust", LogLevel::Warning));
        EXPECT_FALSE(Log::contains("exhaust", LogLevel::Error));
        if (c.part) {
            GameObject* part = child(std::string("Body/Exhausts/") + c.part);
            ASSERT_NE(part, nullptr);
            // True only if Body and Exhausts are active too, so the part really shows.
            EXPECT_TRUE(part->activeInHierarchy());
        }
    }
}

TEST_F(CarPrefabTest, WipersSweepAcrossTheWindscreen) {
    loadCar();
    // The windscreen's plane from its middle strip: y = a + b z.
    const Mesh* glass = child("Body/Glass")->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_NE(glass, nullptr);
    // Sums for a least-squares line through the (z, y) pairs of the chosen vertices.
    double n = 0, sz = 0, sy = 0, szz = 0, szy = 0;
    for (const Vector3& v : glass->vertices) {
        // Keeps to 0.3 either side of the centre line and to the z and height range of the front
        // screen, so that other panes in the same mesh do not bend the fit.
        if (std::fabs(v.x) < 0.3f && v.z > 0.15f && v.z < 0.8f && v.y > 0.9f) {
            n += 1;
            sz += v.z;
            sy += v.y;
            szz += double(v.z) * v.z;
            szy += double(v.z) * v.y;
        }
    }
    ASSERT_GT(n, 4);
    // For points (z 0.2, y 1.3) and (0.6, 1.1) the sums are sz 0.8, sy 2.4, szz 0.40 and szy 0.92,
    // so b = (1.84 - 1.92) / (0.80 - 0.64) = -0.5 and a = (2.4 + 0.4) / 2 = 1.4. Vertices that all
    // shared one z would make the divisor zero.
    const double b = (n * szy - sz * sy) / (n * szz - sz * sz);
    const double a = (sy - b * sz) / n;
    ASSERT_LT(b, -0.3) << "the screen rises towards the roof";
    for (const char* name : {"Wipers/WiperL", "Wipers/WiperR"}) {
        GameObject* w = child(name);
        ASSERT_NE(w, nullptr);
        const Quaternion rest = w->transform()->localRotation();
        float lowestTip = 1e9f, highestTip = -1e9f;
        for (float sweep : {0.0f, 40.0f, 80.0f}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(sweep));
            // The sweep stands on the right of the product so that it turns about the wiper's own
            // Z axis in its rest pose. The other order would turn it about the parent's Z.
            w->transform()->setLocalRotation(rest * Quat::Euler(0, 0, sweep));
            const Matrix4x4 m = w->transform()->localToWorldMatrix();
            float top = -1e9f;
            for (const Vector3& v : w->GetComponent<MeshFilter>()->sharedMesh->vertices) {
                const Vector3 p = Vector3(m * Vector4(v, 1));
                // Height of the glass under or over this vertex. The gap is measured straight up,
                // not square to the glass; at a slope of -0.5 the true distance is about 0.89 of
                // it.
                const double surface = a + b * p.z;
                EXPECT_GT(p.y - surface, -0.005) << "never through the glass";
                EXPECT_LT(p.y - surface, 0.15) << "never far off it";
                EXPECT_LT(std::fabs(p.x), 0.75f) << "within the screen's width";
                top = std::max(top, p.y);
            }
            // `top` is the wiper's highest vertex at one sweep angle. Tops of 1.00, 1.15 and 1.25
            // would give a rise of 0.25, enough for the check below.
            lowestTip = std::min(lowestTip, top);
            highestTip = std::max(highestTip, top);
        }
        EXPECT_GT(highestTip - lowestTip, 0.2f) << name << " sweeps up the glass";
        w->transform()->setLocalRotation(rest);
    }
}

}  // namespace
}  // namespace oto::car_test
