/*
 * Downloads the configuration, keeps each JSON object it receives as a file, and leaves defaults,
 * activation and reads to a local client over that file. A fetch runs in two stages: the HTTP
 * answer may replace the copy, then the local client reads whatever copy exists. The shared
 * failure flag covers the one case where there is no copy to read.
 */
#include "platform/remote_config_url.h"

#include <nlohmann/json.hpp>

#include "platform/http_client.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {

// The copy client takes _copyDir and the moved poster, so both _copyDir and _post must be
// initialised before it; the declaration order in the class ensures that.
UrlRemoteConfig::UrlRemoteConfig(std::string url, std::filesystem::path dataDir,
                                 MainThreadPoster post)
    : _url(std::move(url)),
      _copyDir(std::move(dataDir) / "remote_config_url"),
      _post(post),
      _copy(std::make_shared<LocalRemoteConfig>(_copyDir, true, std::move(post))) {}

std::filesystem::path UrlRemoteConfig::CopyPath() const {
    return _copyDir / "remote_config.json";
}

void UrlRemoteConfig::SetDefaultsAsync(std::vector<RemoteConfigDefault> defaults, Completion done) {
    _copy->SetDefaultsAsync(std::move(defaults), std::move(done));
}

void UrlRemoteConfig::FetchAsync(std::int64_t cacheLifetimeMs, Completion done) {
    // The poster may run the completion on the worker when there is no main-thread queue.
    auto post = _post ? _post : [](std::function<void()> task) { task(); };
    // The callback holds shared pointers and values instead of this, so a download may finish
    // after this object is destroyed.
    GetHttp().FetchText(
        _url, post,
        [copy = _copy, failed = _failed, path = CopyPath(), url = _url, cacheLifetimeMs,
         done = std::move(done)](std::optional<std::string> text) {
            bool kept = false;
            if (text) {
                nlohmann::json json;
                try {
                    json = nlohmann::json::parse(*text);
                } catch (const nlohmann::json::exception&) {
                }
                // Text that does not parse leaves json null, so it is turned away here just like a
                // valid array or number, and the earlier copy stays untouched.
                if (json.is_object()) {
                    std::error_code ec;
                    std::filesystem::create_directories(path.parent_path(), ec);
                    std::string reason;
                    kept =
                        Storage::WriteFileAtomic(path, {text->begin(), text->end()}, true, &reason);
                    if (!kept) GetLog().Error("Remote config: cannot keep the copy: " + reason);
                } else {
                    GetLog().Error("Remote config: " + url + " did not answer a JSON object");
                }
            } else {
                GetLog().Error("Remote config: cannot fetch " + url);
            }
            std::error_code ec;
            // The local client treats a missing file as a successful fetch, so having no copy must
            // be caught here. A first download that fails stores true; the same failure with an
            // earlier copy on disk stores false and goes on to read that copy.
            failed->store(!kept && !std::filesystem::exists(path, ec));
            if (*failed) {
                TaskResult failed;
                failed.state = TaskResult::State::Faulted;
                failed.errors.push_back({"no remote configuration fetched yet", ""});
                done(failed);
                return;
            }
            if (!kept) GetLog().Info("Remote config: using the last good copy");
            copy->FetchAsync(cacheLifetimeMs, done);
        });
}

void UrlRemoteConfig::ActivateAsync(ActivateCompletion done) {
    _copy->ActivateAsync(std::move(done));
}

RemoteConfigInfo UrlRemoteConfig::Info() const {
    RemoteConfigInfo info = _copy->Info();
    // The local client was not asked to fetch in this case, so its own status says nothing of the
    // failure and is overridden.
    if (*_failed) {
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
    }
    return info;
}

std::optional<std::int64_t> UrlRemoteConfig::GetInt64(const std::string& key) const {
    return _copy->GetInt64(key);
}

std::optional<bool> UrlRemoteConfig::GetBool(const std::string& key) const {
    return _copy->GetBool(key);
}

}  // namespace platform
