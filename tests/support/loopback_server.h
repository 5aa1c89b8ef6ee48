/*
 * Answers HTTP requests on a background thread with a body fixed at construction. The constructor
 * binds and listens before it starts the thread, so Url is usable as soon as the object exists.
 * Serve handles one connection at a time until the destructor shuts the socket down and joins.
 */
#pragma once
// A web server on a loopback port for tests: every request gets the same body.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace support {

// Serves one fixed body over HTTP/1.0 on a loopback port, to any number of requests.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string body) : _body(std::move(body)) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still zero, so the system picks a free port at bind, and getsockname reads
        // it back for Url.
        socklen_t size = sizeof address;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(_socket, 4);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        _stopping = true;
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        // Serve uses this object's members, so the thread must end before they are destroyed.
        _thread.join();
    }
    std::string Url(const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(_port) + "/";
    }

private:
    void Serve() {
        while (!_stopping) {
            const int client = ::accept(_socket, nullptr, nullptr);
            // A failed accept ends the thread, which is how it leaves once the socket is shut
            // down.
            if (client < 0) return;
            // The request is read but not examined, so method and path make no difference to the
            // reply.
            char request[4096];
            (void)!::read(client, request, sizeof request);
            const std::string reply =
                "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(_body.size()) + "\r\n\r\n" +
                _body;
            (void)!::write(client, reply.data(), reply.size());
            ::close(client);
        }
    }
    std::string _body;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace support
