// The power-up that deals the tableau's suits and values out again among its cards.
#include "pelmo/table/powerups/Shuffle.h"

#include "base/Numbers.h"
#include "base/SeededRand.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <ranges>

namespace {

// Plans new faces for the tableau and plays the change as a throw and a fall. `plan` gives each
// card the suit and value of one source and uses each source once, so the same set of faces comes
// back. `throwCards` sends the cards up; the last to arrive changes all the faces and starts the
// falls, and the last to land finishes. `_cardsAloft` counts up and then down again, so each card
// must report once in each phase.
constexpr int MAX_REDRAWS = 5;
constexpr double ALOFT_Y = -100;
// Seconds.
constexpr double MAX_DELAY = 0.5;
// For a fall of the screen's height.
constexpr double FALL_TIME = 1.2;
constexpr int FALL_TURNS = 5;

// The index of the card whose suit and value `target` takes.
size_t pickSource(SeededRand& generator, const CardList& sources, const Ref<GameCard>& target) {
    const size_t last = sources.size() - 1;
    // Each source as likely as the others.
    const auto draw = [&] { return static_cast<size_t>(generator.randUint(static_cast<uint32_t>(sources.size()))); };
    // A card shouldn't get its own face back, and one with a hazard shouldn't turn into a helper
    // card.
    const auto unfit = [&](size_t index) {
        return sources[index] == target || (target->hasHazard() && sources[index]->Suit == SUIT_BONUS);
    };

    size_t index = draw();
    int redraws = 0;
    for (; redraws < MAX_REDRAWS && unfit(index); ++redraws) index = draw();
    if (redraws < MAX_REDRAWS) return index;
    // Takes the first source, even its own. This also settles a last card whose only source is
    // itself, for which redrawing can't help.
    if (!target->hasHazard()) return 0;

    index = 0;
    while (index < last && unfit(index)) ++index;
    // The search stops at the last source even if that is unfit. With only the target itself and a
    // helper card left, it ends on the helper, and the target keeps its own face instead.
    const auto itself = std::ranges::find(sources, target);
    const bool keepsItsOwn = sources[index]->Suit == SUIT_BONUS && itself != sources.end();
    return keepsItsOwn ? static_cast<size_t>(itself - sources.begin()) : index;
}

const char* soundFor(size_t numCards) {
    if (numCards <= 5) return SoundEffects::PowerupShuffleSmall;
    return numCards <= 20 ? SoundEffects::PowerupShuffleMedium : SoundEffects::PowerupShuffleLarge;
}

} // namespace

std::vector<ShuffleData> Shuffle::plan(const Cards& tableau, SeededRand& generator) {
    Cards targets(tableau.rbegin(), tableau.rend());
    // Hazard cards go first, while there are the most sources to choose from. A stable partition
    // keeps the order within both groups, so the same tableau and generator state give the same
    // plan.
    std::ranges::stable_partition(targets, [](const Ref<GameCard>& card) { return card->hasHazard(); });

    Cards sources = tableau;
    std::vector<ShuffleData> changes;
    for (const auto& card : targets) {
        const auto source = sources.begin() + static_cast<std::ptrdiff_t>(pickSource(generator, sources, card));
        // Suit and value are copied as numbers, because the source card gets a new face itself
        // before the plan is done with. The copy must come before the erase, which ends the
        // iterator.
        changes.push_back({card, card->y(), card->rotation(), (*source)->Suit, (*source)->Value});
        sources.erase(source);
    }
    return changes;
}

Shuffle::Shuffle()
    : PremiumPowerupBase(PremiumItems::ITEMID_SHUFFLE) {}

void Shuffle::arm() {
    showPreview(make<BuzzAnimation>(board()->tableauCards()));
    setClickMask();
}

void Shuffle::usePowerup(const Ref<GameCard>&) {
    endPreview();
    board()->PowerupPauser->setCallback({this, &Shuffle::throwCards});
}

void Shuffle::throwCards() {
    _plan = plan(board()->tableauCards(), *board()->PlayRand);
    // With no cards nothing would ever land, and so nothing else would call `finish`.
    if (_plan.empty()) return finish();
    SoundEffects::play(soundFor(_plan.size()));
    for (const auto& change : _plan) {
        const auto launch = [this, card = change.Card] {
            ObjectSpinArc::arcTo(card, card->x(), ALOFT_Y, card->scaleX(), card->scaleY(), -1,
                                 {this, &Shuffle::onCardAloft});
        };
        TimeMan::callAfter({this, launch}, Jitter::number(MAX_DELAY));
    }
}

void Shuffle::onCardAloft() {
    // Waits for the last card, so that no new face shows while other cards still lie on the table
    // with the old ones.
    if (++_cardsAloft < _plan.size()) return;
    for (const auto& change : _plan) {
        change.Card->Suit = change.Suit;
        change.Card->Value = change.Value;
        change.Card->setRotation(change.Rotation);
        change.Card->setCardImage();
        TimeMan::callAfter({this, [this, change] { drop(change); }}, Jitter::number(MAX_DELAY));
    }
}

void Shuffle::drop(const ShuffleData& change) {
    // On a screen 800 high, a card that lands at 500 falls 600, a ratio of 0.75: it takes 0.9
    // seconds and makes 4 turns, rounded from 3.75. Whole turns bring it down at its own angle,
    // and `land` then takes the extra 360s off the rotation.
    const double ratio = (change.DestinationY - ALOFT_Y) / AppBase::ScreenHeight;
    const auto land = [this, change] {
        change.Card->setRotation(change.Rotation);
        onCardLanded();
    };
    GenericEaser::ease(change.Card, ratio * FALL_TIME, GenericEaser::BOUNCE, {this, land})
        ->addProp("y", ALOFT_Y, change.DestinationY)
        ->addProp("rotation", change.Rotation, change.Rotation + 360 * roundToInt(ratio * FALL_TURNS));
}

void Shuffle::onCardLanded() {
    if (--_cardsAloft == 0) finish();
}
