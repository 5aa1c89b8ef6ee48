/*
 * One background thread accepts connections and serves them one at a time: read the request,
 * record it, call the handler, write the reply, close. The handler runs on that thread, so state
 * it shares with the test needs its own synchronisation. The request list is shared too; a mutex
 * guards it, and Requests returns a copy.
 */
#pragma once
// A web server on a loopback port for tests whose answer depends on the request: a function
// of the method and target gives the status and body. It keeps every request it was sent, with
// its Authorization header, so a test can see who received what.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

class ScriptedHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query, as sent
        std::string authorization;
    };
    struct Reply {
        int status = 200;
        std::string body;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit ScriptedHttpServer(Handler handler) : _handler(std::move(handler)) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the kernel picks a free one; getsockname reads the choice
        // back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(_socket, 16);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        // Started once the socket is listening and the port is known, so a client can connect as
        // soon as the constructor returns.
        _thread = std::thread([this] { Serve(); });
    }
    ~ScriptedHttpServer() {
        // Shutting the socket down wakes a blocked accept, whose failure ends Serve; the join then
        // waits for a request still being answered.
        _stopping = true;
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::string Url(const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(_port) + "/";
    }
    std::vector<Request> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    // Reads the head and as much body as Content-Length announces.
    static std::string ReadRequest(int client) {
        std::string text;
        char buffer[4096];
        // npos means the end of the head has not been seen yet, so reading goes on whatever the
        // size.
        std::size_t wanted = std::string::npos;
        while (text.size() < wanted) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            const std::size_t headEnd = text.find("\r\n\r\n");
            if (headEnd == std::string::npos || wanted != std::string::npos) continue;
            std::size_t length = 0;
            if (const auto at = Header(text, "content-length"); !at.empty())
                length = std::stoul(at);
            // With the blank line found at 96 and a Content-Length of 20, reading stops at 96 + 4
            // + 20 = 120 bytes. Without that header it stops once the head is complete.
            wanted = headEnd + 4 + length;
        }
        return text;
    }
    // Only a copy is lowercased, for the search; its positions fit the original, so the value
    // keeps its case. The leading line break ties the match to the start of a header line. A
    // missing header gives an empty string.
    static std::string Header(const std::string& text, const std::string& lowerName) {
        std::string lower = text.substr(0, text.find("\r\n\r\n"));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find("\r\n" + lowerName + ":");
        if (at == std::string::npos) return {};
        // The 3 covers the CR, the LF and the colon.
        const std::size_t from = at + 3 + lowerName.size();
        std::string value = text.substr(from, text.find("\r\n", from) - from);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    void Serve() {
        while (!_stopping) {
            const int client = ::accept(_socket, nullptr, nullptr);
            if (client < 0) return;
            const std::string text = ReadRequest(client);
            Request request;
            // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 10 - 3 -
            // 1 = 6 characters "/a?b=1". Without a space the whole text becomes the method.
            const std::size_t space = text.find(' ');
            request.method = text.substr(0, space);
            if (space != std::string::npos)
                request.target = text.substr(space + 1, text.find(' ', space + 1) - space - 1);
            request.authorization = Header(text, "authorization");
            {
                // Recorded before the reply goes out, so a client that has its answer finds its
                // request in the list. The lock is released before the handler runs, which lets a
                // handler call Requests without deadlock.
                std::lock_guard lock(_mutex);
                _requests.push_back(request);
            }
            const Reply reply = _handler(request);
            const std::string out = "HTTP/1.0 " + std::to_string(reply.status) +
                                    " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
            // write may take only part of the data, so each round continues from what has been
            // sent.
            for (std::size_t sent = 0; sent < out.size();) {
                const ssize_t n = ::write(client, out.data() + sent, out.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
    }

    Handler _handler;
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace support
