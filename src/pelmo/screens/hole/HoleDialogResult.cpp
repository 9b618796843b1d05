// The result's show: stars, marks beside the objectives, and the heart that flies back.
#include "glimmet/GlimStage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/screens/hole/ClipImage.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/hole/TokenShower.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <fmt/format.h>
#include <numbers>

namespace {

// Seconds.
constexpr double FIRST_STEP = 0.2;
// Shorter than SETTLE_TIME, so the next star starts to drop while the last one is still bouncing.
constexpr double STAR_STEP = 0.2;
constexpr double PAUSE_AFTER_STARS = 0.3;
constexpr double MARK_STEP = 0.3;
constexpr double SETTLE_TIME = 0.3;
constexpr double FADE_TIME = 0.2;
constexpr double QUICK_FADE_TIME = 0.1;
constexpr double TEXT_FADE_TIME = 0.15;
constexpr double STAR_FLIGHT_TIME = 1;
constexpr double MARQUEE_STEP = 0.15;

// The two star scales are multiples of the scale at which the layout rests the star;
// MARK_START_SCALE is absolute, since a mark settles at 1.
constexpr double STAR_START_SCALE = 6;
constexpr double STAR_END_SCALE = 0.4;
constexpr Point STAR_LANDING_OFFSET{-10, -15};
constexpr double MARK_START_SCALE = 3;
constexpr double MARK_OFFSET = 50;
constexpr double HEART_SIZE = 0.8;
constexpr double TILT = -15;
constexpr int STAR_BLINKS = 4;

} // namespace

// One running delay lines up the whole show. With two stars earned and two objectives, the stars
// drop at 0.2 and 0.4, the marks appear at 0.9 and 1.2, and the heart leaves at 1.5. After a loss
// there are no stars, so the first mark appears at 0.2.
void NewHoleInNOutDialog::playResult() {
    // A refused win has no result texts, and animateCheck's last step needs one for each
    // objective.
    if (_refused) return;
    double delay = FIRST_STEP;
    if (_dialogMode == MODE_SUCCEED) {
        for (int star = 1; star <= std::min(_numStarsEarned, NUM_STARS); ++star) {
            animateStar(star, star > _previousStars, delay);
            delay += STAR_STEP;
        }
        delay += PAUSE_AFTER_STARS;
    }
    for (const Objective& objective : _objectives) {
        animateCheck(objective, delay);
        delay += MARK_STEP;
    }
    // A loss can give the heart back too: every card may be cleared while the other objective is
    // missed.
    if (_clearedAllCards && !livesAreFree()) TimeMan::callAfter({this, &NewHoleInNOutDialog::restoreHeart}, delay);
}

void NewHoleInNOutDialog::shakeBackground() {
    if (_dialogBackground) Shake::shake(_dialogBackground, Util::randNumber(std::numbers::pi), 4, 0.2);
}

// ---- Stars

Ref<GlimImage> NewHoleInNOutDialog::makeStar(int star) {
    // The picture is made at the middle star's scale, so the scale that the layout sets has to be
    // divided by it. With 1.25 as the reference, a place scaled 1.0 gets 0.8. The star is returned
    // transparent, and the caller fades it in.
    const double reference = getElementScale("inst_star2").x;
    auto image = addChild(clipImage("link_star_HUD", reference));
    layoutComponentFromInstance(image, fmt::format("inst_star{}", star));
    image->setScale(image->scaleX() / reference);
    image->setAlpha(0);
    return image;
}

void NewHoleInNOutDialog::animateStar(int star, bool isNew, double delay) {
    const auto drop = [this, star, isNew] {
        // The dialog may have begun to close during the delay.
        if (_dialogClosing) return;
        const auto image = makeStar(star);
        image->setName(fmt::format("earnedStar{}", star));
        // This star stays where it lands. The copy that flies to the strip disposes of its own
        // picture on arrival.
        autoreleaseTexture(image->texture());
        // Read before the star is enlarged, as this is the scale it must come back to: a rest of
        // 0.8 starts at 4.8.
        const double rest = image->scaleX();
        image->setScale(rest * STAR_START_SCALE);
        GenericEaser::scaleTo(image, rest, rest, SETTLE_TIME, GenericEaser::BOUNCE);
        // The landing follows the fade, 0.2 seconds in, and so comes while the bounce still has
        // 0.1 to run.
        GenericEaser::fadeIn(image, FADE_TIME, 1, {this, [this, star, isNew] { onStarLanded(star, isNew); }});
        SoundEffects::play(fmt::format("holeScoreStar{}", star));
    };
    TimeMan::callAfter({this, drop}, delay);
}

void NewHoleInNOutDialog::onStarLanded(int star, bool isNew) {
    if (_dialogClosing) return;
    shakeBackground();
    getLightGroup(fmt::format("star_{}", star))->allLightsOn();
    // Stars held before the win only land. With one held and three earned, the second and third
    // fly.
    if (isNew) flyStarToStrip(star);
    if (star == NUM_STARS) playAllStarAnimation();
}

void NewHoleInNOutDialog::playAllStarAnimation() {
    for (int star = 1; star <= NUM_STARS; ++star) {
        const auto group = getLightGroup(fmt::format("star_{}", star));
        group->allLightsOff();
        // Every group blinks the same number of times, but only the last one carries the callback,
        // so the marquee is started once.
        group->quickFlashLights(STAR_BLINKS,
                                star == NUM_STARS ? Callback<>{this, &NewHoleInNOutDialog::playStarMarquee} : nullptr);
    }
}

// The marquee groups hold the same bulbs as the star groups, so this has to wait until the
// flashing is over.
void NewHoleInNOutDialog::playStarMarquee() {
    if (isClosing()) return;
    for (int star = 1; star <= NUM_STARS; ++star) {
        const auto marquee = getLightGroup(fmt::format("star_woo_hoo_{}", star));
        marquee->sequenceSpeed = MARQUEE_STEP;
        marquee->startMarqueeSequence();
    }
}

void NewHoleInNOutDialog::flyStarToStrip(int star) {
    const Ref<GlimElementContainer> top = GlimStage::current()->getLayerTop();
    const auto image = makeStar(star);
    // Taken while the star is still the dialog's child; once it moves to the top layer, its
    // position is in that layer's coordinates.
    const Point start = top->globalToLocal(localToGlobal(image->position()));
    const Point end = top->globalToLocal(TopBar::port().getStarsIconPos()) + STAR_LANDING_OFFSET;
    top->addChild(image)->setPosition(start);

    const double endScale = image->scaleX() * STAR_END_SCALE;
    GenericEaser::fadeIn(image, QUICK_FADE_TIME);
    // Runs as long as the flight below, and as evenly, so the star reaches its small size just as
    // it arrives.
    GenericEaser::scaleTo(image, endScale, endScale, STAR_FLIGHT_TIME, GenericEaser::LINEAR)
        ->addRotation(image->rotation(), TILT);
    // Captures the hole's id and not the dialog, which may be gone when the star arrives.
    const auto arrive = [image, top, end, hole = _holeData->id()] {
        GenericEaser::fadeOut(
            image, FADE_TIME, [image] { GlimUtils::disposeAtlases(image); }, true);
        burstAt(top, end, Particles::LargeBurstConfig, 0.1);
        // A star of a win refused meanwhile is not the player's.
        EndGameManager::resultRefused(hole) ? TopBar::port().forceUpdateStars() : TopBar::port().addStars(1);
    };
    make<BezierTranslate>(image, start, Point{end.x + 100, -60}, end, std::nullopt, STAR_FLIGHT_TIME,
                          GenericEaser::LINEAR, arrive);
    SoundEffects::play(fmt::format("star{}", star));

    // Stars land in order, so the last one earned is also the last new one, and the label appears
    // once. The cap matches playResult's, or a count above NUM_STARS would never be met.
    if (star == std::min(_numStarsEarned, NUM_STARS)) showNewLabel(star);
    // The list counts from zero, so star 2 takes granted[1]; it may also be shorter than the row
    // of stars.
    const std::vector<int>& granted = EndGameManager::tokensGrantedArray();
    if (_tokens && star <= std::ssize(granted)) _tokens->throwForStar(star, granted[star - 1], start);
}

// One small pill for the stars that are new, beside the last of them, over sparkles of its own.
void NewHoleInNOutDialog::showNewLabel(int star) {
    const std::string tag = fmt::format("inst_newStar_{}", star);
    // This burst has no end of its own, so the dialog keeps hold of it.
    _emitters.push_back(burstAt(this, getElementPosition(tag), Particles::NewStarConfig, GlimEmitter::FOREVER));
    const auto badge =
        prepareAndInstallComponent("link_new_badge", tag, 1, NewDialogModList().setText("inst_newText", L["NEW_STR"]));
    badge->setName("newStar");
    getImageFromComponent(badge)->setLabel(L["NEW_STR"]);
    const double rest = badge->scaleX();
    badge->setScale(0);
    GenericEaser::scaleTo(badge, rest, rest, SETTLE_TIME, GenericEaser::BOUNCE);
}

// ---- Marks

Ref<GlimElement> NewHoleInNOutDialog::addMark(const Objective& objective) {
    // Serves the pause menu as well, which marks met objectives without animation. The plain text
    // must already be laid out, since the mark is placed by its measured width.
    const auto mark =
        objective.met ? prepareAndInstallComponent("link_greenCheck_paint", "inst_greenCheck_" + objective.markSuffix)
                      : prepareAndInstallComponent("link_redX", "inst_redX_" + objective.markSuffix);
    GlimTextRendered& text = *objective.plainText;
    // The marks are drawn around their middles.
    const double left = text.x() + (text.width() - text.textWidth()) / 2 - MARK_OFFSET;
    // With text at 100 in a field 300 wide, of which the words fill 200, the mark's left edge is
    // at 100 + 50 - 50 = 100; a mark 40 wide is then centred on 120.
    mark->setX(left + getImageFromComponent(mark)->pictureSize().x / 2);
    return mark;
}

// Three steps, each started by the end of the fade before it: the mark shows faintly at triple
// size, is stamped down to its own size, and then the result text replaces the plain one. This
// takes 0.45 seconds, longer than MARK_STEP, so neighbouring rows overlap.
void NewHoleInNOutDialog::animateCheck(const Objective& objective, double delay) {
    const auto mark = addMark(objective);
    mark->setScale(MARK_START_SCALE);
    mark->setAlpha(0);
    const Callback<> reveal{this, [this, objective] {
                                objective.resultText->setVisible(true);
                                objective.resultText->setAlpha(0);
                                GenericEaser::fadeIn(objective.resultText, TEXT_FADE_TIME);
                                GenericEaser::fadeOut(objective.plainText, TEXT_FADE_TIME);
                                shakeBackground();
                            }};
    const Callback<> stamp{this, [mark, reveal, met = objective.met] {
                               SoundEffects::play(met ? "bounce2" : "bounce");
                               GenericEaser::scaleTo(mark, 1, 1, SETTLE_TIME, GenericEaser::BOUNCE);
                               // Back to transparent, so that the mark fades in a second time as
                               // it shrinks.
                               mark->setAlpha(0);
                               GenericEaser::fadeIn(mark, FADE_TIME, 1, reveal);
                           }};
    const auto appear = [this, mark, stamp] {
        if (!_dialogClosing) GenericEaser::fadeIn(mark, QUICK_FADE_TIME, 1, stamp);
    };
    TimeMan::callAfter({this, appear}, delay);
}

// ---- The heart

Ref<GlimImage> NewHoleInNOutDialog::putHeartInSocket() {
    // The heart is the button's child, so getTarget's point needs no conversion. The button is
    // Replay after a win and Retry after a loss.
    auto heart = _playNowButton->addChild(clipImage("link_lifeIcon", HEART_SIZE));
    heart->setPosition(_playNowButton->getTarget());
    heart->setRotation(TILT);
    return heart;
}

void NewHoleInNOutDialog::restoreHeart() {
    // With no dialog left to fly from, the strip is still told to refresh its lives.
    if (_dialogClosing) return TopBar::port().forceUpdateLives();
    const auto heart = putHeartInSocket();
    // Like a star's arrival, this does not rely on the dialog. If the win was refused meanwhile,
    // the strip refreshes instead of counting one up.
    TopBar::port().restoreHeart(heart, [heart, hole = _holeData->id()] {
        heart->removeFromParent();
        GlimUtils::disposeAtlases(heart);
        EndGameManager::resultRefused(hole) ? TopBar::port().forceUpdateLives() : TopBar::port().incrementLives(1);
    });
}

// ---- Tokens that are still to come

void NewHoleInNOutDialog::determineOfflineMessage() {
    if (_dialogMode == MODE_SUCCEED && EndGameManager::starsEarnTokens()) _showOfflineMessage = true;
}

void NewHoleInNOutDialog::showOfflineMessage() {
    // The order matters: the flag is cleared only once the manager agrees, so a call that comes
    // too early does not use up the message, and a later one cannot show it twice.
    if (!EndGameManager::showOfflineMessage() || !std::exchange(_showOfflineMessage, false)) return;
    SimpleTextDialogBase::show({.style = NewDialogStyle::Legacy_Popup,
                                .title = L["CONNECTION_DISRUPTED_TITLE"],
                                .body = L["OFFLINE_TOKEN_DESC"],
                                .button1 = {L["OKAY"]}});
}
