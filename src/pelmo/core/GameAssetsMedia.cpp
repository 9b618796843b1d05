// Pictures and sounds by name.
#include "pelmo/core/GameAssets.h"

#include "pelmo/core/GameSettings.h"
#include "platform/Audio.h"
#include "platform/Http.h"
#include "platform/Timer.h"
#include "platform/clips/Bitmap.h"

namespace GameAssets {
namespace {

using clips::Bitmap;
using platform::Path;

// Null stands alike for no file, one that cannot be read and one that does not decode.
Ref<Bitmap> decodeFile(const std::optional<Path>& file) {
    const std::optional<Bytes> bytes = file ? platform::Files::read(*file) : std::nullopt;
    return bytes ? Bitmap::decode(*bytes) : nullptr;
}

// The transfer outlives the time-out, so that a late picture is there the next time.
class ImageFetch : public RefCounted {
public:
    ImageFetch(std::string filename, const Callback<Ref<Bitmap>>& callback)
        : _filename(std::move(filename))
        , _callback(callback.retained()) {}

    // The limit comes in seconds and the timer counts milliseconds: 5 becomes 5000. With 0 no
    // timer is set, and only the response answers.
    void start(double timeoutSeconds) {
        if (timeoutSeconds > 0) platform::Timer::after(timeoutSeconds * 1000, {this, &ImageFetch::giveUp});
        platform::Http::get(GameSettings::AssetsURL + _filename, {this, &ImageFetch::onResponse});
    }

private:
    // Both the timer and the response end in callOnce, so whichever comes first gives the caller
    // its answer.
    void giveUp() { _callback.callOnce(nullptr); }

    void onResponse(const platform::HttpResponse& response) {
        const Ref<Bitmap> image = response.ok() ? Bitmap::decode(response.body) : nullptr;
        // Anything else, such as a network's login page, would hide the picture for good.
        if (image) cacheAsset(_filename, response.body);
        _callback.callOnce(image);
    }

    std::string _filename;
    Callback<Ref<Bitmap>> _callback;
};

} // namespace

void getBitmapAsset(std::string_view filename, const Callback<Ref<Bitmap>>& callback) {
    if (!fileExists(filename)) return callback(nullptr);
    // The name is copied because the caller's view may be gone by the next turn. The file is
    // looked up again then.
    platform::post([name = std::string(filename), callback = callback.retained()] { callback(readBitmapAsset(name)); });
}

// Tries the file that locate prefers, then the packaged one. Setting the cached file aside keeps
// later lookups from choosing it again.
Ref<Bitmap> readBitmapAsset(std::string_view filename) {
    if (!fileExists(filename)) return nullptr;
    const Ref<Bitmap> image = decodeFile(locate(filename));
    if (image) return image;
    setAsideCached(filename, "a picture that does not decode");
    return decodeFile(locatePackaged(filename));
}

// For "a.mp3" the order is a.mp3 and then a.ogg, each from the cache before the package. The
// callback runs before this returns.
void getSoundAsset(std::string_view filename, const Callback<Ref<platform::Sound>>& callback) {
    const std::string twin = Path(filename).replace_extension(".ogg").string();
    for (const std::string& name : {std::string(filename), twin}) {
        const std::optional<Path> file = locate(name);
        if (const Ref<platform::Sound> sound = file ? platform::Sound::load(*file) : nullptr) return callback(sound);
        // A cached sound that does not play gives way to the packaged one.
        if (file && setAsideCached(name, "a sound that does not play")) {
            // Without a cached file of that name, what failed was the packaged one, and the loop
            // goes on to the twin.
            if (const std::optional<Path> packaged = locatePackaged(name)) {
                if (const Ref<platform::Sound> sound = platform::Sound::load(*packaged)) return callback(sound);
            }
        }
    }
    callback(nullptr);
}

void loadImage(const std::string& filename, const Callback<Ref<Bitmap>>& callback, double timeoutSeconds) {
    // A name that leaves the cache folder is never requested from the server: getBitmapAsset finds
    // no file for it and answers null at once.
    if (fileExists(filename) || !platform::Files::resolveInside(cacheDir(), filename)) {
        return getBitmapAsset(filename, callback);
    }
    make<ImageFetch>(filename, callback)->start(timeoutSeconds);
}

// The bytes are PNG whatever the name says, so the name must end in .png: under .jpg the next
// lookup would set the file aside as no JPEG.
void cacheAsset(std::string_view name, const Bitmap& bitmap, const Callback<bool>& onComplete) {
    cacheAsset(name, bitmap.encodePng(), onComplete);
}

} // namespace GameAssets
