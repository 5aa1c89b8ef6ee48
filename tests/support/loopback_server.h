#pragma once
// A web server on a loopback port for tests: every request gets the same body.

#include <string>

#include "tests/support/scripted_http_server.h"

namespace support {

// Serves one fixed body on a loopback port, to any number of requests.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string body)
        : _server([body = std::move(body)](const ScriptedHttpServer::Request&) {
              return ScriptedHttpServer::Reply{200, body};
          }) {}
    std::string Url(const std::string& host = "127.0.0.1") const { return _server.Url(host); }

private:
    ScriptedHttpServer _server;
};

}  // namespace support
