#include "pelmo/assets/CardImages.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/Settings.h"
#include "platform/clips/Bitmap.h"

#include <fmt/format.h>

namespace {

struct Loaded {
    std::vector<Ref<GlimTexture>> CardTextures;
    Ref<GlimTexture> CardBackTexture;
    Ref<GlimTexture> HorseshoeTexture;
};

} // namespace

std::vector<Ref<GlimTexture>>& CardImages::CardTextures = anchored<Loaded>().CardTextures;
Ref<GlimTexture>& CardImages::CardBackTexture = anchored<Loaded>().CardBackTexture;
Ref<GlimTexture>& CardImages::HorseshoeTexture = anchored<Loaded>().HorseshoeTexture;

namespace {

struct State {
    // The pixels behind CardBackTexture.
    Ref<clips::Bitmap> cardBack;
    Ref<clips::Bitmap> allCardBacks;
    // Tells the latest choice from earlier ones whose pixels are still on their way.
    int choices = 0;
};

Ref<GlimTexture> chosenCardBack() {
    const auto backs = CardImages::getCardbackTextures();
    if (Settings::CardBack() < 0 || Settings::CardBack() >= std::ssize(backs)) Settings::setCardBack(0);
    return backs.at(static_cast<size_t>(Settings::CardBack()));
}

// As many pixels as the backs' picture gives the chosen one, at its size in virtual units: where the table grows the
// cards, the copy is as much denser.
Ref<clips::Bitmap> backPixels() {
    const TextureRegion back = chosenCardBack()->region();
    return make<clips::Bitmap>(ceilToInt(back.PixelWidth), ceilToInt(back.PixelHeight));
}

double backDensity() {
    const GlimTextureSource& backs = *Textures::Cardbacks->textureSource();
    return std::min(backs.pixelDensity(), GlimUtils::ScreenPixelDensity * backs.magnification());
}

} // namespace

void CardImages::init() {
    CardTextures = {nullptr};
    for (int face = 1; face <= NUM_FACES; ++face)
        CardTextures.push_back(Textures::Cards->getTexture(fmt::format("card{:04}", face)));
    for (const char* name : HELPER_FACES) CardTextures.push_back(Textures::Cards->getTexture(name));

    const auto pixels = backPixels();
    immortal<State>().cardBack = pixels;
    CardBackTexture = GlimTexture::fromAtlas(make<GlimTextureAtlas>(make<BitmapTextureSource>(pixels, backDensity())));
    updateCardback();

    HorseshoeTexture = Textures::MiscGame->getTexture("silver_horseshoe");
}

void CardImages::updateCardback() {
    if (!CardBackTexture) return;
    chosenCardBack()->getBitmapData([choice = ++immortal<State>().choices](Ref<clips::Bitmap> pixels) {
        if (choice != immortal<State>().choices) return;
        // Otherwise the soft shadow would darken with every change.
        immortal<State>().cardBack->clear();
        CardBackTexture->atlas()->setImage(CardBackTexture->name(), pixels);
        CardBackTexture->atlas()->refreshBinding();
    });
}

void CardImages::refitCardback() {
    if (!CardBackTexture) return;
    const auto& atlas = CardBackTexture->atlas();
    const auto source = atlas->textureSource().as<BitmapTextureSource>();
    const auto pixels = backPixels();
    if (!source || (pixels->width() == source->width() && pixels->height() == source->height())) return;
    immortal<State>().cardBack = pixels;
    source->setBitmap(pixels);
    source->setPixelDensity(backDensity());
    source->setMagnification(Textures::Cardbacks->textureSource()->magnification());
    atlas->addTexture(CardBackTexture->name(), 0, 0, pixels->width(), pixels->height());
    updateCardback();
}

std::vector<Ref<GlimTexture>> CardImages::getCardbackTextures() {
    return Textures::Cardbacks->subTextures();
}

Ref<clips::Bitmap> CardImages::getCardBitmapData(int cardID) {
    if (cardID < 0 || cardID >= std::ssize(CardTextures)) return nullptr;
    const auto& texture = CardTextures[static_cast<size_t>(cardID)];
    return texture ? texture->getBitmapData() : nullptr;
}

Ref<clips::Bitmap> CardImages::getBonusCardImage(int kind) {
    return getCardBitmapData(NUM_FACES + kind);
}

void CardImages::loadCardbackData(const Callback<>& onComplete) {
    Textures::Cardbacks->getBitmapData([onComplete = onComplete.retained()](Ref<clips::Bitmap> pixels) {
        immortal<State>().allCardBacks = std::move(pixels);
        onComplete();
    });
}

void CardImages::disposeCardbackData() {
    immortal<State>().allCardBacks.reset();
}
