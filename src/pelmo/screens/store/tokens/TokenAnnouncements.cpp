// The tokens' introduction, and the news of tokens earned offline.
#include "pelmo/screens/store/tokens/TokenAnnouncements.h"

#include "base/Text.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/player/Wallet.h"
#include "zeph/TimeMan.h"

namespace {

// Plays two announcements that end with tokens being counted into the top bar. Both share one
// course: the texts are installed, the player confirms, the counter is set back by the gain and
// shown, and onCounterShown() starts the animation of the dialog at hand. The introduction flies
// its icon to the counter first; the offline news spawns coins and leaves the screen. Both then
// collect after the same pause.
constexpr Point TO_SECOND_PILE{440, 0};
constexpr double FIRST_PILE_ANGLE = 70;
constexpr double SECOND_PILE_ANGLE = 120;
constexpr int COINS_A_PILE = 5;
constexpr double COIN_INTERVAL = 0.2;
constexpr double SECONDS_BEFORE_COLLECTING = 1;
constexpr double ICON_FLIGHT_SECONDS = 1;
constexpr double ICON_END_SCALE = 0.45;

} // namespace

TokenAnnouncement::TokenAnnouncement(std::string_view layout, int tokensGained, const Callback<>& onClose)
    : NewFeatureDialog(layout)
    , _layout(layout)
    , _tokensGained(std::max(0, tokensGained))
    , _wholeBalance(tokensGained == WHOLE_BALANCE) {
    _hudState = HUDState::createHiddenState(this);
    setOnCloseFunction(onClose);
}

void TokenAnnouncement::installTexts(std::string_view iconClass, const std::string& firstLine,
                                     const std::string& secondLine) {
    NewDialogModList mod;
    mod.setText("inst_tokensText", L["TOKEN_TUTORIAL_TITLE"]).setText("inst_collectLine", firstLine);
    mod.setText("inst_earnLine.inst_prizeText", secondLine);
    installIntroduction(_layout, iconClass, mod, {this, &TokenAnnouncement::onConfirm});
}

void TokenAnnouncement::onConfirm() {
    // The introduction counts the whole balance, whatever came in while it waited in the queue.
    if (_wholeBalance) _tokensGained = PlayerItems::getTokens();
    // Brings the counter up to date, then takes the gain off again so that collecting can count it
    // back up: with a balance of 120 and a gain of 20 it starts at 100.
    TopBar::port().forceUpdateTokens();
    TopBar::port().incrementTokens(-_tokensGained);
    _hudState->setTokens(true);
    _hudState->updateHUD({this, &TokenAnnouncement::onCounterShown});
}

void TokenAnnouncement::spawnTokens() {
    const Point start = getElementPosition("inst_tokenPiles");
    // Either pile stands for half of the gain, so 40 tokens are split into 20 and 20.
    spawnTokensAt(start, FIRST_PILE_ANGLE, _tokensGained / 2, COINS_A_PILE, COIN_INTERVAL);
    spawnTokensAt(start + TO_SECOND_PILE, SECOND_PILE_ANGLE, _tokensGained / 2, COINS_A_PILE, COIN_INTERVAL);
}

void TokenAnnouncement::collectSoon() {
    TimeMan::callAfter({this, [this] { startCollectingTokens(); }}, SECONDS_BEFORE_COLLECTING);
}

NewFeatureTokens::NewFeatureTokens(const Callback<>& onClose)
    : TokenAnnouncement("link_newFeatureTokens", WHOLE_BALANCE, onClose) {}

void NewFeatureTokens::createDialogElements() {
    NewDialogBase::createDialogElements();
    const std::string spend =
        Text::join({L["TOKEN_TUTORIAL_SPEND_1"], L["TOKEN_TUTORIAL_SPEND_2"], L["TOKEN_TUTORIAL_SPEND_3"]}, " ");
    installTexts("silverToken_noStroke_mc", spend, L["TOKEN_TUTORIAL_BUY_1"]);
}

void NewFeatureTokens::onCounterShown() {
    // The counter takes time to appear, and the dialog may have been closed by then.
    if (isClosing()) return;
    // The top bar gives a position on the whole screen, while the icon flies in the coordinates of
    // the dialog's parent.
    flyIcon(parent()->globalToLocal(TopBar::port().getTokensIconPos()), ICON_FLIGHT_SECONDS, 0, ICON_END_SCALE);
}

void NewFeatureTokens::onIconArrival() {
    // Hidden on arrival, so that it does not lie over the counter's own icon while the tokens are
    // collected.
    _icon->setVisible(false);
    collectSoon();
}

OfflineTokensDialog::OfflineTokensDialog(int tokensGained, const Callback<>& onClose)
    : TokenAnnouncement("link_offlineTokens", tokensGained, onClose)
    , _earned(L(tokensGained == 1 ? "TOKENS_UPDATED_TOKENS_SINGULAR" : "TOKENS_UPDATED_TOKENS",
                {{"count", tokensGained}})) {
    setDialogTitle(L["TOKENS_UPDATED_TITLE"]);
}

void OfflineTokensDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    installTexts({}, L["TOKENS_UPDATED_OUT"], _earned);
}

void OfflineTokensDialog::onCounterShown() {
    if (isClosing()) return;
    // The coins are spawned before the dialog moves out, as their start is read from its layout.
    spawnTokens();
    animateDialogOut();
    returnBackdrop();
    collectSoon();
}
