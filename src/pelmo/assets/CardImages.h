// The picture of each card, and of the card back that the player has chosen.
#pragma once

#include "base/Callback.h"

#include <vector>

class GlimTexture;
namespace clips {
class Bitmap;
}

class CardImages {
public:
    static constexpr int NUM_FACES = 52;
    // The pictures of the helper cards, after the faces.
    static constexpr const char* HELPER_FACES[] = {"card_skyball",     "card_worm", "card_bomb", "card_chance",
                                                   "card_luckyBounce", "card_vave", "card_bird", "powerupCard1009"};

    // By card index, (suit - 1) * 13 + value: clubs, spades, diamonds, hearts, then the helper cards. 0 is empty.
    static std::vector<Ref<GlimTexture>>& CardTextures;
    // Always the same texture: choosing another back repaints it, and with it every card that shows it.
    static Ref<GlimTexture>& CardBackTexture;
    static Ref<GlimTexture>& HorseshoeTexture;

    // Needs the packaged atlases with their layouts.
    static void init();
    // Takes the back that Settings::CardBack names; its pixels arrive on a later turn of the loop.
    static void updateCardback();
    // After the card backs' picture took another number of pixels: the chosen back takes as many, at its size.
    static void refitCardback();
    // The values of Settings::CardBack are places in this list.
    static std::vector<Ref<GlimTexture>> getCardbackTextures();

    // Copies that are filled on a later turn of the loop; empty for an unknown card.
    static Ref<clips::Bitmap> getCardBitmapData(int cardID);
    static Ref<clips::Bitmap> getBonusCardImage(int kind);

    // Keeps the whole picture of the card backs in memory until disposeCardbackData.
    static void loadCardbackData(const Callback<>& onComplete);
    static void disposeCardbackData();
};
