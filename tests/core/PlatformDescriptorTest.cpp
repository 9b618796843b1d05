// The platform descriptor and the Back key.
#include "pelmo/core/Input.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/Analytics.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/InputEvents.h"
#include "support/CoreFixture.h"

namespace {

using PlatformDescriptor = CoreFixture;

// Runs in one order: the descriptor is called "default" until the first Platform::init, so that
// name is checked before the loop. Shapes of 3:2 and 16:10 expect a scale of 1.15, and 4:3 expects
// 1. The last two rows differ in density alone: 1280 by 800 is 4 by 2.5 inches at 320 dpi, which
// is small, and 8 by 5 at 160, which is not. A density of 0 counts as not small.
TEST_F(PlatformDescriptor, MeasuresTheStageAndTheScreen) {
    const struct {
        int width, height;
        double dpi, scale;
        bool small;
    } cases[] = {{1920, 1280, 0, 1.15, false},
                 {2048, 1536, 400, 1, true},
                 {1280, 800, 320, 1.15, true},
                 {1280, 800, 160, 1.15, false}};
    EXPECT_EQ(Platform::current().name(), "default");
    for (const auto& [width, height, dpi, scale, small] : cases) {
        TolvanePelmo::StageWidth = width;
        TolvanePelmo::StageHeight = height;
        platform::Device::setScreen({width, height, dpi});
        EXPECT_EQ(Platform::init().layoutScale(), scale) << width;
        EXPECT_EQ(Platform::isSmallDevice(), small) << dpi;
    }
    EXPECT_EQ(Platform::current().name(), "android-google");
}

TEST_F(PlatformDescriptor, FindsTheModelInTheLists) {
    struct Library : Analytics {
        std::string deviceModel() override { return model; }
        std::string model;
    } library;
    Analytics::plug(library);
    // The empty entry must match no model: as a part of every name it would turn "Linux" true.
    // "slate" is found inside "Big Slate", whatever the case.
    applySettings(R"({"ReverseOrientationDevices": ["", "slate"]})");
    const std::tuple<const char*, bool, bool> cases[] = {{"amazon kftt 2", true, true},
                                                         {"Amazon KFOT", false, false},
                                                         {"Big Slate", false, true},
                                                         {"Linux", false, false},
                                                         {"", false, false}};
    for (const auto& [model, lowFrameRate, reversed] : cases) {
        // The model changes with no new Platform::init, so the answers have to follow the model of
        // the moment.
        library.model = model;
        EXPECT_EQ(Platform::current().useLowFrameRate(), lowFrameRate) << model;
        EXPECT_EQ(Platform::current().useReverseOrientation(), reversed) << model;
    }
}

// One object stands in for five ports, so a test sets what Back meets by flags. The map always
// shows, which leaves the quit question for a press that nothing else takes.
struct Screens : Alerts, AppFlows, HoleInPlay, HoleScreens, MapView {
    bool stageTakesInput() override { return interactive; }
    // Closes nothing: dialogOpen stays set until the test clears it.
    bool backOutOfTopDialog() override { return dialogOpen; }
    bool inProgress() override { return playing; }
    void pauseByBackKey() override { ++pauses; }
    bool mapShowing() override { return true; }
    void confirm(const std::string& title, const std::string&, const Callback<>& onYes,
                 const Callback<>& onClose) override {
        questions.push_back(title);
        // Kept, not run, so the question stays open until the test answers it. A later question
        // replaces both callbacks.
        yes = onYes;
        close = onClose;
    }

    bool interactive = true;
    bool dialogOpen = false;
    bool playing = false;
    int pauses = 0;
    std::vector<std::string> questions;
    Callback<> yes;
    Callback<> close;
};

class BackKey : public CoreFixture {
protected:
    BackKey() {
        Alerts::plug(screens);
        AppFlows::plug(screens);
        HoleInPlay::plug(screens);
        HoleScreens::plug(screens);
        MapView::plug(screens);
        Input::init();
    }

    Screens screens;
};

TEST_F(BackKey, PausesAHoleOnceAPressUnlessSomethingComesFirst) {
    screens.playing = true;
    // A bare key-down and the full press after it make one pause together, and Space adds none.
    platform::sendKey({platform::KEY_DOWN, platform::Key::BACK});
    pressKey(platform::Key::BACK);
    pressKey(platform::Key::SPACE);
    EXPECT_EQ(screens.pauses, 1);

    screens.dialogOpen = true;
    pressKey(platform::Key::BACK);
    // The hole is still in play, yet a stage that takes no input must neither pause nor ask.
    screens.dialogOpen = screens.interactive = false;
    pressKey(platform::Key::BACK);
    EXPECT_EQ(screens.pauses, 1);
    EXPECT_TRUE(screens.questions.empty());
}

TEST_F(BackKey, AsksOneQuestionAtATimeBeforeQuittingFromTheMap) {
    pressKey(platform::Key::BACK);
    pressKey(platform::Key::BACK);
    EXPECT_EQ(screens.questions, std::vector<std::string>{"QUIT WIZZLE"});
    // Closing the first question is what lets the next press ask again; the second press above was
    // dropped while it stood open.
    screens.close();
    pressKey(platform::Key::BACK);
    EXPECT_EQ(screens.questions.size(), 2u);
    EXPECT_FALSE(platform::isQuitting());
    screens.yes();
    EXPECT_TRUE(platform::isQuitting());
}

} // namespace
