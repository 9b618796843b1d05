// A bare loop over the GPU layer, with nothing of the game in it.
#include "bench/Floor.h"

#include "base/Numbers.h"
#include "bench/Measures.h"
#include "platform/App.h"
#include "platform/Options.h"
#include "platform/Window.h"
#include "platform/gpu/Gpu.h"

#include <GLES2/gl2.h>
#include <cstdint>
#include <vector>

namespace bench {

namespace {

using namespace platform;

// Fills the grid in drawFrame exactly: 12 columns by 10 rows.
constexpr int CARDS = 120;
constexpr int CARD_WIDTH = 96;
constexpr int CARD_HEIGHT = 132;
constexpr int LAYERS = 3;

// Premultiplied, so the colour never exceeds the alpha.
uint32_t pixel(int alpha, int red, int green, int blue) {
    // The division rounds down: a channel of 40 at alpha 160 gives 6400 / 255 = 25.
    auto scaled = [alpha](int channel) { return static_cast<uint32_t>(channel * alpha / 255); };
    return static_cast<uint32_t>(alpha) << 24 | scaled(red) << 16 | scaled(green) << 8 | scaled(blue);
}

// Sky, hills and foliage, each with some transparency but the first, so that all three really blend.
Ref<gpu::Texture> layer(int index, int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Layer 0 is opaque. The others run through every alpha in diagonal bands, steeper for
            // a higher index: at x 10, y 100, layer 1 has 210 and layer 2 has 310 % 256 = 54.
            const int alpha = index == 0 ? 255 : (x + y * (index + 1)) % 256;
            // Red goes 30, 90, 150 and green 155, 135, 115 over the three layers, while blue grows
            // down the picture. Channels must stay within 255: an index of 4 would make red 270,
            // which can spill into the alpha bits.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                pixel(alpha, 30 + index * 60, 155 - index * 20, (y * 255) / height);
        }
    }
    auto texture = make<gpu::Texture>(width, height);
    texture->upload(pixels);
    return texture;
}

// An opaque face inside a translucent border three pixels wide, so each quad has both kinds of
// pixel to blend.
Ref<gpu::Texture> card() {
    std::vector<uint32_t> pixels(static_cast<size_t>(CARD_WIDTH * CARD_HEIGHT));
    for (int y = 0; y < CARD_HEIGHT; ++y) {
        for (int x = 0; x < CARD_WIDTH; ++x) {
            const bool edge = x < 3 || y < 3 || x >= CARD_WIDTH - 3 || y >= CARD_HEIGHT - 3;
            const int index = y * CARD_WIDTH + x;
            pixels[static_cast<size_t>(index)] = edge ? pixel(160, 20, 40, 90) : pixel(255, 255, 251, 236);
        }
    }
    auto texture = make<gpu::Texture>(CARD_WIDTH, CARD_HEIGHT);
    texture->upload(pixels);
    return texture;
}

// Paints from back to front: the opaque layer covers the clear colour, the other layers blend over
// it, and the cards come last.
void drawFrame(const std::vector<Ref<gpu::Texture>>& layers, gpu::Texture& cardTexture, int frame) {
    gpu::setRenderTarget(nullptr);
    gpu::clear(0, 0, 0, 1);
    const Rect screen{0, 0, static_cast<double>(stageWidth()), static_cast<double>(stageHeight())};
    for (const auto& texture : layers) gpu::drawTexture(*texture, screen);
    // Twelve columns of ten, each a little apart from the last frame's, as dealt cards lie.
    for (int index = 0; index < CARDS; ++index) {
        // The shift runs from 0 to 6 and starts again. Columns are 80 apart and cards 96 wide, so
        // neighbours overlap by 16; rows, 60 apart, overlap by 72.
        const double x = (index % 12) * 80.0 + (frame % 7);
        const int row = index / 12;
        const double y = row * 60.0 + 40;
        gpu::drawTexture(cardTexture, {x, y, CARD_WIDTH, CARD_HEIGHT});
    }
    // Waits until the GPU has drawn everything, so that the time taken in runFloor covers the
    // drawing and not just the issuing of commands.
    glFinish();
}

} // namespace

void runFloor(int frames) {
    const int width = options().width > 0 ? options().width : stageWidth();
    const int height = options().height > 0 ? options().height : stageHeight();
    // Made before the textures, which need its GPU context, and as an earlier local destroyed
    // after them.
    Window window("pelmo-bench", width, height, Window::Mode::Offscreen);
    std::vector<Ref<gpu::Texture>> layers;
    layers.reserve(LAYERS);
    for (int index = 0; index < LAYERS; ++index) layers.push_back(layer(index, stageWidth(), stageHeight()));
    const Ref<gpu::Texture> cardTexture = card();
    // Frame 0 stays out of the samples, so one-time costs of the first drawing do not weigh on the
    // median.
    drawFrame(layers, *cardTexture, 0);
    report("first", 0);

    Samples samples;
    for (int frame = 1; frame <= frames; ++frame) {
        const double start = wallMilliseconds();
        drawFrame(layers, *cardTexture, frame);
        samples.add("frame", wallMilliseconds() - start);
    }
    // With no frames asked for there are no samples, and this reports 0.
    report("frame", samples.quantile("frame", 0.5));
    report("peak", peakResidentMiB());
}

} // namespace bench
