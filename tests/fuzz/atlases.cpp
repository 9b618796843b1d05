// Texture atlas layouts: the XML list of sub-textures that comes with a sheet of pictures.
#include "glimmet/GlimUtils.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "support/Setup.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startPlatform();
    const Ref<GlimTextureAtlas> atlas = GlimUtils::anythingToTextureAtlas(std::string("sheet.png"));
    try {
        atlas->addTextureData(asText(data, size), 0.5);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
