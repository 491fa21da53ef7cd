// libcurl transfers with a whole-exchange timeout, a size cap and cancellation.
#include "sdk/net/CurlHttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdlib>
#include <mutex>

namespace sdk {

namespace {

// Runs HTTP exchanges with libcurl, one job per request on the worker thread. Send queues the
// request and its completion; the job calls Perform, which blocks until an answer, an error or
// cancellation, and hands the result to the completion. During a transfer libcurl calls OnBody and
// OnHeader, which fill the Transfer that Perform keeps on its stack. The worker and the destructor
// share `cancelled` and, under activeMutex, `active`. libcurl's global set-up runs once per
// process, from the first client's constructor.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    const HttpRequest* request;
    HttpResponse response;
    bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl fail the transfer, and tooLarge records
// why. With a cap of 1000 and 900 bytes held, a chunk of 100 is kept and one of 101 is refused.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->response.body.size() + bytes > transfer->request->maxResponseBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    constexpr const char* name = "retry-after:";
    // The name with its colon is 12 characters long and matches in either case; strtol skips the
    // space after it and stops at the line end, so "Retry-After: 30" gives 30.
    if (line.size() > 12 && strncasecmp(line.c_str(), name, 12) == 0) {
        transfer->response.retryAfterSeconds = std::strtol(line.c_str() + 12, nullptr, 10);
    }
    return size * count;
}

}  // namespace

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<CurlHttpClient>(); }

CurlHttpClient::CurlHttpClient() { GlobalInit(); }

CurlHttpClient::~CurlHttpClient() {
    // The lock keeps Perform from cleaning up the multi handle during the wake-up. When no
    // transfer is published yet the flag is enough, since Perform reads it before each poll.
    std::lock_guard<std::mutex> lock(activeMutex);
    cancelled = true;
    if (active) curl_multi_wakeup(static_cast<CURLM*>(active));
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    worker.Post([this, request = std::move(request), done = std::move(done)] { done(Perform(request)); });
}

engine::Result<HttpResponse> CurlHttpClient::Perform(const HttpRequest& request) {
    if (cancelled) return engine::Error{"cancelled", std::nullopt};
    CURL* curl = curl_easy_init();
    if (!curl) return engine::Error{"cannot start a transfer", std::nullopt};
    Transfer transfer{&request, {}};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // Refuses an answer whose declared length is over the cap; OnBody counts the bytes of one that
    // declares none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the body, so the request has to outlive the
        // transfer; the explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    // The multi interface waits in a poll the destructor can wake, so cancelling never waits for the network.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    {
        std::lock_guard<std::mutex> lock(activeMutex);
        active = multi;
    }
    CURLcode code = CURLE_OK;
    bool aborted = false;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // A transfer that has just ended keeps its own result even if cancellation arrives at the
        // same moment.
        if (!running) break;
        if (cancelled) {
            aborted = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    {
        std::lock_guard<std::mutex> lock(activeMutex);
        active = nullptr;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Tested before the code, which is still CURLE_OK when the loop stopped without a finished
    // message.
    if (aborted) return engine::Error{"cancelled", std::nullopt};

    if (code == CURLE_OK) return std::move(transfer.response);
    // OnBody's refusal arrives as a general write error, so the flag is what tells it apart.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return engine::Error{"answer larger than " + std::to_string(request.maxResponseBytes) + " bytes", std::nullopt};
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        return engine::Error{"timed out after " + std::to_string(request.timeout.count()) + " ms", std::nullopt};
    }
    return engine::Error{curl_easy_strerror(code), std::nullopt};
}

}  // namespace sdk
