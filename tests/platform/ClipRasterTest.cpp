// What drawing the display list puts into a bitmap.
#include "platform/MediaFiles.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Fonts.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "support/MediaFixtures.h"

#include <algorithm>
#include <gmock/gmock.h>

using namespace clips;

namespace {

// Colours are written as alpha, red, green and blue, from the highest byte to the lowest.
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t BLUE = 0xFF0000FF;

// The counter gives each source a name of its own, so a clip made by one test cannot be mistaken
// for that of another.
Ref<MovieClip> clipOf(const std::string& elements) {
    static int count = 0;
    const std::string name = "t" + std::to_string(++count);
    Library::addSource(name, "<svg><clip id='" + name + "'>" + elements + "</clip></svg>");
    return Library::create(name);
}

// The bitmap is always 100 by 100, so whatever a matrix moves beyond that is cut off and missing
// from opaqueBounds.
Ref<Bitmap> drawn(const DisplayObject& object, const Matrix& matrix = {}) {
    auto bitmap = make<Bitmap>(100, 100);
    bitmap->draw(object, matrix);
    return bitmap;
}

} // namespace

TEST(ClipRaster, BoundsAreTightAndTakeInStrokesAndClipping) {
    // A stroke of 4 adds 2 on each side, so -10.5 becomes -12.5 and a width of 20 becomes 24. The
    // circle is turned by 45 degrees in all: turning its box instead would give a half width of
    // about 14.1, not 10. A shape without fill still counts, and a clip path cuts the circle to 30
    // by 5.
    const std::pair<std::string, Rect> cases[] = {
        {"", {}},
        {"<rect width='99' height='99'/><text x='10' y='70' font-size='60'>A</text>", {0, 0, 99, 99}},
        {"<rect x='-10.5' width='20' height='10' stroke='#fff' stroke-width='4'/>", {-12.5, -2, 24, 14}},
        {"<g rotate='30'><g rotate='15'><circle r='10'/></g></g>", {-10, -10, 20, 20}},
        {"<rect width='8' height='9' fill='none'/>", {0, 0, 8, 9}},
        {"<clipPath id='c'><rect width='50' height='5'/></clipPath><circle r='30' clip-path='url(#c)'/>",
         {0, 0, 30, 5}},
    };
    for (const auto& [elements, expected] : cases) {
        const Rect bounds = clipOf(elements)->bounds();
        EXPECT_LT(Point::distance(bounds.topLeft(), expected.topLeft()), 0.1) << elements;
        EXPECT_LT(Point::distance(bounds.bottomRight(), expected.bottomRight()), 0.1) << elements;
    }
}

TEST(ClipRaster, TheMatrixReplacesTheObjectsOwnPlacement) {
    const auto clip = clipOf("<rect name='box' at='50 50' alpha='.5' width='10' height='5' fill='#f00'/>");
    const auto box = clip->part("box");
    // With a box of 10 by 5, the mirror sends x to 30 - x, giving 20 to 30. The quarter turn sends
    // x to 30 - y and y to 10 + x, giving 5 by 10 at (25, 10). The huge scale is cut at the
    // bitmap's edge, which leaves 60 by 40, and the zero matrix draws nothing.
    const std::pair<Matrix, Rect> cases[] = {
        {{2, 0, 0, 2, 3, 4}, {3, 4, 20, 10}},
        {{-1, 0, 0, 1, 30, 0}, {20, 0, 10, 5}},
        {{0, 1, -1, 0, 30, 10}, {25, 10, 5, 10}},
        {{400, 0, 0, 800, 40, 60}, {40, 60, 60, 40}},
        {{0, 0, 0, 0, 5, 5}, {}},
    };
    for (const auto& [matrix, expected] : cases) EXPECT_EQ(drawn(*box, matrix)->opaqueBounds(), expected) << matrix.a;
    // Drawn by itself, the box loses its place at (50, 50) and its alpha as well: the pixel is at
    // the origin's corner and fully red. Drawn as part of its clip, it keeps both.
    EXPECT_EQ(drawn(*box)->pixel(2, 2), RED);
    EXPECT_EQ(drawn(*clip)->pixel(52, 52), 0x80FF0000);
}

TEST(ClipRaster, MasksTintsAndBlends) {
    const auto clip = clipOf(R"(<rect name='fill' width='80' height='10' fill='#f00' tint='#00f' mask='window'/>
                                <rect name='window' at='10 0' width='10' height='40' fill='#0f0'/>)");
    // The mask is widened after the clip was built, so it must be read when drawing. It then
    // covers x from 10 to 40, which cuts the 80 wide fill to 30.
    clip->part("window")->setWidth(30);
    // The height is the fill's 10, not the mask's 40: the mask itself is not painted.
    EXPECT_EQ(drawn(*clip)->opaqueBounds(), (Rect{10, 0, 30, 10}));
    EXPECT_EQ(drawn(*clip)->pixel(20, 5), BLUE);

    // The erasing rectangle works inside the group's own layer. It takes the left 20 pixels out of
    // the red, and the blue beneath the group stays whole and shows through.
    const auto cut = clipOf(R"(<rect width='40' height='10' fill='#00f'/>
        <g blend='layer'><rect width='40' height='10' fill='#f00'/><rect width='20' height='10' blend='erase'/></g>)");
    EXPECT_EQ(drawn(*cut)->pixel(10, 5), BLUE);
    EXPECT_EQ(drawn(*cut)->pixel(30, 5), RED);
}

TEST(ClipRaster, FiltersAreSizedInOutputPixels) {
    const auto box = clipOf("<rect x='10' y='10' width='20' height='20' fill='#f00'/>");
    const auto with = [&](const Filter& filter) {
        // The new list takes the place of the former filter, so the effects do not add up from one
        // call to the next.
        box->setFilters({filter});
        return drawn(*box, Matrix::scaling(2, 2));
    };
    const auto outline = with(Filter::glow(0x0000FF, 1, 7, 7, 100));
    // At twice its size the box covers 20 to 60. A blur of 7 reaches 3 pixels past each edge, so
    // the bounds start at 17 and measure 40 + 6. A blur that grew with the matrix would reach
    // further.
    EXPECT_EQ(outline->opaqueBounds(), (Rect{17, 17, 46, 46}));
    EXPECT_EQ(outline->pixel(17, 40), BLUE);
    EXPECT_EQ(outline->pixel(20, 40), RED);

    // The last two flags put the glow inside the edge and take the object itself away. The bounds
    // stay those of the box, the rim is blue and the middle is empty.
    const auto rim = with(Filter::glow(0x0000FF, 1, 7, 7, 100, 1, true, true));
    EXPECT_EQ(rim->opaqueBounds(), (Rect{20, 20, 40, 40}));
    EXPECT_EQ(rim->pixel(21, 40), BLUE);
    EXPECT_EQ(rim->pixel(40, 40), 0u);

    // An angle of 90 degrees points down, so a distance of 5 adds to the height alone: 40 becomes
    // 45.
    EXPECT_EQ(with(Filter::dropShadow(5, 90, 0, 1, 0, 0))->opaqueBounds(), (Rect{20, 20, 40, 45}));
    // With the same angle, the highlight lies along the top edge and the shadow along the bottom
    // one, and the middle keeps its colour.
    const auto bevel = with(Filter::bevel(3, 90, 0xFFFFFF, 1, 0x0000FF, 1, 0, 0));
    EXPECT_EQ(bevel->pixel(40, 21), 0xFFFFFFFF);
    EXPECT_EQ(bevel->pixel(40, 40), RED);
    EXPECT_EQ(bevel->pixel(40, 58), BLUE);
}

TEST(ClipRaster, TextIsDrawnWhereItsMetricsSay) {
    TextField field(100, 100);
    field.setTextFormat({.font = Fonts::BODY, .size = 30, .align = TextAlign::Right});
    field.setWordWrap(true);
    // The letters with accents take two bytes each in UTF-8. The H is character 6 but byte 11, so
    // the indices below hold only if characters are counted.
    field.setText("ééééé H");
    ASSERT_EQ(field.numLines(), 2);
    // Two lines of 36, which is 1.2 times the size of 30.
    EXPECT_DOUBLE_EQ(field.textHeight(), 72);
    // The text has seven characters, 0 to 6, so index 7 is the first without a box.
    EXPECT_FALSE(field.getCharBoundaries(7));
    const Rect box = field.getCharBoundaries(6).value();
    // The text is aligned to the right and ends 2 pixels before the field's edge at 100.
    EXPECT_NEAR(box.right(), 98, 0.01);

    Bitmap secondLine(100, 100);
    // The last rectangle limits the drawing to the second line, where the H stands alone. What is
    // painted there can then be compared with the box that the metrics give.
    secondLine.draw(field, {}, {}, Rect{0, box.y, 100, box.height});
    EXPECT_LT(Point::distance(secondLine.opaqueBounds().center(), box.center()), 1.5);

    field.setHtmlText("a<br><font color='#FF0000'>&lt;<b>H</b></font>");
    EXPECT_EQ(field.text(), "a\n<H");
    const auto pixels = drawn(field);
    // Smoothed edges are not exactly RED, so the count takes in the inner pixels of the letters
    // alone and needs no exact number.
    EXPECT_GT(std::ranges::count(pixels->pixels(), RED), 20);
    EXPECT_TRUE(Fonts::hasGlyphs(Fonts::TITLE, "Zoé ß"));
    EXPECT_FALSE(Fonts::hasGlyphs(Fonts::TITLE, "Zoя"));
}

TEST(ClipRaster, BitmapsCopyAndSurviveTheirFileFormats) {
    Bitmap bitmap(16, 8, true, BLUE);
    // The area of 9 by 9 is larger than the source, so 4 by 4 pixels are copied: (3, 3) changes
    // and (3, 4) stays blue. Without the last argument the copy replaces the alpha too.
    bitmap.copyPixels(Bitmap(4, 4, true, 0x80FF0000), {0, 0, 9, 9}, {0, 0});
    // With the last argument the half transparent red is laid over the blue: red 0x80, blue 0x7F,
    // and opaque as the ground was.
    bitmap.copyPixels(Bitmap(4, 4, true, 0x80FF0000), {0, 0, 9, 9}, {4, 0}, true);
    EXPECT_EQ(bitmap.pixel(3, 3), 0x80FF0000);
    EXPECT_EQ(bitmap.pixel(4, 3), 0xFF80007F);
    EXPECT_EQ(bitmap.pixel(3, 4), BLUE);
    // The first byte is the red of pixel 0x80FF0000. It comes out as 0x80 and not 0xFF, so toRgba
    // gives colours already multiplied by their alpha.
    EXPECT_EQ(bitmap.toRgba()[0], 0x80);

    EXPECT_EQ(Bitmap::decode(bitmap.encodePng())->toRgba(), bitmap.toRgba());
    const uint32_t lossy = Bitmap::decode(Bitmap(8, 8, false, RED).encodeJpeg())->pixel(4, 4);
    // JPEG loses a little, so the alpha must match whole and each colour in its upper four bits.
    EXPECT_EQ(lossy & 0xFFF0F0F0, 0xFFF00000);
    EXPECT_FALSE(Bitmap::decode(toBytes("not a picture")));
    EXPECT_FALSE(Bitmap::decode({}));
}

// A JPEG in full colour keeps a one-pixel line of one colour on another, as type and outlines are drawn; in halved
// colour the line takes on its neighbours' colour.
TEST(ClipRaster, AFullColourJpegKeepsThinColouredLines) {
    Bitmap lines(32, 32, false, RED);
    for (int x = 1; x < lines.width(); x += 4) lines.fillRect({double(x), 0, 1, 32}, BLUE);
    // Gives the largest difference in any one channel of any pixel, so a single line that lost its
    // colour is enough to raise it.
    const auto worst = [&](Bitmap::Colour colour) {
        const auto decoded = Bitmap::decode(lines.encodeJpeg(90, colour));
        int most = 0;
        for (int y = 0; y < lines.height(); ++y) {
            for (int x = 0; x < lines.width(); ++x) {
                for (const int shift : {0, 8, 16}) {
                    const int want = static_cast<int>((lines.pixel(x, y) >> shift) & 0xFF);
                    const int got = static_cast<int>((decoded->pixel(x, y) >> shift) & 0xFF);
                    most = std::max(most, std::abs(want - got));
                }
            }
        }
        return most;
    };
    EXPECT_LT(worst(Bitmap::Colour::Full), 16);
    EXPECT_GT(worst(Bitmap::Colour::Halved), 64);
}

// Damage inside a file, behind a whole header and end: a JPEG decoder would fill in what it lost, and a PNG's chunks
// keep their checksums.
TEST(ClipRaster, APictureDamagedInsideGivesNoneAndItsHeaderStillTellsItsSize) {
    constexpr int CELL = 4;
    Bitmap cells(96, 64, false);
    for (int y = 0; y < cells.height(); y += CELL) {
        for (int x = 0; x < cells.width(); x += CELL) {
            // The two multipliers scatter the bits, so that neighbouring cells differ in colour
            // and the files hold picture data throughout. The alpha is set apart, which keeps all
            // cells opaque.
            cells.fillRect({double(x), double(y), CELL, CELL},
                           0xFF000000 | static_cast<uint32_t>(x * 2654435761u ^ y * 40503u));
        }
    }
    for (const Bytes& whole : {cells.encodePng(), cells.encodeJpeg(90)}) {
        Bytes damaged = whole;
        // The middle third is overwritten, so the header and the end mark stay as they were and
        // the damage lies in the picture data.
        std::fill(damaged.begin() + damaged.size() / 3, damaged.begin() + 2 * damaged.size() / 3, 0xFF);
        EXPECT_TRUE(Bitmap::decode(whole));
        EXPECT_FALSE(Bitmap::decode(damaged));
        EXPECT_FALSE(Bitmap::decode(damaged, 0.5));
        // The size is read from the header alone, so the damaged file still gives 96 by 64.
        for (const Bytes& file : {whole, damaged}) EXPECT_EQ(Bitmap::fileSize(file), (std::pair{96, 64}));
    }
    const Bytes png = cells.encodePng();
    EXPECT_EQ(platform::MediaFiles::pictureProblem(png), std::nullopt);
    Bytes flipped = png;
    flipped[png.size() / 2] ^= 1;
    EXPECT_THAT(platform::MediaFiles::pictureProblem(flipped),
                testing::Optional(testing::HasSubstr("damaged at byte")));
    EXPECT_EQ(platform::MediaFiles::pictureProblem(Bytes(png.begin(), png.end() - 1)), "cut short");
    EXPECT_EQ(Bitmap::fileSize(toBytes("not a picture")), std::nullopt);
}

// Takes the digits in pairs, two to a byte. A single digit left at the end is dropped.
Bytes fromHex(std::string_view digits) {
    Bytes bytes;
    for (size_t at = 0; at + 1 < digits.size(); at += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(digits.substr(at, 2)), nullptr, 16)));
    }
    return bytes;
}

// The first part is taken by value, so the caller's bytes stay as they are and can be joined again
// with something else.
Bytes joined(Bytes first, ByteView second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A picture that a decoder could not read to its end, or that is larger than a texture, is refused before any decoder
// reads it, however it came. A portrait whose second chunk claimed 1,157,627,910 bytes held the PNG decoder for good.
TEST(ClipRaster, APictureThatCouldNotEndIsRefusedBeforeItIsDecoded) {
    const Bitmap sample(40, 30, true, 0x80FF0000);
    const Bytes portrait = sample.encodePng();
    // Its background colour, as the damaged portrait had it.
    constexpr size_t SECOND_CHUNK = 33;
    // A PNG's signature takes 8 bytes and its header chunk 25: four of length, four of name, 13 of
    // data and four of checksum. The second chunk's length is thus at 33, and its name four bytes
    // later.
    ASSERT_EQ(viewAsText(ByteView(portrait).subspan(SECOND_CHUNK + 4, 4)), "bKGD");
    ASSERT_TRUE(Bitmap::decode(portrait));
    Bytes longChunk = portrait;
    // A chunk's length is stored with its highest byte first. Changing that byte turns the 6 bytes
    // of this chunk into 0x45000006, which is 1,157,627,910.
    longChunk[SECOND_CHUNK] = 0x45;
    const Bytes jpeg = sample.encodeJpeg();
    ASSERT_TRUE(Bitmap::decode(jpeg));
    // The baseline scan again and again before the end mark.
    const size_t scan = std::ranges::search(jpeg, fromHex("ffda")).begin() - jpeg.begin();
    // Tables and frame header are kept once, up to the mark of the scan.
    Bytes scans(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(scan));
    // The loop runs from 0 to 100 inclusive, which makes 101 scans, one more than the bound. Each
    // copy leaves out the last two bytes, the end mark, so that the file does not end after the
    // first.
    for (int time = 0; time <= 100; ++time) scans = joined(scans, ByteView(jpeg).subspan(scan, jpeg.size() - 2 - scan));
    scans = joined(scans, fromHex("ffd9"));

    const struct {
        const char* what;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"a chunk whose length runs past the end", longChunk, "cut short"},
        {"a PNG cut within a chunk", Bytes(portrait.begin(), portrait.end() - 20), "cut short"},
        // A header and an end: 5000 by 5000 pixels.
        {"a PNG larger than any texture",
         fromHex("89504e470d0a1a0a0000000d49484452000013880000138808060000005d9887cb0000000049454e44ae426082"),
         "which no texture holds"},
        {"a JPEG without its end", Bytes(jpeg.begin(), jpeg.end() - 2), "cut short"},
        {"a JPEG with more after its end", joined(jpeg, Bytes(100, 0)), "more after its end"},
        {"a JPEG of 101 scans", scans, "more than 100 scans"},
        // A decoder reads the first frame; the check read the second.
        {"a JPEG of two frames", MediaFixtures::jpegOfFrames({{51254, 12037}, {1334, 200}}), "more than one frame"},
        {"neither", toBytes("GIF89a, and so on"), "not a PNG or JPEG picture"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT(platform::MediaFiles::pictureProblem(each.file),
                    testing::Optional(testing::HasSubstr(each.problem)))
            << each.what;
        EXPECT_FALSE(Bitmap::decode(each.file)) << each.what;
        // Decoding at a scale must refuse the same files as decoding whole.
        EXPECT_FALSE(Bitmap::decode(each.file, 0.5)) << each.what;
    }
}

// A PNG's ancillary chunks are kept to a mebibyte in all, compressed texts counted as they inflate, so that texts that
// the decoder takes one by one cannot add up past it: a hundred of 7.9 MB took some 800 MB.
TEST(ClipRaster, APngKeepsAMebibyteOfItsChunksInAll) {
    constexpr size_t KIB = 1024;
    // The bound is 1024 KiB. Two of 500 make 1000 and seven of 128 make 896, which fit; three of
    // 400 make 1200 and nine of 128 make 1152, which do not. No text exceeds the bound by itself.
    const struct {
        const char* what;
        std::vector<Bytes> chunks;
        bool decoded;
    } cases[] = {
        {"two texts of 500 KiB", std::vector<Bytes>(2, MediaFixtures::compressedText(500 * KIB)), true},
        {"three of 400 KiB", std::vector<Bytes>(3, MediaFixtures::compressedText(400 * KIB)), false},
        {"seven of 128 KiB", std::vector<Bytes>(7, MediaFixtures::compressedText(128 * KIB)), true},
        {"nine of 128 KiB", std::vector<Bytes>(9, MediaFixtures::compressedText(128 * KIB)), false},
    };
    for (const auto& each : cases) {
        const Bytes file = MediaFixtures::onePixelPng(each.chunks);
        // The file is whole by its structure, so a refusal below comes from what its chunks add up
        // to.
        ASSERT_EQ(platform::MediaFiles::pictureProblem(file), std::nullopt) << each.what;
        EXPECT_EQ(static_cast<bool>(Bitmap::decode(file)), each.decoded) << each.what;
    }
}

// A JPEG in inks is decoded in colours, as the editors that write them mean them: what the inks leave of white.
TEST(ClipRaster, AJpegInInksIsDecodedInColours) {
    // Each ink takes its share from white: no cyan with full magenta and yellow leaves red, and
    // black at 128 leaves 255 - 128 = 127, or 0x7F, in all three colours.
    const struct {
        std::array<uint8_t, 4> inks;
        uint32_t colour;
    } cases[] = {
        {{0, 255, 255, 0}, RED},      {{255, 255, 0, 0}, BLUE},     {{0, 0, 0, 0}, 0xFFFFFFFF},
        {{0, 0, 0, 255}, 0xFF000000}, {{0, 0, 0, 128}, 0xFF7F7F7F},
    };
    for (const auto& [inks, colour] : cases) {
        const auto picture = Bitmap::decode(MediaFixtures::cmykJpeg(8, 8, inks));
        ASSERT_TRUE(picture);
        const uint32_t pixel = picture->pixel(4, 4);
        for (const int shift : {0, 8, 16, 24}) {
            EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), static_cast<int>(colour >> shift & 0xFF), 3)
                << std::hex << pixel << " for " << colour;
        }
    }
}

// A picture denser than the texture that it fills is decoded at the texture's size: a JPEG in eighths of its own
// and then the rest of the way, any other file from its whole size.
TEST(ClipRaster, PicturesDecodeAtAScaleWithTheirPartsInPlace) {
    constexpr uint32_t GREEN = 0xFF00FF00;
    constexpr uint32_t WHITE = 0xFFFFFFFF;
    // Four colours in four quarters show a picture that was mirrored, turned or shifted while it
    // was scaled, which its size alone would not.
    Bitmap quarters(64, 40, false, RED);
    quarters.fillRect({32, 0, 32, 20}, GREEN);
    quarters.fillRect({0, 20, 32, 20}, BLUE);
    quarters.fillRect({32, 20, 32, 20}, WHITE);
    // Sizes are rounded up: 64 times 0.3 is 19.2 and gives 20. At 0.01 both sides fall below one
    // pixel and still give 1, never an empty picture.
    const struct {
        double scale;
        int width, height;
    } cases[] = {{1, 64, 40}, {0.5, 32, 20}, {0.75, 48, 30}, {0.3, 20, 12}, {0.01, 1, 1}};
    for (const Bytes& file : {quarters.encodePng(), quarters.encodeJpeg(95)}) {
        for (const auto& each : cases) {
            const auto decoded = Bitmap::decode(file, each.scale);
            ASSERT_TRUE(decoded) << each.scale;
            EXPECT_EQ(decoded->width(), each.width) << each.scale;
            EXPECT_EQ(decoded->height(), each.height) << each.scale;
            // The picture of one pixel has no quarters to look at.
            if (each.width < 8) continue;
            // The middle of each quarter, where a JPEG's blocks blur nothing.
            const std::pair<Point, uint32_t> spots[] = {
                {{0.25, 0.25}, RED}, {{0.75, 0.25}, GREEN}, {{0.25, 0.75}, BLUE}, {{0.75, 0.75}, WHITE}};
            for (const auto& [where, color] : spots) {
                const uint32_t found =
                    decoded->pixel(static_cast<int>(where.x * each.width), static_cast<int>(where.y * each.height));
                // The upper three bits of each colour are compared, which leaves room for the loss
                // of a JPEG and for scaling, yet tells the four colours apart.
                EXPECT_EQ(found & 0xFFE0E0E0, color & 0xFFE0E0E0) << each.scale << " " << where.x << "," << where.y;
            }
        }
    }
    // A damaged JPEG is no picture, and leaves the process running.
    Bytes damaged = quarters.encodeJpeg();
    // Forty bytes end within the tables at the head of the file, before any picture data.
    damaged.resize(40);
    EXPECT_FALSE(Bitmap::decode(damaged, 0.5));
    EXPECT_FALSE(Bitmap::decode(damaged));
}

TEST(ClipRaster, SkippedDrawingKeepsItsSize) {
    Bitmap::setRasterising(false);
    const auto bitmap = drawn(*clipOf("<rect x='5' width='20' height='10'/>"));
    EXPECT_EQ(bitmap->pixel(10, 5), 0u);
    // No pixel was painted, so these bounds come from the object that was drawn: code that lays
    // things out by them gets the same answer with drawing switched off.
    EXPECT_EQ(bitmap->opaqueBounds(), (Rect{5, 0, 20, 10}));
}
