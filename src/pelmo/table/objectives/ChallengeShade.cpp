// Building and sliding the objective's shade.
#include "pelmo/table/objectives/ChallengeShade.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Shares of the picture's height.
constexpr double HANDLE = 0.2;
constexpr double PADDING = 0.05;
// Rolled up out of sight: a part left showing would be cut by the top of the screen and lie half under the panel.
constexpr double ROLLED_UP = 1;
constexpr double CHECK_SIZE = 0.7;
constexpr double CHECK_MIDDLE = 0.6;

constexpr double CHECK_ALPHA = 0.4;
constexpr double STAMP_SCALE = 5;
constexpr double STAMP_SECONDS = 0.3;

} // namespace

ChallengeShade::ChallengeShade(const std::string& description) {
    setName("shade");
    const auto clip = ClipLayout::createClip("link_challengeShade", 1);
    const auto field = clip->field("inst_challenge_txt");
    const auto text = GlimTextRendered::fromTextField(field);
    text->setText(description);
    // The live text above replaces this field, which would otherwise be drawn into the picture as
    // well.
    field->setVisible(false);
    _shade = addChild(make<GlimImage>(GlimUtils::displayObjectToTexture(clip)));

    // The text ends 5% of the height above the handle. A picture 400 high with text 60 high puts
    // its top at 400 * 0.75 - 60 = 240.
    _textTop = height() * (1 - PADDING - HANDLE) - text->textHeight();
    addChild(text)->setY(_textTop);
    _closedY = toInt(-ROLLED_UP * height());
    setY(_closedY);
    createSuccess();
}

double ChallengeShade::height() const {
    return _shade->texture()->height();
}

void ChallengeShade::createSuccess() {
    const Rect picture = _shade->texture()->getBounds();
    // Drawn around its origin.
    const auto check = ClipLayout::createClip("link_greenCheck", 1);
    const Rect size = check->bounds();
    // Each axis is fitted by itself to 70% of the picture, so the check may be stretched. Scaling
    // the clip and not the image leaves the image's scale at 1, where the stamp ends.
    check->setScaleX(CHECK_SIZE * picture.width / size.width);
    check->setScaleY(CHECK_SIZE * picture.height / size.height);
    _success = addChild(make<GlimImage>(GlimUtils::displayObjectToTexture(check)));
    _success->setPosition(picture.center().x, CHECK_MIDDLE * picture.height);
    _success->setVisible(false);
}

// Turns a y of the parent into the shade's own y. With the 400 high picture and its text at 240, a
// value of 90 gives 90 - 240 + 20 = -130, so the text starts at 110, 20 below the value. It only
// stores the result: a shade already open stays put until it is next shown.
void ChallengeShade::setOpenY(double value) {
    _openY = toInt(value - _textTop + PADDING * height());
}

void ChallengeShade::show() {
    if (std::exchange(_open, true)) return;
    SoundEffects::play("holeChallengeUIOpen");
    // Two slides would fight over y. The new one starts from the present y, so a shade turned back
    // midway doesn't jump.
    if (_slide) _slide->terminate();
    _slide = GenericEaser::ease(this, 0.5, GenericEaser::ELASTIC)->addProp("y", y(), _openY);
}

void ChallengeShade::hide() {
    if (!std::exchange(_open, false)) return;
    SoundEffects::play("holeChallengeUIClose");
    if (_slide) _slide->terminate();
    _slide = GenericEaser::ease(this, 0.3, Back(0.5))->addProp("y", y(), _closedY);
}

void ChallengeShade::success() {
    // The check's visibility doubles as the record that the stamp was made; nothing here hides it
    // again.
    if (_success->visible()) return;
    // Does nothing when the shade is already open.
    show();
    _success->setVisible(true);
    GenericEaser::ease(_success, STAMP_SECONDS, GenericEaser::BOUNCE)
        ->addProp("scaleX", STAMP_SCALE, 1)
        ->addProp("scaleY", STAMP_SCALE, 1);
    GenericEaser::ease(_success, STAMP_SECONDS)->addProp("alpha", 0, CHECK_ALPHA);
}
