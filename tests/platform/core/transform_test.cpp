// Transforms in the game's left-handed frame, checked against values worked out by hand.
#include <gtest/gtest.h>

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
