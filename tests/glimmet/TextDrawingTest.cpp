// Bitmap-font text, image collections, rendered text and inline symbols, read back from real pixels.
#include "glimmet/elements/GlimImageCollection.h"
#include "glimmet/text/GlimSymbolTextRendered.h"
#include "glimmet/text/GlimText.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"
#include "support/StageFixture.h"

#include <algorithm>

namespace gpu = platform::gpu;

namespace {

// Puts text elements on a real stage, draws a frame and judges the result by the pixels read back.
// Fonts made of plain coloured blocks give exact positions and counts, while real letters are
// judged by how many pixels have their pure colour. Most checks therefore depend on a draw between
// a change and the look at it, which the pixel-counting helper does by itself. Other tests watch
// the GPU's counters for draw calls and textures.
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;

// The font and format helpers keep glyph sizes and colours known, so that the tests can work out
// where a pixel must fall.
class TextDrawing : public StageFixture {
protected:
    // A red "1" 10 wide and a green "2" 12 wide, both 20 high.
    static Ref<GlimFont> blockFont() {
        const auto bitmap = make<clips::Bitmap>(32, 20);
        bitmap->fillRect({0, 0, 10, 20}, RED);
        bitmap->fillRect({16, 0, 12, 20}, GREEN);
        const auto atlas = GlimUtils::anythingToTextureAtlas(bitmap);
        // The 2 is the gap between glyphs: after a "1" that is 10 wide, the next glyph starts at
        // 12.
        const auto font = make<GlimFont>(2);
        font->addCharacter('1', atlas->addTexture("1", 0, 0, 10, 20));
        font->addCharacter('2', atlas->addTexture("2", 16, 0, 12, 20));
        return font;
    }

    static clips::TextFormat format(double size, std::optional<uint32_t> outline = {}) {
        clips::TextFormat format;
        format.size = size;
        format.color = 0xFF0000;
        format.outline = outline;
        return format;
    }

    // Draws before it reads, so a caller sees its latest changes without a drawFrame() of its own.
    static std::vector<uint32_t> screen() {
        drawFrame();
        return gpu::readPixels();
    }

    // Counts exact matches only. The blended pixels at the edge of a letter are left out, so
    // counts for real letters are lower bounds.
    static ptrdiff_t pixelsOf(uint32_t color) { return std::ranges::count(screen(), color); }
};

TEST_F(TextDrawing, GlyphsFollowThePenInOneDrawCall) {
    const auto text = layer->addChild(make<GlimText>(blockFont()));
    text->setText("1111");
    drawFrame();
    // The "?" has no glyph and takes no room, so the "2" after it starts at 12. On the second line
    // each "2" advances by 12 + 2, which puts the ninth at 8 * 14 = 112 and its middle at 118.
    text->setText("1?2 1\n222222222");
    const int64_t callsBefore = gpu::statistics().drawCalls;
    drawFrame();
    EXPECT_EQ(gpu::statistics().drawCalls - callsBefore, 1);
    const std::tuple<int, int, uint32_t> expected[] = {{5, 5, RED},  {11, 5, BLACK}, {13, 5, GREEN},  {31, 5, BLACK},
                                                       {34, 5, RED}, {5, 25, GREEN}, {118, 25, GREEN}};
    for (const auto& [x, y, color] : expected) EXPECT_TRUE(colorsMatch(pixelAt(x, y), color)) << x << ", " << y;

    text->setText("2");
    // A shorter text must leave none of the earlier glyphs behind: one "2" is exactly 12 by 20
    // pixels.
    EXPECT_EQ(pixelsOf(GREEN), 12 * 20);
    EXPECT_EQ(pixelsOf(RED), 0);
}

TEST_F(TextDrawing, GlyphsCentreShrinkTintAndCastAShadow) {
    const auto text = layer->addChild(make<GlimText>(blockFont()));
    text->setPosition(100, 100);
    text->setCentered(true);
    text->addDropShadow(0x0000FF, 1, 0, 50);
    text->setText("12");
    text->setTintAdd(0x000033);
    // The text is 10 + 2 + 12 = 24 wide, so a limit of 12 halves it. Centred on 100 it then runs
    // from 94 to 106, and x = 91 is clear of it.
    text->setMaxWidth(12);
    drawFrame();
    // The width reported is the one before shrinking.
    EXPECT_EQ(text->textWidth(), 24);
    EXPECT_TRUE(colorsMatch(pixelAt(96, 105), 0xFFFF0033));
    EXPECT_TRUE(colorsMatch(pixelAt(91, 105), BLACK));
    // Unshrunk, the text would start at 88. Blue at x = 91 thus shows that the shadow keeps the
    // full size, 50 below.
    EXPECT_TRUE(colorsMatch(pixelAt(91, 155), BLUE));
}

TEST_F(TextDrawing, ACollectionRefusesStrangersAndMovesOnlyWhenTold) {
    const auto texture = solidTexture(RED);
    const auto collection = layer->addChild(make<GlimImageCollection>(texture->atlas()));
    // The same colour, but from another atlas than the collection's.
    EXPECT_THROW(collection->addImage(solidTexture(RED)), std::invalid_argument);
    EXPECT_THROW(collection->addChild(make<GlimElementContainer>()), std::invalid_argument);
    const auto image = collection->addImage(texture);
    drawFrame();
    image->setX(50);
    drawFrame();
    // The image has been moved to 50 but is still drawn at its old place, since nothing has told
    // the collection to update.
    EXPECT_TRUE(colorsMatch(pixelAt(5, 5), RED));
    collection->setUpdateNeeded(true);
    drawFrame();
    EXPECT_TRUE(colorsMatch(pixelAt(55, 5), RED));
}

TEST_F(TextDrawing, ABuiltFontKeepsItsOutlineAndItsSizeAtAnyDensity) {
    const clips::Filters glow{clips::Filter::glow(0, 1, 6, 6)};
    const auto plain = GlimFont::buildFont("08", format(40), true, glow);
    layer->addChild(make<GlimText>(GlimFont::buildFont("08", format(40, 0x0000FF))))->setText("80");
    EXPECT_GT(pixelsOf(RED), 100);
    EXPECT_GT(pixelsOf(BLUE), 100);

    // The first font must be built before this line, as the density is read while a font is being
    // built. Spacing and glyph widths are in units, so the denser font has to agree with the plain
    // one.
    GlimUtils::ScreenPixelDensity = 2;
    const auto dense = GlimFont::buildFont("08", format(40), true, glow);
    EXPECT_EQ(plain->DefaultSpacing, -8);
    EXPECT_EQ(dense->DefaultSpacing, -8);
    EXPECT_NEAR(dense->glyph('8')->width(), plain->glyph('8')->width(), 3);
}

TEST_F(TextDrawing, RenderedTextLooksAsItsFieldDoes) {
    // The delimiter svg is needed because the text contains a parenthesis followed by a quote, in
    // url(#test-fade), which would end a plain raw string.
    clips::Library::addSource("test.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg">
      <linearGradient id="test-fade" x2="0" y2="1"><stop stop-color="#f00"/><stop offset="1" stop-color="#0f0"/></linearGradient>
      <clip id="test_words">
        <field name="inst_text" box="20 30 300 90" size="60" outline="#00f" color="url(#test-fade)">Égypt</field>
      </clip></svg>)svg");
    const auto clip = clips::Library::create("test_words");
    const auto reference = make<clips::Bitmap>(340, 150, false, BLACK);
    reference->draw(*clip);
    // No position is set here: the element has to take over the field's own place in the clip to
    // match the reference.
    layer->addChild(GlimTextRendered::fromTextField(clip->field("inst_text"), false));
    const auto pixels = screen();
    int different = 0;
    for (int y = 0; y < reference->height(); ++y) {
        // The screen is 1024 pixels wide and the reference 340, so each has its own way to find a
        // pixel.
        for (int x = 0; x < reference->width(); ++x)
            different += !colorsMatch(pixels[y * 1024 + x], reference->pixel(x, y), 96);
    }
    // Makes sure that the outline is really there, since two empty pictures would match as well.
    EXPECT_GT(pixelsOf(BLUE), 1000);
    EXPECT_LT(different, 40);
}

TEST_F(TextDrawing, RenderedTextRedrawsInPlaceAndFreesItsTextureOffStage) {
    const int texturesBefore = gpu::statistics().textures;
    const auto text = layer->addChild(make<GlimTextRendered>(201, 61, "", format(40)));
    drawFrame();
    // An empty text holds no texture.
    EXPECT_FALSE(text->texture());
    text->setText("HHHH");
    const ptrdiff_t wide = pixelsOf(RED);
    const auto texture = text->texture();
    text->setText("H");
    EXPECT_LT(pixelsOf(RED), wide / 2);
    // The same texture is drawn over, not replaced by another.
    EXPECT_EQ(text->texture(), texture);

    text->removeFromParent();
    EXPECT_EQ(gpu::statistics().textures, texturesBefore);
    // Changed while off the stage, the text must show its new words when it comes back.
    text->setText("HHHH");
    layer->addChild(text);
    EXPECT_EQ(pixelsOf(RED), wide);

    text->setText("Far too long for its box");
    text->center();
    EXPECT_LE(text->textWidth(), 201);
    EXPECT_EQ(text->offsetX(), text->textWidth() / 2);
}

TEST_F(TextDrawing, TextsSurviveALossOfTheContext) {
    layer->addChild(make<GlimText>(blockFont()))->setText("12");
    layer->addChild(make<GlimTextRendered>(200, 60, "Par", format(40, 0x0000FF)))->setY(100);
    stepFrames(2);
    const auto before = screen();
    gpu::loseContext();
    // Gives the context time to come back and the textures to be filled again.
    advanceSeconds(0.7);
    EXPECT_TRUE(screen() == before);
}

TEST_F(TextDrawing, SymbolsTakeTheirPlaceholdersAndCoverNoLetter) {
    const auto symbol = [](uint32_t color, const char* name) {
        const auto image = make<GlimImage>(solidTexture(color, 40, 40));
        image->center();
        image->setName(name);
        return image;
    };
    const auto coin = symbol(GREEN, "coin");
    const auto other = symbol(BLUE, "");
    auto centred = format(30);
    centred.align = clips::TextAlign::Center;
    // The unnamed symbol goes to %a%, which no name matches, and the named one to %Coin%, whatever
    // the case. Nothing is left for %lost%, which must vanish from the text.
    const auto text = layer->addChild(make<GlimSymbolTextRendered>(
        600, 50, "Get %a% or %Coin% now%lost% 5%", GlimSymbolTextRendered::Assets{coin, other}, centred));
    text->setPosition(400, 100);
    text->center();
    EXPECT_LT(other->localToGlobal().x, coin->localToGlobal().x);
    // The only "l" of the text is the one in %lost%, so finding it would mean that the placeholder
    // was drawn as words.
    EXPECT_EQ(text->getChildAt(0)->label().find_first_of("%l"), std::string::npos);
    EXPECT_GT(pixelsOf(GREEN), 1400);
    const ptrdiff_t letters = pixelsOf(RED);
    coin->setVisible(false);
    other->setVisible(false);
    // With the symbols hidden no more red appears, so they covered none of it.
    EXPECT_EQ(pixelsOf(RED), letters);

    text->setText("Only %coin% here");
    // The coin itself is still hidden from above, so it is the parent that tells whether its place
    // is in use. A symbol without a placeholder is hidden but stays with the text.
    EXPECT_TRUE(coin->parent()->visible());
    EXPECT_FALSE(other->parent()->visible());
    EXPECT_TRUE(text->hasSymbol(other));
}

} // namespace
