// A texture source that loads a picture file anew for each upload, and delivers it on a later turn.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"
#include "glimmet/texture/UrlReader.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

class FileTextureSource : public GlimTextureSource {
public:
    // Gives an image that is already decoded for a URL, if there is one. Only `cache` asks.
    static inline std::function<Ref<clips::Bitmap>(const std::string&)> GetCachedBitmap;
    // Told of a picture that failed to load, with its URL and why; gives the URL to load in its place, or nothing.
    // Each source asks it once for each URL.
    static inline std::function<std::optional<std::string>(const std::string&, const LoadError&)> InPlaceOfFailed;

    // A size of 0 is taken from the picture once it has loaded; declare the size of a source that will be bound.
    FileTextureSource(std::string url, int width, int height, bool transparent = true, double pixelDensity = 1,
                      bool compressed = false, bool centered = false);

    // A picture of another size than the one declared fails to load, as a damaged one does: for a picture that its
    // layout is written for.
    void requireDeclaredSize() { _declaredSizeRequired = true; }

    const std::string& url() const { return _url; }
    // Whether any load has finished, and the last failure; a later success does not clear it.
    bool attempted() const { return _attempted; }
    const std::optional<LoadError>& error() const { return _error; }

    // Puts the picture into the shared BitmapDataCache, which uploads do not read.
    void cache(const BitmapCallback& callback = {});

    void upload(GlimTextureBinding& binding) override;
    // Throws std::logic_error for compressed data.
    void getBitmapData(const BitmapCallback& callback) override;
    std::string toString() const override { return "FileTextureSource " + _url + " " + sizeText(); }

private:
    void finishLoad(std::optional<LoadError> error);
    // Of the file's own pixels, before any scaling down.
    bool hasDeclaredSize(const clips::Bitmap& picture, ByteView file, double scale) const;
    // The URL that InPlaceOfFailed gives for this source's, when it has not failed already.
    std::optional<std::string> inPlaceOf(const LoadError& error);
    // A `prescaled` picture is at the texture's density already.
    Ref<clips::Bitmap> adopt(const Ref<clips::Bitmap>& picture, Align align, bool prescaled = false);

    // The pictures that did not decode and had nothing in their place: no source decodes them again, so that a
    // damaged file is told once however often it is shown.
    static std::map<std::string, LoadError>& failedForGood();

    std::string _url;
    Align _align;
    bool _declaredSizeRequired = false;
    std::set<std::string> _failedUrls;
    bool _attempted = false;
    std::optional<LoadError> _error;
};
