// Starts the floors beneath the dialogs as a launch does.
#include "support/UiFixture.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Particles.h"
#include "platform/App.h"
#include "platform/clips/Bitmap.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

namespace {

constexpr double BUTTON_DELAY = 0.25;

} // namespace

Rect picturesOf(const Ref<GlimElement>& element) {
    if (!element->visible()) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds();
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(picturesOf(child));
    }
    return box;
}

void startUi(const Ref<GlimStage>& stage, bool rasterise) {
    clips::Bitmap::setRasterising(rasterise);
    TolvanePelmo::GameStage = stage;
    TolvanePelmo::StageWidth = platform::stageWidth();
    TolvanePelmo::StageHeight = platform::stageHeight();
    AppBase::fitVisibleBand(platform::stageWidth(), platform::stageHeight());
    TimeMan::init();
    platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    SoundEffects::init();
    TextStyles::init();
    Textures::createGameTextures({});
    Textures::setupFonts();
    Particles::init();
    PlatformFixture::stepFrames(2);
}

void tapElement(std::string_view name) {
    const auto element = TolvanePelmo::GameStage->findChildByName(name);
    ASSERT_TRUE(element) << "nothing is named " << name;
    const Point middle = picturesOf(element).center();
    PlatformFixture::tap(middle.x, middle.y);
    PlatformFixture::advanceSeconds(BUTTON_DELAY);
}
