/*
 * Starts remote-configuration fetches and turns each outcome into a response for the handlers
 * registered when it arrives. The handlers and flags sit in a state block that pending callbacks
 * hold too, so the destructor can mark it dead and a late callback returns before touching the
 * client.
 */
#include "services/remote_config_settings.h"

#include <algorithm>

namespace services {

RemoteSettings::RemoteSettings(RemoteConfig& client) : _client(client) {}

RemoteSettings::~RemoteSettings() {
    _state->alive = false;
    _state->handlers.clear();
}

int RemoteSettings::AddFetchCompleted(Handler handler) {
    _state->handlers.emplace_back(_state->nextId, std::move(handler));
    return _state->nextId++;
}

void RemoteSettings::RemoveFetchCompleted(int id) {
    std::erase_if(_state->handlers, [id](const auto& h) { return h.first == id; });
}

void RemoteSettings::FetchConfigs(const ConfigAttributes&, const ConfigAttributes&) {
    std::shared_ptr<State> state = _state;
    RemoteConfig* client = &_client;
    _client.FetchAsync(kCacheLifetimeMs, [state, client](const TaskResult& task) {
        if (!state->alive) return;
        ConfigResponse response;
        response.status = task.state;
        // A completed task alone does not count as remote: the client's info must report success
        // too. Otherwise the origin is Cached after an earlier success in this object's life,
        // Default before one.
        const bool fetched = task.state == TaskResult::State::Completed &&
                             client->Info().lastFetchStatus == LastFetchStatus::Success;
        if (fetched) {
            response.requestOrigin = ConfigOrigin::Remote;
            state->hadRemote = true;
        } else {
            response.requestOrigin =
                state->hadRemote ? ConfigOrigin::Cached : ConfigOrigin::Default;
        }
        // A listener may remove itself while hearing the news.
        const auto handlers = state->handlers;
        for (const auto& [id, handler] : handlers) handler(response);
    });
}

}  // namespace services
