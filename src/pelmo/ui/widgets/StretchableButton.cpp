/*
 * Draws a dialog button from a ButtonFace and draws parts of it again whenever its width or letter
 * size has to change. The scale, label and options are kept for that, and fresh images take the
 * place of the old ones in the same spot of the child list. Letter sizes are fitted in the clip's
 * units and compared between buttons after multiplying by the vertical scale. A separate cycle
 * makes the button hop: each landing schedules the next hop, until the button is disabled, cleaned
 * up, taken off its parent or hands on a tap it had held. The resting height, set only during a
 * hop, tells the other methods that one is under way.
 */
#include "pelmo/ui/widgets/StretchableButton.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/widgets/ButtonFace.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "platform/Random.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SHORTEST_REST_SECONDS = 2;
constexpr double LONGEST_REST_SECONDS = 4;

} // namespace

std::string StretchableButton::getRandomButtonString() {
    return L["BUTTON_TEXT_RANDOM"];
}

std::string StretchableButton::getRandomBummerButtonString() {
    return L["BUTTON_TEXT_BUMMER_RANDOM"];
}

double StretchableButton::fittedTextSize(const NewDialogElementInfo& info, const std::string& labelText,
                                         const Options& options) {
    return ButtonFace::fittedTextSize(info.scale(), labelText, options);
}

// Hands one ButtonFace to the private constructor, so that all parts come from the same drawing.
StretchableButton::StretchableButton(const NewDialogElementInfo& info, const std::string& labelText,
                                     const TapCallback& onClick, const Options& options)
    : StretchableButton(ButtonFace(info.scale(), labelText, options), info.position(), onClick, options, info.scale(),
                        labelText) {}

// The English size is worked out from the member _labelText, because the parameter of nearly the
// same name has been moved from by then.
StretchableButton::StretchableButton(const ButtonFace& face, Point corner, const TapCallback& onClick,
                                     const Options& options, Point scale, std::string labelText)
    : ButtonBase(face.background, onClick, {.clickOnRelease = options.clickOnRelease, .offsetY = 2})
    , _scale(scale)
    , _labelText(std::move(labelText))
    , _options(options)
    , _caption(face.label)
    , _icon(face.icon)
    , _emptySocket(face.emptySocket)
    , _filledSocket(face.filledSocket)
    , _target(face.target)
    , _textSize(face.textSize)
    , _englishTextSize(ButtonFace::fittedTextSize(scale, LocalizedStrings::inEnglish(_labelText), options) * scale.y) {
    setLabel(face.caption);
    // The corner is the top left of the placeholder, while the position is that of the pivot,
    // hence the added offsets.
    setPosition(corner + Point{offsetX(), offsetY()});
    for (const auto& image : {face.label, face.icon, _emptySocket, _filledSocket}) {
        if (image) addChild(image);
    }
    if (options.jiggly) scheduleHop();
}

void StretchableButton::matchLetters(const std::vector<Ref<StretchableButton>>& buttons) {
    // Heights within this share of each other count as one.
    constexpr double SAME_HEIGHT = 0.01;
    for (const auto& button : buttons) {
        // Buttons of heights 1, 1 and 1.5 with letters of 24, 20 and 30 end at 20, 20 and 30: the
        // third has no other of its height.
        double smallest = button->drawnTextSize();
        for (const auto& other : buttons) {
            if (std::abs(other->_scale.y - button->_scale.y) <= SAME_HEIGHT * button->_scale.y)
                smallest = std::min(smallest, other->drawnTextSize());
        }
        button->limitDrawnTextSize(smallest);
    }
}

void StretchableButton::limitDrawnTextSize(double size) {
    // Less than this is the same size.
    constexpr double ALIKE = 0.05;
    // Letters are only ever made smaller here.
    if (!_caption || drawnTextSize() <= size + ALIKE) return;
    // The limit goes into a copy, so _options keeps the original one. A later stretchWithin or
    // widenTo draws from _options and can undo the matching, so matchLetters belongs after them.
    Options options = _options;
    // Back into the clip's units: 24 on a button with a vertical scale of 1.5 is 16.
    options.largestTextSize = size / _scale.y;
    ButtonFace face(_scale, _labelText, options);
    swapPart(_caption, face.label);
    swapPart(_icon, face.icon);
    _textSize = face.textSize;
}

void StretchableButton::swapPart(Ref<GlimImage>& old, const Ref<GlimImage>& fresh) {
    // A part missing from either face leaves things as they are.
    if (!old || !fresh) return;
    fresh->setColorTransform(old->colorTransform());
    // Taking the old part's index keeps the drawing order.
    addChildAt(fresh, getChildIndex(old));
    old->removeFromParent();
    GlimUtils::disposeAtlases(old);
    old = fresh;
}

void StretchableButton::stretchWithin(double left, double right) {
    // Less than this is the same size, and widths are tried this far apart.
    constexpr double ALIKE = 0.05;
    constexpr double STEP = 2;
    const double wanted = _englishTextSize - ALIKE;
    if (!_caption || drawnTextSize() >= wanted || right - left <= width()) return;
    // The width at a horizontal scale of 1, from which any tried width is turned into a scale.
    const double designedWidth = width() / _scale.x;
    // Only measures; nothing is drawn until the width is settled.
    const auto sizeAt = [&](double across) {
        return ButtonFace::fittedTextSize({across / designedWidth, _scale.y}, _labelText, _options) * _scale.y;
    };
    // From 100 in a span of 105 the widths tried are 100, 102 and 104, and 105 is taken if those
    // fall short.
    double across = width();
    while (across < right - left && sizeAt(across) < wanted) across = std::min(across + STEP, right - left);
    redrawAcross(across);
    // The middle stays unless the span's ends move it.
    const double middle = std::clamp(x(), left + across / 2, right - across / 2);
    // The width never exceeds the span, so the bounds of the clamp cannot cross. A button 100 wide
    // at 100, in a span from 60 to 200, moves to 110.
    setX(middle);
}

void StretchableButton::widenTo(double across) {
    const double before = width();
    if (!_caption || across <= before) return;
    redrawAcross(across);
    // Going from 200 to 260 moves the middle 30 to the left, which leaves the right end in place.
    setX(x() + (before - across) / 2);
}

void StretchableButton::redrawAcross(double across) {
    // Has to be read before the background is replaced: 300 wide at scale 1.5 is 200 by design, so
    // 250 across gives 1.25.
    _scale.x = across / (width() / _scale.x);
    ButtonFace face(_scale, _labelText, _options);
    // Held here so that its atlases can be disposed of once the new background is in.
    const Ref<GlimImage> old = background();
    replaceBackground(face.background);
    GlimUtils::disposeAtlases(old);
    swapPart(_caption, face.label);
    swapPart(_icon, face.icon);
    swapPart(_emptySocket, face.emptySocket);
    swapPart(_filledSocket, face.filledSocket);
    _target = face.target;
    _textSize = face.textSize;
}

void StretchableButton::enable(bool animate) {
    ButtonBase::enable(animate);
    if (animate) hop();
}

void StretchableButton::disable() {
    ButtonBase::disable();
    stopHopping();
}

void StretchableButton::cleanup() {
    stopHopping();
    GlimUtils::disposeAtlases(this);
    ButtonBase::cleanup();
}

void StretchableButton::onClickButtonUp(MouseEvent& event) {
    // The event is copied for onHopEnded; a second tap in the same hop replaces the first.
    if (_restingY) {
        _heldTap = event;
    } else {
        ButtonBase::onClickButtonUp(event);
    }
}

void StretchableButton::setSocketFilled(bool filled) {
    if (!_filledSocket) return;
    _filledSocket->setVisible(filled);
    _emptySocket->setVisible(!filled);
}

Point StretchableButton::getIconCenter() const {
    return localToGlobal(_target);
}

void StretchableButton::scheduleHop() {
    // A draw of 0.25 gives a rest of 2.5 seconds.
    const double rest = std::lerp(SHORTEST_REST_SECONDS, LONGEST_REST_SECONDS, platform::Random::next());
    TimeMan::callAfter({this, &StretchableButton::hop}, rest, 1, true);
}

void StretchableButton::hop() {
    // enable can call this while a hop is still scheduled, and without the cancel two cycles would
    // run side by side.
    TimeMan::cancelCall({this, &StretchableButton::hop}, true);
    // In mid-air y() is not the resting height, so it must not be recorded again.
    if (_restingY) return;
    _restingY = y();
    const int version = platform::Random::next() < 0.5 ? 0 : 1;
    _hop = ButtonUtils::jumpButton(this, version, {this, &StretchableButton::onHopEnded}, false);
}

void StretchableButton::onHopEnded() {
    _restingY.reset();
    // A held tap is handed on instead of scheduling another hop, so the hopping ends here until
    // enable starts it again.
    if (auto tap = std::exchange(_heldTap, {})) return ButtonBase::onClickButtonUp(*tap);
    // The scheduler would otherwise keep a discarded button alive for ever.
    if (parent()) scheduleHop();
}

void StretchableButton::stopHopping() {
    TimeMan::cancelCall({this, &StretchableButton::hop}, true);
    // A tap that was waiting for the landing is dropped, not delivered.
    _heldTap.reset();
    if (_hop) _hop->terminate();
    // Stopped in the air, the button goes back to the height it left.
    if (const auto restingY = std::exchange(_restingY, {})) setY(*restingY);
}
