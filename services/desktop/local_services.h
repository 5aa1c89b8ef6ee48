#pragma once
// The embedded default of the hosted services: works offline on one machine.
// Analytics are appended as JSON lines to "analytics.jsonl" in the data folder; push messages
// are delivered from JSON files dropped in its "inbox/" folder, each removed once delivered (a
// bad one, or anything under a message's name that is not a plain file, is set aside);
// remote configuration values come from "remote_config.json" there.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/log.h"
#include "services/document_store.h"
#include "services/hosted_services.h"
#include "services/remote_config_local.h"
#include "services/services_config.h"

namespace services {

/// Reads one inbox message; nothing (and the reason) on bad content. `endedEarly` is set when
/// the text stops before its end, as a file still being copied in does.
std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string* reason,
                                            bool* endedEarly = nullptr);

struct LocalServicesSettings {
    /// False turns the services off: the dependency check then reports them unavailable.
    bool enabled = true;
    std::filesystem::path dataDir;
    /// How often the inbox folder is looked at; zero means only when PollInbox is called.
    int inboxPollMilliseconds = 500;
};

class LocalServices final : public HostedServices, private Analytics, private Messaging {
public:
    LocalServices(LocalServicesSettings settings, MainThreadPoster post);
    ~LocalServices() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void InitializeDefaultApp() override;
    Analytics& GetAnalytics() override { return *this; }
    Messaging& GetMessaging() override { return *this; }
    /// The local file, or the address services.json names.
    RemoteConfig& GetRemoteConfig() override;
    /// The documents live in "documents.sqlite" in the data folder, opened on first use, or on
    /// the server services.json names; with the services off every operation fails.
    DocumentStore& GetDocuments() override;
    /// The address services.json names under "scores".
    std::string ScoreServiceUrl() override { return Servers().scoresUrl; }
    /// Waits for the dependency check and the document database.
    void WaitIdle() override;

    /// Delivers every whole message waiting in the inbox now (none while no handler listens; a
    /// file still being copied in waits for a later look); returns how many were delivered.
    int PollInbox();
    /// The analytics file.
    std::filesystem::path AnalyticsPath() const;
    /// The inbox folder.
    std::filesystem::path InboxPath() const;
    /// The document database file.
    std::filesystem::path DocumentsPath() const;

private:
    // Analytics
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    // Messaging
    int AddMessageReceived(MessageHandler handler) override;
    int AddTokenReceived(TokenHandler handler) override;
    void RemoveMessageReceived(int id) override;
    void RemoveTokenReceived(int id) override;
    void SubscribeAsync(const std::string& topic, Completion done) override;
    void RequestPermissionAsync(Completion done) override;

    void StartInboxWatcher();
    void Deliver(const PushMessage& message);

    LocalServicesSettings _settings;
    MainThreadPoster _post;
    LocalRemoteConfig _remoteConfig;
    const ServicesConfig& Servers();
    std::once_flag _serversRead;
    ServicesConfig _servers;
    std::unique_ptr<RemoteConfig> _urlRemoteConfig;
    std::mutex _documentsMutex;
    std::unique_ptr<DocumentStore> _documents;
    std::atomic<bool> _collecting{false};
    platform::FailureReport _analyticsFailures;
    std::atomic<bool> _appReady{false};
    std::mutex _handlersMutex;
    std::vector<std::pair<int, MessageHandler>> _messageHandlers;
    std::vector<std::pair<int, TokenHandler>> _tokenHandlers;
    int _nextHandlerId = 1;
    std::mutex _inboxMutex;  // one delivery pass at a time
    // Bad files that could not be set aside, by size and change time.
    struct FileMark {
        long long size;
        long long seconds;
        long long nanoseconds;
        bool operator==(const FileMark&) const = default;
    };
    std::map<std::filesystem::path, FileMark> _stuck;
    std::thread _checkThread;
    std::thread _inboxThread;
    std::mutex _stopMutex;
    std::condition_variable _stopSignal;
    bool _stopping = false;
};

}  // namespace services
