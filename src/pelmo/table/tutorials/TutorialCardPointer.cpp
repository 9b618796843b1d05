// Drawing and placing the idle hint.
#include "pelmo/table/tutorials/TutorialCardPointer.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/AppBase.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace TutorialCardPointer {

namespace {

// Lays a hint over a card as a container in the board's `CardEffects` layer, holding a border, a
// pulsing glow and, if wanted, an arrow. Position, rotation and scale are copied from the card
// once, so a hint does not follow a card that moves later. Every hint is remembered until
// `clearPointers` takes them all down.
constexpr double PULSE_SECONDS = 0.8;
constexpr double FADE_IN_SECONDS = 0.5;
// From the middle of the card to the arrow's tip.
constexpr double ARROW_NEAR = 65;
constexpr double ARROW_FAR = 75;
// Arrows stand between their card and this point.
constexpr Point ARROW_SOURCE{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 5.0};

// Weak, so a hint that has gone with its layer reads as null here instead of being kept alive.
std::vector<WeakRef<GlimElement>> pointers;

void pulse(const Ref<GlimImage>& image, std::string_view property, double from, double to) {
    GenericEaser::ease(image, PULSE_SECONDS, GenericEaser::WAVE)->addProp(property, from, to)->Repeat = true;
}

Ref<GlimImage> addOutline(GlimElementContainer& pointer, std::string_view textureName) {
    auto image = pointer.addImage(Textures::Cards->getTexture(textureName), -1);
    image->center();
    return image;
}

// Reads the pointer's place and rotation, so both must be set before this is called.
void addArrow(GlimElementContainer& pointer) {
    const auto arrow = pointer.addImage(Textures::MiscGame->getTexture("PointerArrow"));
    arrow->setName("arrow");
    arrow->setOffsetX(arrow->texture()->width() / 2);
    const double direction = Util::getAngleFromTwoPoints(ARROW_SOURCE.x, ARROW_SOURCE.y, pointer.x(), pointer.y());
    // The arrow inherits the pointer's rotation, which is therefore taken off again. For a card
    // straight below the source the direction is 90, so an upright card gives 180; one turned by
    // 10 gives 170.
    arrow->setRotation(direction - pointer.rotation() + 90);
    pulse(arrow, "offsetY", -ARROW_NEAR, -ARROW_FAR);
}

} // namespace

// Needs a current board even when the hints are switched off. Earlier hints stay, so calls add up
// until `clearPointers`.
void addCardPointer(const Ref<GameCard>& card) {
    const GameBoard& board = *TolvanePelmo::CurrentBoard;
    if (!Enabled || (DrawButtonOnly && card != board.DrawButton)) return;

    const auto pointer = board.CardEffects->addChild(make<GlimElementContainer>());
    pointer->setName("hint");
    pointer->setInteractive(false);
    pointer->setPosition(card->position());
    pointer->setRotation(card->rotation());
    pointer->setScale(card->scaleX(), card->scaleY());
    addOutline(*pointer, "CardBorder");
    pulse(addOutline(*pointer, "CardGlow"), "alpha", 0, 1);
    if (ArrowEnabled) addArrow(*pointer);
    // Fades the container, not the glow, whose own alpha is already being pulsed.
    GenericEaser::ease(pointer, FADE_IN_SECONDS)->addProp("alpha", 0, 1);
    pointers.emplace_back(pointer);
}

void clearPointers() {
    // The list is emptied before the hints are removed, so a second call finds nothing to do.
    for (const auto& pointer : std::exchange(pointers, {})) {
        if (pointer) pointer->removeFromParent();
    }
}

} // namespace TutorialCardPointer
