/*
 * Reacts to the outcome of the start-up check: success starts the remote configuration, then push
 * messages, while failure is only logged.
 */
#include "online/firebase_event.h"

#include "online/fcm_manager.h"
#include "platform/platform.h"

namespace tenfold {

void FirebaseEvent::FireInitSuccses() {
    platform::GetLog().Info("Firebase Init Succes");
    if (InitializeRemoteConfig.Get()) InitializeRemoteConfig.Get()();
    if (FCMManager::instance) FCMManager::instance->InitializeFCM();
}

void FirebaseEvent::FireInitFailed() {
    platform::GetLog().Info("Firebase Init Failed");
}

}  // namespace tenfold
