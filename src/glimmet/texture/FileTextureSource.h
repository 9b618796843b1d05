// A texture source that loads a picture file anew for each upload, and delivers it on a later turn.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"
#include "glimmet/texture/UrlReader.h"

class FileTextureSource : public GlimTextureSource {
public:
    // Gives an image that is already decoded for a URL, if there is one. Only `cache` asks.
    static inline std::function<Ref<clips::Bitmap>(const std::string&)> GetCachedBitmap;

    // A size of 0 is taken from the picture once it has loaded; declare the size of a source that will be bound.
    FileTextureSource(std::string url, int width, int height, bool transparent = true, double pixelDensity = 1,
                      bool compressed = false, bool centered = false);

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
    // A `prescaled` picture is at the texture's density already.
    Ref<clips::Bitmap> adopt(const Ref<clips::Bitmap>& picture, Align align, bool prescaled = false);

    std::string _url;
    Align _align;
    bool _attempted = false;
    std::optional<LoadError> _error;
};
