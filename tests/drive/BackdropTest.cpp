// A dialog's backdrop after the window beneath it took another shape, and after the scene beneath it was replaced.
#include "drive/session/Playing.h"
#include "drive/session/Scene.h"
#include "drive/session/Session.h"
#include "glimmet/GlimStage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/App.h"
#include "platform/InputEvents.h"
#include "platform/Options.h"
#include "platform/clips/Bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>

namespace {

// Of the pixels in the rows and columns given, the share in which some channel differs by more than a tenth.
double shareThatDiffers(const clips::Bitmap& one, const clips::Bitmap& other, int left, int right, int top,
                        int bottom) {
    int differing = 0;
    int counted = 0;
    for (int y = top; y < bottom; y += 2) {
        for (int x = left; x < right; x += 2) {
            const uint32_t a = one.pixel(x, y);
            const uint32_t b = other.pixel(x, y);
            ++counted;
            for (const int shift : {0, 8, 16}) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 25) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return counted ? 1.0 * differing / counted : 0;
}

// A window of 16:9, for the session made next.
void onTheMapAt16By9() {
    platform::options().width = 1365;
    platform::options().height = 768;
}

// A player at hole 12, on the map with no dialog over it.
void reachTheMap(drive::Session& session) {
    session.reach(12);
    session.wait(3);
    while (DialogBase::closeAll() > 0) session.wait(3);
}

// The course picker over the map, open while the window widens from 16:9 to 32:9 and back, shows the map blurred
// from side to side as the picker opened at that size does: not the old picture with the scene sharp beside it.
TEST(Backdrop, AWidenedDialogsBackdropIsTheOneThatItOpensWithThere) {
    onTheMapAt16By9();
    drive::Session session({});
    reachTheMap(session);
    for (const auto& [width, height] : {std::pair{3840, 1080}, std::pair{1365, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        CourseDialogs::showPicker();
        session.wait(2);
        platform::resizeStage(width, height);
        session.wait(3);
        const auto widened = session.picture();
        ASSERT_EQ(widened->width(), width);
        DialogBase::closeAll();
        session.wait(2);
        CourseDialogs::showPicker();
        session.wait(2);
        const auto opened = session.picture();
        // Left of the picker, between the counters and the footer.
        const int left = width / 2 - 560;
        EXPECT_LT(shareThatDiffers(*widened, *opened, 0, left, height / 6, height * 5 / 6), 0.02);
        DialogBase::closeAll();
        session.wait(2);
    }
    session.finish();
}

// The hole's dialog over the map, open while the window takes another shape, keeps the footer in its backdrop, as the
// dialog opened at that shape shows it: the footer slid away beneath it, but the map's picture taken anew has it.
TEST(Backdrop, TheHoleDialogsBackdropKeepsTheFooterAfterAResize) {
    onTheMapAt16By9();
    drive::Session session({});
    reachTheMap(session);
    const auto openHole = [&session] {
        std::optional<Point> aim;
        ASSERT_TRUE(session.waitUntil(
            [&] {
                const drive::Scene scene;
                const auto* pin = scene.find("hole12");
                aim = pin ? scene.tapPoint(*pin) : std::nullopt;
                return aim.has_value();
            },
            10));
        session.tap(*aim);
        session.wait(3);
        ASSERT_TRUE(drive::Scene().find("holeDialog"));
    };
    constexpr int WIDTH = 1920;
    constexpr int HEIGHT = 1080;
    openHole();
    platform::resizeStage(WIDTH, HEIGHT);
    session.wait(3);
    const auto resized = session.picture();
    ASSERT_EQ(resized->width(), WIDTH);
    // Closed as a player closes it.
    session.pressKey(platform::Key::BACK);
    session.wait(3);
    openHole();
    const auto opened = session.picture();
    // The footer's band, left of the gopher at the dialog's foot.
    EXPECT_LT(shareThatDiffers(*resized, *opened, 0, WIDTH / 4, HEIGHT - 60, HEIGHT), 0.05);
    session.pressKey(platform::Key::BACK);
    session.wait(2);
    session.finish();
}

// The screen with nothing in front of the topmost backdrop, which covers the scene beneath it; or, without the backdrop
// too, that scene.
Ref<clips::Bitmap> backdrop(drive::Session& session, bool withBackdrop = true) {
    const auto& stage = *TolvanePelmo::GameStage;
    const auto& layer = stage.getDefaultUILayer();
    const auto overlay = layer->getChildByName("blurOverlay");
    if (!overlay) return {};
    std::vector<Ref<GlimElement>> hidden;
    for (int index = layer->getChildIndex(overlay) + (withBackdrop ? 1 : 0); index < layer->numChildren(); ++index)
        hidden.push_back(layer->getChildAt(index));
    for (int above = GlimStage::LAYER_MIDDLE_UI + 1; above < GlimStage::LAYER_NUM; ++above)
        hidden.emplace_back(stage.getLayer(above));
    std::erase_if(hidden, [](const auto& element) { return !element->visible(); });
    for (const auto& element : hidden) element->setVisible(false);
    const auto picture = session.picture();
    for (const auto& element : hidden) element->setVisible(true);
    return picture;
}

// The mean of each channel, red first, from 0 to 1.
std::array<double, 3> meanColour(const clips::Bitmap& picture) {
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            const uint32_t pixel = picture.pixel(x, y);
            for (int channel = 0; channel < 3; ++channel) sum[channel] += (pixel >> (16 - 8 * channel)) & 0xFF;
            ++count;
        }
    }
    for (double& each : sum) each /= 255.0 * count;
    return sum;
}

bool shows(const std::string& name) {
    return drive::Scene().find(name) != nullptr;
}

// The first hole of a first launch is played over the title's night scene, which leaves as the hole ends: the result's
// backdrop shows the course's scene that lies behind it then, darkened, and not the night.
TEST(Backdrop, TheFirstHolesResultShowsTheSceneThatLiesBehindItNow) {
    drive::Session session({});
    ASSERT_TRUE(session.waitUntil([] { return shows("tutorial"); }, 120)) << "no first hole";
    drive::playHole(session, drive::Style::Well, 1000);
    ASSERT_TRUE(session.waitUntil([] { return shows("NEXT!"); }, 30)) << "no result";
    session.wait(2);
    const auto result = backdrop(session);
    const auto behind = backdrop(session, false);
    ASSERT_TRUE(result && behind) << "no backdrop";
    // Darkened, the backdrop keeps the scene's colours: the night's blue is not the day's grass and sky.
    const auto pictured = meanColour(*result);
    const auto scene = meanColour(*behind);
    const double darkening = (pictured[0] + pictured[1] + pictured[2]) / (scene[0] + scene[1] + scene[2]);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(pictured[channel] / darkening, scene[channel], 0.05) << "channel " << channel;
    }
    session.finish();
}

} // namespace
