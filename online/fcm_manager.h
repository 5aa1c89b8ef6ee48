#pragma once
// Push messages: subscribes the device to the game's topic, asks for notification permission and
// logs what arrives. The registration token is never written anywhere.

#include <string>

#include "engine/component.h"
#include "engine/session.h"
#include "services/hosted_services.h"

namespace tenfold {

class FCMManager final : public engine::Component {
public:
    /// The topic every device of the game listens to.
    static inline const std::string topic = "blockpuzzle";
    /// The live component, or null.
    static inline engine::SessionValue<FCMManager*, struct FcmManagerTag> instance;

    /// Takes the instance slot (or destroys its own object) and survives scene loads.
    void Awake() override;
    /// Removes the handlers from the messaging client.
    void OnDestroy() override;

    /// Registers the handlers, subscribes to the topic and asks for permission.
    void InitializeFCM();

    /// Logs that a token came, never the token itself.
    static void OnTokenReceived(const std::string& token);
    /// Logs the message's notification, sender, link and data.
    static void OnMessageReceived(const services::PushMessage& message);
    /// Logs the outcome of a messaging operation; true when it completed.
    static bool LogTaskCompletion(const services::TaskResult& task, const std::string& operation);

private:
    int _messageHandler = 0;
    int _tokenHandler = 0;
};

}  // namespace tenfold
