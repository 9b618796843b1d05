// Makes a screen's textures once each, and frees them together.
#pragma once

#include "glimmet/GlimUtils.h"

// The key is the custom key or, when that is empty, the image itself. A builder function needs a custom key.
class DisposableTextureCache {
public:
    // A ClipClass is instantiated and drawn at the screen's density.
    Ref<GlimTextureAtlas> anythingToTextureAtlas(const TextureImage& image, const std::string& customKey = {});
    Ref<GlimTexture> anythingToTexture(const TextureImage& image, const std::string& customKey = {});

    void disposeOf(const TextureImage& image, const std::string& customKey = {});
    void disposeAll();

private:
    std::map<std::string, Ref<GlimTextureAtlas>> _atlases;
};
