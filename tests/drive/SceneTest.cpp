// Finding and reaching elements on both stages, and the overlay's place above the GPU stage.
#include "drive/session/Scene.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimRect.h"
#include "platform/App.h"
#include "platform/InputEvents.h"
#include "platform/Overlay.h"
#include "platform/clips/Library.h"
#include "platform/clips/Picture.h"
#include "platform/clips/Stage.h"
#include "support/PlatformFixture.h"

namespace {

// One virtual unit is half a pixel.
class BothStages : public GpuFixture {
protected:
    BothStages()
        : GpuFixture(512, 384) {
        stepFrames();
        stage->fitVirtualScreen();
        dialog->setName("dialog");
        button->setName("ok");
        // In pixels, which the clips stage and the taps use, the button covers 100 to 150 across
        // and 50 to 70 down.
        button->setPosition(200, 100);
        button->keep(button->addEventListener(platform::MOUSE_DOWN, [this] { ++taps; }));
    }

    // Blue, over the left half of the button.
    static Ref<clips::Sprite> addCover() {
        const auto cover = make<clips::Sprite>();
        cover->setName("cover");
        // The picture covers pixels 0 to 130 across and 0 to 100 down, so the button keeps a free
        // strip from 130 to 150.
        cover->addChild(make<clips::Picture>(make<clips::Bitmap>(130, 100, false, 0x0000FF)));
        clips::Stage::instance().addChild(cover);
        return cover;
    }

    // The order of these members matters: the dialog is put on a layer of the stage and the button
    // in the dialog, and all of them exist before the constructor's body uses them.
    Ref<platform::Overlay> overlay = make<platform::Overlay>();
    Ref<GlimStage> stage = make<GlimStage>();
    Ref<GlimElementContainer> dialog = stage->getDefaultUILayer()->addChild(make<GlimElementContainer>());
    Ref<GlimRect> button = dialog->addChild(make<GlimRect>(100, 40, 0xFF0000));
    int taps = 0;
};

TEST_F(BothStages, ElementsAreFoundByNameTextOrPathWhileTheyShow) {
    button->setLabel("Play\nHole 12");
    const drive::Scene scene;
    // Letter case does not count, and the label's line break matches a space. In a path the
    // container comes first.
    for (const char* pattern : {"ok", "dialog>ok", "play hole 12", "PLAY*"}) {
        ASSERT_TRUE(scene.find(pattern)) << pattern;
        EXPECT_EQ(scene.find(pattern)->box, (Rect{100, 50, 50, 20}));
    }
    // Text has to match to its end: "Play Hole 1" is not taken for hole 12.
    for (const char* pattern : {"Play Hole 1", "store>ok", "ok>dialog"}) EXPECT_FALSE(scene.find(pattern)) << pattern;

    // At 2000 units the dialog is beyond the right edge of a screen 1024 units wide, and the
    // button goes with it.
    dialog->setX(2000);
    EXPECT_FALSE(drive::Scene().find("ok"));
    dialog->setX(0);
    dialog->setAlpha(0);
    EXPECT_FALSE(drive::Scene().find("ok"));
}

TEST_F(BothStages, PicturesAndMoviesDrawnAroundTheirOriginAreBoxedWhereTheyShow) {
    // The drawing starts 40 units left of its origin and 30 above. Placed at (100, 100) it begins
    // at (60, 70) units, which is (30, 35) in pixels.
    clips::Library::addSource("scene-test.svg", R"(<svg xmlns="http://www.w3.org/2000/svg">
      <clip id="test_sun" frames="2"><rect x="-40" y="-30" width="80" height="60" fill="#ff0"/></clip></svg>)");
    const Ref<GlimElement> drawn[] = {
        make<GlimImage>(GlimUtils::displayObjectToTexture(clips::Library::create("test_sun"))),
        GlimUtils::clipToGlimMovie(clips::Library::create("test_sun"))};
    for (const Ref<GlimElement>& sun : drawn) {
        dialog->addChild(sun);
        sun->setName("sun");
        sun->setPosition(100, 100);
        const drive::Scene scene;
        ASSERT_TRUE(scene.find("sun"));
        EXPECT_EQ(scene.find("sun")->box, (Rect{30, 35, 40, 30}));
        // The next one bears the same name, so this one has to go before the search is repeated.
        sun->removeFromParent();
    }
}

TEST_F(BothStages, ATapIsAimedPastWhatCoversItsTarget) {
    const Ref<clips::Sprite> cover = addCover();
    const drive::Scene partly;
    // The point has to fall in the free strip at the button's right for the tap to be counted.
    const Point aim = partly.tapPoint(*partly.find("ok")).value();
    tap(aim.x, aim.y);
    EXPECT_EQ(taps, 1);

    // At twice its size the cover reaches 260 by 200 pixels, over all of the button.
    cover->setScale(2);
    const drive::Scene wholly;
    EXPECT_FALSE(wholly.tapPoint(*wholly.find("ok")));
    EXPECT_TRUE(wholly.tapPoint(*wholly.find("cover")));
}

// A power-up's unseen catcher over the table lets a tap at a card through to the table's layer; a dialog does not.
TEST_F(BothStages, ATapReachesTheLayerOfWhatItAimsAtUnlessALayerAboveTakesIt) {
    const Ref<GlimElementContainer> table = stage->getLayerBase();
    const Ref<GlimRect> card = table->addChild(make<GlimRect>(40, 60, 0x00FF00));
    card->setName("card");
    card->setPosition(20, 20);
    const Ref<GlimRect> catcher = table->addChild(make<GlimRect>(1024, 768, 0x000000));
    catcher->setAlpha(0);
    // The card covers pixels 10 to 30 across and 10 to 40 down, and this is its middle.
    const Point centre{20, 25};
    const drive::Scene caught;
    EXPECT_FALSE(caught.tapPoint(*caught.find("card")));
    EXPECT_TRUE(caught.reachesLayerOf(centre, *caught.find("card")));

    // Now the button, on the user interface's layer, covers 0 to 50 across and 15 to 35 down, the
    // card's centre included.
    button->setPosition(0, 30);
    const drive::Scene covered;
    EXPECT_FALSE(covered.reachesLayerOf(centre, *covered.find("card")));
}

TEST_F(BothStages, TheOverlayIsDrawnOnTopAndTakesItsTaps) {
    platform::app().keep(platform::app().addEventListener(platform::RENDER, {stage, &GlimStage::draw}));
    const Ref<clips::Sprite> cover = addCover();
    drawFrame();
    // Both points lie on the button, but the cover ends at 130, so the second shows the button's
    // red.
    EXPECT_EQ(pixelAt(110, 60), 0xFF0000FF);
    EXPECT_EQ(pixelAt(140, 60), 0xFFFF0000);
    tap(110, 60);
    EXPECT_EQ(taps, 0);

    cover->removeFromParent();
    drawFrame();
    EXPECT_EQ(pixelAt(110, 60), 0xFFFF0000);
}

} // namespace
