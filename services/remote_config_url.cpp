/*
 * Downloads a configuration over HTTP and hands its text to a local client, which checks it, holds
 * the values and answers the reads. A passing download waits in memory until activation, then goes
 * to disk; a failed or refused one makes the local client read that disk copy instead. The
 * callbacks hold the shared pieces by shared pointer and do not capture this object, so they can
 * finish after it is destroyed.
 */
#include "services/remote_config_url.h"

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "platform/storage.h"
#include "services/http_client.h"
#include "services/services.h"

namespace services {

// Members initialize in declaration order: _copyDir is ready before the local client takes it, and
// _post copies the poster before the last initializer moves it.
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
    GetHttp().FetchText(
        _url, post,
        [copy = _copy, failed = _failed, unkept = _unkept, path = CopyPath(), url = _url,
         cacheLifetimeMs, done = std::move(done)](std::optional<std::string> text) {
            if (text) {
                std::string reason;
                // The text held for keeping is the checked JSON that comes back, not the raw
                // download. A second download before activation replaces the first.
                if (auto checked = copy->FetchText(*text, &reason)) {
                    {
                        std::lock_guard lock(unkept->mutex);
                        unkept->text = std::move(*checked);
                    }
                    failed->store(false);
                    done(TaskResult{});
                    return;
                }
                platform::GetLog().Error("Remote config: " + url +
                                         " answered a refused configuration (" + reason + ")");
            } else {
                platform::GetLog().Error("Remote config: cannot fetch " + url);
            }
            std::error_code ec;
            // No file at the kept path means there is nothing to fall back on. The flag is set
            // before the completion runs, so Info() already reports the failure there.
            failed->store(!std::filesystem::exists(path, ec));
            if (*failed) {
                TaskResult failure;
                failure.state = TaskResult::State::Faulted;
                failure.errors.push_back({"no remote configuration fetched yet", ""});
                done(failure);
                return;
            }
            platform::GetLog().Info("Remote config: using the last good copy");
            copy->FetchAsync(cacheLifetimeMs, done);
        });
}

void UrlRemoteConfig::ActivateAsync(ActivateCompletion done) {
    _copy->ActivateAsync([unkept = _unkept, path = CopyPath(), done = std::move(done)](
                             const TaskResult& result, bool activated) {
        if (done) done(result, activated);
        std::optional<std::string> text;
        {
            std::lock_guard lock(unkept->mutex);
            // Taking the text out under the lock means each download is written at most once: a
            // later activation with no new download finds none and returns.
            text = std::exchange(unkept->text, std::nullopt);
        }
        if (!text) return;
        // Applied now: this is the copy that serves the next time the server cannot.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::string reason;
        if (!platform::Storage::WriteFileAtomic(path, {text->begin(), text->end()}, true, &reason))
            platform::GetLog().Error("Remote config: cannot keep the copy: " + reason);
    });
}

RemoteConfigInfo UrlRemoteConfig::Info() const {
    RemoteConfigInfo info = _copy->Info();
    // With no copy to fall back on, FetchAsync starts no fetch on the local client, whose own
    // status then cannot tell of the failure.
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

}  // namespace services
