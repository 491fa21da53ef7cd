// The desktop HTTP client: libcurl transfers run one after another on the client's worker thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "sdk/core/WorkerThread.h"
#include "sdk/net/HttpClient.h"

namespace sdk {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    // Aborts the transfer in progress; its completion and those of the requests still queued run with a
    // "cancelled" error before this returns.
    ~CurlHttpClient() override;

    void Send(HttpRequest request, Completion done) override;

private:
    [[nodiscard]] engine::Result<HttpResponse> Perform(const HttpRequest& request);

    std::atomic<bool> cancelled{false};
    // The transfer in progress, so the destructor can wake its wait at once.
    std::mutex activeMutex;
    void* active = nullptr;
    // Last: destroyed first, so its jobs never outlive the flag above.
    WorkerThread worker;
};

}  // namespace sdk
