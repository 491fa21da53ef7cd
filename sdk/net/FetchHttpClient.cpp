// Requests through emscripten's fetch: the browser does the transfer; its callbacks arrive on the main loop.
#include "sdk/net/FetchHttpClient.h"

#include <emscripten/fetch.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace sdk {

// Sends requests through emscripten's fetch and completes them from a browser callback or from the
// client's destructor. Send builds an Exchange that owns what the fetch points to, puts it in the
// client's list and starts the fetch with the Exchange as user data. OnSuccess and OnError both
// lead to Finish, which claims the Exchange, turns the fetch into a result and runs the
// completion. Whoever takes an Exchange off the list completes it, so the list has to hold it
// before the fetch starts.
struct FetchHttpClient::Exchange {
    HttpRequest request;
    Completion done;
    // name, value, name, value, ..., null: the form emscripten's fetch takes.
    std::vector<std::string> headerStrings;
    std::vector<const char*> headerPointers;
    emscripten_fetch_t* fetch = nullptr;
    std::weak_ptr<InFlight> owner;
};

// The client holds the lasting reference and each Exchange only a weak one, so there is no
// ownership cycle and a failed lock means the client is going away.
struct FetchHttpClient::InFlight {
    std::list<std::unique_ptr<Exchange>> exchanges;
};

std::unique_ptr<HttpClient> CreateHttpClient() { return std::make_unique<FetchHttpClient>(); }

namespace {

using Exchange = FetchHttpClient::Exchange;

// Takes the exchange out of its client's list (null when the client went and completed it already).
std::unique_ptr<Exchange> Claim(Exchange* exchange) {
    const std::shared_ptr<FetchHttpClient::InFlight> list = exchange->owner.lock();
    if (!list) return nullptr;
    for (auto it = list->exchanges.begin(); it != list->exchanges.end(); ++it) {
        if (it->get() != exchange) continue;
        std::unique_ptr<Exchange> claimed = std::move(*it);
        list->exchanges.erase(it);
        return claimed;
    }
    return nullptr;
}

// Gives -1 when the header is absent, the same as HttpResponse's default. The unpacked array
// alternates names and values up to a null, hence the step of two.
long RetryAfter(emscripten_fetch_t* fetch) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return -1;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    long seconds = -1;
    for (char** pair = pairs; pair && pair[0]; pair += 2) {
        if (strcasecmp(pair[0], "retry-after") == 0 && pair[1]) seconds = std::strtol(pair[1], nullptr, 10);
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
    return seconds;
}

void Finish(emscripten_fetch_t* fetch, bool answered) {
    std::unique_ptr<Exchange> exchange = Claim(static_cast<Exchange*>(fetch->userData));
    if (!exchange) return;  // cancelled: the client completed it as it went
    engine::Result<HttpResponse> result = engine::Error{"no answer", std::nullopt};
    // fetch reports status 0 for a refused connection or a timeout; any status from a server is an answer.
    if (answered || fetch->status != 0) {
        if (fetch->numBytes > exchange->request.maxResponseBytes) {
            result = engine::Error{"answer larger than " + std::to_string(exchange->request.maxResponseBytes) + " bytes",
                                   std::nullopt};
        } else {
            HttpResponse response;
            response.status = fetch->status;
            response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            response.retryAfterSeconds = RetryAfter(fetch);
            result = std::move(response);
        }
    } else if (fetch->statusText[0]) {
        result = engine::Error{std::string("no answer: ") + fetch->statusText, std::nullopt};
    }
    // Closing frees the fetch's data and status text, so what is needed was copied first. The
    // completion runs last, with the exchange already off the list, so if it destroys the client
    // the exchange is not completed again as cancelled.
    emscripten_fetch_close(fetch);
    exchange->fetch = nullptr;
    exchange->done(std::move(result));
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

FetchHttpClient::FetchHttpClient() : inFlight(std::make_shared<InFlight>()) {}

FetchHttpClient::~FetchHttpClient() {
    std::list<std::unique_ptr<Exchange>> cancelled;
    // The client's list is emptied and released before any close or completion, so a callback
    // raised by closing finds no owner and leaves the exchange alone. The local list keeps the
    // exchanges alive meanwhile.
    cancelled.swap(inFlight->exchanges);
    inFlight.reset();
    for (std::unique_ptr<Exchange>& exchange : cancelled) {
        if (exchange->fetch) emscripten_fetch_close(exchange->fetch);
        exchange->done(engine::Error{"cancelled", std::nullopt});
    }
}

void FetchHttpClient::Send(HttpRequest request, Completion done) {
    auto exchange = std::make_unique<Exchange>();
    exchange->request = std::move(request);
    exchange->done = std::move(done);
    exchange->owner = inFlight;
    for (const std::string& line : exchange->request.headers) {
        // Splits at the first colon and drops the spaces before the value: in "Content-Type:
        // application/json" the colon is at 12 and the value starts at 14. A line without a colon
        // is skipped; a name with nothing after it gets an empty value.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        exchange->headerStrings.push_back(line.substr(0, colon));
        const size_t value = line.find_first_not_of(' ', colon + 1);
        exchange->headerStrings.push_back(value == std::string::npos ? "" : line.substr(value));
    }
    // Pointers are taken once all the strings are in place, because a growing vector moves them
    // and would leave earlier pointers dangling.
    for (const std::string& part : exchange->headerStrings) exchange->headerPointers.push_back(part.c_str());
    exchange->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    // The initialiser zeroed the struct, so copying at most one byte less than the array holds
    // keeps the method terminated.
    std::strncpy(attributes.requestMethod, exchange->request.method.c_str(), sizeof(attributes.requestMethod) - 1);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(exchange->request.timeout.count());
    attributes.requestHeaders = exchange->headerPointers.data();
    if (!exchange->request.body.empty()) {
        attributes.requestData = exchange->request.body.data();
        attributes.requestDataSize = exchange->request.body.size();
    }
    attributes.onsuccess = OnSuccess;
    attributes.onerror = OnError;
    attributes.userData = exchange.get();
    Exchange* started = exchange.get();
    const std::string url = started->request.url;
    inFlight->exchanges.push_back(std::move(exchange));
    // The browser calls back later, from its event loop: never inside Send.
    started->fetch = emscripten_fetch(&attributes, url.c_str());
}

}  // namespace sdk
