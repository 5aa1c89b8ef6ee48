#pragma once
// Checks the hosted services' dependencies once when the app starts and publishes the outcome
// in firebaseReady; on success the remote configuration and push messages start.

#include <memory>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/session.h"
#include "services/hosted_services.h"

namespace tenfold {

class FireBaseInit final : public engine::Component {
public:
    /// True once the dependency check found everything available; never reset in a session.
    static inline engine::SessionValue<bool, struct FirebaseReadyTag> firebaseReady;

    /// Raised on the main thread when the services are ready.
    engine::Event<> OnFirebaseLoaded;
    /// Raised on the main thread when they are not.
    engine::Event<> OnFirebaseFailed;

    FireBaseInit();
    ~FireBaseInit() override;

    /// Adds the start-up handlers and keeps this object across scene loads.
    void Awake() override;
    /// Starts the readiness check.
    void Start() override;
    /// Drops the start-up handlers; a check still running finds nobody to answer.
    void OnDestroy() override;

    /// Runs the dependency check; `answer` gets true exactly when the dependencies are
    /// available, on the main thread.
    void CheckIfReady(std::function<void(bool)> answer);

private:
    void Conclude(services::DependencyStatus status, const std::function<void(bool)>& answer);
    engine::Subscriptions _handlers;
};

}  // namespace tenfold
