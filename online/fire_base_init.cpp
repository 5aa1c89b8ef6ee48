#include "online/fire_base_init.h"

#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "online/firebase_event.h"
#include "online/tracking_manager.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

FireBaseInit::FireBaseInit() = default;
FireBaseInit::~FireBaseInit() = default;

void FireBaseInit::Awake() {
    _handlers.Add(OnFirebaseLoaded, [] { FirebaseEvent::FireInitSuccses(); });
    _handlers.Add(OnFirebaseFailed, [] { FirebaseEvent::FireInitFailed(); });
    GetNode().DontDestroyOnLoad();
}

void FireBaseInit::Start() {
    CheckIfReady([this](bool ready) {
        if (ready)
            OnFirebaseLoaded.Raise();
        else
            OnFirebaseFailed.Raise();
    });
}

void FireBaseInit::OnDestroy() {
    _handlers.Clear();
    // Nobody is left to answer for the analytics still waiting.
    TrackingManager::ResetWaitingEvents();
}

void FireBaseInit::CheckIfReady(std::function<void(bool)> answer) {
    try {
        // The check completes on the client's thread: hand the status to the main thread and
        // touch nothing else there; it is dropped if this component is gone by then.
        services::GetHosted().CheckAndFixDependencies(
            [post = GetEngine().Poster(), self = engine::HandleOf(*this),
             answer = std::move(answer)](services::DependencyStatus status) {
                post([self, answer, status] {
                    if (FireBaseInit* owner = self.Get()) owner->Conclude(status, answer);
                });
            });
    } catch (const std::exception& e) {
        // A failing check leaves the services off for this run.
        platform::GetLog().Error(std::string("Firebase dependency check failed: ") + e.what());
        TrackingManager::OnServicesUnavailable();
    }
}

void FireBaseInit::Conclude(services::DependencyStatus status,
                            const std::function<void(bool)>& answer) {
    services::HostedServices& services = services::GetHosted();
    services.GetAnalytics().SetCollectionEnabled(true);
    if (status != services::DependencyStatus::Available) {
        firebaseReady = false;
        platform::GetLog().Error(std::string("Could not resolve all Firebase dependencies: ") +
                                 services::DependencyStatusName(status));
        TrackingManager::OnServicesUnavailable();
        answer(false);
        return;
    }
    services.InitializeDefaultApp();
    firebaseReady = true;
    platform::GetLog().Info("Firebase is ready for use.");
    // Before anything else can log: the waiting events keep their place in the order.
    TrackingManager::OnServicesReady();
    answer(true);
}

}  // namespace tenfold
