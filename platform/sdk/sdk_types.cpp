/*
 * Enters DriverAnimation, its fields and its static member into the registry under fixed names.
 */
#include "platform/sdk/sdk_types.h"

#include "platform/core/registry.h"
#include "platform/sdk/ads_system.h"
#include "platform/sdk/driver_animation.h"

namespace oto {

void registerSdkTypes() {
    Registry& r = Registry::get();
    // The component's own name doubles as the mark that this has run, so a repeated call returns
    // before registering anything again.
    if (r.has("DriverAnimation"))
        return;
    registerCoreTypes();
    using D = DriverAnimation;
    r.component<D>("DriverAnimation")
        .field("hand", &D::hand)
        .field("gearLever", &D::gearLever)
        .field("shiftTime", &D::shiftTime)
        .field("reach", &D::reach)
        .field("m_shiftElapsed", &D::m_shiftElapsed)
        .field("m_handRestLocal", &D::m_handRestLocal);
    r.addStatic("DriverAnimation.gearShiftRequested", &DriverAnimation::gearShiftRequested);
}

}  // namespace oto
