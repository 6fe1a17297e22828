// A one-connection-at-a-time HTTP server on 127.0.0.1 for client tests: answers each request with a
// fixed reply (or holds the connection without answering) and remembers the last request it read.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The socket is already listening when the constructor returns, so a client can connect at once,
// even if the thread has not reached accept yet; the connection waits in the queue.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply, bool answer = true) : _reply(std::move(reply)), _answer(answer) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which lets the system choose a free one; getsockname below reads
        // back the number.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::listen(_listen, 4);
        _thread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        // Set first, so that a held connection leaves its sleep loop. The shutdown then wakes a
        // blocked accept, and the join ensures that the thread no longer uses the members.
        _stop = true;
        ::shutdown(_listen, SHUT_RDWR);
        ::close(_listen);
        _thread.join();
    }

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    std::string LastRequest() {
        std::lock_guard lock(_mutex);
        return _request;
    }

    static std::string Reply(int status, const std::string& body) {
        // The length counts the body's bytes, and the close header matches Serve, which closes
        // after one reply.
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve() {
        while (!_stop) {
            int client = ::accept(_listen, nullptr, nullptr);
            // Accept fails once the destructor shuts the socket down, and this ends the thread.
            if (client < 0) return;
            std::string request = ReadRequest(client);
            {
                // The lock covers just the copy, so LastRequest does not wait while a reply is
                // sent or a connection is held.
                std::lock_guard lock(_mutex);
                _request = request;
            }
            if (_answer) {
                ::send(client, _reply.data(), _reply.size(), MSG_NOSIGNAL);
            } else {
                while (!_stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(client);
        }
    }

    // Collects bytes until the headers and the announced body are complete, since one receive may
    // return just part of a request.
    static std::string ReadRequest(int client) {
        std::string data;
        char buffer[4096];
        for (;;) {
            auto headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::size_t length = 0;
                auto at = data.find("Content-Length: ");
                // The 16 skips "Content-Length: ", and stoul stops at the line end. A match past
                // the headers belongs to the body and is ignored; without the header the length
                // stays 0.
                if (at != std::string::npos && at < headerEnd) length = std::stoul(data.substr(at + 16));
                if (data.size() >= headerEnd + 4 + length) return data;
            }
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            // If the client closes early or the receive fails, whatever has arrived is returned.
            if (got <= 0) return data;
            data.append(buffer, static_cast<std::size_t>(got));
        }
    }

    std::string _reply;
    bool _answer;
    int _listen = -1;
    int _port = 0;
    // Atomic because the destructor's thread sets it while the server thread reads it.
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::string _request;
    std::thread _thread;
};
