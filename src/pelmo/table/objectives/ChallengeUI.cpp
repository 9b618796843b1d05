// Building the objective's meter, moving its bar, and its celebration.
#include "pelmo/table/objectives/ChallengeUI.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimWindow.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/objectives/ChallengeShade.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/objectives/MeterLook.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <numbers>

using namespace MeterLook;

namespace {

constexpr double PROGRESS_SECONDS = 0.2;
// The share of the face's height below which the open shade has its text.
constexpr double SHADE_CLEARANCE = 0.9;
// The back board's share above its panel: a plank that the top of the screen would cut.
constexpr double BOARD_PLANK = 26.0 / 134;

// Seconds after the objective is met.
constexpr double FANFARE_AT = 0.3;
constexpr double SUCCESS_FACE_AT = 0.4;
constexpr double SHADE_STAMP_AT = 0.7;
constexpr double REMINDER_AT = 3.5;

constexpr int NUM_BURSTS = 5;
constexpr double RISE = 200;

} // namespace

const ChallengeUI::BarArt ChallengeUI::NORMAL_BAR{"link_ingame_HUD_challengeMeter", "inst_challenge_progress",
                                                  "link_ingame_HUD_challengeMeter_endCap",
                                                  "inst_challenge_progress_endcap"};
const ChallengeUI::BarArt ChallengeUI::VAVE_BAR{"ingame_HUD_challengeVaveMeter", "inst_challengeVave_progress",
                                                "ingame_HUD_challengeVave_endCap", "inst_challenge_vave_endcap"};

// ---- Building

ChallengeUI::ChallengeUI(const HoleChallenge& challenge, const std::string& description)
    : _type(challenge.type)
    , _shade(make<ChallengeShade>(description)) {
    setName("objective");
}

ChallengeUI::~ChallengeUI() = default;

// Needs a current board with a HUD, since it uses both without a check.
void ChallengeUI::afterConstruction() {
    ContainerBase::afterConstruction();
    TolvanePelmo::CurrentBoard->NewHUD->addChild(this);
    keep(addEventListener(Util::TouchClickEvent, {this, &ChallengeUI::onClick}));
    setScale(HUDContainer::upperHUDScale);
    // The HUD has set its scale for the new size by then.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED,
                                                    {this, [this] { setScale(HUDContainer::upperHUDScale); }}));
}

Ref<clips::MovieClip> ChallengeUI::meterClip() const {
    return createMc(CLIP, frameOf(_type));
}

const ChallengeUI::BarArt& ChallengeUI::barArt() const {
    return frameOf(_type) == FRAME_VAVE ? VAVE_BAR : NORMAL_BAR;
}

// Only decides whether the bar is shown. The bar is built for all types, so setProgress can ease
// it even when it isn't on display.
bool ChallengeUI::getUsesProgress() const {
    return frameOf(_type) != FRAME_UPDOWN;
}

void ChallengeUI::create() {
    // It has no frame of its own, and shows as the plainest meter.
    if (_type == ChallengeTypes::DRAWLIMIT) Log::debug("Unsupported hole challenge: DRAWLIMIT");
    // Places are recorded before createElements, which looks them up to position the images. The
    // CLEARALL frame is recorded as well as the type's own, as the success face is made from it.
    storeTransforms(createMc(CLIP, FRAME_CLEARALL), FRAME_CLEARALL);
    storeTransforms(meterClip(), frameOf(_type));
    createElements();
    // Needs the face, so it must follow createElements.
    _shade->setOpenY(SHADE_CLEARANCE * _fore->texture()->height());
    createSuccess();
}

void ChallengeUI::createElements() {
    const auto clip = meterClip();
    _count = GlimTextRendered::fromTextField(clip->field("inst_challengeCount"));
    // Other types start with an empty counter, which setProgress fills.
    _count->setText(frameOf(_type) == FRAME_NOMISTAKES ? L["NO_MISTAKES"] : "");
    _count->setName("count");
    _progress = createBar(barArt());
    const auto board = rasterize(clip->part("inst_backboard"), "inst_backboard");
    board->setName("backBoard");
    const Rect box = board->getBounds();
    // A board at y 0 and 134 high gets its panel top at 26, leaving a window 108 high.
    _panelTop = box.y + BOARD_PLANK * box.height;
    _back = make<GlimWindow>(Rect{box.x, _panelTop, box.width, box.y + box.height - _panelTop});
    _back.as<GlimWindow>()->addChild(board);
    _fore = createFace(false);
}

Ref<GlimImage> ChallengeUI::rasterize(const Ref<clips::DisplayObject>& art, std::string_view path) const {
    auto image = make<GlimImage>(GlimUtils::displayObjectToTexture(art));
    setPositionFromInfo(getTransformFromProperty(path), image);
    return image;
}

ChallengeUI::Bar ChallengeUI::createBar(const BarArt& art) const {
    Bar bar;
    bar.fill = createImage(art.bar, art.barPart);
    bar.end = createImage(art.end, art.endPart);
    // The scale at which the art was placed counts as a full bar, and it need not be 1.
    bar.fullScale = bar.fill->scaleX();
    return bar;
}

void ChallengeUI::hideCommon(const Ref<clips::MovieClip>& clip) {
    // Both kinds of bar are hidden, whichever one this meter uses, so that neither is baked into
    // the face.
    for (const BarArt* art : {&NORMAL_BAR, &VAVE_BAR}) {
        hideElement(clip, art->barPart);
        hideElement(clip, art->endPart);
    }
    hideElement(clip, "inst_challengeCount");
    hideElement(clip, "inst_backboard");
}

Ref<GlimImage> ChallengeUI::createFace(bool success) const {
    const auto clip = success ? createMc(CLIP, FRAME_CLEARALL) : meterClip();
    hideCommon(clip);
    applyElements(_type, *clip);
    // Comes after applyElements, so that these settings have the last word. The text is hidden
    // because createSuccess adds it as live text, which can be reworded later.
    if (success) {
        hideElement(clip, "inst_text2");
        showElement(clip, "inst_complete_base");
    }
    return make<GlimImage>(GlimUtils::displayObjectToTexture(clip));
}

void ChallengeUI::createSuccess() {
    _success = make<GlimElementContainer>();
    _success->setVisible(false);
    const auto face = _success->addChild(createFace(true));
    _successText =
        _success->addChild(GlimTextRendered::fromTextField(createMc(CLIP, FRAME_CLEARALL)->field("inst_text2")));
    _successText->setText(L["CHALLENGE_COMPLETE"]);

    // The art is drawn around its origin, which is therefore the pivot of the stamp.
    const auto check = createMc("link_greenCheck_paint", 1);
    constexpr double CHECK_SCALE = 1.4;
    check->setScaleX(CHECK_SCALE);
    check->setScaleY(CHECK_SCALE);
    // The 1.4 is baked into the texture, so the stamp in playFanfare can end at a scale of 1.
    _successCheck = _success->addChild(make<GlimImage>(GlimUtils::displayObjectToTexture(check)));
    const Point faceSize = face->pictureSize();
    const Point checkSize = _successCheck->pictureSize();
    // The check's right edge meets the face's, and its centre lies a little above the middle. A
    // face of 200 by 100 with a check of 60 by 60 gives (170, 30).
    _successCheck->setPosition(faceSize.x - checkSize.x / 2, faceSize.y / 2 - checkSize.y / 3);
    _successCheck->setVisible(false);
}

// Adds from back to front: shade, back board, bar, face, counter, success group. The shade has to
// come before the back board to slide out from behind it.
void ChallengeUI::display() {
    // Let down, the shade still runs up behind the panel, where the top of the screen would cut it.
    constexpr double FAR = 1e4;
    // Far wider and taller than the meter, so that only its top edge cuts anything.
    const auto shade = make<GlimWindow>(Rect{-FAR, _panelTop, 2 * FAR, FAR});
    shade->addChild(_shade);
    add(shade);
    add(_back);
    displayMiddle();
    add(_fore);
    add(_count);
    add(_success);
}

void ChallengeUI::displayMiddle() {
    if (!getUsesProgress()) return;
    add(_progress.fill);
    add(_progress.end);
}

// ---- During play

void ChallengeUI::Bar::easeTo(double percent) {
    // With a fullScale of 0.8, 0.5 gives a target of 0.4, and 1.3 is held to 0.8.
    const double target = std::clamp(percent, 0.0, 1.0) * fullScale;
    // Old eases stop even if the bar already stands at the target, or they would carry it on to
    // their own.
    if (fillEaser) fillEaser->stop();
    if (endEaser) endEaser->stop();
    fillEaser.reset();
    endEaser.reset();
    const double current = fill->scaleX();
    if (current == target) return;

    // Where the fill's right edge lies at a given scale: x 10, no offset and a width of 200 give
    // 90 at 0.4. The cap eases between two such points in the same time as the fill, and so stays
    // on its end.
    const auto rightEnd = [&](double scale) {
        return fill->x() + fill->texture()->offsetX() + fill->texture()->width() * scale;
    };
    end->setY(fill->y());
    fillEaser = GenericEaser::ease(fill, PROGRESS_SECONDS)->addProp("scaleX", current, target);
    endEaser = GenericEaser::ease(end, PROGRESS_SECONDS)->addProp("x", rightEnd(current), rightEnd(target));
}

void ChallengeUI::setProgress(double percent, const std::string& text) {
    _progress.easeTo(percent);
    if (!text.empty()) _count->setText(text);
}

// The shade is gone once the meter has become a reminder, hence the check here and in hideShade.
void ChallengeUI::showShade() {
    if (_shade) _shade->show();
}

void ChallengeUI::hideShade() {
    if (_shade) _shade->hide();
}

void ChallengeUI::onClick() {
    _shade && _shade->getOpen() ? hideShade() : showShade();
}

void ChallengeUI::shake() {
    Shake::shake(this, Jitter::number(std::numbers::pi), 4, 0.2);
}

// ---- The objective is met

void ChallengeUI::showChallengeMet() {
    showShade();
    SoundEffects::play("challengeCompleteDropdown");
    TimeMan::callAfter({this, &ChallengeUI::playFanfare}, FANFARE_AT);
    TimeMan::callAfter({this, &ChallengeUI::showSuccess}, SUCCESS_FACE_AT);
    // The stamp opens the shade again if a click has closed it meanwhile.
    if (_shade) TimeMan::callAfter({_shade, &ChallengeShade::success}, SHADE_STAMP_AT);
    TimeMan::callAfter({this, &ChallengeUI::showClearAllCards}, REMINDER_AT);
}

void ChallengeUI::playFanfare() {
    startParticles();
    SoundEffects::play("challengeMet");
    // The check lies in the success group, which showSuccess reveals 0.1 seconds later, so the
    // start of its bounce isn't seen.
    _successCheck->setVisible(true);
    GenericEaser::ease(_successCheck, 0.3, GenericEaser::BOUNCE)->addProp("scaleX", 5, 1)->addProp("scaleY", 5, 1);
    GenericEaser::ease(_successCheck, 0.2)->addProp("alpha", 0, 1);
    if (const auto& board = TolvanePelmo::CurrentBoard) board->triggerChallengeComplete();
}

void ChallengeUI::startParticles() {
    // The group holds the face, the text and then the check, so index 2 puts a burst over the text
    // and under the check.
    constexpr int BENEATH_CHECK = 2;
    for (int index = 0; index < NUM_BURSTS; ++index) {
        const auto burst = [this, index] {
            const auto emitter = _success->addChildAt(make<GlimEmitter>(Particles::SmallBurstConfig), BENEATH_CHECK);
            emitter->setPosition(20 + 40 * index, 40);
            emitter->start(0.2);
        };
        // Bursts run from left to right at x 20, 60, 100, 140 and 180, between 0.3 and 0.5 seconds
        // after the fanfare.
        TimeMan::callAfter({this, burst}, 0.3 + 0.05 * index);
    }
}

void ChallengeUI::showSuccess() {
    _success->setVisible(true);
    GenericEaser::ease(_success, 0.2)->addProp("alpha", 0, 1);
}

void ChallengeUI::showClearAllCards() {
    const auto& board = TolvanePelmo::CurrentBoard;
    // Where clearing all cards isn't required, the meter keeps its success face and no reminder
    // follows.
    if (board && board->shouldUse52CardDeckRules() && GameSettings::Setting52Card_ClearAllCardsNotRequired) return;
    const double restY = toInt(y());
    // restY is handed along because y itself is 200 higher by the time the meter returns.
    const auto wait = [this, restY] { TimeMan::callAfter({this, [this, restY] { returnAsReminder(restY); }}, 0.2); };
    GenericEaser::ease(this, 0.3, GenericEaser::ACCEL, {this, wait})->addProp("y", restY, restY - RISE);
}

void ChallengeUI::returnAsReminder(double restY) {
    const auto& board = TolvanePelmo::CurrentBoard;
    // With the game over or the board gone, the meter stays up where it went.
    if (!board || board->GameOver) return;
    remove(_successCheck);
    _successText->setText(L["CLEAR_ALL_CARDS"]);
    // From here on a click or showShade does nothing.
    _shade.reset();
    // The bar and counter leave the display but are still held, so a late setProgress works on
    // them unseen.
    removeChildren();
    // The success group covers the whole page, so nothing between it and the back board would show.
    add(_back);
    add(_success);
    GenericEaser::ease(this, 0.3, GenericEaser::BOUNCE)->addProp("y", restY - RISE, restY);
}
