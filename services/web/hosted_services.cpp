/*
 * Stands in for hosted services within the page: it picks a document store, finds the score
 * service's address, appends analytics events to a local file and keeps messaging handlers in
 * lists. The enabled setting governs nearly all of it, and switched-off services still answer,
 * with an error or an empty value. The document store and the score address are worked out on
 * first use and then kept. Events are dropped until InitializeDefaultApp has run.
 */
#include "services/web/hosted_services.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/date_time.h"
#include "platform/platform.h"
#include "services/services_config.h"
#include "services/web/document_store_couch.h"

namespace services {

// The parameters are moved from, so _remoteConfig is built from the members. Members are
// initialised in the order of their declaration, so _settings and _post must stay declared before
// it.
WebServices::WebServices(WebServicesSettings settings, MainThreadPoster post)
    : _settings(std::move(settings)),
      _post(std::move(post)),
      _remoteConfig(_settings.dataDir, _settings.enabled, _post) {}

void WebServices::Post(std::function<void()> task) {
    if (_post)
        _post(std::move(task));
    else
        task();
}

void WebServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Answered between frames, as a real client's check is, never inside the call.
    const DependencyStatus status =
        _settings.enabled ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
    Post([done = std::move(done), status] { done(status); });
}

// Only sets the flag LogEvent waits for; with services switched off it stays as it was.
void WebServices::InitializeDefaultApp() {
    if (_settings.enabled) _appReady = true;
}

// Later calls return the store chosen first, so a changed configuration has no effect on this
// object.
DocumentStore& WebServices::GetDocuments() {
    if (!_documents) {
        const ServicesConfig servers =
            _settings.enabled
                ? ReadServicesConfig(_settings.dataDir, _settings.documentsUrl.c_str())
                : ServicesConfig{};
        // A named server wins, and the local file is used only when none is named and the
        // configuration has no error. A faulty entry gives a store that reports the error, so
        // documents do not quietly end up in the local file instead.
        if (_settings.enabled && servers.documents)
            _documents = std::make_unique<FetchCouchDocumentStore>(*servers.documents, _post);
        else if (_settings.enabled && !servers.documentsError.empty())
            _documents = std::make_unique<UnavailableDocumentStore>(_post, servers.documentsError);
        else if (_settings.enabled)
            _documents =
                std::make_unique<FileDocumentStore>(_settings.dataDir / "documents.json", _post);
        else
            _documents =
                std::make_unique<UnavailableDocumentStore>(_post, "services are switched off");
    }
    return *_documents;
}

std::string WebServices::ScoreServiceUrl() {
    // An empty text is also a settled answer, meaning no score service, and it keeps the
    // configuration from being read again.
    if (!_scoresUrl) {
        // The page's address passes the same check as the file's: http or https, no credentials.
        const std::string named =
            _settings.scoresUrl.empty()
                ? std::string()
                : ParseServicesConfig(nlohmann::json{{"scores", _settings.scoresUrl}}.dump(),
                                      nullptr)
                      .scoresUrl;
        // The page's address comes before the file's. One that the check turned into an empty text
        // counts as not given, so the file decides.
        _scoresUrl = !_settings.enabled ? std::string()
                     : !named.empty()   ? named
                                        : ReadServicesConfig(_settings.dataDir, nullptr).scoresUrl;
    }
    return *_scoresUrl;
}

// Appends one JSON object per line. Events that come too early, or while collecting is off, are
// dropped without an error.
void WebServices::LogEvent(const std::string& name,
                           const std::vector<AnalyticsParameter>& parameters) {
    if (!_collecting || !_appReady) return;
    nlohmann::json params = nlohmann::json::object();
    // Numbers and texts keep their JSON type. If a parameter name is repeated, the last value
    // stays.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    const std::int64_t ms = platform::GetClock().UtcMilliseconds();
    const nlohmann::json line = {
        {"name", name},
        {"parameters", params},
        {"utc", platform::DateTime::FromUnixMilliseconds(ms, 0, platform::DateTimeKind::Utc)
                        .ToIsoString() +
                    "Z"}};
    // Must come before the file is opened, so that this event goes into the new file after a
    // rotation.
    platform::RotateLogFileIfFull(AnalyticsPath());
    std::ofstream out(AnalyticsPath(), std::ios::app);
    out << line.dump() << '\n';
    // Stored with the next save: events are too frequent to copy the file out for each.
    if (!out) platform::GetLog().Error("Analytics: cannot write " + AnalyticsPath().string());
}

// Message and token handlers draw on one counter, so an id belongs to just one of the two lists.
int WebServices::AddMessageReceived(MessageHandler handler) {
    _messageHandlers.emplace_back(_nextHandlerId, std::move(handler));
    return _nextHandlerId++;
}

// With services on, the new handler alone is sent a fixed token, through Post. The list and the
// task each need their own copy, so the task does not depend on the list when it runs.
int WebServices::AddTokenReceived(TokenHandler handler) {
    const int id = _nextHandlerId++;
    _tokenHandlers.emplace_back(id, handler);
    if (_settings.enabled) Post([handler = std::move(handler)] { handler("web-browser-token"); });
    return id;
}

// An unknown or already removed id changes nothing.
void WebServices::RemoveMessageReceived(int id) {
    std::erase_if(_messageHandlers, [id](const auto& h) { return h.first == id; });
}

void WebServices::RemoveTokenReceived(int id) {
    std::erase_if(_tokenHandlers, [id](const auto& h) { return h.first == id; });
}

// The topic is not used: the answer depends only on whether services are enabled.
void WebServices::SubscribeAsync(const std::string&, Completion done) {
    TaskResult result;
    if (!_settings.enabled) {
        result.state = TaskResult::State::Faulted;
        result.errors.push_back({"services are switched off", "Unavailable"});
    }
    Post([done = std::move(done), result] { done(result); });
}

// Gives the same answer as a subscription; the empty topic does not matter because SubscribeAsync
// does not read it.
void WebServices::RequestPermissionAsync(Completion done) {
    SubscribeAsync({}, std::move(done));
}

}  // namespace services
