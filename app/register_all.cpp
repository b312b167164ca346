#include "app/runner.h"
#include "platform/core/registry.h"

namespace oto {

void registerAllTypes() {
    registerCoreTypes();
}

}  // namespace oto
