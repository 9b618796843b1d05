/*
 * Answers questions by looking up TolvanePelmo::CurrentBoard afresh at the call, or by passing
 * them to static functions of the meters, buffs and purchases, which take no board. Nothing is
 * kept between calls, so an answer about the board holds only until that board changes or is
 * replaced. Without a board, yes-or-no questions about it give false, other answers are zero,
 * empty or null, and commands to it do nothing.
 */
#include "pelmo/table/board/HoleInPlayPort.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/powerups/Buffs.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "pelmo/table/powerups/RarezuZererav.h"

namespace {

const Ref<GameBoard>& board() {
    return TolvanePelmo::CurrentBoard;
}

// Reads the board's summed value: from the hole's snapshot while there is one, otherwise from the
// perks running now.
bool hasPerk(int type) {
    return board() && board()->getPerkBuffValue(type).active;
}

} // namespace

// Having a board is not enough: GameOver starts out true, and a finished board can still be read.
bool HoleInPlayPort::inProgress() {
    return board() && !board()->GameOver;
}

bool HoleInPlayPort::isFinishing() {
    return board() && board()->GameFinishing;
}

bool HoleInPlayPort::leaving() {
    return board() && board()->Leaving;
}

void HoleInPlayPort::exitGame() {
    // A board whose hole is over is left alone. The false asks for no title screen.
    if (inProgress()) board()->exitGame(false);
}

// Passed on even when the hole is over. Pauses nest, so each needs its own onResume on the same
// board.
void HoleInPlayPort::onPause(bool stopMusic) {
    if (board()) board()->onPause(stopMusic);
}

void HoleInPlayPort::onResume() {
    if (board()) board()->onResume();
}

bool HoleInPlayPort::inLeeway() {
    return board() && board()->InLeewayPeriod;
}

void HoleInPlayPort::loadCustomStars(const msg::GetCustomStarsReply& reply) {
    HudStarMeter::loadCustomStars(reply);
}

bool HoleInPlayPort::uses52CardRules() {
    return board() && board()->shouldUse52CardDeckRules();
}

bool HoleInPlayPort::hazardsCleared() {
    return hasPerk(msg::PerkBuff::HAZARDS_CLEARED);
}

bool HoleInPlayPort::challengeCleared() {
    return hasPerk(msg::PerkBuff::CLEAR_HOLE_CHALLENGE_ALL);
}

int HoleInPlayPort::perkBuffBonusDrawCards() {
    return board() ? board()->PerkBuffBonusDrawCards : 0;
}

std::optional<int> HoleInPlayPort::holeID() {
    if (!board() || !board()->Hole) return std::nullopt;
    return board()->Hole->id();
}

std::optional<HoleInPlay::CardCounts> HoleInPlayPort::cardCounts() {
    if (!board()) return std::nullopt;
    return board()->cardCounts();
}

bool HoleInPlayPort::isPowerupBuffActive(const std::string& name) {
    return Buffs::isActive(name);
}

bool HoleInPlayPort::hasMegaPurchase() {
    return MegaPowerup::getCurrentPurchase().has_value();
}

std::optional<int> HoleInPlayPort::drawPileSize() {
    if (!board()) return std::nullopt;
    // Zero means an empty pile; no value means no board.
    return board()->Draw->length();
}

bool HoleInPlayPort::superStreakUnlocked() {
    const std::optional<int> hole = holeID();
    // Tests whether there is an ID, not its value, so an ID of 0 would still be looked up.
    return hole && !PremiumItems::isLockedFromHole(PremiumItems::ITEMID_GREATSHOT, *hole);
}

int HoleInPlayPort::getGreatshotRequirement(int tier) {
    return GreatShotMeter::getGreatshotRequirement(tier);
}

bool HoleInPlayPort::isStreakAFill(int streak) {
    return GreatShotMeter::isStreakAFill(streak);
}

int HoleInPlayPort::streakFills(int streak) {
    return GreatShotMeter::streakFills(streak);
}

void HoleInPlayPort::prepGlimMovies() {
    RarezuZererav::prepGlimMovies();
}

GlimElement* HoleInPlayPort::runningHUD() {
    return board() && !board()->GameOver ? board()->NewHUD.get() : nullptr;
}
