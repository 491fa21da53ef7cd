// The browser's HTTP client: requests go out through the browser's fetch and complete on the main loop.
#pragma once

#include <memory>

#include "sdk/net/HttpClient.h"

namespace sdk {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    // Aborts the requests in flight; their completions run with a "cancelled" error before this returns.
    ~FetchHttpClient() override;

    // Main thread (a browser build has no other).
    void Send(HttpRequest request, Completion done) override;

    // One request in flight, and the client's list of them (which the callbacks find gone once it is).
    struct Exchange;
    struct InFlight;

private:
    std::shared_ptr<InFlight> inFlight;
};

}  // namespace sdk
