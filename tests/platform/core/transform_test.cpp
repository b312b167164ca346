// Transforms in the game's left-handed frame, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "test_components.h"

namespace oto::test {
namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ChildWorldPoseFollowsParent) {
    EngineFixture f;
    Transform* parent = GameObject::Create("car")->transform();
    Transform* child = GameObject::Create("wheel")->transform();
    child->SetParent(parent, false);
    child->setLocalPosition({1, 0, 2});
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});  // facing +X
    parent->setLocalScale({2, 2, 2});
    // local (1,0,2) scaled to (2,0,4), turned 90° right: +Z→+X, +X→-Z, so (4,0,-2), then moved.
    expectNear(child->position(), {14, 0, -2});
    expectNear(child->forward(), {1, 0, 0});
    expectNear(parent->InverseTransformPoint(child->position()), {1, 0, 2});
    expectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    expectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    expectNear(parent->InverseTransformVector({2, 0, 0}), {0, 0, 1});
}

TEST(Transform, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    EngineFixture f;
    Transform* parent = GameObject::Create("p")->transform();
    parent->setPosition({5, 0, 0});
    parent->setEulerAngles({0, 180, 0});
    Transform* a = GameObject::Create("a")->transform();
    a->setPosition({6, 1, 0});
    a->SetParent(parent);
    expectNear(a->position(), {6, 1, 0});
    expectNear(a->localPosition(), {-1, 1, 0});
    Transform* b = GameObject::Create("b")->transform();
    b->setPosition({1, 0, 0});
    b->SetParent(parent, false);
    expectNear(b->localPosition(), {1, 0, 0});
    expectNear(b->position(), {4, 0, 0});
    a->SetParent(nullptr);
    expectNear(a->position(), {6, 1, 0});
    // Cycles are refused.
    parent->SetParent(b);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(Log::contains("child of itself", LogLevel::Error));
}

TEST(Transform, RotateInSelfAndWorldSpace) {
    EngineFixture f;
    Transform* t = GameObject::Create("t")->transform();
    t->setEulerAngles({0, 90, 0});        // nose to +X
    t->Rotate({-90, 0, 0}, Space::Self);  // pitch the nose up about its own right axis
    expectNear(t->forward(), {0, 1, 0});
    Transform* w = GameObject::Create("w")->transform();
    w->setEulerAngles({0, 90, 0});
    w->Rotate({-90, 0, 0}, Space::World);  // about world +X: the nose stays along +X
    expectNear(w->forward(), {1, 0, 0});
    expectNear(w->up(), {0, 0, -1});
    Transform* r = GameObject::Create("r")->transform();
    r->setPosition({1, 0, 0});
    r->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectNear(r->position(), {0, 0, -1});
    r->LookAt(Vector3(0, 0, 5));
    expectNear(r->forward(), {0, 0, 1});
    r->Translate({0, 0, 2});
    expectNear(r->position(), {0, 0, 1});
}

// World queries written out the long way: every level's full rotation and scale, as a chain of
// objects that are mostly unturned and unscaled would need them. The transform may leave products
// out, but never in a way that changes a bit of the answer.
struct LongWay {
    static Vector3 point(const Transform& t, const Vector3& p) {
        const Vector3 local = t.localPosition() + t.localRotation() * (t.localScale() * p);
        return t.parent() ? point(*t.parent(), local) : local;
    }
    static Vector3 inversePoint(const Transform& t, const Vector3& p) {
        const Vector3 inParent = t.parent() ? inversePoint(*t.parent(), p) : p;
        const Vector3 v = Quat::Inverse(t.localRotation()) * (inParent - t.localPosition());
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        const Vector3 s = t.localScale();
        return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
    }
    static Quaternion rotation(const Transform& t) {
        return t.parent() ? rotation(*t.parent()) * t.localRotation() : t.localRotation();
    }
};

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(Transform, WorldQueriesGiveTheFullProductsToTheBit) {
    EngineFixture f;
    // A car, an unturned container under it, a wheel in it, and a spun, scaled part on the wheel.
    Transform* car = GameObject::Create("car")->transform();
    Transform* box = GameObject::Create("box")->transform();
    Transform* wheel = GameObject::Create("wheel")->transform();
    Transform* part = GameObject::Create("part")->transform();
    box->SetParent(car, false);
    wheel->SetParent(box, false);
    part->SetParent(wheel, false);
    wheel->setLocalPosition({0.76f, 0.31f, 1.275f});
    part->setLocalRotation(Quat::Euler(12, 0, 3));
    part->setLocalScale({1, 0.5f, 1});
    const float zero = 0.0f, inf = std::numeric_limits<float>::infinity();
    // Points with zeros of both signs, tiny and huge values and an infinity: where a left-out
    // product could have shown.
    const std::vector<Vector3> points = {
        {1, 2, 3},      {0, 0, 0},   {-zero, 1, -zero}, {1e-38f, -1e-38f, 2},
        {-3e38f, 1, 1}, {inf, 1, 2}, {0.5f, -zero, 0},  {-0.25f, 7, -1e-45f}};
    // Car poses: upright (exact zeros in the rotation), turned about every axis, and a bare turn.
    const std::vector<std::pair<Vector3, Vector3>> poses = {{{0, 0, 0}, {0, 0, 0}},
                                                            {{10, 0.5f, -3}, {0, 90, 0}},
                                                            {{-zero, 0, 1e-30f}, {3, 47, -2}},
                                                            {{1e6f, -20, 4}, {-170, 12, 88}},
                                                            {{0, 0, 0}, {0, 180, 0}}};
    for (const auto& [position, euler] : poses) {
        car->setPositionAndRotation(position, Quat::Euler(euler));
        for (Transform* t : {car, box, wheel, part}) {
            SCOPED_TRACE(t->gameObject()->name);
            EXPECT_TRUE(sameBits(t->rotation(), LongWay::rotation(*t)));
            if (const Transform* up = t->parent()) {
                EXPECT_TRUE(sameBits(t->position(), LongWay::point(*up, t->localPosition())));
            }
            for (const Vector3& p : points) {
                EXPECT_TRUE(sameBits(t->TransformPoint(p), LongWay::point(*t, p)))
                    << p.x << " " << p.y << " " << p.z;
                EXPECT_TRUE(sameBits(t->InverseTransformPoint(p), LongWay::inversePoint(*t, p)))
                    << p.x << " " << p.y << " " << p.z;
            }
        }
    }
}

TEST(Transform, FindChildrenAndSiblingOrder) {
    EngineFixture f;
    Json scene = Json::parse(R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Panels", "children": [{"name": "GameOver", "active": false}]},
        {"name": "Hud"}]}]})");
    ASSERT_TRUE(f.engine.loadSceneFromJson(scene, "ui.json"));
    Transform* canvas = f.engine.find("Canvas")->transform();
    ASSERT_NE(canvas->Find("Panels/GameOver"), nullptr);
    EXPECT_EQ(canvas->Find("Panels/Nope"), nullptr);
    EXPECT_EQ(canvas->Find("Panels/GameOver")->gameObject()->path(), "Canvas/Panels/GameOver");
    EXPECT_EQ(GameObject::Find("Canvas/Panels/GameOver"), nullptr);
    EXPECT_EQ(canvas->GetChild(1)->gameObject()->name, "Hud");
    canvas->GetChild(1)->SetAsFirstSibling();
    EXPECT_EQ(canvas->GetChild(0)->gameObject()->name, "Hud");
    EXPECT_EQ(canvas->GetChild(1)->GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace oto::test
