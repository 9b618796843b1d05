// Choosing the suggestion, showing it, and the ways on from it.
#include "pelmo/screens/hole/HoleFailUpsell_v2.h"

#include "pelmo/assets/CardImages.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/offers/Plus5CardsDialog_v2.h"
#include "platform/clips/MovieClip.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr char LAYOUT[] = "link_holeFail_dialog";
// Frames of the layout clip: the first has room for a suggestion, the second is used without one.
constexpr int UPSELL_FRAME = 1;
constexpr int PLAIN_FRAME = 2;
constexpr int FAN_PLACES = 5;

// Two objective types pass without asking MetChallenge; any other, or none, depends on its answer.
// The round may be one short of par: on a par of 9 the suggestion starts at round 8. Early holes,
// below the minimum ID, get none.
bool isWithinReach(const GameBoard& board) {
    const std::string type = board.Holechallenge ? board.Holechallenge->type : "";
    const bool satisfied =
        type == ChallengeTypes::CLEARTAB || type == ChallengeTypes::NO_MISTAKES || board.MetChallenge();
    return satisfied && board.CurrentRound >= board.Hole->par() - 1 &&
           PlayerItems::getCurrentHoleID() >= GameSettings::MinHoleForUpsellPurchases;
}

} // namespace

// Picks the row that covers the remaining cards most tightly. With 3 cards left and rows for 2, 5
// and 10, the row for 2 falls short and 5 beats 10, provided its item is unlocked and the player
// has failed often enough in a row. On a tie the earlier row stays.
int HoleFailUpsell_v2::getSuggestedUpsell() {
    const GameBoard& board = *TolvanePelmo::CurrentBoard;
    if (!isWithinReach(board) || !StoreInHoleBase::storeUnlocked()) return NO_SUGGESTION;
    const int cardsLeft = board.getNumberRemainingCardsInHole();
    const Value* best = nullptr;
    for (const Value& row : GameSettings::HoleFailedSuggestedPurchases.items()) {
        // The object check comes first, so a malformed row is skipped before its fields are read.
        const bool qualifies = row.isObject() && cardsLeft <= row["numCards"].asInt() &&
                               LocalStorage::ConsecutiveFails() >= row["fails"].asInt() &&
                               !PremiumItems::isLockedFromHole(row["itemID"].asInt(), board.Hole->id());
        if (qualifies && (!best || row["numCards"].asInt() < (*best)["numCards"].asInt())) best = &row;
    }
    return best ? (*best)["itemID"].asInt() : NO_SUGGESTION;
}

// Needs a current board. The remaining cards are counted once here, so the body text keeps that
// number while the dialog is open.
HoleFailUpsell_v2::HoleFailUpsell_v2(int suggestedPowerup)
    : NewDialogBase(LAYOUT)
    , SuggestedPowerup(suggestedPowerup)
    , RemainingCards(TolvanePelmo::CurrentBoard->getNumberRemainingCardsInHole()) {
    setDialogTitle(L[isUpsell() ? "SO_CLOSE" : "OH_NO"]);
}

std::string HoleFailUpsell_v2::getBodyText() const {
    if (!isUpsell()) return L["OUT_OF_CARDS"];
    return L(RemainingCards == 1 ? "SINGLE_CARD_LEFT_TO_CLEAR" : "CARDS_LEFT_TO_CLEAR", {{"x", RemainingCards}});
}

void HoleFailUpsell_v2::createDialogElements() {
    NewDialogBase::createDialogElements();
    const int frame = isUpsell() ? UPSELL_FRAME : PLAIN_FRAME;
    readComponentPositionsFromMovieClip(LAYOUT, {}, frame);

    NewDialogModList mods;
    // The layout's own buttons are hidden because stretchable ones are installed in their places
    // further down.
    mods.setText("inst_txt", getBodyText()).hideElement("inst_endHoleBtn").hideElement("inst_tryAgainBtn");
    getTip().empty() ? mods.hideElement("inst_footer") : mods.setText("inst_footer.inst_footerText", getTip());
    const std::string icon = PremiumItems::ImageClassMap(SuggestedPowerup);
    const bool extraCards = SuggestedPowerup == PremiumItems::ITEMID_PLUS5;
    // The placeholder is hidden only when the card fan or an icon takes its place.
    if (extraCards || !icon.empty()) mods.hideElement("inst_upsell");
    prepareAndInstallComponent(LAYOUT, {}, frame, mods);
    if (extraCards) addCardFan();
    if (!icon.empty()) prepareAndInstallComponent(icon, "inst_upsell");

    // The two answers side by side read alike: both at the size at which the longer one fits.
    const std::string endHole = L["END_HOLE"];
    const std::string tryAgain = L[isUpsell() ? "KEEP_GOING_BASIC" : "TRY_AGAIN"];
    // If one label fits at 30 and the other at 24, both are set at 24.
    const double letters = std::min(StretchableButton::fittedTextSize(*getElementInfo("inst_endHoleBtn"), endHole),
                                    StretchableButton::fittedTextSize(*getElementInfo("inst_tryAgainBtn"), tryAgain));
    prepareAndInstallStretchableButton("inst_endHoleBtn", {this, [this] { giveUp(GiveUp::Then::Abandon); }}, endHole,
                                       {.color = "red", .largestTextSize = letters});
    // One button with two meanings: with a suggestion it leads to the purchase, without one it
    // restarts the hole.
    prepareAndInstallStretchableButton("inst_tryAgainBtn",
                                       {this, [this] { isUpsell() ? keepGoing() : giveUp(GiveUp::Then::Restart); }},
                                       tryAgain, {.largestTextSize = letters});
}

void HoleFailUpsell_v2::addCardFan() {
    const auto places = createClip("link_challengeFail_cardArray", 2);
    const auto fan = addChild(make<GlimElementContainer>());
    layoutComponentFromInstance(fan, "inst_upsell");
    // Places count from 0. With 3 cards per use the fan fills inst_plus5_0 to inst_plus5_2; with 7
    // it stops at the five places the clip offers.
    for (int index = 0; index < std::min(GameSettings::NumPlusCardsPerUse, FAN_PLACES); ++index) {
        const NewDialogElementInfo place = createElementInfo(findPart(*places, fmt::format("inst_plus5_{}", index)));
        const auto card = fan->addImage(CardImages::CardBackTexture);
        card->center();
        layoutComponent(card, &place);
    }
}

void HoleFailUpsell_v2::giveUp(GiveUp::Then then) {
    if (isClosing() || !interactive()) return;
    // Blocks every way on from the dialog, since keepGoing and onClickClose test the same flag.
    // The dialog stays up until GiveUp calls back.
    setInteractive(false);
    GiveUp::begin(then, {this, [this] {
                             // Something else may have closed the dialog in the meantime.
                             if (!isClosing()) close();
                         }});
}

void HoleFailUpsell_v2::keepGoing() {
    if (isClosing() || !interactive()) return;
    close();
    // The callbacks below hold the board and the item instead of the dialog, which is already
    // closing, and they stay with this board even if another becomes current.
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    const int item = SuggestedPowerup;
    if (item == PremiumItems::ITEMID_PLUS5) {
        // An unchanged used count means that the offer was declined, so the dialog comes back
        // unless the game has ended meanwhile.
        Plus5CardsDialog_v2::showOffer([board, item, usedBefore = PlayerItems::getInventoryItemUsedCount(item)] {
            if (PlayerItems::getInventoryItemUsedCount(item) <= usedBefore && !board->GameOver)
                board->showHoleFailUpsell();
        });
    } else if (board->Store && PlayerItems::getInventoryItemCount(item) > 0) {
        // The player already owns the item, so there is nothing to buy first.
        board->Store->showStoreItemDialog(item);
    } else if (board->Store) {
        // Judged by the stock: if there is still none on closing, the suggestion returns.
        board->Store->showFullscreenItemDialog(item, false, false, [board, item] {
            if (PlayerItems::getInventoryItemCount(item) <= 0 && !board->GameOver) board->showHoleFailUpsell();
        });
    }
}

void HoleFailUpsell_v2::onClickClose() {
    if (isClosing() || !interactive()) return;
    NewDialogBase::onClickClose();
    // Closing leaves the player on the board. With an empty draw pile showHoleFailMini takes over;
    // with cards left play simply goes on, as can happen after a failed objective.
    if (TolvanePelmo::CurrentBoard->Draw->length() == 0) TolvanePelmo::CurrentBoard->showHoleFailMini();
}

// A tip that is not empty is what makes createDialogElements keep the footer.
std::string ChallengeFailDialog_v2::getTip() const {
    return L["CLEAR_ALL_CARDS_TIP"];
}

std::string ChallengeFailDialog_v2::getBodyText() const {
    // The caller's own message wins; an empty one falls back to the general text.
    return _message.empty() ? L["CHALLENGE_NOT_ENOUGH_MOVES"] : _message;
}
