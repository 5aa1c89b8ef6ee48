/*
 * Keeps one push-message component alive across scenes and connects it to the hosted messaging
 * client. Awake claims the instance slot, InitializeFCM registers the handlers and starts the
 * topic subscription and permission request, and OnDestroy undoes the registration. Both requests
 * report back through LogTaskCompletion.
 */
#include "online/fcm_manager.h"

#include "engine/node.h"
#include "online/fire_base_init.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

void FCMManager::Awake() {
    // A second component destroys its own node and leaves the slot with the first.
    if (instance && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    GetNode().DontDestroyOnLoad();
}

void FCMManager::OnDestroy() {
    // A rejected duplicate is destroyed too; without this check it would empty the slot held by
    // the live component.
    if (instance != this) return;
    instance = nullptr;
    services::Messaging& messaging = services::GetHosted().GetMessaging();
    // Zero marks a handler that was never registered, as when the services did not become ready.
    if (_messageHandler) messaging.RemoveMessageReceived(_messageHandler);
    if (_tokenHandler) messaging.RemoveTokenReceived(_tokenHandler);
    _messageHandler = _tokenHandler = 0;
}

void FCMManager::InitializeFCM() {
    // Until the dependency check has succeeded the call does nothing, and it is not retried from
    // here.
    if (!FireBaseInit::firebaseReady) return;
    services::Messaging& messaging = services::GetHosted().GetMessaging();
    // Handlers run on the client's thread: they only log.
    _messageHandler = messaging.AddMessageReceived(&FCMManager::OnMessageReceived);
    _tokenHandler = messaging.AddTokenReceived(&FCMManager::OnTokenReceived);
    messaging.SubscribeAsync(
        topic, [](const services::TaskResult& task) { LogTaskCompletion(task, "SubscribeAsync"); });
    platform::GetLog().Info("Firebase Messaging Initialized");
    messaging.RequestPermissionAsync([](const services::TaskResult& task) {
        LogTaskCompletion(task, "RequestPermissionAsync");
    });
}

void FCMManager::OnTokenReceived(const std::string&) {
    platform::GetLog().Info("Received Registration Token");
}

void FCMManager::OnMessageReceived(const services::PushMessage& message) {
    platform::Log& log = platform::GetLog();
    log.Info("Received a new message");
    if (message.hasNotification) {
        log.Info("title: " + message.notification.title);
        log.Info("body: " + message.notification.body);
        if (message.notification.hasAndroid)
            log.Info("android channel_id: " + message.notification.androidChannelId);
    }
    if (!message.from.empty()) log.Info("from: " + message.from);
    if (!message.link.empty()) log.Info("link: " + message.link);
    if (!message.data.empty()) {
        log.Info("data:");
        for (const auto& [key, value] : message.data) log.Info("  " + key + ": " + value);
    }
}

// The result is true for Completed alone; a canceled, faulted or other state gives false, and the
// last of these logs nothing.
bool FCMManager::LogTaskCompletion(const services::TaskResult& task, const std::string& operation) {
    platform::Log& log = platform::GetLog();
    switch (task.state) {
        case services::TaskResult::State::Canceled:
            log.Info(operation + " canceled.");
            return false;
        case services::TaskResult::State::Faulted:
            log.Info(operation + " encounted an error.");
            for (const auto& error : task.errors) {
                // With a service code X the line reads "Error.X: " and the message; without one,
                // just the message.
                const std::string prefix = error.serviceErrorCode.empty()
                                               ? std::string()
                                               : "Error." + error.serviceErrorCode + ": ";
                log.Info(prefix + error.message);
            }
            return false;
        case services::TaskResult::State::Completed:
            log.Info(operation + " completed");
            return true;
        default:
            return false;
    }
}

}  // namespace tenfold
