// The body's contacts: impacts announced at a limited rate with their average, scraping smoothed
// into the drag state, surface hardness, and the strong-impact time that holds wheel sleep off.
#include <cmath>
#include <vector>

#include "game/vehicle/ground_material_manager.h"
#include "tests/game/vehicle/vehicle_test_support.h"

namespace oto::vehicle_test {
namespace {

class ContactTest : public VehicleFixture {
  protected:
    // The wall is centred at z = 5 and 1 m thick, so its near face is at z = 4.5. The car settles
    // before the listener is added, so contacts from its landing don't end up in seen.
    void SetUp() override {
        VehicleFixture::SetUp();
        Json wall = {{"name", "Wall"},
                     {"transform", {{"position", {0, 1, 5}}}},
                     {"components", Json::array({{{"type", "BoxCollider"}, {"size", {10, 2, 1}}}})}};
        loadScene(
            Json::array({groundObject(), carObject({0, 0.05f, 0}, 0, {{"processContacts", true}}), wall}));
        vc = car();
        wallCollider = engine->find("Wall")->GetComponent<Collider>();
        settle(vc);
        // The averages are cleared once the announcement is over, so the listener copies them
        // during the call.
        vc->onImpact.AddListener([this] {
            Seen s;
            s.current = VehicleController::current.get();
            s.position = vc->localImpactPosition();
            s.velocity = vc->localImpactVelocity();
            s.hard = vc->isHardImpact();
            seen.push_back(s);
        });
    }

    // A contact set against the wall as the physics would report it from the car's side.
    Collision touch(const std::vector<Vector3>& points, const Vector3& normal,
                    const Vector3& relativeVelocity) {
        // Passing this to the handlers directly gives exact points and velocities that a simulated
        // crash could not. Its relative velocity is the wall's as seen from the car: a head-on hit
        // has negative z.
        Collision c;
        c.collider = wallCollider;
        c.relativeVelocity = relativeVelocity;
        for (const Vector3& p : points) {
            ContactPoint cp;
            cp.point = p;
            cp.normal = normal;
            cp.otherCollider = wallCollider;
            c.contacts.push_back(cp);
        }
        return c;
    }

    // What the listener saw during one announcement; each call adds one entry.
    struct Seen {
        VehicleController* current = nullptr;
        Vector3 position{0, 0, 0}, velocity{0, 0, 0};
        bool hard = false;
    };
    VehicleController* vc = nullptr;
    Collider* wallCollider = nullptr;
    std::vector<Seen> seen;
};

TEST_F(ContactTest, HeadOnHitAt5MetresPerSecondIsAStrongAnnouncedImpact) {
    const float before = vc->m_lastStrongImpactTime;
    vc->cachedRigidbody()->setVelocity({0, 0, 5});
    float hitTime = -1;
    // The gap from the bumper at about z = 2.1 to the wall at 4.5 takes roughly half a second at 5
    // m/s. The step limit just keeps a miss from looping forever.
    for (int i = 0; i < 200 && hitTime < 0; ++i) {
        steps(1);
        if (vc->m_lastStrongImpactTime != before)
            hitTime = Time::time();
    }
    ASSERT_GT(hitTime, 0) << "the car reached the wall";
    // Gives the controller time to announce the hit. The count of one also shows that the contact
    // which goes on afterwards isn't announced as a new hit.
    steps(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].current, vc) << "current names the announcing car during the call";
    EXPECT_EQ(VehicleController::current.get(), nullptr) << "and nothing afterwards";
    EXPECT_TRUE(seen[0].hard) << "no surface table: hardness 0 counts as hard";
    EXPECT_GT(seen[0].position.z, 1.9f) << "at the front bumper";
    EXPECT_LT(seen[0].velocity.z, -3.0f) << "the wall came at the car";
    EXPECT_EQ(vc->m_sumImpactCount, 0);
    EXPECT_EQ(vc->localImpactPosition(), Vector3(0, 0, 0)) << "cleared after the announcement";

    // Just after a strong impact the wheels keep the car awake.
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.collider->motorTorque, 0.00001f);
}

TEST_F(ContactTest, SlowSideScrapeIsADragNotAnImpact) {
    const Vector3 side = vc->transform()->TransformPoint({0.9f, 0.6f, 0});
    // The car closes in at 0.3 m/s and slides along at 3 m/s. Just the part along the normal
    // decides between impact and drag, so the fast slide doesn't make this an impact.
    vc->cachedRigidbody()->setVelocity({0.3f, 0, 3});
    vc->cachedRigidbody()->setAngularVelocity({0, 0, 0});
    // The wall on the car's right: its normal points back at the car.
    for (int i = 0; i < 20; ++i)
        vc->ProcessContacts(touch({side, side + Vector3(0, 0, 1)}, {-1, 0, 0}, {0, 0, -3}), false);
    EXPECT_EQ(vc->m_sumImpactCount, 0);
    const Vector3 drag = vc->localDragVelocity();
    // Each call moves the drag velocity part of the way towards the scraping speed of 3, so it
    // takes repeated calls to get close.
    EXPECT_GT(drag.z, 2.5f) << "smoothed towards the scraping velocity";
    EXPECT_NEAR(vc->localDragPosition().x, 0.9f, 0.05f);
    EXPECT_TRUE(vc->isHardDrag());
    // With no impact gathered there is nothing to announce, even though HandleImpacts is called.
    vc->HandleImpacts();
    EXPECT_TRUE(seen.empty());
    // Once the scraping stops the frame work fades it out.
    vc->cachedRigidbody()->setVelocity({0, 0, 0});
    // The fade is gradual: under half after 5 steps and under a tenth after 25.
    steps(5);
    EXPECT_LT(glm::length(vc->localDragVelocity()), 0.5f * glm::length(drag));
    steps(20);
    EXPECT_LT(glm::length(vc->localDragVelocity()), 0.1f * glm::length(drag));
}

TEST_F(ContactTest, ContactsAreSortedByTheirNormalSpeed) {
    struct Case {
        Vector3 velocity;
        bool forceImpact;
        Vector3 relative;
        int impacts;
        bool drags;
        const char* why;
    };
    // The normal is -x, so a positive x velocity means approaching. The rows at 0.5 and 0.7 m/s
    // enclose the impact threshold, and those with relative speeds of 2.1 and 1.9 enclose the
    // forced-impact limit of 2.
    const Case cases[] = {
        {{-1, 0, 0}, false, {0, 0, 0}, 0, false, "separating faster than the threshold: ignored"},
        {{0.5f, 0, 0}, false, {0, 0, 0}, 0, true, "approaching at 0.5 m/s: a drag"},
        {{0.7f, 0, 0}, false, {0, 0, 0}, 1, false, "approaching at 0.7 m/s: an impact"},
        {{0.5f, 0, 0},
         true,
         {-2.1f, 0, 0},
         1,
         false,
         "a collision starting above 2 m/s: every point an impact"},
        {{0.5f, 0, 0}, true, {-1.9f, 0, 0}, 0, true, "starting below 2 m/s: sorted by normal speed"},
        {{0.5f, 0, 0}, false, {-5, 0, 0}, 0, true, "a continuing contact is never forced"},
    };
    const Vector3 side = vc->transform()->TransformPoint({0.9f, 0.6f, 0});
    for (const Case& c : cases) {
        // The cases share one car, so the sums of the previous row are cleared first.
        vc->m_sumImpactCount = 0;
        vc->m_localDragVelocity = Vec3::zero();
        // The slide along z leaves the normal speed unchanged but gives a drag a velocity of its
        // own, which the length check below relies on.
        vc->cachedRigidbody()->setVelocity(c.velocity + Vector3(0, 0, 1));  // plus a scrape along the wall
        vc->cachedRigidbody()->setAngularVelocity({0, 0, 0});
        vc->ProcessContacts(touch({side}, {-1, 0, 0}, c.relative), c.forceImpact);
        EXPECT_EQ(vc->m_sumImpactCount, c.impacts) << c.why;
        EXPECT_EQ(glm::length(vc->m_localDragVelocity) > 0, c.drags) << c.why;
    }
}

TEST_F(ContactTest, HitsWithinTheIntervalAreAnnouncedOnceAsTheirAverage) {
    const Vector3 front = vc->transform()->TransformPoint({0, 0.6f, 2.1f});
    const Vector3 corner = vc->transform()->TransformPoint({0.9f, 0.6f, 2.1f});
    vc->cachedRigidbody()->setVelocity({0, 0, 0});
    vc->ProcessContacts(touch({front}, {0, 0, -1}, {0, 0, -6}), true);
    // The corner is passed twice on purpose. Averaging per event gives x = 0.45 and z velocity
    // -4.5; averaging per point would give 0.6 and -4.
    vc->ProcessContacts(touch({corner, corner}, {0, 0, -1}, {0, 0, -3}), true);
    EXPECT_EQ(vc->m_sumImpactCount, 2) << "one per collision event, whatever its point count";
    vc->HandleImpacts();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].position.x, 0.45f, 1e-3f);
    EXPECT_NEAR(seen[0].position.z, 2.1f, 1e-3f);
    EXPECT_NEAR(seen[0].velocity.z, -4.5f, 1e-3f);

    // The next announcement waits impactInterval × (1 ± impactIntervalRandom).
    const float announced = Time::time();
    // Gathered right after an announcement, so it has to wait for the interval to pass.
    vc->ProcessContacts(touch({front}, {0, 0, -1}, {0, 0, -6}), true);
    float next = -1;
    for (int i = 0; i < 50 && next < 0; ++i) {
        vc->HandleImpacts();
        if (seen.size() == 2)
            next = Time::time();
        engine->frame(0.005);  // finer than a physics step, to see the spacing
    }
    ASSERT_GT(next, 0);
    // The interval is 0.2 s with a random part of 0.4, so the wait lies between 0.12 and 0.28 s.
    // The upper check allows slightly more than one 5 ms frame, since the time is seen only once
    // per frame.
    EXPECT_GE(next - announced, 0.2f * 0.6f - 1e-4f);
    EXPECT_LE(next - announced, 0.2f * 1.4f + 0.006f);
}

TEST_F(ContactTest, SurfaceHardnessOfTheTouchedCollider) {
    auto rock = std::make_shared<PhysicMaterial>("rock");
    auto hay = std::make_shared<PhysicMaterial>("hay");
    auto* mgr = GameObject::Create("Surfaces")->AddComponent<GroundMaterialManager>();
    GroundMaterial r, h;
    r.physicMaterial = rock;
    h.physicMaterial = hay;
    h.surfaceType = SurfaceType::Soft;
    mgr->groundMaterials = {r, h};
    // The surface manager was made after the car, so the controller is switched off and on to pick
    // it up.
    vc->setEnabled(false);
    vc->setEnabled(true);

    struct Case {
        std::shared_ptr<PhysicMaterial> material;
        int points;
        int hardness;
        bool hard;
    };
    // Each contact point adds 1 for a hard surface, -1 for a soft one and 0 for an unknown or
    // missing material: three hay points give -3. A sum of zero or more counts as hard.
    const Case cases[] = {{rock, 2, 2, true},
                          {hay, 3, -3, false},
                          {nullptr, 2, 0, true},
                          {std::make_shared<PhysicMaterial>("unknown"), 1, 0, true}};
    const Vector3 p = vc->transform()->TransformPoint({0, 0.6f, 2.1f});
    for (const Case& c : cases) {
        wallCollider->setSharedMaterial(c.material);
        vc->m_sumImpactHardness = 0;
        vc->ProcessContacts(touch(std::vector<Vector3>(size_t(c.points), p), {0, 0, -1}, {0, 0, -5}), true);
        EXPECT_EQ(vc->m_sumImpactHardness, c.hardness);
        EXPECT_EQ(vc->isHardImpact(), c.hard);
    }
    // Drags keep their own hardness.
    wallCollider->setSharedMaterial(hay);
    // The speed runs along the wall and has no part along the normal, so this contact is a drag.
    // Its single hay point gives -1.
    vc->cachedRigidbody()->setVelocity({0, 0, 2});
    vc->ProcessContacts(touch({p}, {-1, 0, 0}, {0, 0, 0}), false);
    EXPECT_EQ(vc->m_localDragHardness, -1);
    EXPECT_FALSE(vc->isHardDrag());
}

TEST_F(ContactTest, WithoutListenersAnnouncementsStillClearAndAdvance) {
    vc->onImpact.RemoveAllListeners();
    const Vector3 p = vc->transform()->TransformPoint({0, 0.6f, 2.1f});
    // With nobody listening, the gathered sums must still be cleared, or they would mix into the
    // average of a later hit.
    vc->ProcessContacts(touch({p}, {0, 0, -1}, {0, 0, -5}), true);
    const float now = Time::time();
    vc->HandleImpacts();
    EXPECT_EQ(vc->m_sumImpactCount, 0);
    EXPECT_EQ(vc->m_sumImpactVelocity, Vector3(0, 0, 0));
    // The random part is put into the stored time itself, so it may lie up to 0.2 × 0.4 = 0.08 s
    // before or after now.
    EXPECT_GE(vc->m_lastImpactTime, now - 0.2f * 0.4f - 1e-5f);
    EXPECT_LE(vc->m_lastImpactTime, now + 0.2f * 0.4f + 1e-5f);
    EXPECT_NE(vc->m_lastImpactTime, 0.0f);
}

TEST_F(ContactTest, ContactsOffStillRecordStrongImpactsButGatherNothing) {
    vc->processContacts = false;
    const Vector3 p = vc->transform()->TransformPoint({0, 0.6f, 2.1f});
    // At 5 m/s the hit is strong enough to be noted. That time also keeps the wheels awake, so it
    // is recorded whether contacts are processed or not.
    vc->OnCollisionEnter(touch({p}, {0, 0, -1}, {0, 0, -5}));
    EXPECT_EQ(vc->m_lastStrongImpactTime, Time::time());
    EXPECT_EQ(vc->m_sumImpactCount, 0);
    vc->OnCollisionEnter(touch({p}, {0, 0, -1}, {0, 0, -3}));
    EXPECT_EQ(vc->m_sumImpactCount, 0);
    // Sums gathered before switching off wait for it to come back on.
    vc->processContacts = true;
    vc->OnCollisionEnter(touch({p}, {0, 0, -1}, {0, 0, -3}));
    vc->processContacts = false;
    // Far longer than the announcement interval, so the silence is due to the switch. The sum
    // stays at 1, and a single step after switching back on announces it.
    seconds(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(vc->m_sumImpactCount, 1);
    vc->processContacts = true;
    steps(1);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace oto::vehicle_test
