/*
 * Serves remote values from local JSON text through three tables: defaults, fetched values and
 * active values. A fetch checks the text against the defaults and stores the outcome as fetched;
 * activation copies it over the active table, which the typed getters consult before the defaults.
 * Defaults have to be set before a fetch, because keys without one are dropped. One mutex guards
 * the tables and the fetch information, and completions are handed on after it is released. The
 * unavailable client at the end answers at once and holds nothing.
 */
#include "services/remote_config_local.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace services {
namespace {

constexpr const char* kFileName = "remote_config.json";

TaskResult Faulted(std::string message) {
    TaskResult result;
    result.state = TaskResult::State::Faulted;
    result.errors.push_back({std::move(message), ""});
    return result;
}

// The file's value in the default's type, or empty with the reason.
std::optional<RemoteConfigValue> Convert(const nlohmann::json& value, const RemoteConfigValue& def,
                                         std::string* reason) {
    // The default's type decides: a switch takes only true or false, so 1 is refused rather than
    // converted.
    if (std::holds_alternative<bool>(def)) {
        if (value.is_boolean()) return value.get<bool>();
        *reason = "is not a boolean";
        return std::nullopt;
    }
    // nlohmann parses non-negative integers as unsigned, so this branch serves negative ones such
    // as -5 and the next checks the upper bound: 9223372036854775807 fits, 9223372036854775808
    // does not. A number written with a fraction, even 5.0, is refused.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <=
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    *reason = value.is_number_unsigned() ? "is out of the 64-bit range" : "is not an integer";
    return std::nullopt;
}

}  // namespace

// Services without a remote configuration of their own share this stateless client.
RemoteConfig& HostedServices::GetRemoteConfig() {
    static UnavailableRemoteConfig none;
    return none;
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path dataDir, bool enabled,
                                     MainThreadPoster post)
    : _dataDir(std::move(dataDir)), _enabled(enabled), _post(std::move(post)) {}

std::filesystem::path LocalRemoteConfig::FilePath() const {
    return _dataDir / kFileName;
}

// Callers must have released `_mutex`: without a poster the completion runs right here and may
// call a getter, which locks it again.
void LocalRemoteConfig::Finish(std::function<void()> completion) {
    if (_post)
        _post(std::move(completion));
    else
        completion();
}

void LocalRemoteConfig::SetDefaultsAsync(std::vector<RemoteConfigDefault> defaults,
                                         Completion done) {
    {
        std::lock_guard lock(_mutex);
        _defaults.clear();
        // For a repeated key the last row wins. Values already active stay and still come before
        // the new defaults.
        for (auto& row : defaults) _defaults[row.key] = row.value;
    }
    Finish([done = std::move(done)] { done(TaskResult{}); });
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ReadFile(std::string* reason) const {
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read. A missing file is a successful fetch of no values, and activating that clears
    // earlier overrides.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return Values{};  // nothing defined: defaults apply
    const auto bytes = platform::Storage::ReadFile(path, reason, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return Check(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                 reason);
}

// Reads `_defaults` without locking, so the caller must hold `_mutex`, as FetchText and FetchAsync
// (through ReadFile) do. A fault in the text as a whole refuses it, while a value of the wrong
// type loses just its own key.
std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::Check(std::string_view text,
                                                                  std::string* reason) const {
    if (text.size() > kMaxFileBytes) {
        *reason = std::string(kFileName) + " is larger than 64 KB";
        return std::nullopt;
    }
    std::string why;
    const auto parsed = platform::ParseBoundedJson(text, &why);
    if (!parsed) {
        *reason = std::string(kFileName) + " is malformed: " + why;
        return std::nullopt;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        *reason = std::string(kFileName) + " is malformed: not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : json.items()) {
        const auto def = _defaults.find(key);
        if (def == _defaults.end()) continue;  // unknown keys are not ours to keep
        std::string problem;
        if (auto converted = Convert(value, def->second, &problem))
            values[key] = *converted;
        else
            platform::GetLog().Error("Remote config: \"" + key + "\" " + problem +
                                     "; its default applies");
    }
    return values;
}

// Expects `_mutex` to be held. Readers see no new values yet, since `_active` is left alone until
// ActivateAsync.
void LocalRemoteConfig::TakeFetched(Values values, std::int64_t now) {
    _fetched = std::move(values);
    _fetchedIsNew = true;
    _info.lastFetchStatus = LastFetchStatus::Success;
    _info.lastFetchFailureReason = FetchFailureReason::Invalid;
    _info.fetchTime = now;
}

std::optional<std::string> LocalRemoteConfig::FetchText(std::string_view text,
                                                        std::string* reason) {
    std::lock_guard lock(_mutex);
    if (!_enabled) {
        *reason = "the services are switched off";
        return std::nullopt;
    }
    auto values = Check(text, reason);
    // A refusal leaves the fetch information as it was, unlike a failed FetchAsync.
    if (!values) return std::nullopt;
    // Starting from an object makes an empty result dump as {} instead of null. Unknown and
    // refused keys are absent from the returned text.
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : *values) {
        // A copy: lambdas capturing structured bindings are C++20 that not every compiler takes.
        const std::string& name = key;
        std::visit([&kept, &name](auto v) { kept[name] = v; }, value);
    }
    TakeFetched(std::move(*values), platform::GetClock().UtcMilliseconds());
    return kept.dump();
}

void LocalRemoteConfig::FetchAsync(std::int64_t cacheLifetimeMs, Completion done) {
    TaskResult result;
    {
        std::lock_guard lock(_mutex);
        const std::int64_t now = platform::GetClock().UtcMilliseconds();
        // With a lifetime of 60000 ms, a success 45000 ms ago is still fresh and one exactly 60000
        // ms ago is not. After a failure, or with a lifetime of zero or less, nothing counts as
        // fresh.
        const bool fresh = _info.lastFetchStatus == LastFetchStatus::Success &&
                           cacheLifetimeMs > 0 && now - _info.fetchTime < cacheLifetimeMs;
        std::string reason;
        std::optional<Values> values;
        if (!_enabled)
            reason = "the services are switched off";
        else if (!fresh)
            values = ReadFile(&reason);
        if (fresh) {
            // Served from the last fetch: nothing changes.
        } else if (values) {
            TakeFetched(std::move(*values), now);
        } else {
            platform::GetLog().Error("Remote config fetch failed: " + reason);
            // The tables and `fetchTime` survive a failure, so the getters keep answering from
            // what was last activated.
            _info.lastFetchStatus = LastFetchStatus::Failure;
            _info.lastFetchFailureReason = FetchFailureReason::Error;
            result = Faulted(reason);
        }
    }
    Finish([done = std::move(done), result] { done(result); });
}

void LocalRemoteConfig::ActivateAsync(ActivateCompletion done) {
    bool activated = false;
    {
        std::lock_guard lock(_mutex);
        if (_fetchedIsNew) {
            // The whole table is replaced, not merged, so a key missing from the new fetch falls
            // back to its default.
            _active = _fetched;
            _fetchedIsNew = false;
            activated = true;
        }
    }
    Finish([done = std::move(done), activated] { done(TaskResult{}, activated); });
}

RemoteConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(_mutex);
    return _info;
}

std::optional<RemoteConfigValue> LocalRemoteConfig::Lookup(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _active.find(key); it != _active.end()) return it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return it->second;
    return std::nullopt;
}

std::optional<std::int64_t> LocalRemoteConfig::GetInt64(const std::string& key) const {
    const auto value = Lookup(key);
    // Types are not converted: asking for a switch as an integer gives nothing, not 0 or 1.
    if (!value || !std::holds_alternative<std::int64_t>(*value)) return std::nullopt;
    return std::get<std::int64_t>(*value);
}

std::optional<bool> LocalRemoteConfig::GetBool(const std::string& key) const {
    const auto value = Lookup(key);
    if (!value || !std::holds_alternative<bool>(*value)) return std::nullopt;
    return std::get<bool>(*value);
}

// Reports success although the rows are not kept, so the getters still find nothing.
void UnavailableRemoteConfig::SetDefaultsAsync(std::vector<RemoteConfigDefault>, Completion done) {
    done(TaskResult{});
}

void UnavailableRemoteConfig::FetchAsync(std::int64_t, Completion done) {
    done(Faulted("these services offer no remote configuration"));
}

void UnavailableRemoteConfig::ActivateAsync(ActivateCompletion done) {
    done(TaskResult{}, false);
}

RemoteConfigInfo UnavailableRemoteConfig::Info() const {
    return {LastFetchStatus::Failure, FetchFailureReason::Error, 0, 0};
}

std::optional<std::int64_t> UnavailableRemoteConfig::GetInt64(const std::string&) const {
    return std::nullopt;
}

std::optional<bool> UnavailableRemoteConfig::GetBool(const std::string&) const {
    return std::nullopt;
}

}  // namespace services
