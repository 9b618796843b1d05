/*
 * Builds the meter's picture from the parts of a library clip and shows a fill between 0 and 1 on
 * it. One setFill call moves the card's mask, the gradient and the lightning together, so they
 * agree on the level. The count, bulbs, sparkles and bursts are controlled separately by the
 * owner. The constructor relies on its order, both for depth and because later parts use sizes
 * measured by earlier ones.
 */
#include "pelmo/table/modes/StreakCoil.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/hud/PartImage.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/Library.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <fmt/format.h>

namespace {

constexpr uint32_t UNFILLED_TINT = 0x777777;
// Keeps the mask from shrinking to a scale of zero when the fill is empty.
constexpr double EMPTY_MASK_SCALE = 0.01;
constexpr double MIN_LIGHTNING_SCALEY = 0.2;
constexpr double BURST_TIME = 0.2;

} // namespace

StreakCoil::StreakCoil()
    : _bulbs(make<NewLightGroup>(NewLightGroup::BULB_ANIMATION_OFF)) {
    const auto clip = clips::Library::create("link_superStreak_meter");
    const auto front = clip->clip("inst_meterFront");

    _size = addChild(imageOfPart(clip->part("inst_backboard")))->pictureSize();
    // Has to come before the sparkles and setFill, which use the card scale and fill height found
    // here.
    addCard({clip->part("inst_card")->width(), clip->part("inst_card")->height()});

    const auto mask = addChild(imageOfPart(clip->part("inst_mask")));
    mask->setVisible(false);
    _gradientTravel = mask->pictureSize().y;
    _gradient = addChild(imageOfPart(clip->part("inst_gradient")));
    _gradient->setMask(mask);

    _lightning = addChild(make<GlimElementContainer>());
    _sparkles = _lightning->addChild(make<GlimEmitter>(Particles::DefuseSparkleConfig));
    _sparkles->setScaleX(0.95 * _cardScale.x);

    // Remembers the depth below the bulbs. The front is put in there last, because the bulb
    // placeholders must be taken out of it before it is turned into a picture.
    const int frontIndex = numChildren();
    for (const char* name : {"inst_bulb_L", "inst_bulb_R"}) {
        const auto place = front->part(name);
        const auto bulb = addChild(_bulbs->addBulbMovie());
        bulb->setPosition(front->position() + place->position());
        bulb->setScale(place->scaleX(), place->scaleY());
        place->removeFromParent();
    }
    addChildAt(imageOfPart(front), frontIndex);
    _count = addChild(GlimTextRendered::fromTextField(clip->field("inst_count")));
    setFill(0);
}

StreakCoil::~StreakCoil() = default;

void StreakCoil::addCard(Point size) {
    const auto texture = Textures::Cards->getTexture("card_chance");
    _fillHeight = texture->height();
    _cardScale = {size.x / texture->width(), size.y / texture->height()};
    const auto holder = addChild(make<GlimElementContainer>());
    holder->setScale(_cardScale.x, _cardScale.y);

    const auto unfilled = holder->addImage(texture);
    unfilled->center();
    unfilled->setTintMult(UNFILLED_TINT);

    // The mask is anchored at the card's lower left corner and offset by its own height, so
    // scaling it makes it grow upwards from the bottom edge.
    _cardMask = holder->addImage(Textures::SquareMask, -texture->width() / 2, _fillHeight / 2);
    _cardMask->setOffsetY(Textures::SquareMask->height());
    _cardMask->setScaleX(texture->width() / Textures::SquareMask->width());
    _cardMask->setVisible(false);

    const auto filled = holder->addImage(texture);
    filled->center();
    filled->setMask(_cardMask);
}

void StreakCoil::setFill(double fill) {
    _fill = fill;
    _cardMask->setScaleY(std::max(EMPTY_MASK_SCALE, fill * _fillHeight / Textures::SquareMask->height()));
    // The card's middle is zero and y grows downwards. At a fill of 0.25 the gradient lies a
    // quarter of its travel below the middle, and at 1 half of it above.
    _gradient->setY((0.5 - fill) * _gradientTravel);
    _lightning->setVisible(fill > 0);
    _lightning->setY((0.5 - fill) * _fillHeight * _cardScale.y);
    // The lightning grows with the fill, from 0.2 of its height near empty through 0.6 at half to
    // its full height.
    _lightning->setScaleY(std::lerp(MIN_LIGHTNING_SCALEY, 1.0, fill));
}

void StreakCoil::showCount(int progress, int requirement) {
    _count->setText(Util::numberFormat(progress) + "/" + Util::numberFormat(requirement));
}

void StreakCoil::setBulbsPulsing(bool pulsing) {
    const int style = pulsing ? NewLightGroup::BULB_ANIMATION_SYNC : NewLightGroup::BULB_ANIMATION_OFF;
    // The meter calls this after each settling, so the animation is started only if the style
    // really changes.
    if (std::exchange(_bulbs->animationStyle, style) != style) _bulbs->startBulbAnimations();
}

void StreakCoil::setCrackling(bool crackling) {
    if (crackling) {
        // The emitter sits inside the lightning container, so it stays unseen while the fill is 0
        // even though it runs.
        _sparkles->start(GlimEmitter::FOREVER, false);
    } else {
        _sparkles->stop();
    }
}

void StreakCoil::burst() {
    // At index 0 the explosion appears behind the whole meter.
    const auto explosion = addChildAt(make<GlimEmitter>(Particles::BombConfig), 0);
    explosion->setScale(0.75);
    explosion->start(BURST_TIME);
    addDebris(-1);
    // The right side follows the left by a tenth of a second.
    TimeMan::callAfter({this, [this] { addDebris(1); }}, 0.1);
}

void StreakCoil::addDebris(double side) {
    const auto debris = addChild(make<GlimEmitter>(Particles::BullseyeCardDebrisConfig));
    // A side of -1 or 1 gives a point on the upper edge, a quarter of the width from the middle.
    debris->setPosition(side * _size.x / 4, -_size.y / 2);
    debris->setScale(0.5);
    debris->start(BURST_TIME);
}

// Stops the sparkles, which were started without an end, and the bulb group, which is not itself a
// child of the coil.
void StreakCoil::cleanup() {
    _sparkles->stop();
    _bulbs->cleanup();
}
