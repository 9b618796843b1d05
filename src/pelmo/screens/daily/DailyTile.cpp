// The tiles of the daily challenge's strip.
#include "pelmo/screens/daily/DailyTile.h"

#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/common.pb.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the strip's tiles by showing and hiding parts of one clip layout, turning the result into
// a texture and moving it inside an inner container. A day's tile settles in its constructor
// whether it is past, today's or still to come, and later calls depend on that: today's tile gets
// a countdown while the day is unwon, and a hidden check mark for the claim animation once it is
// won. The pulse and bounce of today's tile keep going until cleanup ends them, so the owner has
// to call it.
constexpr char TILE[] = "link_daily_tile";
constexpr double TILE_SCALE = 0.927;
constexpr double CARD_SCALE = 0.62;
constexpr int MOST_SHOWN = 5;
constexpr uint32_t PAST_TINT = 0x999999;
constexpr double PULSE_GREY = 34 / 255.0;
// A release this far from its press was a drag of the strip.
constexpr double MOUSE_THRESHOLD = 15;
constexpr double STAMP_OFFSET = 50;
constexpr double STAMP_SCALE = 2;

// Seconds.
constexpr double WIGGLE_TIME = 0.75;
constexpr double PULSE_TIME = 2;
constexpr double BOUNCE_EVERY = 5;
constexpr double STAMP_FADE_TIME = 0.25;
constexpr double STAMP_TIME = 1;
constexpr double BURST_TIME = 0.25;
// Counted from the start of the claim animation, so the picture changes between the first strike
// at 0.45 and the second at 0.85.
constexpr double BARE_TILE_AT = 0.6;

// The check mark's three landings.
constexpr struct {
    // Measured from the start of the animation, fade included: 0.45 is 0.2 seconds after the mark
    // begins to drop.
    double at;
    double degrees;
    double seconds;
} STRIKES[] = {{0.45, 12, 0.15}, {0.85, 6, 0.1}, {0.975, 3, 0.1}};

// Frames of inst_prizeIcon; those before the first show that many cards.
enum PrizeFrame { ONE_LIFE = 6, FEW_TOKENS = 11, BUFF = 15, STARS = 16 };

// Picks the frame from type and quantity. Coins climb one frame at each threshold passed, so 60
// coins give 11 + 1 + 1 + 0 = 13. Lives and cards are clamped to 1 to 5: 3 lives give 6 + 3 - 1 =
// 8, and 7 cards give frame 5. The frame order in the clip must match this arithmetic.
int frameOf(const msg::Prize& prize) {
    const int quantity = prize.quantity();
    switch (prize.type()) {
    case msg::Prize::COINS: return FEW_TOKENS + (quantity > 25) + (quantity > 50) + (quantity > 100);
    case msg::Prize::LIVES: return ONE_LIFE + std::clamp(quantity, 1, MOST_SHOWN) - 1;
    case msg::Prize::STAR: return STARS;
    default: return BuffDefHandler::isBuff(prize.item_id()) ? BUFF : std::clamp(quantity, 1, MOST_SHOWN);
    }
}

// The bare tile: its optional parts are all hidden.
Ref<clips::MovieClip> tileShowing(std::initializer_list<std::pair<const char*, bool>> parts) {
    const auto clip = ClipLayout::createClip(TILE);
    for (const auto& part : clip->children()) {
        if (ClipLayout::isNamedPart(*part)) part->setVisible(false);
    }
    // Runs after the hiding pass, so a part listed with false simply stays hidden and callers can
    // pass their conditions straight in. The names must exist in the clip, as the result of find
    // is used at once.
    for (const auto& [name, shown] : parts) clip->find(name)->setVisible(shown);
    return clip;
}

// Days count from 0 but are shown from 1, so day 0 reads as number 1.
NewDialogModList labelled(int day) {
    return NewDialogModList().setText("inst_holeNum", L("DAY", {{"num", std::to_string(day + 1)}}));
}

void showPrize(const Ref<clips::MovieClip>& icon, const msg::Prize& prize) {
    const int frame = frameOf(prize);
    // The frame is chosen before the modifications, which address parts by name on the frame now
    // showing.
    ClipLayout::goToFrame(*icon, frame);
    NewDialogModList mods;
    prize.quantity() > 1 ? mods.setText("inst_quantity", Util::quantityFormat(prize.quantity()))
                         : mods.hideElement("inst_quantity");
    // The buff is looked up on the buff frame alone; when none is found, the icon keeps its
    // default look.
    if (const msg::PerkBuff* buff = frame == BUFF ? BuffDefHandler::getBuff(prize.item_id()) : nullptr) {
        mods.setFrame("inst_bomb", buff->instant() ? "instant" : "regular")
            .setFrame("inst_bomb.inst_type", buff->type());
    }
    ClipLayout::applyModList(icon, mods);
    for (const auto& part : icon->children()) {
        // A frame can hold several parts of this same name, so the children are walked instead of
        // looking up a single one.
        if (part->name() == "inst_card") PrizeSlot::fill(part.as<clips::MovieClip>(), prize.item_id(), CARD_SCALE);
    }
}

} // namespace

DailyTile::DailyTile()
    : _face(addChild(make<GlimElementContainer>())) {
    // The scale sits on the inner face, as do the wiggle and the bounce, leaving the tile's own
    // position free for whoever places it in the strip.
    _face->setScale(TILE_SCALE);
}

Ref<DailyTile> DailyTile::createPoster(DialogComponents& dialog) {
    const auto poster = make<DailyTile>();
    poster->_face->addChild(
        make<GlimImage>(dialog.prepareComponentFromMovieClip(tileShowing({{"inst_playOften", true}}))));
    return poster;
}

void DailyTile::wiggle(double energy) {
    // Starts upright, so a wiggle begun while the face is still turned does not carry the old
    // angle along.
    _face->setRotation(0);
    GenericEaser::wiggle(_face, energy, WIGGLE_TIME);
}

DailyRewardTile::DailyRewardTile(DialogComponents& dialog, int day, const msg::Prize* prize, bool completed) {
    // A win has already been counted in the tally, so today steps back by one: with a tally of 4,
    // today is day 4 before the win and still day 4 - 1 = 3 of a tally of 4 after it. At a tally
    // of 0 there is nothing to step back from.
    const int today = Daily::dailyTally - (Daily::hasCompleted() && Daily::dailyTally > 0 ? 1 : 0);
    _isToday = day == today;
    _checkShowing = day < today || (_isToday && Daily::hasCompleted() && !Daily::showRewardOnComplete());
    // The prize gives way to a check that is already drawn, and also on today's tile when the
    // check is about to be stamped on.
    const bool prizeShows = prize && !_checkShowing && !(_isToday && completed);
    const auto clip = tileShowing({{"inst_holeNum", true},
                                   {"inst_todayFrame", _isToday},
                                   {"inst_greenCheck", _checkShowing},
                                   {"inst_futureDays", !prize},
                                   {"inst_prizeIcon", prizeShows},
                                   {"inst_specialDay", !prize || _checkShowing || frameOf(*prize) < ONE_LIFE}});
    if (prizeShows) showPrize(clip->clip("inst_prizeIcon"), *prize);
    _image = _face->addChild(make<GlimImage>(dialog.prepareComponentFromMovieClip(clip, 1, nullptr, labelled(day))));
    setName(_isToday ? "today" : "day");
    _image->setLabel(L("DAY", {{"num", std::to_string(day + 1)}}));

    if (prize) listenForTaps(*prize);
    if (!_isToday) {
        // Not being today's, a day below the tally is a past one, whether or not today's win has
        // been counted; later days keep their full colour.
        if (day < Daily::dailyTally) _image->setTintMult(PAST_TINT);
    } else if (completed || Daily::hasCompleted()) {
        prepareCheckMark(dialog, day);
    } else {
        // Today's tile gets either this text or the check mark, never both, and the methods using
        // them test for null.
        _timeText = _face->addChild(dialog.createLiveTextField(TILE, "inst_timeText"));
        _timeText->setText({});
    }
}

DailyRewardTile::~DailyRewardTile() = default;

void DailyRewardTile::prepareCheckMark(DialogComponents& dialog, int day) {
    const auto bare = tileShowing({{"inst_holeNum", true}, {"inst_todayFrame", true}});
    // Prepared ahead, so that the stamp only has to swap the texture. It keeps the day number and
    // today's frame and drops the rest.
    _bareTile = dialog.prepareComponentFromMovieClip(bare, 1, nullptr, labelled(day));
    // Added before the check mark, so the sparks are drawn behind it.
    _sparkles = _face->addChild(make<GlimElementContainer>());
    _checkMark = _face->addChild(make<GlimImage>(dialog.prepareComponent("link_daily_check")));
    // The hidden part still tells where the check belongs, and the face uses the clip's units, so
    // its position needs no conversion.
    _checkMark->setPosition(bare->find("inst_greenCheck")->position());
    _checkMark->setVisible(false);
}

void DailyRewardTile::listenForTaps(const msg::Prize& prize) {
    const auto onRelease = [this, item = prize.item_id(), quantity = prize.quantity()](MouseEvent& event) {
        // Taking the press out clears it, so a release with no press before it does nothing. Only
        // sideways travel counts: pressed at 100 and released at 110 is a tap, released at 120 a
        // drag.
        const std::optional<double> pressX = std::exchange(_pressX, {});
        if (pressX && std::abs(event.stageX() - *pressX) < MOUSE_THRESHOLD)
            BoostScreens::port().showItemInfo(item, quantity);
    };
    keep(_image->addEventListener(MouseEvent::MOUSE_DOWN,
                                  {this, [this](MouseEvent& event) { _pressX = event.stageX(); }}));
    keep(_image->addEventListener(MouseEvent::MOUSE_UP, {this, onRelease}));
}

void DailyRewardTile::animate() {
    const auto brighten = [this](double grey) {
        _image->TintAddRed = _image->TintAddGreen = _image->TintAddBlue = grey;
    };
    const auto pulse =
        GenericEaser::ease(_image, PULSE_TIME, GenericEaser::WAVE)->addProp({this, brighten}, 0, PULSE_GREY);
    pulse->Repeat = true;
    _pulse = pulse;
    // It pulses and bounces for as long as the tile stands: ambient motion.
    _image->setAmbient(true);
    // Booked as a member function, so that cleanup can cancel it by naming the same pair.
    TimeMan::callAfter({this, &DailyRewardTile::scaleBounce}, BOUNCE_EVERY, 0);
}

// Two steps of 0.1 seconds and a springy return of 1.1 make 1.3 seconds, well inside the five
// between bounces. It ends with the face at 0, 0.
void DailyRewardTile::scaleBounce() {
    const auto settle = [face = _face] { GenericEaser::translateTo(face, 0, 0, 1.1, GenericEaser::ELASTIC); };
    GenericEaser::stepProp(_face, "y", {40, -20}, {0.1, 0.1}, GenericEaser::ACCELDEACCEL, settle);
}

void DailyRewardTile::setTimeRemaining(double millis) {
    // Milliseconds are cut down to whole seconds, so 90,500 shows as 90 seconds. Zero or less
    // blanks the text, and a tile without a countdown ignores the call.
    if (_timeText) _timeText->setText(millis > 0 ? Util::formatTimeRemaining(static_cast<int>(millis / 1000)) : "");
}

void DailyRewardTile::runClaimPrizeAnimation(const Callback<>& onComplete) {
    // Without a mark to stamp, the caller is still told at once, so whatever waits on the
    // animation goes on.
    if (!_checkMark) return onComplete();
    // The resting place is read before the mark is shifted up and left, as the drop must bring it
    // back here.
    const Point place = _checkMark->position();
    _checkMark->setVisible(true);
    _checkMark->setPosition(place.x - STAMP_OFFSET, place.y - STAMP_OFFSET);
    _checkMark->setScale(STAMP_SCALE);
    const auto drop = [this, place, onComplete] {
        GenericEaser::translateTo(_checkMark, place.x, place.y, STAMP_TIME, GenericEaser::BOUNCE, onComplete)
            ->addProp("scaleX", STAMP_SCALE, 1)
            ->addProp("scaleY", STAMP_SCALE, 1);
    };
    GenericEaser::ease(_checkMark, STAMP_FADE_TIME, GenericEaser::LINEAR, {this, drop})->addProp("alpha", 0, 1);
    for (const auto& hit : STRIKES)
        TimeMan::callAfter({this, [this, hit] { strike(hit.degrees, hit.seconds); }}, hit.at);
    TimeMan::callAfter({this, [this] { _image->setTexture(_bareTile); }}, BARE_TILE_AT);
}

void DailyRewardTile::strike(double degrees, double seconds) {
    // The strikes are timers that cleanup does not cancel, so one may come due when the tile has
    // left the stage.
    if (!stage()) return;
    burstAt(_sparkles, _checkMark->position(), Particles::LargeBurstConfig, BURST_TIME);
    GenericEaser::wiggle(_checkMark, degrees, seconds);
}

void DailyRewardTile::cleanup() {
    TimeMan::cancelCall({this, &DailyRewardTile::scaleBounce});
    if (const auto pulse = _pulse.lock()) pulse->terminate();
}
