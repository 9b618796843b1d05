// The strip of friends' results beneath a hole's dialog.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "platform/Files.h"
#include "support/SignedInFixture.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"
#include "zeph/res/ResLoader.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Leaderboard = TableFixture;

// How far a chunky shape's shadow falls below it.
constexpr double SHADOW = 8;

// Where the images of a tree lie on the stage.
Rect extentOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (const auto image = element.as<GlimImage>()) return image->visible() ? image->getBounds(stage) : Rect{};
    Rect extent;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            const Rect part = extentOf(child, stage);
            if (part.width > 0) extent = extent.width > 0 ? extent.united(part) : part;
        }
    }
    return extent;
}

// Its frame and its tiles stand whole on the screen, its foot on the bottom edge: only the shadow lies beyond.
TEST_F(Leaderboard, TheStripStandsWholeAboveTheBottomEdge) {
    const auto strip =
        make<NewHoleLeaderboard>(MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{make<FriendData>()});
    strip->show();
    advanceSeconds(2);
    ASSERT_TRUE(strip->stage());
    const Rect panel = extentOf(strip, stage);
    EXPECT_LE(panel.y + panel.height, AppBase::ScreenHeight + SHADOW);
    EXPECT_GE(panel.y + panel.height, AppBase::ScreenHeight) << "it rests on the edge";
    EXPECT_GE(panel.x, AppBase::VisibleOffset);
    EXPECT_LE(panel.x + panel.width, AppBase::VisibleOffset + AppBase::VisibleWidth);
    strip->close();
    advanceSeconds(1);
}

// Every text of the strip, the tiles' place, name and score among them, stands at a label's size in every language, at
// the 4:3 and the wide screen, though the strip is drawn smaller than its art.
TEST_F(Leaderboard, EveryTextReadsAtALabelsSize) {
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        const auto strip =
            make<NewHoleLeaderboard>(MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{make<FriendData>()});
        strip->show();
        advanceSeconds(2);
        const auto texts = drawnTexts(strip);
        EXPECT_GE(texts.size(), 5U) << "a title, the tile's place, name and score, and the offer to sign in";
        expectTextsAtLeast(texts, LEAST_LABEL_SIZE, where);
        strip->close();
        advanceSeconds(1);
    });
}

// The packaged folder of the server, but for one portrait damaged as one came from a server: the length of its second
// chunk, the background colour, reads 1,157,627,910, which held the PNG decoder for good.
class ServerOfADamagedPortrait : public SignedInFixture {
protected:
    ServerOfADamagedPortrait()
        : SignedInFixture(folder()) {}
    ~ServerOfADamagedPortrait() override { std::filesystem::remove_all(folder()); }

    static std::filesystem::path folder() {
        namespace fs = std::filesystem;
        const fs::path overlay = fs::temp_directory_path() / ("pelmo-damaged-portrait-" + std::to_string(getpid()));
        if (fs::exists(overlay)) return overlay;
        const fs::path& packaged = platform::Files::packagedDir();
        fs::create_directories(overlay / "portraits");
        for (const auto& entry : fs::directory_iterator(packaged)) {
            if (entry.path().filename() != "portraits")
                fs::create_directory_symlink(entry.path(), overlay / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(packaged / "portraits")) {
            fs::copy_file(entry.path(), overlay / "portraits" / entry.path().filename());
        }
        Bytes portrait = *platform::Files::read(packaged / "portraits/duchess.png");
        constexpr size_t SECOND_CHUNK = 33;
        portrait[SECOND_CHUNK] = 0x45;
        std::ofstream(overlay / "portraits/duchess.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(portrait.data()), static_cast<std::streamsize>(portrait.size()));
        return overlay;
    }
};

using DamagedPortrait = WithTable<WithUi<ServerOfADamagedPortrait>>;

Ref<GlimElementContainer> labelled(const Ref<GlimElement>& element, std::string_view label) {
    const auto container = element.as<GlimElementContainer>();
    if (!container) return {};
    if (container->label() == label) return container;
    for (const auto& child : container->children()) {
        if (auto found = labelled(child, label)) return found;
    }
    return {};
}

// A damaged portrait is set aside, and the strip stands with every tile, the other portraits drawn.
TEST_F(DamagedPortrait, IsSetAsideAndTheRestOfTheStripIsDrawn) {
    const auto friendOf = [](const std::string& name, const std::string& picture) {
        return make<FriendData>(
            Value::Object{{"zezeId", "gopher." + picture},
                          {"displayName", name},
                          {"pictureURL", GameSettings::AssetsURL + "portraits/" + picture + ".png"}});
    };
    const auto strip =
        make<NewHoleLeaderboard>(MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{friendOf("Duchess", "duchess"),
                                                                                         friendOf("Daisy", "daisy")});
    strip->show();
    waitFor([] { return ResLoader::outstanding().empty(); });
    advanceSeconds(2);
    ASSERT_TRUE(strip->stage());
    // A tile's portrait holder has its back and its front, and the portrait between them once it has come.
    const auto portraitsOf = [&](std::string_view name) {
        const auto tile = labelled(strip, name);
        return tile ? static_cast<int>(tile->children().back().as<GlimElementContainer>()->children().size()) - 2 : -1;
    };
    EXPECT_EQ(portraitsOf("Daisy"), 1);
    EXPECT_EQ(portraitsOf("Duchess"), 0);
    strip->close();
    advanceSeconds(1);
}

} // namespace
