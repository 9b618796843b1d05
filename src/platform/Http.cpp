// HTTP through libcurl's multi interface.
#include "platform/Http.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/Clock.h"

#include <curl/curl.h>

#include <algorithm>

namespace platform::Http {

namespace {

// The ceiling for one body: 256 * 2^20, or 268,435,456 bytes. A request can lower it for itself
// but not raise it.
constexpr size_t MAX_BODY_BYTES = 256u << 20;
constexpr long MAX_REDIRECTS = 5;
// In real time: how long the virtual clock waits for a peer that has gone quiet.
constexpr long VIRTUAL_CLOCK_PATIENCE_MS = 60'000;
constexpr int POLL_MS = 100;

// One request from send to its completion. start either settles the outcome at once or puts a curl
// handle on the wire; conclude and fail record the outcome, and only deliver, called from pump,
// tells it. So a completion never runs inside send, even when the request fails there.
class Transfer : public HttpTransfer {
public:
    friend struct Client;
    Transfer(HttpRequest request, const Completion& completion);
    ~Transfer() override { disconnect(); }

    void cancel() override;
    size_t bytesLoaded() const override { return _loaded; }
    size_t bytesTotal() const override { return _total; }

    void start();
    bool isOnTheWire() const { return _curl != nullptr; }
    bool uses(CURL* curl) const { return _curl == curl; }
    void conclude(CURLcode result);
    // Runs the completion when there is an outcome.
    void deliver();

private:
    void connect();
    void disconnect();
    // From the handle that it was added to.
    void disconnectFrom(CURLM* multi);
    void fail(HttpError error, std::string text);
    static size_t receive(char* data, size_t, size_t count, void* transfer);
    size_t mostBodyBytes() const;

    HttpRequest _request;
    Completion _completion;
    double _startTime = Clock::milliseconds();
    HttpResponse _response;
    // The outcome stands in _response but may still be undelivered. A null _curl alone does not
    // mean this: a request that the responder left unanswered has neither.
    bool _ended = false;
    size_t _loaded = 0;
    size_t _total = 0;
    CURL* _curl = nullptr;
    // libcurl does not copy this list, so it has to outlive the handle that uses it.
    curl_slist* _headers = nullptr;
};

struct Client {
    CURLM* multi = nullptr;
    // In the order of sending, which is the order of delivery within a turn.
    std::vector<Ref<Transfer>> transfers;
    Responder responder;
    Hold hold;
    bool offline = false;

    // What is still on the wire is dropped, untold, and the handle given back.
    ~Client() {
        // Handles must leave the multi handle before it is cleaned up. It is passed in so that
        // nothing here goes through client() during its destruction, and the later ~Transfer finds
        // no handle left.
        for (const Ref<Transfer>& transfer : transfers) transfer->disconnectFrom(multi);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }
};

Client& client() {
    return immortal<Client>();
}

// An HTTP status such as 404 is no error here: curl reports CURLE_OK, and the completion sees the
// status.
HttpError errorOf(CURLcode result) {
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::Security;
    default: return HttpError::Transfer;
    }
}

Transfer::Transfer(HttpRequest request, const Completion& completion)
    : _request(std::move(request))
    , _completion(completion.retained()) {}

// Being offline wins over a responder. When the responder gives nothing, the transfer stays open
// without a handle until its time-out or a cancel.
void Transfer::start() {
    if (client().offline) {
        fail(HttpError::Transfer, "The network is unreachable");
    } else if (!client().responder) {
        connect();
    } else if (std::optional<HttpResponse> answer = client().responder(_request)) {
        if (answer->body.size() > mostBodyBytes()) return fail(HttpError::Transfer, "The answer is too long");
        _response = std::move(*answer);
        _loaded = _total = _response.body.size();
        _ended = true;
    }
}

void Transfer::connect() {
    if (!client().multi) client().multi = curl_multi_init();
    _curl = curl_easy_init();
    if (!_curl) return fail(HttpError::Transfer, "The transfer could not be started");

    // Waiting for leave to send the body would cost a round trip.
    _headers = curl_slist_append(_headers, "Expect:");
    for (const auto& [name, value] : _request.headers) {
        std::string line = name;
        line.append(": ").append(value);
        // curl sends the line as it stands, so a line break inside it would begin another header.
        if (line.find_first_of("\r\n") != std::string::npos) return fail(HttpError::Security, "Malformed header");
        _headers = curl_slist_append(_headers, line.c_str());
    }
    curl_easy_setopt(_curl, CURLOPT_URL, _request.url.c_str());
    curl_easy_setopt(_curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_curl, CURLOPT_HTTPHEADER, _headers);
    curl_easy_setopt(_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_curl, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(_curl, CURLOPT_WRITEDATA, this);
    if (_request.url.starts_with("http://127.0.0.1") || _request.url.starts_with("http://localhost")) {
        curl_easy_setopt(_curl, CURLOPT_NOPROXY, "127.0.0.1,localhost");
        // A new local connection costs nothing, and an idle one would hold a thread of the server.
        curl_easy_setopt(_curl, CURLOPT_FORBID_REUSE, 1L);
    }
    // Game time stands still while pump waits on the wire, so the request's own limit could not
    // end that wait; this one, in real time, does.
    if (Clock::isVirtual()) curl_easy_setopt(_curl, CURLOPT_TIMEOUT_MS, VIRTUAL_CLOCK_PATIENCE_MS);
    if (_request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
        // The body is not copied, so _request must stay unchanged while the handle lives. An empty
        // body still needs a non-null pointer, or curl would ask a read callback for the data.
        curl_easy_setopt(_curl, CURLOPT_POSTFIELDS, _request.body.empty() ? "" : viewAsText(_request.body).data());
    } else {
        // Only requests other than a post follow redirects; a post gets the 3xx answer itself.
        curl_easy_setopt(_curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(_curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    }
    curl_multi_add_handle(client().multi, _curl);
}

void Transfer::disconnect() {
    if (_curl) disconnectFrom(client().multi);
}

void Transfer::disconnectFrom(CURLM* multi) {
    if (!_curl) return;
    curl_multi_remove_handle(multi, _curl);
    // The handle goes before the header list it points to. Both members become null, so a second
    // call does nothing.
    curl_easy_cleanup(std::exchange(_curl, nullptr));
    curl_slist_free_all(std::exchange(_headers, nullptr));
}

size_t Transfer::receive(char* data, size_t, size_t count, void* transfer) {
    Transfer& self = *static_cast<Transfer*>(transfer);
    // Returning another count than was given makes curl abort the transfer, which ends as
    // HttpError::Transfer. With a bound of 100 and 90 loaded, a chunk of 20 is refused whole.
    if (self._loaded + count > self.mostBodyBytes()) return 0;
    self._response.body.insert(self._response.body.end(), data, data + count);
    self._loaded += count;
    curl_off_t total = 0;
    curl_easy_getinfo(self._curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // curl gives -1 for an unknown length, which becomes 0.
    self._total = static_cast<size_t>(std::max<curl_off_t>(total, 0));
    return count;
}

size_t Transfer::mostBodyBytes() const {
    return _request.mostBodyBytes > 0 ? std::min(_request.mostBodyBytes, MAX_BODY_BYTES) : MAX_BODY_BYTES;
}

void Transfer::conclude(CURLcode result) {
    long status = 0;
    // Read before disconnect or fail frees the handle. A transfer that breaks off after its
    // headers thus keeps its status.
    curl_easy_getinfo(_curl, CURLINFO_RESPONSE_CODE, &status);
    _response.status = static_cast<int>(status);
    if (result != CURLE_OK) return fail(errorOf(result), curl_easy_strerror(result));
    disconnect();
    _ended = true;
}

void Transfer::fail(HttpError error, std::string text) {
    disconnect();
    _response = {error, std::move(text), _response.status, {}};
    _ended = true;
}

void Transfer::cancel() {
    // The list may hold the last other reference, and erasing it would destroy this object in the
    // middle of the call.
    const Ref<Transfer> self = this;
    disconnect();
    _completion = nullptr;
    std::erase(client().transfers, self);
}

void Transfer::deliver() {
    const double limit = _request.timeoutMilliseconds;
    // An answer held back past the time-out is one that the slow server sent too late.
    const bool held = _ended && client().hold && client().hold(_request);
    // With a limit of 5000 and a start at 1000, an open or held transfer waits at 5999 and times
    // out at 6000. A limit of 0 sets no time-out here, and an answer that is in and not held is
    // delivered however late.
    if ((!_ended || held) && limit > 0 && Clock::milliseconds() - _startTime >= limit) {
        // What was held is never seen, its status neither.
        if (held) _response.status = 0;
        fail(HttpError::Timeout, "Timed out");
    } else if (!_ended || held) {
        return;
    }
    // Copied because cancel clears the member. The transfer leaves the list before the completion
    // runs, so isBusy no longer counts it there.
    const Completion completion = _completion;
    cancel();
    Log::guarded("HTTP completion", [&] { completion(_response); });
}

bool anyOnTheWire() {
    return std::ranges::any_of(client().transfers, [](const Ref<Transfer>& each) { return each->isOnTheWire(); });
}

void moveBytes() {
    int count = 0;
    curl_multi_perform(client().multi, &count);
    while (const CURLMsg* message = curl_multi_info_read(client().multi, &count)) {
        const auto owner = std::ranges::find_if(
            client().transfers, [&](const Ref<Transfer>& each) { return each->uses(message->easy_handle); });
        // The message does not outlive its handle's removal, so conclude takes the result by
        // value.
        if (owner != client().transfers.end()) (*owner)->conclude(message->data.result);
    }
}

} // namespace

Ref<HttpTransfer> send(HttpRequest request, const Completion& completion) {
    const Ref<Transfer> transfer = make<Transfer>(std::move(request), completion);
    client().transfers.push_back(transfer);
    transfer->start();
    return transfer;
}

Ref<HttpTransfer> get(std::string url, const Completion& completion) {
    return send({.url = std::move(url)}, completion);
}

void setOffline(bool offline) {
    client().offline = offline;
}

bool isOffline() {
    return client().offline;
}

void setResponder(Responder responder) {
    client().responder = std::move(responder);
}

void holdAnswers(Hold which) {
    client().hold = std::move(which);
}

// Counts answers that wait for delivery too, which keeps an inactive loop turning until they are
// told.
bool isBusy() {
    return !client().transfers.empty();
}

void pump() {
    if (client().transfers.empty()) return;
    if (anyOnTheWire()) moveBytes();
    // On a virtual clock the turn blocks until nothing is on the wire, so network delay costs no
    // game time.
    while (Clock::isVirtual() && anyOnTheWire()) {
        curl_multi_poll(client().multi, nullptr, 0, POLL_MS, nullptr);
        moveBytes();
    }
    // Goes through a copy, since completions may send or cancel and so change the list. What they
    // send is first delivered by a later pump.
    for (const Ref<Transfer>& transfer : std::vector(client().transfers)) transfer->deliver();
}

} // namespace platform::Http
