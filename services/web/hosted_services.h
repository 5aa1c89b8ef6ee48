#pragma once
// The hosted services of the web build, working offline in the page: analytics appended as JSON
// lines to "analytics.jsonl" in the data folder, remote configuration from "remote_config.json"
// there, documents in "documents.json", or on the document server that services.json there or
// the page names. A page receives no push messages of its own; the
// messaging side hands out this browser's token and accepts subscriptions.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/hosted_services.h"
#include "services/remote_config_local.h"
#include "services/web/document_store.h"

namespace services {

struct WebServicesSettings {
    /// False turns the services off: the dependency check then reports them unavailable.
    bool enabled = true;
    std::filesystem::path dataDir;
    /// The page's document server, over services.json's "documents" (without credentials).
    std::string documentsUrl;
    /// The page's score service, over services.json's "scores" (an address only).
    std::string scoresUrl;
};

class WebServices final : public HostedServices, private Analytics, private Messaging {
public:
    WebServices(WebServicesSettings settings, MainThreadPoster post);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void InitializeDefaultApp() override;
    Analytics& GetAnalytics() override { return *this; }
    Messaging& GetMessaging() override { return *this; }
    RemoteConfig& GetRemoteConfig() override { return _remoteConfig; }
    DocumentStore& GetDocuments() override;
    /// The address services.json names under "scores".
    std::string ScoreServiceUrl() override;

    std::filesystem::path AnalyticsPath() const { return _settings.dataDir / "analytics.jsonl"; }

private:
    void SetCollectionEnabled(bool enabled) override { _collecting = enabled; }
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    int AddMessageReceived(MessageHandler handler) override;
    int AddTokenReceived(TokenHandler handler) override;
    void RemoveMessageReceived(int id) override;
    void RemoveTokenReceived(int id) override;
    void SubscribeAsync(const std::string& topic, Completion done) override;
    void RequestPermissionAsync(Completion done) override;
    void Post(std::function<void()> task);

    WebServicesSettings _settings;
    MainThreadPoster _post;
    LocalRemoteConfig _remoteConfig;
    std::unique_ptr<DocumentStore> _documents;
    std::optional<std::string> _scoresUrl;
    bool _collecting = false;
    bool _appReady = false;
    std::vector<std::pair<int, MessageHandler>> _messageHandlers;
    std::vector<std::pair<int, TokenHandler>> _tokenHandlers;
    int _nextHandlerId = 1;
};

}  // namespace services
