// Plain HTTP requests with a time-out.
#include "pelmo/net/RestHelper.h"

#include "platform/Http.h"
#include "zeph/console/Console.h"

namespace {

// Sends one GET and turns every outcome into a single call of the callback: the body as text, or
// null after a warning whose words come from the transport error. With no transport error, the
// status explains the failure, as in "status 404".
std::string describeFailure(const std::string& url, const platform::HttpResponse& response) {
    switch (response.error) {
    case platform::HttpError::Timeout: return "Timeout waiting for " + url;
    case platform::HttpError::Security: return "Security error waiting for " + url + ": " + response.errorText;
    case platform::HttpError::Transfer: return "IOError waiting for " + url + ": " + response.errorText;
    case platform::HttpError::None: break;
    }
    return "IOError waiting for " + url + ": status " + std::to_string(response.status);
}

} // namespace

void RestHelper::get(const std::string& url, const Callback<const std::string*>& callback, int timeoutMs) {
    platform::HttpRequest request;
    request.url = url;
    request.timeoutMilliseconds = timeoutMs;
    // `url` is captured as its own copy, since the log line needs it after the request has been
    // moved away.
    platform::Http::send(std::move(request), [url, done = callback.retained()](const platform::HttpResponse& response) {
        if (!response.ok()) {
            Console::warning(describeFailure(url, response));
            done(nullptr);
            return;
        }
        // The callback gets a pointer to this local, so it must copy what it keeps.
        const std::string text(viewAsText(response.body));
        done(&text);
    });
}
