#include "online/fire_base_init.h"

#include <exception>
#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "online/firebase_event.h"
#include "online/tracking_manager.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

struct FireBaseInit::Pending {
    std::mutex mutex;
    FireBaseInit* owner = nullptr;  // null once the component is gone
    engine::Engine* engine = nullptr;
};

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
    if (!_pending) return;
    std::lock_guard lock(_pending->mutex);
    _pending->owner = nullptr;
    _pending->engine = nullptr;
}

void FireBaseInit::CheckIfReady(std::function<void(bool)> answer) {
    if (!_pending) {
        _pending = std::make_shared<Pending>();
        _pending->owner = this;
        _pending->engine = &GetEngine();
    }
    std::shared_ptr<Pending> pending = _pending;
    try {
        // The check completes on the client's thread: hand the status to the main thread and
        // touch nothing else there.
        services::GetHosted().CheckAndFixDependencies(
            [pending, answer = std::move(answer)](services::DependencyStatus status) {
                std::lock_guard lock(pending->mutex);
                if (!pending->engine) return;
                pending->engine->Post([pending, answer, status] {
                    FireBaseInit* owner = nullptr;
                    {
                        std::lock_guard inner(pending->mutex);
                        owner = pending->owner;
                    }
                    if (owner) owner->Conclude(status, answer);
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
