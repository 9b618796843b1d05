// Hands over the prize of a tournament that has ended, and flies its season points into the splash beneath.
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"

#include "glimmet/GlimStage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/tournament/ClaimedPrize.h"
#include "pelmo/screens/tournament/NewTournamentSplashScreen.h"
#include "pelmo/screens/tournament/PrizeImage.h"
#include "pelmo/ui/TitleScreen.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Claims a waiting tournament prize, shows what the reply holds and credits it to the player. A
// press of the button sends copies of the pictures flying; the last one to land credits the
// ordinary prizes and, where they count, starts the season points' flight to the splash screen.
// Buffs with a screen of their own wait until this dialog has been cleaned up and then follow one
// by one. Cleanup also credits whatever has not been credited yet, so leaving early loses no
// prize.
constexpr char LAYOUT[] = "link_eventPrizeClaim";
constexpr int MAX_COPIES = 5;
constexpr double COPY_SECONDS = 0.25;
constexpr double COPY_GROWTH = 1.25;
constexpr double FADE_SECONDS = 0.1;
constexpr double BURST_SECONDS = 0.1;
// Where the first prize ends, below the screen, and how far apart the others do.
constexpr Point FIRST_DESTINATION{-200, GlimStage::VIRTUAL_HEIGHT + 200};
constexpr double DESTINATION_STEP = 300;
constexpr Point BEND{100, -500};
constexpr double FLY_OUT_SECONDS = 0.2;
constexpr double FLY_OUT_MARGIN = 200;

// A buff gets its own screen if the setting asks for it, or as long as the buff tutorial has not
// been seen.
bool getsBuffScreen(const msg::Prize& prize) {
    return BuffDefHandler::isBuff(prize.item_id()) &&
           (GameSettings::ShowBuffInfoWhenClaimingTourneeReward || !Settings::hasSeen(Settings::TUTORIAL_BUFFS));
}

void reportPrizes(const msg::ClaimPrizeReply& reply) {
    Value extras = Value::Object{{"tournament_id", reply.id()}, {"temporary", 0}};
    // Reads the first prize unconditionally, so the reply must hold at least one; onPrizesClaimed
    // makes sure of that. Its rank is reported with all the prizes.
    if (reply.prize(0).has_leaderboard_rank()) extras.set("tournament_place", reply.prize(0).leaderboard_rank());
    for (int i = reply.prize_size() - 1; i >= 0; --i) {
        const msg::Prize& prize = reply.prize(i);
        if (!prize.has_item_id()) continue;
        EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), prize.quantity(), "0", "items", "item_added",
                                "tournament_leaderboard", extras);
    }
}

// Takes the first prize off the list and passes the rest on through the callback: for A and B it
// credits and shows A, is called again with B alone, and then ends on an empty list.
void showBuffPrizes(std::vector<msg::Prize> waiting) {
    if (waiting.empty()) return;
    const msg::Prize prize = waiting.front();
    waiting.erase(waiting.begin());
    // Shown once the disk holds it.
    PlayerItems::saveThen([&prize] { PlayerItems::realizeClaimedPrize(prize); },
                          [prize, waiting] {
                              // This step works on copies of the prize and the list, since it can
                              // run after the function has returned.
                              PerkBuffManager::awardBuff(prize.item_id(), prize.quantity(),
                                                         [waiting] { showBuffPrizes(waiting); });
                          });
}

void onDialogClosed() {
    TitleScreen::enable();
    TitleScreen::updateNotificationStrip();
}

} // namespace

// Does nothing when no tournament prize is waiting.
void NewTournamentRewardScreen::claim() {
    if (const msg::ClaimPrize* waiting = PlayerItems::getUnclaimedTournamentPrize()) {
        PlayerItems::claimPrize(waiting->reason(), waiting->id(), &onPrizesClaimed, true);
    }
}

void NewTournamentRewardScreen::onPrizesClaimed(const msg::ClaimPrizeReply* reply) {
    // A missing reply and one without prizes are treated alike: an error is shown, and nothing is
    // reported or credited.
    if (!reply || reply->prize().empty()) {
        return NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_GENERAL_CONNECTION_ERROR);
    }
    reportPrizes(*reply);
    // Stays disabled while the screen is open; the close function set below turns it on again.
    TitleScreen::disable();
    const auto screen = make<NewTournamentRewardScreen>(*reply);
    screen->setOnCloseFunction(&onDialogClosed);
    screen->show();
}

NewTournamentRewardScreen::NewTournamentRewardScreen(const msg::ClaimPrizeReply& reply)
    : NewDialogBase(LAYOUT)
    , _seasonPointsInfo(reply.season_point_info()) {
    for (const msg::Prize& prize : reply.prize()) {
        // Each prize goes into exactly one of the two lists to be credited, and separately into
        // the list to be shown. The setting can keep a buff out of the row, but it is still
        // credited later.
        const bool apart = getsBuffScreen(prize);
        (apart ? _buffPrizes : _prizes).push_back(prize);
        if (!apart || !GameSettings::RemoveBuffFromTourneeRewards) _shownPrizes.push_back(prize);
    }
    setName("tournamentReward");
    // Counts the prizes on show, not those won: a buff left out of the row beside one other prize
    // gives the singular title. So does an empty row.
    setDialogTitle(L[_shownPrizes.size() < 2 ? "TOURNAMENT_PRIZE_WON" : "TOURNAMENT_PRIZES_WON"]);
}

NewTournamentRewardScreen::~NewTournamentRewardScreen() = default;

void NewTournamentRewardScreen::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mods = seasonPointsMods();
    mods.hideElement("inst_prizeArray").hideElement("inst_btn");
    // The trophy fills the space only when every prize was left out of the row.
    if (!_shownPrizes.empty()) mods.hideElement("inst_trophy");
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);

    TournamentEvent::Bracket row;
    for (const msg::Prize& prize : _shownPrizes) row.push_back({itemOfPrize(prize), prize.quantity()});
    _panels = PrizeImage::installRow(*this, row);
    pressedByBack(prepareAndInstallStretchableButton("inst_btn", {this, &NewTournamentRewardScreen::onClickClaim},
                                                     L["TOURNAMENT_HOLE_PRIZE_BUTTON"]));
}

NewDialogModList NewTournamentRewardScreen::seasonPointsMods() const {
    NewDialogModList mods;
    if (_seasonPointsInfo.season_icon_index() <= 0) {
        return mods.hideElement("inst_mega_well").hideElement("inst_mega_icon").hideElement("inst_mega_points");
    }
    mods.setFrame("inst_mega_icon", _seasonPointsInfo.season_icon_index());
    // Returns before the mark inst_nope is hidden, so it stays on the icon of points that do not
    // count.
    if (!_seasonPointsInfo.sanctioned()) return mods.setText("inst_mega_points", L["MEGA_PRIZE_INELIGIBLE"]);
    return mods.setText("inst_mega_points", "+" + Util::numberFormat(_seasonPointsInfo.season_points_earned()))
        .hideElement("inst_mega_icon.inst_nope");
}

// ---- The claim

void NewTournamentRewardScreen::onClickClaim() {
    if (isClosing() || !interactive()) return;
    setInteractive(false);
    animatePrizes();
}

void NewTournamentRewardScreen::animatePrizes() {
    for (int i = 0; i < std::ssize(_panels); ++i) {
        flyCopies(*_panels[i], i);
        _panels[i]->setVisible(false);
    }
    SoundEffects::play(SoundEffects::Cheer);
    // With no panels, or only quantities of 0, no copy will ever land to report back, so the next
    // step is taken from here.
    if (_animCount == 0) onAllLanded();
}

// Sends up to five copies of one prize along a curve to a point below the screen. The prizes end
// 300 apart: the first at x -200, the second at 100, the third at 400.
void NewTournamentRewardScreen::flyCopies(const PrizeImage& image, int index) {
    const auto layer = GlimStage::current()->getLayerTop();
    const Point start = layer->globalToLocal(image.localToGlobal());
    const Point end = FIRST_DESTINATION + Point{DESTINATION_STEP * index, 0};
    // Both control points of the curve are this one, 500 above the start, so the copies rise
    // before they fall.
    const Point bend = Point{end.x, start.y} + BEND;
    const auto texture = autoreleaseTexture(PrizeImage::draw(image.item(), 0));

    for (int i = 0; i < std::min(image.quantity(), MAX_COPIES); ++i) {
        ++_animCount;
        const auto copy = layer->addImage(texture, start.x, start.y, image.scaleX(), image.scaleY());
        _flyingRewards.emplace_back(copy);
        // All copies leave together but take longer one after another, 0.5, 0.75, 1 second and so
        // on, which draws them apart.
        const double seconds = COPY_SECONDS * (i + 2);
        const auto onArrival = [this, copy] {
            GenericEaser::fadeOut(copy, FADE_SECONDS);
            onPrizeAnimComplete();
        };
        make<BezierTranslate>(copy, start, bend, bend, end, seconds, GenericEaser::LINEAR, Callback<>{this, onArrival});
        const double grown = image.scaleX() * COPY_GROWTH;
        GenericEaser::scaleTo(copy, grown, grown, seconds, GenericEaser::LINEAR);
    }
    burstAt(layer, start, Particles::LargeBurstConfig, BURST_SECONDS);
}

void NewTournamentRewardScreen::onPrizeAnimComplete() {
    // Only the last landing goes on. If the dialog is already closing, cleanup does the crediting
    // instead.
    if (--_animCount == 0 && !isClosing()) onAllLanded();
}

void NewTournamentRewardScreen::onAllLanded() {
    // Credits before any further animation, so the prizes do not depend on the flight of the
    // season points.
    creditPrizes();
    const Callback<> flyOut{this, [this] { animateDialogOut(); }};
    const Callback<> finish{this, [this] {
                                if (!isClosing()) close();
                            }};
    const auto splash = NewTournamentSplashScreen::instance();
    const auto season = Seasons::getCurrentSeason();
    const msg::SeasonPointsInfo& info = _seasonPointsInfo;
    // The points fly only if the splash screen exists, they count, and they belong to the season
    // now running. Otherwise both callbacks run here, one straight after the other.
    if (splash && season && info.sanctioned() && info.season_points_earned() > 0 &&
        info.season_id() == season->GetID()) {
        return splash->flySeasonPointsToLeaderboard(localToGlobal(getElementPosition("inst_mega_icon")),
                                                    info.season_points_earned(), info.season_icon_index(), flyOut,
                                                    finish);
    }
    flyOut();
    finish();
}

void NewTournamentRewardScreen::creditPrizes() {
    // The counters show them once the disk holds them.
    PlayerItems::saveThen([this] {
        // Empties the list as it is read, so the calls from onAllLanded and cleanup together
        // credit each prize once.
        for (const msg::Prize& prize : std::exchange(_prizes, {})) PlayerItems::realizeClaimedPrize(prize);
    });
}

// ---- Leaving

// While the season points fly the screen leaves but stays open; closing then takes it away at once.
void NewTournamentRewardScreen::animateDialogOut(const Callback<>& onHidden) {
    // Once the dialog is closing, the base class handles the exit and gets onHidden; the slide
    // below is only for a dialog that is still open.
    if (isClosing()) return NewDialogBase::animateDialogOut(onHidden);
    _noClosingAnimation = true;
    returnBackdrop();
    // Moves the dialog up by its background's height and a margin: a background 800 high ends at y
    // -1000.
    GenericEaser::ease(this, FLY_OUT_SECONDS, GenericEaser::ACCEL)
        ->addProp("y", y(), -_dialogBackground->pictureSize().y - FLY_OUT_MARGIN);
}

void NewTournamentRewardScreen::cleanup() {
    // Holds the screen until the end of the method, as the base cleanup may drop the last other
    // reference while _buffPrizes is still to be read.
    const Ref<NewTournamentRewardScreen> self = this;
    creditPrizes();
    // The copies lie on the stage's top layer, not in the dialog, so they would not go away with
    // it.
    for (const auto& copy : std::exchange(_flyingRewards, {})) copy->removeFromParent();
    _panels.clear();
    NewDialogBase::cleanup();
    // Comes last, so the buff screens open after this one has been cleaned up.
    showBuffPrizes(std::exchange(_buffPrizes, {}));
}
