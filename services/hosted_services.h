#pragma once
// The hosted services (dependency check, analytics, messaging, remote configuration) behind one
// small interface. The embedded default works offline: analytics go to a JSON-lines file,
// messages come from an inbox folder, remote values from a JSON file. Adapters to a real hosted
// backend implement the same interface.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace services {

class RemoteConfig;
class DocumentStore;

/// The outcome of the dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// The status's name as the log shows it, e.g. "UnavailableDisabled".
const char* DependencyStatusName(DependencyStatus status);

/// One analytics parameter value.
using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

/// The result of an asynchronous service operation, as the callers inspect it.
struct TaskResult {
    enum class State { Completed, Canceled, Faulted, Running };
    State state = State::Completed;
    struct Error {
        std::string message;
        std::string serviceErrorCode;  // empty when not a hosted-services error
    };
    std::vector<Error> errors;
};

/// A received push message.
struct PushMessage {
    struct Notification {
        std::string title;
        std::string body;
        bool hasAndroid = false;
        std::string androidChannelId;
    };
    bool hasNotification = false;
    Notification notification;
    std::string from;
    std::string link;  // empty when none
    std::vector<std::pair<std::string, std::string>> data;
};

/// Analytics: events with parameters.
class Analytics {
public:
    virtual ~Analytics() = default;
    /// Switches collection on or off.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    /// Sends one event.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

/// Cloud messaging: topic subscription, permission, message and token handlers.
class Messaging {
public:
    using MessageHandler = std::function<void(const PushMessage&)>;
    using TokenHandler = std::function<void(const std::string&)>;
    using Completion = std::function<void(const TaskResult&)>;
    virtual ~Messaging() = default;
    /// Adds a handler; returns an id for removal.
    virtual int AddMessageReceived(MessageHandler handler) = 0;
    virtual int AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveMessageReceived(int id) = 0;
    virtual void RemoveTokenReceived(int id) = 0;
    /// Asynchronous; `done` runs on the main thread (through the poster given at creation).
    virtual void SubscribeAsync(const std::string& topic, Completion done) = 0;
    virtual void RequestPermissionAsync(Completion done) = 0;
};

/// The hosted-services client as a whole.
class HostedServices {
public:
    virtual ~HostedServices() = default;
    /// Checks (and fixes) the dependencies; `done` may run on another thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Obtains the default app instance, which initialises the services.
    virtual void InitializeDefaultApp() = 0;
    virtual Analytics& GetAnalytics() = 0;
    virtual Messaging& GetMessaging() = 0;
    /// Remote configuration; services that offer none keep this default, whose fetches fail.
    virtual RemoteConfig& GetRemoteConfig();
    /// The document database; services that offer none keep this default, which fails.
    virtual DocumentStore& GetDocuments();
    /// The score service's base address ("https://scores.example.com/"), empty when none.
    virtual std::string ScoreServiceUrl() { return {}; }
    /// Blocks until the work started so far has handed its results to its poster (headless
    /// runs deliver them in game time this way); services without threads return at once.
    virtual void WaitIdle() {}
};

/// Runs a task on the main thread (the engine's post queue).
using MainThreadPoster = std::function<void(std::function<void()>)>;

/// Reads the services switch from the environment: TENFOLD_SERVICES=off disables them.
bool LocalServicesEnabledByEnvironment();

}  // namespace services
