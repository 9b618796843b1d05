// The placards' textures. Their animations are in PlacardMotions.cpp.
#include "pelmo/assets/PlacardImages.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/convert/ScaledFilters.h"
#include "glimmet/texture/CustomTextureSource.h"
#include "glimmet/texture/RedrawnBitmapSource.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

namespace {

struct Loaded {
    Ref<GlimTexture> HoleCleared;
    Ref<GlimTexture> ChallengeComplete;
    Ref<GlimTexture> Flawless;
    Ref<GlimTexture> VaveMode;
    Ref<GlimTexture> PelmoMode;
    Ref<GlimTexture> SuperStreak;
    Ref<GlimTexture> StarMessage;
    Ref<GlimTexture> Star1;
    Ref<GlimTexture> Star2;
    Ref<GlimTexture> Star3;
    Ref<GlimTexture> VaveSubtext;
    Ref<GlimTexture> FlawlessSubtext;
    Ref<GlimTexture> PelmoSubtext;
};

} // namespace

Ref<GlimTexture>& PlacardImages::HoleCleared = anchored<Loaded>().HoleCleared;
Ref<GlimTexture>& PlacardImages::ChallengeComplete = anchored<Loaded>().ChallengeComplete;
Ref<GlimTexture>& PlacardImages::Flawless = anchored<Loaded>().Flawless;
Ref<GlimTexture>& PlacardImages::VaveMode = anchored<Loaded>().VaveMode;
Ref<GlimTexture>& PlacardImages::PelmoMode = anchored<Loaded>().PelmoMode;
Ref<GlimTexture>& PlacardImages::SuperStreak = anchored<Loaded>().SuperStreak;
Ref<GlimTexture>& PlacardImages::StarMessage = anchored<Loaded>().StarMessage;
Ref<GlimTexture>& PlacardImages::Star1 = anchored<Loaded>().Star1;
Ref<GlimTexture>& PlacardImages::Star2 = anchored<Loaded>().Star2;
Ref<GlimTexture>& PlacardImages::Star3 = anchored<Loaded>().Star3;
Ref<GlimTexture>& PlacardImages::VaveSubtext = anchored<Loaded>().VaveSubtext;
Ref<GlimTexture>& PlacardImages::FlawlessSubtext = anchored<Loaded>().FlawlessSubtext;
Ref<GlimTexture>& PlacardImages::PelmoSubtext = anchored<Loaded>().PelmoSubtext;

namespace {

constexpr Point SCREEN_CENTER{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0};
constexpr double BANNER_Y = AppBase::ScreenHeight * 0.2;
constexpr int SHEET_WIDTH = 1024;
constexpr int SHEET_HEIGHT = 1024;
constexpr int BANNER_HEIGHT = 130;
constexpr int SUBTEXT_HEIGHT = 71;
// Both sides together, as a fraction of the height.
constexpr double TEXT_MARGIN = 0.8;
constexpr int BONUS_HEIGHT = 128;
constexpr double DYNAMIC_FONT_SIZE = 120;
constexpr double TIME_PLACARD_OFFSET = 300;

struct State {
    Ref<GlimTextureAtlas> banners;
    double starMessageWidth = 0;
    double starNumWidth = 0;

    Ref<clips::MovieClip> timerSource;
    Ref<clips::MovieClip> dynamicSource;
    // The time placard and the dynamic placard share it; it draws the one shown last.
    Ref<RedrawnBitmapSource> bonusPixels;
    Ref<GlimTexture> bonusPlacard;
    WeakRef<GlimImage> currentBonusPlacard;

    WeakRef<GlimElementContainer> effectsLayer;
};

State& state() {
    return immortal<State>();
}

// Cuts the banner sheet into textures, each as wide as the text that it is given.
class BannerSheet {
public:
    BannerSheet() {
        const double density = GlimUtils::ScreenPixelDensity;
        if (density < 1) Util::scaleFilters(_clip, density);
        const CustomTextureSource::SizedBuilder draw = [clip = _clip, sheetDensity = _density](int width, int height,
                                                                                               double scale) {
            const auto canvas = make<clips::Bitmap>(width, height);
            canvas->draw(*clip, Matrix::scaling(scale * sheetDensity, scale * sheetDensity));
            return canvas;
        };
        state().banners = make<GlimTextureAtlas>(
            make<CustomTextureSource>(draw, pixels(SHEET_WIDTH), pixels(SHEET_HEIGHT), _density));
    }

    Ref<clips::TextField> textOf(const std::string& banner) const { return _clip->field(banner + ".inst_text"); }

    Ref<GlimTexture> banner(const std::string& part, const std::string& text) const {
        const auto clip = _clip->clip(part);
        Util::setMaskText(clip, text);
        return cut(*clip, *textOf(part), BANNER_HEIGHT);
    }

    Ref<GlimTexture> starNumber(int number) const {
        const std::string part = "inst_Star" + std::to_string(number);
        textOf(part)->setFontSize(textOf("inst_Star")->textFormat().size);
        return banner(part, L("STAR_MESSAGE_NUM", {{"num", number}}));
    }

    Ref<GlimTexture> subtext(const std::string& part, int multiplier) const {
        const auto field = _clip->field(part);
        Util::setText(field, L("CARDS_WORTH", {{"num", multiplier}}));
        return cut(*field, *field, SUBTEXT_HEIGHT);
    }

private:
    int pixels(double units) const { return floorToInt(units * _density); }

    Ref<GlimTexture> cut(const clips::DisplayObject& part, const clips::TextField& text, int height) const {
        const std::string name = Text::asciiLower(part.name().substr(std::string_view("inst_").size()));
        const double width = std::min(part.width(), text.textWidth() + TEXT_MARGIN * height);
        const double left = part.x() + (part.width() - width) / 2;
        return state().banners->addTexture(name, pixels(left), pixels(part.y()),
                                           pixels(std::min(width, SHEET_WIDTH - left)), pixels(height));
    }

    Ref<clips::MovieClip> _clip = clips::Library::create("TextAtlas");
    // As sharp as the screen, while the sheet stays within the 2048 pixels that every GPU takes.
    double _density = std::clamp(GlimUtils::ScreenPixelDensity, 1.0, 2.0);
};

void buildBanners() {
    const BannerSheet sheet;
    PlacardImages::HoleCleared = sheet.banner("inst_HoleCleared", L["ALL_CARDS_CLEARED"]);
    PlacardImages::ChallengeComplete = sheet.banner("inst_ChallengeComplete", L["CHALLENGE_COMPLETE_PLACARD"]);
    PlacardImages::Flawless = sheet.banner("inst_Flawless", L["FLAWLESS"]);
    PlacardImages::VaveMode = sheet.banner("inst_VaveMode", L["VAVE_MODE"]);
    PlacardImages::PelmoMode = sheet.banner("inst_Pelmo", L["PELMO_MODE"]);
    PlacardImages::SuperStreak = sheet.banner("inst_SuperStreak", L["SUPER_STREAK"]);
    PlacardImages::StarMessage = sheet.banner("inst_Star", L["STAR_MESSAGE"]);
    PlacardImages::Star1 = sheet.starNumber(1);
    PlacardImages::Star2 = sheet.starNumber(2);
    PlacardImages::Star3 = sheet.starNumber(3);
    PlacardImages::VaveSubtext = sheet.subtext("inst_subtext_yellow", GameSettings::VaveScoreMultiplier);
    PlacardImages::FlawlessSubtext = sheet.subtext("inst_subtext_blue", GameSettings::FlawlessScoreMultiplier);
    PlacardImages::PelmoSubtext = sheet.subtext("inst_subtext_purple", GameSettings::PelmoScoreMultiplier);
    state().starMessageWidth = sheet.textOf("inst_Star")->textWidth();
    state().starNumWidth = sheet.textOf("inst_Star2")->textWidth();
}

// Draws a placard's clip into the shared texture, `pixelScale` pixels to a unit.
using PlacardDrawing = std::function<void(clips::Bitmap& canvas, double pixelScale)>;

CustomTextureSource::SizedBuilder paintPlacard(PlacardDrawing drawing, double density) {
    return [drawing = std::move(drawing), density](int width, int height, double scale) {
        const auto canvas = make<clips::Bitmap>(width, height);
        if (drawing) drawing(*canvas, density * scale);
        return canvas;
    };
}

void buildBonusPlacard() {
    const double density = GlimUtils::ScreenPixelDensity;
    state().timerSource = clips::Library::create("timeplacard");
    Util::setMaskText(state().timerSource->clip("inst_seconds"), L["SECONDS"]);
    state().dynamicSource = clips::Library::create("DynamicPlacard")->clip("inst_DynamicPlacard");
    Util::scaleFilters(state().dynamicSource, density);

    const int width = std::min(ceilToInt(SHEET_WIDTH * density), GlimTextureAtlas::MaxTextureWidth);
    const int height = std::min(ceilToInt(BONUS_HEIGHT * density), GlimTextureAtlas::MaxTextureHeight);
    state().bonusPixels = make<RedrawnBitmapSource>(paintPlacard({}, density), GlimTextureAtlas::fitSide(width),
                                                    GlimTextureAtlas::fitSide(height), density);
    state().bonusPlacard = make<GlimTextureAtlas>(state().bonusPixels)
                               ->addTexture("placard", 0, 0, width, height, -width / 2, -height / 2);
}

// `left` is where the source's origin goes in the shared texture, in units.
void drawBonusPlacard(const clips::MovieClip& source, double left, clips::Bitmap& canvas, double pixelScale) {
    canvas.draw(source, Matrix::scaling(pixelScale, pixelScale) * Matrix::translation(left, 0));
}

Ref<GlimImage> replaceBonusPlacard(PlacardDrawing drawing, const std::string& text) {
    if (state().currentBonusPlacard) state().currentBonusPlacard.lock()->removeFromParent();
    state().bonusPixels->setPainter(paintPlacard(std::move(drawing), state().bonusPixels->pixelDensity()));
    state().bonusPlacard->atlas()->refreshBinding();

    const auto image = make<GlimImage>(state().bonusPlacard);
    image->setInteractive(false);
    image->setLabel(text);
    image->setPosition(SCREEN_CENTER);
    state().currentBonusPlacard = image;
    return image;
}

} // namespace

void PlacardImages::init(const Callback<>& onComplete) {
    buildBanners();
    buildBonusPlacard();
    if (onComplete) Textures::whenLayoutsArrive(onComplete);
}

void PlacardImages::bind(GlimStage* stage) {
    state().banners->bind(stage);
}

void PlacardImages::setEffectsLayer(const Ref<GlimElementContainer>& layer) {
    state().effectsLayer = layer;
}

void PlacardImages::addToEffectsLayer(const Ref<GlimElement>& element) {
    if (const auto layer = state().effectsLayer.lock()) layer->addChild(element);
}

Ref<GlimImage> PlacardImages::buildPlacard(const Ref<GlimTexture>& texture) {
    const auto image = make<GlimImage>(texture);
    image->setInteractive(false);
    image->center();
    image->setPosition(SCREEN_CENTER.x, BANNER_Y);
    addToEffectsLayer(image);
    return image;
}

Ref<GlimElementContainer> PlacardImages::getStarPlacard(int numStars) {
    const auto placard = make<GlimElementContainer>();
    const auto message = placard->addChild(buildPlacard(StarMessage));
    message->setPosition(0, 0);

    const int stars = std::max(1, std::min(numStars, GameSettings::HoleStars));
    const Ref<GlimTexture> numbers[] = {Star1, Star2, Star3};
    if (stars > std::ssize(numbers)) return placard;

    const double gap = stars == 2 ? 40 : 20;
    message->setX(-(state().starNumWidth + gap) / 2);
    placard->addChild(buildPlacard(numbers[stars - 1]))->setPosition((state().starMessageWidth + gap) / 2, 0);
    return placard;
}

void PlacardImages::showTimePlacard(const std::string& text, double sourceX, double sourceY) {
    const auto drawing = [text](clips::Bitmap& canvas, double pixelScale) {
        const auto& source = state().timerSource;
        Util::setMaskText(source->clip("inst_multiplier"), text, false);
        drawBonusPlacard(*source, 0, canvas, pixelScale);
    };
    const auto image = replaceBonusPlacard(drawing, text);
    if (sourceX != -1) image->setPosition(sourceX, sourceY);
    addToEffectsLayer(image);
    flyInFloatUpFadeOut(image, TIME_PLACARD_OFFSET);
}

Ref<GlimImage> PlacardImages::buildDynamicPlacard(const std::string& text, double scaleFont) {
    const double launchDensity = state().bonusPixels->pixelDensity();
    const auto drawing = [text, scaleFont, launchDensity](clips::Bitmap& canvas, double pixelScale) {
        const auto& source = state().dynamicSource;
        const auto field = source->field("inst_text");
        field->setDesignedSize(std::nullopt);
        field->setFontSize(DYNAMIC_FONT_SIZE * scaleFont);
        Util::setMaskText(source, text);
        // Its filters were scaled for the density of the launch.
        std::optional<ScaledFilters> filters;
        if (pixelScale != launchDensity) filters.emplace(source, pixelScale / launchDensity);
        drawBonusPlacard(*source, (SHEET_WIDTH - field->width()) / 2 - field->x(), canvas, pixelScale);
        field->setFontSize(DYNAMIC_FONT_SIZE);
    };
    const auto image = replaceBonusPlacard(drawing, text);
    addToEffectsLayer(image);
    return image;
}
