// Builds and slides the two panels of the out-of-cards screen.
#include "pelmo/screens/hole/HoleFailScreen2.h"

#include "glimmet/elements/GlimTarget.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/screens/hole/ClipImage.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/offers/Plus5CardsDialog_v2.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <fmt/format.h>

namespace {

// Heights of the bar's container, measured from the top: at -400 it waits above the screen, at -40
// it stands in view.
constexpr double QUIT_BUTTON_SHOW_Y = -40;
constexpr double QUIT_BUTTON_HIDDEN_Y = -400;
// Below the bottom edge of the screen.
constexpr double PANEL_START = -100;
// Added to ScreenHeight, as is PANEL_HIDDEN: on a screen 600 high the panel stands at 520 and
// leaves to 700.
constexpr double PANEL_SHOWN = -80;
constexpr double PANEL_HIDDEN = 100;
constexpr double PANEL_LEFT_OF_MIDDLE = 70;
constexpr int PANEL_CARDS = 5;

// Seconds.
constexpr double SLIDE_IN_TIME = 0.5;
constexpr double SLIDE_OUT_TIME = 0.3;
// Longer than SLIDE_OUT_TIME, so both panels have left before cleanup takes them apart.
constexpr double CLEANUP_DELAY = 0.5;

constexpr int PLUS5 = PremiumItems::ITEMID_PLUS5;

NewDialogElementInfo placeOf(const clips::MovieClip& layout, std::string_view part) {
    return ClipLayout::createElementInfo(ClipLayout::findPart(layout, part));
}

// Ends the panel's earlier ease before starting the next, so two eases never pull at one panel
// when a close interrupts an opening. The panel keeps its own x, and only y changes.
void slide(WeakRef<GenericEaser>& running, const Ref<GlimElement>& panel, double toY, double time, IEaser easer,
           const Callback<>& onDone = {}) {
    if (running) running->terminate();
    running = GenericEaser::translateTo(panel, panel->x(), toY, time, easer, onDone);
}

// The flag in Settings limits the event to the first offer. It is sent when the panel is built,
// which comes before show decides whether the panel appears.
void logFirstOffer(const HoleDescriptor& hole) {
    if (Settings::hasSeen(Settings::TUTORIAL_5CARDS)) return;
    EventUtils::customEvent("5_card_first_time", 1, "1", "economy", "messaging", "messaging",
                            Value::Object{{"course", hole.courseID()}});
    Settings::setSeen(Settings::TUTORIAL_5CARDS);
}

} // namespace

// Needs a current board, since both build methods read its hole. Whether extra cards are locked is
// settled here once: if they are, _plusFiveContainer stays empty for the life of the screen, and
// the later methods test for that.
HoleFailScreen2::HoleFailScreen2() {
    setName("outOfCards");
    buildQuitBar();
    if (!PremiumItems::isLocked(PLUS5)) buildPlusFivePanel();
    // Nothing takes a tap until its own slide in has ended and switched it on.
    disableButtons();
}

// Defaulted here because the header only forward-declares StretchableButton and GenericEaser.
HoleFailScreen2::~HoleFailScreen2() = default;

void HoleFailScreen2::buildQuitBar() {
    const HoleDescriptor& hole = *TolvanePelmo::CurrentBoard->Hole;
    const auto layout = ClipLayout::createClip("link_abandonRestart");
    _quitButtonsContainer = addChild(make<GlimElementContainer>());
    _quitButtonsContainer->setPosition(AppBase::ScreenWidth / 2.0, QUIT_BUTTON_HIDDEN_Y);
    // Kept in a member because cleanup needs it to dispose of its atlas.
    _quitBarArt = _quitButtonsContainer->addChild(clipImage("link_abandonRestart"));

    // The part name finds the button's place in the layout and also becomes its name. Each button
    // is recorded in _quitButtons for cleanup. The tap callback copies `then`, because it outlives
    // this call.
    const auto addButton = [&](const char* part, const char* label, GiveUp::Then then,
                               const StretchableButton::Options& options) {
        auto button = make<StretchableButton>(placeOf(*layout, part), L[label],
                                              TapCallback{this, [this, then] { giveUp(then); }}, options);
        button->setName(part);
        _quitButtons.push_back(_quitButtonsContainer->addChild(button));
        return button;
    };
    const auto abandon =
        addButton("inst_abandonButton", "ABANDON", GiveUp::Then::Abandon, {.backButton = true, .color = "red"});
    // A tournament hole has no restart, so the lone button moves to x 0, the middle of the screen,
    // where the container is centred.
    if (hole.isTournament()) return abandon->setX(0);
    addButton("inst_retryButton", "RESTART", GiveUp::Then::Restart,
              {.lives = Daily::isDaily(&hole) ? 0 : 1, .color = "blue"});
}

void HoleFailScreen2::buildPlusFivePanel() {
    const auto layout = ClipLayout::createClip("link_plusFive");
    _plusFiveContainer = addChild(make<GlimElementContainer>());
    _plusFiveContainer->setPosition(AppBase::ScreenWidth / 2.0 - PANEL_LEFT_OF_MIDDLE,
                                    AppBase::ScreenHeight + PANEL_START);
    // Parts count from 1, inst_card_1 to inst_card_5. The number of backs is fixed by the layout,
    // while the label below takes its quantity from the settings: at 7 per use there are still
    // five backs.
    for (int number = 1; number <= PANEL_CARDS; ++number) {
        const NewDialogElementInfo place = placeOf(*layout, fmt::format("inst_card_{}", number));
        const auto card = _plusFiveContainer->addImage(CardImages::CardBackTexture);
        card->center();
        ClipLayout::layoutComponent(card, &place);
    }
    _plusFiveButton = _plusFiveContainer->addChild(make<StretchableButton>(
        placeOf(*layout, "inst_button"), L("PLUS_CARDS_UPSELL", {{"quantity", GameSettings::NumPlusCardsPerUse}}),
        TapCallback{this, &HoleFailScreen2::onMoreCards}, StretchableButton::Options{.jiggly = true}));
    _plusFiveButton->setName("moreCards");

    // The layout gives the tap area as a part of its own, so the button answers across that area
    // and not just on its art.
    const Rect area = placeOf(*layout, "inst_tapArea").bounds;
    const auto target = _plusFiveContainer->addChild(make<GlimTarget>(area.width, area.height));
    target->setPosition(area.topLeft());
    _plusFiveButton->setHit(target);
    logFirstOffer(*TolvanePelmo::CurrentBoard->Hole);
}

void HoleFailScreen2::show() {
    // A second call while open does nothing. The flag has to be set before the calls below, since
    // showQuitButton turns back on a closed screen.
    if (std::exchange(_isOpen, true)) return;
    showPlusFiveCards();
    showQuitButton();
}

void HoleFailScreen2::close(bool shouldCleanup) {
    // Comes before the open check on purpose: a screen already closed with close(false) must still
    // be removable by a later close(true).
    if (shouldCleanup) TimeMan::callAfter({this, &HoleFailScreen2::cleanup}, CLEANUP_DELAY);
    if (!std::exchange(_isOpen, false)) return;
    disableButtons();
    hidePlusFiveCards();
    hideQuitButtons();
}

void HoleFailScreen2::cleanup() {
    // Holds the screen until the end of this method, because removeFromParent may drop the last
    // other reference while _quitBarArt is still to be used.
    const Ref<HoleFailScreen2> self = this;
    if (_quitInOutAnim) _quitInOutAnim->terminate();
    if (_plusFiveAnim) _plusFiveAnim->terminate();
    for (const auto& button : _quitButtons) button->cleanup();
    if (_plusFiveButton) _plusFiveButton->cleanup();
    removeChildren();
    removeFromParent();
    // Last, once the art has left the stage.
    GlimUtils::disposeAtlases(_quitBarArt);
}

// ---- The bar

void HoleFailScreen2::showQuitButton() {
    // The queue decides when the bar slides in. The ID marks a bar that is waiting or standing, so
    // it is not queued twice.
    if (!_isOpen || _quitQueueID) return;
    _quitQueueID = TopBarMessageQueue::addToQueue({this, &HoleFailScreen2::slideQuitBarIn},
                                                  {this, &HoleFailScreen2::slideQuitBarOut},
                                                  TopBarMessageQueue::MED_HIGH_PRIORITY);
}

void HoleFailScreen2::hideQuitButtons() {
    if (!_quitQueueID) return;
    // The ID must be read before slideQuitBarOut, which clears it.
    TopBarMessageQueue::removeFromQueue(*_quitQueueID);
    slideQuitBarOut();
}

void HoleFailScreen2::slideQuitBarIn() {
    // The turn in the queue may come after the screen has closed; the bar then stays out of sight.
    if (!_isOpen) return;
    slide(_quitInOutAnim, _quitButtonsContainer, QUIT_BUTTON_SHOW_Y, SLIDE_IN_TIME, GenericEaser::BOUNCE,
          {this, [this] { setQuitButtonsEnabled(true); }});
}

// Reached from the queue as well as from hideQuitButtons. Clearing the ID lets showQuitButton
// queue the bar again.
void HoleFailScreen2::slideQuitBarOut() {
    _quitQueueID.reset();
    setQuitButtonsEnabled(false);
    slide(_quitInOutAnim, _quitButtonsContainer, QUIT_BUTTON_HIDDEN_Y, SLIDE_OUT_TIME, GenericEaser::BACK);
}

void HoleFailScreen2::setQuitButtonsEnabled(bool enabled) {
    _quitButtonsContainer->setInteractive(enabled);
}

void HoleFailScreen2::disableButtons() {
    setQuitButtonsEnabled(false);
    if (_plusFiveContainer) _plusFiveContainer->setInteractive(false);
}

void HoleFailScreen2::giveUp(GiveUp::Then then) {
    // The container's interactive flag doubles as the guard: the first tap clears it on the next
    // line, so a second tap on either button ends here.
    if (!_quitButtonsContainer->interactive()) return;
    disableButtons();
    GiveUp::begin(then, {this, [this] { close(); }});
}

// ---- The panel

void HoleFailScreen2::showPlusFiveCards() {
    if (!_plusFiveContainer) return;
    const GameBoard& board = *TolvanePelmo::CurrentBoard;
    // Withheld only if all three conditions hold. With a minimum of 10 played cards, 9 in the pile
    // hide the panel and 10 let it show.
    if (board.shouldUse52CardDeckRules() && GameSettings::Setting52Card_PullPlusCardsFromDraw &&
        std::ssize(board.PlayedPile) < GameSettings::Setting52Card_MinPlayedCardsToOfferPlusCards) {
        return _plusFiveContainer->setVisible(false);
    }
    // The same screen can be shown again, so an earlier refusal has to be undone.
    _plusFiveContainer->setVisible(true);
    SoundEffects::play("addFiveCardsPopUp");
    slide(_plusFiveAnim, _plusFiveContainer, AppBase::ScreenHeight + PANEL_SHOWN, SLIDE_IN_TIME, GenericEaser::BOUNCE,
          {this, [this] { _plusFiveContainer->setInteractive(true); }});
}

// Runs onHidden after the slide, or at once when there is no panel. The panel stays visible() off
// screen, so callers switch off its interactivity first.
void HoleFailScreen2::hidePlusFiveCards(const Callback<>& onHidden) {
    if (!_plusFiveContainer) return onHidden();
    SoundEffects::play("addFiveCardsPopUp");
    slide(_plusFiveAnim, _plusFiveContainer, AppBase::ScreenHeight + PANEL_HIDDEN, SLIDE_OUT_TIME, GenericEaser::ACCEL,
          onHidden);
}

bool HoleFailScreen2::offersMoreCards() const {
    // Interactive is true only from the end of the slide in until disableButtons, so a panel on
    // the move does not count as an offer.
    return _isOpen && _plusFiveContainer && _plusFiveContainer->visible() && _plusFiveContainer->interactive();
}

void HoleFailScreen2::onMoreCards() {
    // takeMoreCards leads here without a tap, so the state is checked again.
    if (!offersMoreCards()) return;
    disableButtons();
    TolvanePelmo::CurrentBoard->resetIdleness();
    hidePlusFiveCards({this, &HoleFailScreen2::getMoreCards});
}

void HoleFailScreen2::getMoreCards() {
    if (PlayerItems::getInventoryItemCount(PLUS5) <= 0) {
        // The used count is noted before the dialog opens. If it was 3 and is 4 on closing, the
        // cards were bought and used, and the screen closes; if it is still 3, the offer returns.
        const auto onClose = [this, usedBefore = PlayerItems::getInventoryItemUsedCount(PLUS5)] {
            PlayerItems::getInventoryItemUsedCount(PLUS5) > usedBefore ? close(false) : offerAgain();
        };
        Plus5CardsDialog_v2::showOffer({this, onClose});
        return;
    }
    if (!PlayerItems::useItem(PLUS5)) return offerAgain();
    GameBoard& board = *TolvanePelmo::CurrentBoard;
    board.GuaranteedPlayableLeft = GameSettings::MaxGuaranteedPlayable;
    // The new cards go into the pile before drawDiscard is called.
    board.addCardsToDrawPile(GameSettings::NumPlusCardsPerUse);
    board.insertPlusFivePowerups();
    SoundEffects::play("useFiveCards");
    board.drawDiscard();
    // Without cleanup the screen stays on the stage, ready for the next time the cards run out.
    close(false);
}

void HoleFailScreen2::offerAgain() {
    // The screen may have been closed while the offer dialog stood open.
    if (!_isOpen) return;
    showPlusFiveCards();
    // onMoreCards switched the bar off but left it in place, so it needs no slide.
    setQuitButtonsEnabled(true);
}
