#include "game/services/firebase_init.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace oto {

void firebaseInit::Awake() {
    // Sent before the dependency check has finished, as the SDK allows.
    firebase::analytics::LogEvent(firebase::analytics::kEventAppOpen);
}

void firebaseInit::Start() {
    Log::info("run firebase--aaa");
    // The continuation may run on a worker thread, perhaps after this scene is gone: it holds a copy
    // of the slot, never this component.
    firebase::App::CheckAndFixDependenciesAsync().ContinueWith(
        [slot = app](const firebase::DependencyTask& task) {
            const firebase::DependencyStatus status = task.Result();
            if (status != firebase::DependencyStatus::Available)
                Log::error(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                       firebase::dependencyStatusName(status)));
            else
                slot.set(firebase::App::DefaultInstance());
        });
}

}  // namespace oto
