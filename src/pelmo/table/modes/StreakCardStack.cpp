/*
 * Fans out bonus cards and brings their number to a wanted count, one pop at a time. Each
 * animation ends in step, which compares the children with _wanted again and either starts the
 * next pop or rests. Taking the cards skips the animation and hands them over to another layer.
 */
#include "pelmo/table/modes/StreakCardStack.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double BONUS_CARD_OFFSET = 5;
constexpr double POP_TIME = 0.2;
constexpr double SMALL = 0.7;
constexpr double LARGE = 1.2;

} // namespace

void StreakCardStack::showCount(int count) {
    _wanted = count;
    // A running pop is left to finish; its callback to step then sees the new count.
    if (!_bonusCardEaser) step();
}

void StreakCardStack::clear() {
    if (_bonusCardEaser) _bonusCardEaser->terminate();
    _bonusCardEaser = nullptr;
    _wanted = 0;
    removeChildren();
}

std::vector<Ref<GlimElementContainer>> StreakCardStack::takeCards(int count, GlimElementContainer& layer) {
    // Dealt afresh, since some may not have popped in yet.
    clear();
    while (numChildren() < count) addCard();
    std::vector<Ref<GlimElementContainer>> holders;
    // Iterates over a copy, because putting a card into its holder takes it out of this
    // container's children.
    for (const auto& card : std::vector(children())) {
        const auto holder = layer.addChild(make<GlimElementContainer>());
        holder->setPosition(layer.globalToLocal(localToGlobal(card->position())));
        // The holder takes over the stack's scale, so the card keeps its proportions outside the
        // stack.
        holder->setScale(scaleX(), scaleY());
        holder->addChild(card)->setPosition(0, 0);
        holders.push_back(holder);
    }
    return holders;
}

Ref<GlimImage> StreakCardStack::addCard() {
    const auto card = addChildAt(make<GlimImage>(Textures::Cards->getTexture("card_chance")), 0);
    card->setInteractive(false);
    // The new card is already among the children: the first sits at -10 and the second at -15.
    // Dividing by the scale keeps these distances as seen, so at 0.5 the first is placed at -20.
    card->center();
    // The first has to clear the coil's rim.
    const double offset = -BONUS_CARD_OFFSET * (numChildren() + 1);
    card->setPosition(offset / scaleX(), offset / scaleY());
    return card;
}

void StreakCardStack::step() {
    _bonusCardEaser = nullptr;
    const Callback<> next{this, &StreakCardStack::step};
    // The newest card is at index 0, so the last to arrive is the first to leave.
    if (numChildren() > _wanted) {
        _bonusCardEaser = GenericEaser::scaleTo(getChildAt(0), SMALL, SMALL, POP_TIME, GenericEaser::ACCEL, next, true);
    } else if (numChildren() < _wanted) {
        const auto card = addCard();
        card->setScale(SMALL);
        // A card grows from 0.7 to 1.2 while it fades in, then settles at 1, which takes 0.4
        // seconds in all.
        const auto settle = [this, card, next] {
            _bonusCardEaser = GenericEaser::scaleTo(card, 1, 1, POP_TIME, GenericEaser::ACCEL, next);
        };
        _bonusCardEaser =
            GenericEaser::scaleTo(card, LARGE, LARGE, POP_TIME, GenericEaser::ACCELDEACCEL, {this, settle})
                ->addProp("alpha", 0, 1);
    }
}
