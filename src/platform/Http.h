// HTTP and HTTPS transfers, pumped by the frame loop.
#pragma once

#include "base/Bytes.h"
#include "base/Callback.h"

#include <optional>

namespace platform {

struct HttpRequest {
    enum class Method { Get, Post };

    std::string url;
    Method method = Method::Get;
    // Names and values, "Content-Type" among them.
    std::vector<std::pair<std::string, std::string>> headers;
    Bytes body;
    // For the whole transfer; 0 for no limit.
    double timeoutMilliseconds = 0;
    // A longer answer fails as a broken transfer would; 0 for the bound of every answer, 256 MiB.
    size_t mostBodyBytes = 0;
};

// The numbers lie clear of the game server's error codes, beside which they are reported.
enum class HttpError {
    None = 0,
    // No whole answer: no network, no such host, a refused or broken connection.
    Transfer = 1001,
    Timeout = 1002,
    // The server's certificate was refused, or the URL is neither HTTP nor HTTPS.
    Security = 1003,
};

// An answer of any status counts as delivered, and has no error.
struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;
    // 0 when none arrived.
    int status = 0;
    Bytes body;

    // Delivered, with a status of 2xx.
    bool ok() const { return error == HttpError::None && status / 100 == 2; }
};

// Dropping the Ref does not cancel the transfer.
class HttpTransfer : public RefCounted {
public:
    // The completion will not run. Harmless once it has.
    virtual void cancel() = 0;
    virtual size_t bytesLoaded() const = 0;
    // 0 while unknown.
    virtual size_t bytesTotal() const = 0;
};

namespace Http {

using Completion = Callback<const HttpResponse&>;

// The completion runs once, on a later turn of the loop, and its owner is kept alive until then.
Ref<HttpTransfer> send(HttpRequest request, const Completion& completion);
Ref<HttpTransfer> get(std::string url, const Completion& completion);

// While offline, every new transfer fails as it would without a network.
void setOffline(bool offline);
bool isOffline();

// For tests: answers in place of the network. A request that gets no answer hangs until it times out or is cancelled.
using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
void setResponder(Responder responder);

// For tests: the answers to the requests that it picks wait, as a slow server's would, and come on the turn after it
// picks them no more (an empty function picks none).
using Hold = std::function<bool(const HttpRequest&)>;
void holdAnswers(Hold which);

// Whether a transfer is under way or its completion waits: its bytes move and its answer comes only with pump.
bool isBusy();
// For the frame loop. Under the virtual clock it waits for the transfers in flight, so each takes exactly one frame.
void pump();

} // namespace Http

} // namespace platform
