#pragma once
// Inside the engine only (its .cpp files): a running routine.
#include <coroutine>
#include <functional>

#include "platform/core/engine.h"

namespace oto {

struct Engine::Routine {
    RoutineId id = 0;
    Ref<Component> owner;
    Coroutine::Handle root;
    std::coroutine_handle<> resumeAt;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    int64_t stampFrame = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    ~Routine() {
        if (root)
            root.destroy();  // also destroys the inner routines it awaits
    }
};

}  // namespace oto
