#pragma once
// Analytics start-up, placed in every scene: records that the app was opened, then has the analytics
// SDK check its dependencies. The check answers on a worker thread; the continuation only logs or
// stores the SDK's default app, and nothing waits for it.
#include "platform/core/component.h"
#include "platform/sdk/analytics.h"

namespace oto {

class firebaseInit : public Component {
  public:
    // The SDK's default app once the check said it is available; nothing else reads it. A slot a
    // worker may fill after this component is gone.
    firebase::AppSlot app;

    void Awake() override;
    void Start() override;
};

}  // namespace oto
