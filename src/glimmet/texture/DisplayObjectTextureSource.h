// A texture source that keeps a display object and rasterises it anew for each upload.
#pragma once

#include "glimmet/texture/GlimTextureSource.h"
#include "platform/clips/DisplayObject.h"
#include "platform/clips/Picture.h"

class DisplayObjectTextureSource : public GlimTextureSource {
public:
    DisplayObjectTextureSource(Ref<clips::DisplayObject> object, int width, int height, bool transparent = true,
                               double pixelDensity = 0)
        : GlimTextureSource(width, height, transparent, pixelDensity)
        , _object(std::move(object)) {}

    const Ref<clips::DisplayObject>& object() const { return _object; }

    // A picture's pixels are its own; anything else is drawn.
    Rescaling rescaling() const override {
        return dynamic_cast<const clips::Picture*>(_object.get()) ? Rescaling::UpToItsDensity : Rescaling::Any;
    }

    void getBitmapData(const BitmapCallback& callback) override { callback(rasterise(*_object)); }
    std::string toString() const override {
        return "DisplayObjectTextureSource " + _object->toString() + " " + sizeText();
    }

private:
    Ref<clips::DisplayObject> _object;
};
