// Starts the floors beneath the dialogs as a launch does.
#include "support/UiFixture.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/DisplayObjectTextureSource.h"
#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Particles.h"
#include "platform/App.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <cmath>
#include <functional>

namespace {

// Seconds stepped after a tap, for the button to call back.
constexpr double BUTTON_DELAY = 0.25;

} // namespace

Rect picturesOf(const Ref<GlimElement>& element) {
    // A hidden element hides its children too, so nothing beneath it is counted.
    if (!element->visible()) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds();
    Rect box;
    // Children are united at any depth. Elements that are neither images nor containers, such as
    // live texts, add nothing to the box.
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(picturesOf(child));
    }
    return box;
}

std::vector<DrawnText> drawnTexts(const Ref<GlimElement>& element) {
    std::vector<DrawnText> texts;
    // How many viewport pixels a unit of the element's own space takes, up and down its letters, however it is turned.
    const auto drawnScale = [](const GlimElement& part) {
        // The length of a unit step down the letters once it is on the screen: a turn leaves it
        // alone, while a scale of 0.5 gives 0.5.
        return (part.localToGlobal({0, 1}) - part.localToGlobal({0, 0})).length();
    };
    // Collects the filled text fields of a clip and its children. `space` is the clip at the top,
    // in whose units sizes are first measured, and `scale` takes those units to the viewport.
    const std::function<void(const clips::DisplayObject&, const clips::DisplayObject&, double)> fields =
        [&](const clips::DisplayObject& object, const clips::DisplayObject& space, double scale) {
            if (!object.visible()) return;
            if (const auto* field = dynamic_cast<const clips::TextField*>(&object); field && !field->text().empty()) {
                Matrix toSpace;
                // Climbs from the field to the top clip and stops short of it, so the top clip's
                // own matrix has no part in the size.
                for (const clips::DisplayObject* step = field; step && step != &space; step = step->parent().get())
                    toSpace = step->matrix() * toSpace;
                // The root of the determinant is the scale whatever the turn: halved both ways,
                // the determinant is 0.25 and the scale 0.5. A stretch of 2 by 0.5 counts as 1.
                const double inSpace = std::sqrt(std::abs(toSpace.a * toSpace.d - toSpace.b * toSpace.c));
                texts.push_back({field->text(), field->textFormat().size * inSpace * scale});
            }
            if (const auto* sprite = dynamic_cast<const clips::Sprite*>(&object)) {
                for (const auto& child : sprite->children()) fields(*child, space, scale);
            }
        };
    const std::function<void(const Ref<GlimElement>&)> visit = [&](const Ref<GlimElement>& part) {
        if (!part->visible()) return;
        if (const auto text = part.as<GlimTextRendered>(); text && !text->text().empty()) {
            // As laid out: shrunk, or cut short.
            const auto laidOut = text->box().layOut(text->text());
            texts.push_back({laidOut->text(), laidOut->textFormat().size * drawnScale(*text)});
        }
        if (const auto image = part.as<GlimImage>(); image && image->texture()) {
            // Null for a texture that was not made from a clip; such a picture has no fields to
            // read.
            const auto* source =
                dynamic_cast<const DisplayObjectTextureSource*>(image->texture()->atlas()->textureSource().get());
            // The clip was drawn at the source's density into the texture, which the image scales onto the screen.
            if (source && source->object()) {
                // With a density of 2 and an image drawn at scale 2 the factor is 1, so type of
                // size 20 counts as 20.
                fields(*source->object(), *source->object(), drawnScale(*image) / source->pixelDensity());
            }
        }
        if (const auto container = part.as<GlimElementContainer>()) {
            for (const auto& child : container->children()) visit(child);
        }
    };
    visit(element);
    return texts;
}

const char* const EVERY_LOCALE[5] = {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"};

void atEveryScreenInEveryLanguage(const std::function<void(const std::string& where)>& look) {
    for (const auto& [width, height] : {std::pair{1024, 768}, {1365, 768}}) {
        // The stage keeps its height and changes its width: at 768 high the two screens give 1024
        // and 1365.
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        for (const char* locale : EVERY_LOCALE) {
            LocalizedStrings::init(locale);
            look(std::string(locale) + " at " + std::to_string(width) + "x" + std::to_string(height));
        }
    }
    // Nothing was saved beforehand: English and the size in AppBase are set whatever the caller
    // had.
    LocalizedStrings::init("en-US");
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

void expectTextsAtLeast(const std::vector<DrawnText>& texts, double least, const std::string& where) {
    // EXPECT rather than ASSERT, so one run reports all the texts that are too small.
    for (const auto& [text, size] : texts) EXPECT_GE(size, least) << where << ": \"" << text << "\"";
}

void startUi(const Ref<GlimStage>& stage, bool rasterise) {
    // Comes before the textures are made, as it decides whether their clips draw pixels. The
    // switch is static, so each start sets it anew.
    clips::Bitmap::setRasterising(rasterise);
    // tapElement and Table::prepare find the stage through this.
    TolvanePelmo::GameStage = stage;
    TolvanePelmo::StageWidth = platform::stageWidth();
    TolvanePelmo::StageHeight = platform::stageHeight();
    AppBase::fitVisibleBand(platform::stageWidth(), platform::stageHeight());
    TimeMan::init();
    // Has TimeMan run on ENTER_FRAME, so that tests drive it by stepping frames.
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
    // Aims at the middle of what is drawn, which need not be the element's own origin. The element
    // must show at least one picture, for otherwise the box is empty and its centre means nothing.
    const Point middle = picturesOf(element).center();
    PlatformFixture::tap(middle.x, middle.y);
    PlatformFixture::advanceSeconds(BUTTON_DELAY);
}
