// The top bar's numbers, countdowns and plus signs.
#include "base/Numbers.h"
#include "base/Value.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/PerkBuffRow.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Turns the player's record into the numbers, countdowns and plus signs of the top bar. The update
// methods ask mayUpdate whether the front HUD state lets a counter follow the record, while the
// increment methods change the shown number alone. Lives and tickets keep their shown count in the
// text itself and parse it back; tokens and stars keep theirs in a field. The countdowns are
// refreshed through TimeMan, and the one for lives also moves the stars and decides about plus
// signs and end caps.
constexpr double STARS_OVERLAP = 2;

// The count that a counter shows, read past the language's group separators ("1,234", "1 234").
int numberIn(const Ref<GlimTextRendered>& text) {
    std::string digits = text->text();
    std::erase_if(digits, [](char character) { return character < '0' || character > '9'; });
    return Value(digits).asInt();
}

void setNumber(const Ref<GlimTextRendered>& text, int number) {
    text->setText(Util::numberFormat(std::max(0, number)));
}

// A flight adds what it carries to what is shown, but never past what the player holds: the record has counted it
// already, and a screen that takes over the bar before the flight lands may have shown the whole of it.
int raisedTowards(int shown, int num, int held) {
    // With 3 shown, 4 held and 2 arriving, the result is 4; with 5 shown and 4 held it stays 5. A
    // negative num passes straight through, so callers clamp at 0.
    return num > 0 ? std::min(shown + num, std::max(shown, held)) : shown + num;
}

void bounce(const Ref<GlimTextRendered>& text) {
    text->setScale(1);
    GenericEaser::scaleBounce(text, 1.15, 0.5);
}

void bounceTo(const Ref<GlimTextRendered>& text, int number) {
    if (numberIn(text) == number) return;
    setNumber(text, number);
    bounce(text);
}

double millisecondsUntil(Date time) {
    // Measured against the server's clock, not the device's. The result is negative once the time
    // has passed.
    return std::trunc(static_cast<double>(time.milliseconds) - TolvanePelmo::ServerTime().currentTime());
}

std::string timeText(double milliseconds) {
    return Util::formatTimeRemaining(toInt(milliseconds / 1000));
}

} // namespace

bool NotificationStrip::mayUpdate(Group group, bool force) const {
    const auto state = getCurrentHUDState();
    // With no state on the stack, updates are allowed.
    return force || !state || (state->allowUpdates() && wants(*state, group));
}

void NotificationStrip::updateLives(bool force) {
    // Scheduled before the direct call below, so that call can cancel it at once when no further
    // life is due.
    TimeMan::callAfter({this, &NotificationStrip::updateTimeToNextLife}, 1, 0);
    updateTimeToNextLife();
    if (mayUpdate(LIVES, force)) bounceTo(_lives.count, PlayerItems::getLives());
}

void NotificationStrip::updateTimeToNextLife() {
    const auto nextLife = PlayerItems::getTimeNextLife();
    if (!nextLife || PlayerItems::getLives() >= PlayerItems::getNumLivesCanEarn()) {
        TimeMan::cancelCall({this, &NotificationStrip::updateTimeToNextLife});
        return showLivesCountdown(false);
    }
    const double remaining = millisecondsUntil(*nextLife);
    showLivesCountdown(remaining > 0);
    // Returns while time is left; the lines below run when the wait is over, and have the record
    // updated before the count is read from it.
    if (remaining > 0) return _lives.time->setText(timeText(remaining));
    SoundEffects::play(SoundEffects::GetHeart);
    PlayerItems::updateLives();
    bounceTo(_lives.count, PlayerItems::getLives());
}

void NotificationStrip::showLivesCountdown(bool show) {
    _lives.countdown->setVisible(show);
    // The stars close up to whatever ends the lives group. With x 10, width 100 and countdown
    // width 60, they stand at 168 with the countdown and at 108 without it.
    _starsHUD->setX(_lives.group->x() + _lives.width + (show ? _lives.countdownWidth : 0) - STARS_OVERLAP);
    // Both calls read the countdown's visibility, so it must be set before them.
    updatePlusIcons();
    updateBookends();
}

void NotificationStrip::updateTickets(bool force) {
    const Callback<> tick{this, &NotificationStrip::onTicketsTick};
    // Each run schedules the next one itself. Dropping the pending tick first keeps a direct call
    // from starting a second chain beside it.
    TimeMan::cancelCall(tick);
    PlayerItems::updateTicketsTimer();
    const auto nextTicket = PlayerItems::getNextTicketTime();
    _tickets.countdown->setVisible(nextTicket.has_value());
    if (nextTicket) {
        _tickets.time->setText(timeText(millisecondsUntil(*nextTicket)));
        TimeMan::callAfter(tick, 1);
    }
    updateBookends();
    // The countdown above keeps running even when the state holds the count back.
    if (!mayUpdate(TICKETS, force)) return;
    bounceTo(_tickets.count, PlayerItems::getTickets());
    _tickets.plus->setVisible(getTickets() < TournamentEvent::getTicketLimit());
}

void NotificationStrip::updateStars(bool force) {
    if (mayUpdate(STARS, force)) setStars(PlayerItems::getTotalStars());
}

void NotificationStrip::updateTokens(bool silentUpdate, bool force) {
    // Compares with the shown count, so an unchanged number neither rewrites the text nor bounces.
    if (!mayUpdate(TOKENS, force) || _tokenCount == PlayerItems::getTokens()) return;
    _tokenCount = PlayerItems::getTokens();
    _tokens->setText(Util::numberFormat(_tokenCount));
    if (!silentUpdate) bounce(_tokens);
}

void NotificationStrip::updatePerkBuffUI(bool force) {
    if (mayUpdate(PERKS_BUFFS, force)) _perksBuffsHUD->rebuild();
}

void NotificationStrip::incrementLives(int num) {
    // Taking 2 from a shown 1 gives -1, which setNumber writes as 0.
    setNumber(_lives.count, raisedTowards(getLives(), num, PlayerItems::getLives()));
}

void NotificationStrip::incrementTickets(int num) {
    setNumber(_tickets.count, raisedTowards(getTickets(), num, PlayerItems::getTickets()));
}

void NotificationStrip::incrementTokens(int num) {
    // Clamped here because the field itself, not only the text, must stay at 0 or above: later
    // flights add to it.
    _tokenCount = std::max(0, raisedTowards(_tokenCount, num, PlayerItems::getTokens()));
    _tokens->setText(Util::numberFormat(_tokenCount));
    bounce(_tokens);
}

// Written as the player's language writes a count, as the tokens are: a player far along holds thousands.
void NotificationStrip::setStars(int num) {
    _starCount = std::max(0, num);
    _stars->setText(Util::numberFormat(_starCount));
}

int NotificationStrip::getLives() const {
    return numberIn(_lives.count);
}

int NotificationStrip::getTickets() const {
    return numberIn(_tickets.count);
}

int NotificationStrip::getStars() const {
    return _starCount;
}

void NotificationStrip::updateBookends() {
    // A group that is not showing keeps its caps as they were, so its look does not change while
    // it slides out.
    if (_groups[LIVES].showing) {
        _lives.bookend->setVisible(!_lives.countdown->visible() && !_groups[STARS].showing);
        _livesCounterBookend->setVisible(!_groups[STARS].showing);
    }
    if (_groups[TICKETS].showing) _tickets.bookend->setVisible(!_tickets.countdown->visible());
}

void NotificationStrip::showPlusIcons() {
    // Stored, because a later change of the countdown runs updatePlusIcons again and must respect
    // it.
    _plusIconsCanShow = true;
    updatePlusIcons();
    _tickets.plus->setVisible(getTickets() < TournamentEvent::getTicketLimit());
}

void NotificationStrip::hidePlusIcons() {
    _plusIconsCanShow = false;
    updatePlusIcons();
    _tickets.plus->setVisible(false);
}

// Those of the lives and the tokens; the tickets' follows their count. A count stands between its icon and its plus
// sign, and in the middle of the whole well when the sign is away.
void NotificationStrip::updatePlusIcons() {
    _lives.plus->setVisible(_plusIconsCanShow && _lives.countdown->visible() &&
                            PlayerItems::getCurrentHoleID() >= GameSettings::TokenUnlockHole);
    _tokenPlus->setVisible(_plusIconsCanShow && _isShowing);
    const auto place = [](GlimTextRendered& count, double besidePlus, const GlimImage& plus) {
        // Without its sign, a count moves right by half the sign's drawn width: a picture 40 wide
        // at scale 0.5 gives 10. The signs' visibility must therefore be settled before the counts
        // are placed.
        count.setX(besidePlus + (plus.visible() ? 0 : plus.pictureSize().x * plus.scaleX() / 2));
    };
    place(*_lives.count, _livesCountX, *_lives.plus);
    place(*_tokens, _tokensCountX, *_tokenPlus);
}
