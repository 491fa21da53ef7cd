// HTTP(S) for the SDK stand-ins behind one small interface: a request goes out and its completion comes back
// once, on the client's own thread. The desktop client is libcurl on a worker thread; the browser build fetches
// through the browser and completes on the main loop.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace sdk {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Whole header lines: "Content-Type: application/json".
    std::vector<std::string> headers;
    std::string body;
    // For the whole exchange, connection included; a server that drips its answer slowly is cut off too.
    std::chrono::milliseconds timeout{10000};
    // A longer answer fails instead of filling memory.
    std::size_t maxResponseBytes = 1 << 20;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    // The value of a "Retry-After" header in seconds, when the server sent one.
    long retryAfterSeconds = -1;
};

class HttpClient {
public:
    using Completion = std::function<void(engine::Result<HttpResponse>)>;
    virtual ~HttpClient() = default;

    // Any thread. A response of any status is a result; no answer (refused, timed out, too large, cancelled)
    // is an error. `done` runs exactly once, on the client's thread, never inside Send.
    virtual void Send(HttpRequest request, Completion done) = 0;
};

// The platform's client: CurlHttpClient on the desktop, FetchHttpClient in the browser build.
[[nodiscard]] std::unique_ptr<HttpClient> CreateHttpClient();

}  // namespace sdk
