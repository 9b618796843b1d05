// The country beside the map's picture, which a screen wider than the map shows: its own art, meeting the picture
// without a seam, dimmed with it, and held only while it shows.
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/FileTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "map/MapScreen.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapViewPort.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/courses/MapDescriptor.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/TopBarPort.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/clips/Bitmap.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

using Size = ScreenSize;

std::string fileOf(const Ref<GlimImage>& image) {
    const auto file = image->texture()->atlas()->textureSource().as<FileTextureSource>();
    return file ? file->url() : "";
}

class MapSides : public MapScreen {
protected:
    // The pictures of the map other than its own, in the stage's units.
    std::vector<Ref<GlimImage>> sides() const {
        std::vector<Ref<GlimImage>> found;
        const auto& shown = map->currentMap();
        const auto picture = shown->getChildAt(0).as<GlimImage>();
        for (const auto& child : shown->children()) {
            const auto image = child.as<GlimImage>();
            if (image && image != picture && image->texture()) found.push_back(image);
        }
        return found;
    }

    // The map of the player's course, come to rest.
    void showMap() {
        map = NewMapManager::show();
        advanceSeconds(1.5);
    }

    Ref<GlimImage> picture() const { return map->currentMap()->getChildAt(0).as<GlimImage>(); }

    // As the shell lays the game out after the window took another size.
    void resize(Size size) {
        fitStage(size);
        Platform::refit();
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
        advanceSeconds(0.5);
    }

    // How far the sides reach beyond the band's edges, in the stage's units; nothing without sides.
    std::optional<std::pair<double, double>> overhang() const {
        const auto shown = sides();
        if (shown.empty()) return std::nullopt;
        Rect covered = picture()->getBounds(stage->getLayerBase());
        for (const auto& side : shown) covered = covered.united(side->getBounds(stage->getLayerBase()));
        return std::pair{AppBase::VisibleOffset - covered.x,
                         covered.right() - (AppBase::VisibleOffset + AppBase::VisibleWidth)};
    }

    Ref<NewMapManager> map;
};

// Beside the picture stands the region's own country, from a file of its own, reaching from the picture's edges to
// the screen's; a screen that shows nothing beyond the picture holds none of it.
TEST_P(MapSides, TheCountryBesideTheMapIsItsOwnPictureAndReachesTheScreensEdges) {
    showMap();
    const Rect band{static_cast<double>(AppBase::VisibleOffset), 0, static_cast<double>(AppBase::VisibleWidth), 768};
    const Rect middle = picture()->getBounds(stage->getLayerBase());
    if (middle.x <= band.x + 1) {
        EXPECT_EQ(sides().size(), 0u) << "held where nothing shows beside the map";
        return;
    }
    const auto shown = sides();
    ASSERT_EQ(shown.size(), 2u);
    Rect covered = middle;
    for (const auto& side : shown) {
        EXPECT_NE(fileOf(side), fileOf(picture())) << "a side drawn from the map's own picture";
        EXPECT_NE(fileOf(side), "") << "a side drawn from no file";
        const Rect box = side->getBounds(stage->getLayerBase());
        EXPECT_TRUE(std::abs(box.right() - middle.x) < 0.5 || std::abs(box.x - middle.right()) < 0.5)
            << "a side from " << box.x << " to " << box.right() << " beside the picture from " << middle.x << " to "
            << middle.right();
        EXPECT_GT(side->scaleX(), 0) << "a side drawn mirrored";
        covered = covered.united(box);
    }
    EXPECT_LE(covered.x, band.x) << "the left side ends inside the screen";
    EXPECT_GE(covered.right(), band.right()) << "the right side ends inside the screen";
}

// A locked course dims its country with its picture; the sides of a course left behind are given up with it.
using WideMapSides = MapSides;

TEST_P(WideMapSides, TheSidesAreDimmedAndGivenUpWithThePicture) {
    showMap();
    const auto first = sides();
    ASSERT_EQ(first.size(), 2u);
    map->goToCourse(3);
    advanceSeconds(2);
    ASSERT_EQ(map->currentMap()->getCourseLockStatus() == Map::COURSE_UNLOCKED, false);
    for (const auto& side : first) EXPECT_FALSE(side->parent()) << "a side of the course left behind";
    for (const auto& side : sides()) {
        EXPECT_EQ(side->colorTransform(), picture()->colorTransform()) << "a side dimmed unlike the picture";
    }
}

std::string sizeName(const testing::TestParamInfo<Size>& size) {
    return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
}

// A window narrowed to 4:3 gives its sides up, and one widened again takes them back to its new edges.
TEST_P(WideMapSides, AResizedWindowTakesItsSidesAndGivesThemUp) {
    showMap();
    resize({1024, 768});
    EXPECT_EQ(overhang(), std::nullopt) << "held at 4:3";
    // 16:9 is shown the strip next to the map alone, and a wider screen all of the sides again.
    for (const Size size : {Size{1365, 768}, GetParam()}) {
        resize(size);
        const auto reach = overhang();
        ASSERT_TRUE(reach) << "none after widening to " << size.width;
        EXPECT_GE(reach->first, 0) << "the left side ends inside the screen at " << size.width;
        EXPECT_GE(reach->second, 0) << "the right side ends inside the screen at " << size.width;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MapSides,
                         testing::Values(Size{1024, 768}, Size{1365, 768}, Size{2560, 1080}, Size{3840, 1080}),
                         sizeName);
INSTANTIATE_TEST_SUITE_P(Screens, WideMapSides, testing::Values(Size{1365, 768}, Size{2560, 1080}, Size{3840, 1080}),
                         sizeName);

// The country beside the map is drawn as sharply as the screen shows it, a texel to each pixel on a screen of up to
// 768 lines and no softer than 1.2 texels to a unit of the map on a denser one, short of 32:9, with no darker column
// where it meets the map; at 16:9 in no more texture than the strip that such a screen was given at a texel to a
// unit, and wider in no more than the whole sides so.
using SharpMapSides = MapSides;

TEST_P(SharpMapSides, TheCountryIsAsSharpAsTheScreenShowsItInNoMoreTexture) {
    showMap();
    const auto shown = sides();
    ASSERT_EQ(shown.size(), 2u);
    const auto& source = *shown.front()->texture()->atlas()->textureSource();
    const Rect box = shown.front()->getBounds(stage->getLayerBase());
    // Texels across one side, to the screen's pixels across it and to the map's units across it.
    const double texels = source.textureWidth() / 2.0;
    const double pixels = box.width * GlimUtils::ScreenPixelDensity;
    const double units = box.width / (picture()->getBounds(stage->getLayerBase()).width / 1024);
    if (GetParam().height <= 768) {
        EXPECT_GE(texels / pixels, 0.99) << "texels to a pixel";
    } else {
        EXPECT_GE(texels / units, 1.19) << "texels to a unit of the map";
    }
    // A texel that the picture fills in part, at the edge that meets the map, draws a darker column there.
    const double filled = source.width() * source.bitmapScaleFactor() / 2;
    EXPECT_NEAR(filled, std::round(filled), 1e-6) << "texels filled across a side";
    const bool sixteenByNine = GetParam().width * 9 <= GetParam().height * 16;
    const double bytes = 4.0 * source.textureWidth() * source.textureHeight();
    EXPECT_LE(bytes, 4.0 * (sixteenByNine ? 256 : 1440) * 1460) << "bytes of texture";
}

INSTANTIATE_TEST_SUITE_P(Screens, SharpMapSides,
                         testing::Values(Size{1280, 720}, Size{1365, 768}, Size{1920, 1080}, Size{2560, 1080}),
                         sizeName);

// The baked country of every region goes on from the map's edges with no seam, and is no mirror of the picture: the
// columns that meet are alike, those further out are not those further in.
TEST(MapSidesPictures, EveryRegionsCountryMeetsItsMapWithoutASeamAndMirrorsNothing) {
    const platform::Path maps = platform::Files::packagedDir() / "textures/maps";
    std::set<std::string> types;
    for (const platform::Path& file : platform::Files::list(maps)) {
        const std::string name = file.filename().string();
        if (name.starts_with("Map_")) types.insert(name.substr(4, name.size() - 8));
    }
    ASSERT_EQ(types.size(), 11u);
    const auto channels = [](uint32_t pixel) {
        return std::array{int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    };
    // The mean difference of a channel between two columns.
    const auto apart = [&](const clips::Bitmap& one, int x, const clips::Bitmap& other, int otherX) {
        double sum = 0;
        for (int y = 0; y < one.height(); ++y) {
            const auto a = channels(one.pixel(x, y));
            const auto b = channels(other.pixel(otherX, y));
            for (size_t c = 0; c < 3; ++c) sum += std::abs(a[c] - b[c]);
        }
        return sum / (one.height() * 3);
    };
    // The whole sides, and the strips of them next to the map that screens of 16:9 and 21:9 show.
    for (const std::string& type : types) {
        for (const auto& [width, density, end] : MapDescriptor::SIDE_PICTURES) {
            const std::string ending = std::string(end) + ".jpg";
            const auto mapFile = platform::Files::read(maps / ("Map_" + type + ".jpg"));
            const auto sidesFile = platform::Files::read(maps / ("Sides_" + type).append(ending));
            ASSERT_TRUE(mapFile) << type;
            ASSERT_TRUE(sidesFile) << "no country beside the map of " << type << ending;
            // Both at the country's own density: the map's file holds two pixels to a unit.
            const auto picture = clips::Bitmap::decode(*mapFile, density / 2);
            const auto country = clips::Bitmap::decode(*sidesFile);
            ASSERT_TRUE(picture && country) << type;
            const int across = static_cast<int>(std::ceil(1024 * density));
            const int side = static_cast<int>(std::lround(width * density));
            ASSERT_EQ(picture->width(), across) << type << ending;
            ASSERT_EQ(country->width(), 2 * side) << type << ending;
            ASSERT_EQ(country->height(), picture->height()) << type << ending;
            // The right side is the file's first half, the left its second.
            const struct {
                const char* edge;
                int inside, step, outside, outward;
            } edges[] = {{"left", 0, 1, 2 * side - 1, -1}, {"right", across - 1, -1, 0, 1}};
            // Mirrored columns would stand from about 24 units out, within the strip.
            const int nearest = static_cast<int>(24 * density);
            const int furthest = std::min(static_cast<int>(120 * density), side);
            for (const auto& edge : edges) {
                EXPECT_LT(apart(*picture, edge.inside, *country, edge.outside), 10)
                    << type << ending << ": a seam at the " << edge.edge << " edge";
                double mirrored = 0;
                for (int distance = nearest; distance < furthest; ++distance) {
                    mirrored += apart(*picture, edge.inside + edge.step * distance, *country,
                                      edge.outside + edge.outward * distance);
                }
                EXPECT_GT(mirrored / (furthest - nearest), 12)
                    << type << ending << ": the " << edge.edge << " side mirrors the picture";
            }
        }
    }
}

} // namespace
