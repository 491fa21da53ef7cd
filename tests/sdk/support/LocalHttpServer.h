// A test's own HTTP server on 127.0.0.1 at a free port (Debian's cpp-httplib), serving on its own thread.
// Handlers that must hang (for timeouts) wait on HoldUntilReleased(), which the destructor releases.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return server; }

    // Binds and serves; call after adding the routes.
    bool Start() {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) return false;
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        return true;
    }
    void Stop() {
        Release();
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    [[nodiscard]] int Port() const { return port; }

    // In a handler: blocks until the test ends (or Release), bounded so a broken test cannot hang.
    void HoldUntilReleased() {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait_for(lock, std::chrono::seconds(30), [this] { return isReleased; });
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            isReleased = true;
        }
        released.notify_all();
    }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
};

}  // namespace testsupport
