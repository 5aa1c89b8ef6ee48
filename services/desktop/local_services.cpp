/*
 * Provides analytics, push messages, remote configuration and documents from one data folder, or
 * from servers its configuration names. InitializeDefaultApp sets the ready flag that LogEvent
 * needs; the inbox watcher starts once that flag is set and a message handler is registered,
 * whichever comes last. Each pass of PollInbox reads the waiting files, turns them into messages
 * with ParsePushMessage and gives them to the handlers through Deliver. The handler lists, the
 * document store, the inbox pass and the stop flag each have their own mutex, and the destructor
 * stops and joins the threads.
 */
#include "services/desktop/local_services.h"

#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/date_time.h"
#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/storage.h"
#include "services/desktop/document_store_couch.h"
#include "services/desktop/document_store_sqlite.h"
#include "services/remote_config_url.h"

namespace services {
namespace {

// A push message file larger than this is not a message.
constexpr std::uintmax_t kMaxMessageBytes = 64 * 1024;

// Text is kept without its quotes and anything else becomes its JSON form, so 5 and "5" both end
// up as 5 and can no longer be told apart.
std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// `reason` must not be null, as the refusals write through it. Missing members are allowed: an
// empty object gives an empty message.
std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string* reason,
                                            bool* endedEarly) {
    const auto json = platform::ParseBoundedJson(text, reason, endedEarly);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        *reason = "not a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    try {
        // A "notification" that is not an object is passed over, whereas "data" of the wrong kind
        // refuses the whole message.
        if (auto it = json->find("notification"); it != json->end() && it->is_object()) {
            message.hasNotification = true;
            // value() gives the default only when the key is missing. A member of another type,
            // such as a title of 5, throws and is turned into a refusal by the catch below.
            message.notification.title = it->value("title", "");
            message.notification.body = it->value("body", "");
            if (auto android = it->find("android"); android != it->end() && android->is_object()) {
                message.notification.hasAndroid = true;
                message.notification.androidChannelId = android->value("channel_id", "");
            }
        }
        message.from = json->value("from", "");
        message.link = json->value("link", "");
        if (auto data = json->find("data"); data != json->end()) {
            if (!data->is_object()) {
                *reason = "\"data\" is not an object";
                return std::nullopt;
            }
            for (auto& [key, value] : data->items()) message.data.emplace_back(key, TextOf(value));
        }
    } catch (const nlohmann::json::exception& e) {
        *reason = e.what();  // a member of the wrong type
        return std::nullopt;
    }
    return message;
}

namespace {

// A file written to within the last second may still be being copied in.
bool RecentlyWritten(const struct stat& st) {
    // File times are kept in wall-clock time, so the age must be measured against the same clock.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The nanosecond part may be negative and corrects the seconds: written at 9.9 s and seen at
    // 10.2 s gives 1 * 1000 - 700 = 300 ms. A file time in the future gives a negative age and
    // counts as recent.
    const std::int64_t age =
        (now.tv_sec - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1'000'000;
    return age < 1000;
}

std::string UtcIso(std::int64_t ms) {
    return platform::DateTime::FromUnixMilliseconds(ms, 0, platform::DateTimeKind::Utc)
               .ToIsoString() +
           "Z";
}

}  // namespace

// The parameters have been moved from by the time _remoteConfig is built, so it reads the members.
// This relies on _settings and _post being declared before it.
LocalServices::LocalServices(LocalServicesSettings settings, MainThreadPoster post)
    : _settings(std::move(settings)),
      _post(std::move(post)),
      _remoteConfig(_settings.dataDir, _settings.enabled, _post) {}

// call_once makes other callers wait for the first. Nothing here writes _servers afterwards, which
// is why a reference can be handed out without a lock.
const ServicesConfig& LocalServices::Servers() {
    // Read on first use: the platform bundle (and its log) may still be in the making here.
    std::call_once(_serversRead, [this] {
        if (!_settings.enabled) return;
        _servers = ReadServicesConfig(_settings.dataDir);
        if (!_servers.remoteConfigUrl.empty())
            _urlRemoteConfig = std::make_unique<UrlRemoteConfig>(_servers.remoteConfigUrl,
                                                                 _settings.dataDir, _post);
    });
    return _servers;
}

RemoteConfig& LocalServices::GetRemoteConfig() {
    // Must come first: this call is what creates _urlRemoteConfig when an address is configured.
    Servers();
    return _urlRemoteConfig ? *_urlRemoteConfig : static_cast<RemoteConfig&>(_remoteConfig);
}

LocalServices::~LocalServices() {
    {
        // The flag changes under the mutex the watcher waits with, so the change cannot fall
        // between its test and its wait and be missed. The lock is released before the joins
        // because the watcher needs it to finish.
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopSignal.notify_all();
    if (_checkThread.joinable()) _checkThread.join();
    if (_inboxThread.joinable()) _inboxThread.join();
}

void LocalServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Assigning to a std::thread that is still joinable ends the process, so a second check first
    // waits for the earlier one.
    if (_checkThread.joinable()) _checkThread.join();
    // Completes on its own thread, as a real client's check does.
    const DependencyStatus status =
        _settings.enabled ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
    try {
        _checkThread = _settings.startThread([done, status] { done(status); });
    } catch (const std::system_error& e) {
        // The check cannot run: it fails now rather than leave its caller waiting.
        platform::GetLog().Error(std::string("Services: cannot start the dependency check: ") +
                                 e.what());
        // Here `done` runs on the calling thread, before this method returns.
        done(DependencyStatus::UnavailableOther);
    }
}

// Waits for a document store only if one has been made; it does not create one. The inbox watcher
// is not waited for.
void LocalServices::WaitIdle() {
    if (_checkThread.joinable()) _checkThread.join();
    std::lock_guard lock(_documentsMutex);
    if (_documents) _documents->WaitIdle();
}

void LocalServices::InitializeDefaultApp() {
    // exchange returns the old value, so only the first of several callers goes on. With the
    // services off the flag stays false and LogEvent drops its events.
    if (!_settings.enabled || _appReady.exchange(true)) return;
    std::error_code ec;
    std::filesystem::create_directories(InboxPath(), ec);
    // The watcher starts with the first message handler, so no message reaches nobody.
    std::lock_guard lock(_handlersMutex);
    // The flag was set before this lock was taken, and AddMessageReceived tests it under the same
    // lock. Whichever of the two comes second therefore sees the other's work and starts the
    // watcher.
    if (!_messageHandlers.empty()) StartInboxWatcher();
}

std::filesystem::path LocalServices::AnalyticsPath() const {
    return _settings.dataDir / "analytics.jsonl";
}

std::filesystem::path LocalServices::InboxPath() const {
    return _settings.dataDir / "inbox";
}

std::filesystem::path LocalServices::DocumentsPath() const {
    return _settings.dataDir / "documents.sqlite";
}

// The choice is made once and kept. A configured server comes first; a faulty server entry gives a
// store that fails with that error, so documents do not quietly go to the local database instead.
DocumentStore& LocalServices::GetDocuments() {
    const ServicesConfig& servers = Servers();
    std::lock_guard lock(_documentsMutex);
    if (!_documents) {
        if (_settings.enabled && servers.documents)
            _documents = std::make_unique<CouchDocumentStore>(*servers.documents, _post);
        else if (_settings.enabled && !servers.documentsError.empty())
            _documents = std::make_unique<UnavailableDocumentStore>(_post, servers.documentsError);
        else if (_settings.enabled)
            _documents = std::make_unique<SqliteDocumentStore>(DocumentsPath(), _post);
        else
            _documents =
                std::make_unique<UnavailableDocumentStore>(_post, "services are switched off");
    }
    return *_documents;
}

void LocalServices::SetCollectionEnabled(bool enabled) {
    _collecting = enabled;
}

void LocalServices::LogEvent(const std::string& name,
                             const std::vector<AnalyticsParameter>& parameters) {
    // Both flags start false, so events logged before collection is switched on and the app is
    // ready are dropped without a report.
    if (!_collecting || !_appReady) return;
    nlohmann::json params = nlohmann::json::object();
    // Parameters become members of one object, so when a name occurs twice the last value stays.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    const nlohmann::json line = {{"name", name},
                                 {"parameters", params},
                                 {"utc", UtcIso(platform::GetClock().UtcMilliseconds())}};
    std::string error;
    platform::RotateLogFileIfFull(AnalyticsPath());
    // Dumped without indentation, so each event takes one line and the line break separates them.
    // Invalid UTF-8 is replaced, where the default error handler would throw.
    if (platform::Storage::AppendToFile(
            AnalyticsPath(),
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n', &error))
        _analyticsFailures.Succeeded("Analytics: writing again after {} lost events");
    else
        _analyticsFailures.Failed("Analytics: Error: " + error +
                                  "; events are lost until it can be written");
}

int LocalServices::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(_handlersMutex);
    _messageHandlers.emplace_back(_nextHandlerId, std::move(handler));
    if (_appReady) StartInboxWatcher();
    // Returns the id stored above and then advances. Token handlers draw from the same counter, so
    // an id belongs to one handler of either kind.
    return _nextHandlerId++;
}

int LocalServices::AddTokenReceived(TokenHandler handler) {
    int id;
    {
        std::lock_guard lock(_handlersMutex);
        id = _nextHandlerId++;
        _tokenHandlers.emplace_back(id, handler);
    }
    // The local device's token is handed out once a handler listens, on the main thread.
    if (_settings.enabled && _post) {
        // Posted after the lock is released. The posted function owns its handler, so removing the
        // id before it runs does not stop this call.
        _post([handler = std::move(handler)] { handler("local-device-token"); });
    }
    return id;
}

void LocalServices::RemoveMessageReceived(int id) {
    std::lock_guard lock(_handlersMutex);
    std::erase_if(_messageHandlers, [id](const auto& h) { return h.first == id; });
}

void LocalServices::RemoveTokenReceived(int id) {
    std::lock_guard lock(_handlersMutex);
    std::erase_if(_tokenHandlers, [id](const auto& h) { return h.first == id; });
}

void LocalServices::SubscribeAsync(const std::string&, Completion done) {
    TaskResult result;
    if (!_settings.enabled) {
        result.state = TaskResult::State::Faulted;
        result.errors.push_back({"services are switched off", "Unavailable"});
    }
    // The completion goes through the poster and is not called from here; without a poster it is
    // dropped.
    if (_post) _post([done = std::move(done), result] { done(result); });
}

void LocalServices::RequestPermissionAsync(Completion done) {
    SubscribeAsync({}, std::move(done));
}

// Handlers are called from a copy with the lock released, so they may add or remove handlers. One
// removed during a delivery can still get that message. They run on the polling thread, not
// through the poster.
void LocalServices::Deliver(const PushMessage& message) {
    std::vector<MessageHandler> handlers;
    {
        std::lock_guard lock(_handlersMutex);
        for (const auto& h : _messageHandlers) handlers.push_back(h.second);
    }
    for (const auto& handler : handlers) handler(message);
}

int LocalServices::PollInbox() {
    // Keeps the watcher and a direct caller from delivering the same file twice, and guards
    // _stuck. It is held while handlers run, so a handler must not call PollInbox.
    std::lock_guard pass(_inboxMutex);
    {
        // With nobody listening the files wait for the first handler.
        std::lock_guard lock(_handlersMutex);
        if (_messageHandlers.empty()) return 0;
    }
    std::error_code ec;
    // The names are collected before any file is handled, because the loop below removes and
    // renames entries of the same folder.
    std::vector<std::filesystem::path> files;
    // Every name of a message, whatever it is: a FIFO or a link is reported and set aside too.
    for (const auto& entry : std::filesystem::directory_iterator(InboxPath(), ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // oldest name first, a stable delivery order
    int delivered = 0;
    for (const auto& path : files) {
        struct stat st {};
        // lstat describes a link itself and not its target. A file that has vanished since the
        // listing is skipped.
        if (::lstat(path.c_str(), &st) != 0) continue;
        const FileMark mark{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        // Reported already and could not be set aside: quiet until it changes.
        if (auto it = _stuck.find(path); it != _stuck.end() && it->second == mark) continue;
        std::string reason;
        std::optional<PushMessage> message;
        if (!S_ISREG(st.st_mode)) {
            // Never opened: a FIFO would block the read, a link could lead anywhere.
            reason = S_ISLNK(st.st_mode) ? "is a link, not a file" : "is not a regular file";
        } else if (auto bytes = platform::Storage::ReadFile(path, &reason, kMaxMessageBytes)) {
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()),
                                        bytes->size());
            bool endedEarly = false;
            message = ParsePushMessage(text, &reason, &endedEarly);
            // A file still being copied in is taken at a later look, once it is whole.
            if (!message && endedEarly && RecentlyWritten(st)) continue;
        }
        // The file is removed before the handlers run, so a handler that brings the program down
        // does not meet the same message at the next start.
        if (message) {
            _stuck.erase(path);
            std::filesystem::remove(path, ec);
            Deliver(*message);
            ++delivered;
            continue;
        }
        // Set aside, so a bad file is reported once and not on every look.
        platform::GetLog().Error("Push message " + path.filename().string() +
                                 " skipped: " + reason);
        // "a.json" becomes "a.json.rejected", whose extension is no longer ".json", so later
        // passes do not list it.
        std::filesystem::rename(path, path.string() + ".rejected", ec);
        if (ec) {
            platform::GetLog().Error("Push message " + path.filename().string() +
                                     " cannot be set aside (" + ec.message() +
                                     "); it is ignored until it changes");
            // Editing the file changes its size or time, the mark no longer matches, and the file
            // gets another try.
            _stuck[path] = mark;
        }
    }
    return delivered;
}

void LocalServices::StartInboxWatcher() {
    // Callers hold _handlersMutex, so two of them cannot both find the thread missing and start it
    // twice.
    if (_settings.inboxPollMilliseconds <= 0 || _inboxThread.joinable()) return;
    try {
        _inboxThread = _settings.startThread([this] {
            std::unique_lock lock(_stopMutex);
            while (!_stopping) {
                // Released during the pass so that the destructor can set the flag while files are
                // read. The first pass comes before the first wait, so messages already in the
                // inbox are not delayed.
                lock.unlock();
                {
                    const platform::BundleInUse log;  // a bad message is logged
                    PollInbox();
                }
                lock.lock();
                // Ends early only when stopping; the predicate sends other wake-ups back to
                // waiting for the rest of the interval.
                _stopSignal.wait_for(lock,
                                     std::chrono::milliseconds(_settings.inboxPollMilliseconds),
                                     [this] { return _stopping; });
            }
        });
    } catch (const std::system_error& e) {
        // _inboxThread stays without a thread after this, so the next message handler added tries
        // to start it again.
        platform::GetLog().Error(std::string("Push message inbox: cannot start its watcher: ") +
                                 e.what());
    }
}

}  // namespace services
