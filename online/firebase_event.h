#pragma once
// The two handlers of the hosted-services start-up outcome.

#include <functional>

#include "engine/session.h"

namespace tenfold {

class FirebaseEvent {
public:
    FirebaseEvent() = delete;

    /// Starts the remote configuration once the services are ready. Empty until the remote
    /// configuration component sets it; FireInitSuccses then skips that step.
    static inline engine::SessionValue<std::function<void()>, struct InitializeRemoteConfigTag>
        InitializeRemoteConfig;

    /// Logs "Firebase Init Succes", starts remote configuration, then push messages.
    static void FireInitSuccses();
    /// Logs "Firebase Init Failed".
    static void FireInitFailed();
};

}  // namespace tenfold
