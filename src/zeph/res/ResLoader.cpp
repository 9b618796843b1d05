// Fetches one resource by URL, with a cache in memory.
#include "zeph/res/ResLoader.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/MediaFiles.h"
#include "platform/Timer.h"
#include "platform/clips/Bitmap.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <any>
#include <fmt/format.h>

namespace {

constexpr std::string_view FILE_SCHEME = "file://";

// The state behind the static methods. The cache has one entry per address, whatever its type, and
// `loading` may name an address more than once.
struct Resources {
    std::string baseURL;
    std::map<std::string, std::any> cache;
    std::vector<std::string> loading;
};

template <class Content>
const Content* findCached(const std::string& url) {
    const auto found = immortal<Resources>().cache.find(url);
    // Content cached under another type counts as a miss, because any_cast gives null on a type
    // mismatch. The pointer leads into the map and is good only until that entry is replaced or
    // erased.
    return found == immortal<Resources>().cache.end() ? nullptr : std::any_cast<Content>(&found->second);
}

// Calls back with the body, or with null after logging why there is none.
// The analyzer loses track of the callback that each copied closure holds, and takes it for a leak.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void fetch(const std::string& url, const std::function<void(const Bytes*)>& done) {
    const auto fail = [=](const std::string& reason) {
        Console::error(fmt::format("Error loading {}: {}", Text::quoted(url), reason));
        done(nullptr);
    };
    if (url.starts_with(FILE_SCHEME)) {
        // Reading is posted to a later turn, so that a file, like a download, never calls back
        // before getResource() has returned. The body lives just for the duration of the `done`
        // call.
        return platform::post([=] {
            const std::optional<Bytes> body = platform::Files::read(url.substr(FILE_SCHEME.size()));
            body ? done(&*body) : fail("the file cannot be read");
        });
    }
    platform::Http::get(url, [=](const platform::HttpResponse& response) {
        if (response.ok()) return done(&response.body);
        // A server that answers with an error may leave no error text; the log then gives the
        // status, such as "status 404".
        fail(response.errorText.empty() ? fmt::format("status {}", response.status) : response.errorText);
    });
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void decode(const Bytes& body, std::optional<Value>& variables) {
    // The object is set before any pair is read, so a body without variables still counts as
    // decoded and not as a failure.
    variables = Value::Object();
    for (const std::string& pair : Util::split(viewAsText(body), "&")) {
        // A pair is cut at its first equals sign: "a=1=2" gives "a" the value "1=2". Without a
        // sign, the whole pair is the name and the value is empty; the two min() calls keep
        // substr() within the text.
        const size_t equals = std::min(pair.find('='), pair.size());
        const std::string value = pair.substr(std::min(equals + 1, pair.size()));
        // Names and values are decoded after the cutting, so an encoded "&" or "=" stays part of
        // its text.
        variables->set(Text::urlDecode(pair.substr(0, equals)), Text::urlDecode(value));
    }
}

void decode(const Bytes& body, std::optional<Bytes>& bytes) {
    // The body is copied because it does not outlive the call. An empty body still sets the
    // optional, so it counts as content and can be cached.
    bytes = body;
}

void decode(const Bytes& body, std::optional<std::string>& text) {
    text = viewAsText(body);
}

// A picture that fails the check is set aside unread: no decoder runs on it. What came damaged from outside is the
// game's warning, not its error.
void decode(const std::string& address, const Bytes& body, Ref<clips::Bitmap>& bitmap) {
    if (const std::optional<std::string> problem = platform::MediaFiles::pictureProblem(body)) {
        // Returning here leaves the bitmap null: the callback gets an empty content and nothing is
        // cached.
        return Log::warning(fmt::format("The picture of {} is set aside: the content is not an image: {}",
                                        Text::quoted(address), *problem));
    }
    bitmap = clips::Bitmap::decode(body);
    if (!bitmap) {
        Log::warning(fmt::format("The picture of {} is set aside: the content is not an image", Text::quoted(address)));
    }
}

// Passes on to the overloads that have no use for the address. For a bitmap the compiler prefers
// the plain function above, which names the address in its warnings.
template <class Content>
void decode(const std::string&, const Bytes& body, Content& content) {
    decode(body, content);
}

// A download that came damaged is not kept, so that the next asking fetches it again.
template <class Content>
bool decoded(const Content& content) {
    return static_cast<bool>(content);
}

} // namespace

void ResLoader::init(const std::string& baseURL) {
    immortal<Resources>().baseURL = baseURL;
}

template <class Content>
void ResLoader::getResource(const std::string& url, Type<Content> type,
                            const typename Type<Content>::OnLoaded& onLoaded, bool cache) {
    const std::string address = url.starts_with("http://") ? url : immortal<Resources>().baseURL + url;
    // A copy, because the callback may replace the entry.
    if (const Content* cached = findCached<Content>(address)) return onLoaded(Content(*cached));

    // Requests for an address that is already loading are not joined: each one fetches, and the
    // last good content to arrive stays in the cache.
    loadStarted(address);
    // The retained callback keeps its owner alive until the answer comes.
    fetch(address, [address, type, cache, deliver = onLoaded.retained()](const Bytes* body) {
        // The address leaves the list first, so the callback no longer finds this load in
        // outstanding(), whether it failed or not.
        loadEnded(address);
        Content content;
        if (body) decode(address, *body, content);
        // Caching comes before the delivery, so the callback can already look the content up, or
        // forget it.
        if (body && cache && decoded(content)) cacheResource(address, type, content);
        Log::guarded("Exception caught: ", [&] { deliver(content); });
    });
}

template <class Content>
void ResLoader::cacheResource(const std::string& url, Type<Content>, const typename Type<Content>::Content& content) {
    // The address is used as given, without the base, so a caller has to pass it complete, as
    // getResource() does. An entry of any type under it is replaced.
    immortal<Resources>().cache[url] = content;
}

template <class Content>
Content ResLoader::getCachedResource(const std::string& url, Type<Content>) {
    const Content* cached = findCached<Content>(url);
    // Nothing cached, or content of another type, gives an empty result, and no load is started.
    return cached ? *cached : Content();
}

void ResLoader::forget(const std::string& url) {
    // The address is completed in the same way as in getResource(), so both reach the same entry.
    // A load still on its way is not cancelled and will fill the cache when it arrives.
    const std::string address = url.starts_with("http://") ? url : immortal<Resources>().baseURL + url;
    immortal<Resources>().cache.erase(address);
}

size_t ResLoader::cachedCount() {
    return immortal<Resources>().cache.size();
}

void ResLoader::clearCache() {
    immortal<Resources>().cache.clear();
}

std::vector<std::string> ResLoader::outstanding() {
    return immortal<Resources>().loading;
}

void ResLoader::loadStarted(const std::string& url) {
    immortal<Resources>().loading.push_back(url);
}

void ResLoader::loadEnded(const std::string& url) {
    auto& loading = immortal<Resources>().loading;
    // One end removes one entry, the oldest: after A, B, A, the end of A leaves B, A. An address
    // that is not listed is ignored.
    if (const auto found = std::ranges::find(loading, url); found != loading.end()) loading.erase(found);
}

// The templates are defined in this source file, so other sources can link only against the types
// instantiated here. A new content type needs its line below and a decode() overload.
#define INSTANTIATE(Content)                                                                                           \
    template void ResLoader::getResource(const std::string&, Type<Content>, const Type<Content>::OnLoaded&, bool);     \
    template void ResLoader::cacheResource(const std::string&, Type<Content>, const Content&);                         \
    template Content ResLoader::getCachedResource(const std::string&, Type<Content>);
INSTANTIATE(std::optional<Value>)
INSTANTIATE(std::optional<Bytes>)
INSTANTIATE(std::optional<std::string>)
INSTANTIATE(Ref<clips::Bitmap>)
