// The same scripted run in two fresh engines ends in the same state, to the bit.
#include <cstring>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

// Folds the bytes into h one at a time, so both their values and their order count. The unsigned
// multiplication wraps around by definition, and comparing bytes is stricter than comparing
// floats: 0.0 and -0.0 give different results.
uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

class Determinism : public PhysicsTest {
  protected:
    uint64_t scriptedRun() {
        ground();
        Car c = car({0, 1.0f, 0}, 1200);
        // car() leaves the wheels without friction; they need grip here for the torque and
        // steering below to affect the run.
        for (WheelCollider* w : c.wheels)
            w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = 1;
        std::vector<Rigidbody*> crates;
        // Three columns at x = -1, 0 and 1. Crates in a column are 3 m apart in height and
        // alternate between z = 8 and 8.3, so they land off centre on one another and exercise
        // many contacts.
        for (int i = 0; i < 12; ++i)
            crates.push_back(bodyBox("Crate",
                                     {float(i % 3) - 1.0f, 3.0f + float(i), 8.0f + 0.3f * float(i % 2)},
                                     {0.8f, 0.8f, 0.8f}, 10));
        uint64_t h = 1469598103934665603ull;
        for (int step = 0; step < 300; ++step) {
            for (int i : {2, 3})
                c.wheels[size_t(i)]->motorTorque = step < 150 ? 600.0f : 0.0f;
            for (WheelCollider* w : c.wheels)
                w->steerAngle = step > 60 && step < 120 ? 15.0f : 0.0f;
            steps(1);
        }
        std::vector<Rigidbody*> all = crates;
        all.push_back(c.body);
        for (Rigidbody* rb : all) {
            Vector3 p = rb->position(), v = rb->velocity();
            Quaternion q = rb->rotation();
            h = mix(h, &p, sizeof p);
            h = mix(h, &v, sizeof v);
            h = mix(h, &q, sizeof q);
        }
        return h;
    }
};

TEST_F(Determinism, TwoRunsOfTheSameScriptMatchToTheBit) {
    uint64_t first = scriptedRun();
    // The old engine has to go first: SetUp() assigns a new one, which would otherwise be built
    // while the old one still exists. SetUp() also renews the world pointer.
    engine.reset();
    SetUp();
    uint64_t second = scriptedRun();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace oto::test
