/*
 * Fetches bytes over HTTP or from a file and reports both through one wrapped completion, which
 * also tells the resource loader that the load has ended.
 */
#include "glimmet/texture/UrlReader.h"

#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Timer.h"
#include "zeph/res/ResLoader.h"

namespace {

constexpr std::string_view FILE_SCHEME = "file://";

std::optional<LoadError> errorOf(const platform::HttpResponse& response) {
    if (response.ok()) return std::nullopt;
    // A reply with status 404 gives 404; when the transfer itself failed, the number of that error
    // is used instead.
    return LoadError{response.error == platform::HttpError::None ? response.status : static_cast<int>(response.error)};
}

} // namespace

void readUrl(const std::string& url, const Callback<ByteView, std::optional<LoadError>>& completion) {
    // The resource loader keeps the one list of what is still loading.
    ResLoader::loadStarted(url);
    const auto done = [url, completion = completion.retained()](ByteView bytes, std::optional<LoadError> error) {
        // Comes before the completion, so that code run from there no longer finds this URL among
        // those loading.
        ResLoader::loadEnded(url);
        completion(bytes, error);
    };
    if (url.starts_with("http://") || url.starts_with("https://")) {
        platform::Http::get(url, [done](const platform::HttpResponse& response) {
            done(response.ok() ? ByteView(response.body) : ByteView(), errorOf(response));
        });
        return;
    }
    const std::string path = url.substr(url.starts_with(FILE_SCHEME) ? FILE_SCHEME.size() : 0);
    platform::post([path, done] {
        if (const auto bytes = platform::Files::read(path)) return done(*bytes, std::nullopt);
        done({}, LoadError{LoadError::UNREADABLE});
    });
}
