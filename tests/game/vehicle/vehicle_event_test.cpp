// onImpact's listener list: ids, and changes made from inside a call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vehicle/vehicle_event.h"

namespace oto {
namespace {

TEST(VehicleEvent, ListenersRunInOrderAndLeaveByTheirId) {
    VehicleEvent e;
    std::string calls;
    const int a = e.AddListener([&] { calls += "a"; });
    const int b = e.AddListener([&] { calls += "b"; });
    EXPECT_NE(a, b);
    EXPECT_TRUE(e.hasListeners());
    e.Invoke();
    EXPECT_EQ(calls, "ab");
    e.RemoveListener(a);
    e.RemoveListener(12345);  // unknown ids are ignored
    e.Invoke();
    EXPECT_EQ(calls, "abb");
    EXPECT_EQ(e.listenerCount(), 1);
    e.RemoveAllListeners();
    EXPECT_FALSE(e.hasListeners());
    e.Invoke();
    EXPECT_EQ(calls, "abb");
}

TEST(VehicleEvent, ChangesDuringACallAreSafe) {
    VehicleEvent e;
    std::vector<std::string> calls;
    int self = 0, later = 0;
    self = e.AddListener([&] {
        calls.push_back("self");
        e.RemoveListener(self);   // leaves during its own call
        e.RemoveListener(later);  // and takes a later one out before it runs
        // Grows the list (and may move it) while it is being walked; runs from the next call on.
        for (int i = 0; i < 50; ++i)
            e.AddListener([&] { calls.push_back("added"); });
    });
    later = e.AddListener([&] { calls.push_back("later"); });
    e.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls.size(), 50u);
    for (const std::string& c : calls)
        EXPECT_EQ(c, "added");
    EXPECT_EQ(e.listenerCount(), 50);
}

TEST(VehicleEvent, ANestedCallSeesTheSameList) {
    VehicleEvent e;
    int depth = 0, calls = 0;
    e.AddListener([&] {
        ++calls;
        if (depth++ == 0)
            e.Invoke();
    });
    e.Invoke();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace oto
