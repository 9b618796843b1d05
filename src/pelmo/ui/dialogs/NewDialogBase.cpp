// Building a dialog's frame, and its way onto the screen and off it.
#include "pelmo/ui/dialogs/NewDialogBase.h"

#include "base/HeldCallback.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/RayEffectAnimation.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

// The designed size of the letters of a dialog's buttons. A title that fits on one line in letters as large stays on
// one line.
double buttonLetters() {
    static const double size = [] {
        const auto field = clips::Library::create("link_short_btn", "plain")->field("inst_text");
        return field->designedSize().value_or(field->textFormat().size);
    }();
    return size;
}

constexpr double DROP_IN_SECONDS = 0.5;
constexpr double FLY_OUT_SECONDS = 0.2;
constexpr double INFO_REST_SECONDS = 0.5;
constexpr int MAX_BULBS_A_SIDE = 9;
// How far down the top bar's counters reach. A title plate of two lines stands tall enough to meet them.
constexpr double TOP_BAR_CLEARANCE = 70;
constexpr double BOTTOM_MARGIN = 8;

void hide(const Ref<clips::DisplayObject>& part) {
    if (part) part->setVisible(false);
}

bool isRedTrim(const std::string& name) {
    return name.find("inst_redTrim") != std::string::npos || name.find("inst_redStrip") != std::string::npos;
}

} // namespace

NewDialogBase::NewDialogBase(NewDialogStyle dialogStyle)
    : DialogComponents(dialogStyle.darkenBehindDialog, dialogStyle.closeOpenDialogs)
    , _dialogStyle(std::move(dialogStyle)) {
    setSuppressAddBlur(_dialogStyle.isSibling);
}

NewDialogBase::NewDialogBase(std::string_view layoutClip, const clips::Frame& frame)
    : NewDialogBase(NewDialogStyle::createDialogStyleFromMovieClip(layoutClip, frame)) {}

void NewDialogBase::setDialogTitle(const std::string& title, bool allCaps) {
    _dialogTitle = allCaps ? LocalizedStrings::toUpperCase(title) : title;
}

// ---- Building

void NewDialogBase::createDialog() {
    const auto& wideFrame = _dialogStyle.backgroundFrameNumberWide;
    const bool wide = wideFrame && TolvanePelmo::isWideScreen();
    _baseClip = createClip(_dialogStyle.backgroundClip(), wide ? *wideFrame : _dialogStyle.backgroundFrameNumber);
    prepareDialogElements();
    installBackground(_baseClip);
    createDialogElements();
    matchButtonLetters();
    if (_dialogStyle.dialogEffectStyle)
        _dialogRayAnimation = prepareAndInstallRayAnimation(*_dialogStyle.dialogEffectStyle);
    _baseClip.reset();
}

// A button whose words shrank below their English size first grows into the room that it has across: the frame's
// inside, short of the buttons beside it. Then the dialog's buttons of one height read alike, each fitted to its own
// label as far as the smallest needs.
void NewDialogBase::matchButtonLetters() {
    // From the edge of the frame's picture to where a button may reach: the picture runs 40 past the rim, and the
    // cream inside begins 40 within it. And between two buttons side by side.
    constexpr double FRAME_MARGIN = 88;
    constexpr double GAP = 16;
    const auto spanOf = [](const ButtonBase& button) {
        return Rect{button.x() - button.offsetX(), button.y() - button.offsetY(), button.width(), button.height()};
    };
    std::vector<Ref<StretchableButton>> buttons;
    for (const auto& button : _buttonsAdded) {
        if (auto stretchable = button.as<StretchableButton>()) buttons.push_back(std::move(stretchable));
    }
    if (_dialogBackground) {
        const Rect frame = _dialogBackground->getBounds(Ref<GlimElement>(this));
        for (const auto& button : buttons) {
            if (button->parent() != this || button->rotation() != 0) continue;
            const Rect own = spanOf(*button);
            double left = frame.x + FRAME_MARGIN;
            double right = frame.right() - FRAME_MARGIN;
            for (const auto& other : _buttonsAdded) {
                if (other == button || other->parent() != this || !other->visible()) continue;
                const Rect beside = spanOf(*other);
                if (beside.bottom() <= own.y || beside.y >= own.bottom()) continue;
                if (beside.x + beside.width / 2 < own.x + own.width / 2) {
                    left = std::max(left, beside.right() + GAP);
                } else {
                    right = std::min(right, beside.x - GAP);
                }
            }
            // A button already past the room keeps its place.
            if (left <= own.x && right >= own.right()) button->stretchWithin(left, right);
        }
    }
    StretchableButton::matchLetters(buttons);
}

void NewDialogBase::installBackground(const Ref<clips::MovieClip>& clip) {
    _dialogBackground = addChild(make<GlimImage>(autoreleaseTexture(GlimUtils::displayObjectToTexture(clip))));
    _dialogBackground->setName("background");
    _dialogBackground->setLabel(_dialogTitle);
}

void NewDialogBase::prepareDialogElements() {
    if (!_baseClip) return;
    takeBulbPlaces();
    if (!_dialogStyle.showRedTrim) {
        for (const auto& part : _baseClip->children()) {
            if (isRedTrim(part->name())) hide(part);
        }
    }
    _infoSpot = takeButtonSpot("info_button");
    _exitSpot = takeButtonSpot("close_button");
    writeTitle();
}

Ref<clips::DisplayObject> NewDialogBase::framePart(const std::string& name) const {
    if (auto part = _baseClip->getChildByName(name)) return part;
    return _baseClip->getChildByName(name + "_" + _dialogStyle.backgroundFrameNumber.toString());
}

void NewDialogBase::takeBulbPlaces() {
    for (const char* side : {"bulb_L", "bulb_R"}) {
        for (int number = 1; number <= MAX_BULBS_A_SIDE; ++number) {
            const auto bulb = _baseClip->getChildByName(side + std::to_string(number));
            if (bulb) _bulbPlaces.push_back(bulb->position());
            hide(bulb);
        }
    }
    hide(_baseClip->getChildByName("left_bulbs"));
    hide(_baseClip->getChildByName("right_bulbs"));
}

std::optional<NewDialogBase::ButtonSpot> NewDialogBase::takeButtonSpot(const std::string& name) {
    const auto part = framePart(name);
    if (!part) return {};
    hide(part);
    return ButtonSpot{part->className(), part->position(), readElementScale(part)};
}

void NewDialogBase::writeTitle() {
    if (!_dialogStyle.showTitle) _dialogTitle.clear();
    const auto field = framePart("inst_titleText").as<clips::TextField>();
    const auto box = _baseClip->getChildByName("inst_titleText_bounds");
    const auto twoLines = framePart("inst_titleTwoLines").as<clips::Sprite>();
    // The frame's bounds take in hidden parts too, so the unused plate leaves the clip before it is drawn.
    const auto dropTwoLines = [&] {
        if (twoLines) twoLines->removeFromParent();
    };
    if (field && !_dialogTitle.empty()) {
        if (std::abs(field->rotation()) < 1) field->setRotation(0);
        Util::setText(field, _dialogTitle);
        const bool breakable = _dialogTitle.find(' ') != std::string::npos;
        if (twoLines && breakable && ClipLayout::shrankTooFar(*field, buttonLetters())) {
            writeTitleOnTwoLines(*twoLines, *field);
            measureTallTitle(*twoLines);
            hide(field);
            hide(_baseClip->getChildByName("inst_titlePlate"));
        } else {
            if (_cutTitle) Util::setCutText(field, _dialogTitle);
            dropTwoLines();
            centerTextInBounds(field, box);
        }
    } else {
        dropTwoLines();
        hide(field);
        hide(_baseClip->getChildByName("inst_titlePlate"));
    }
    hide(box);
}

// The frame's bounds keep as much room below it as they reach above it, so they do not tell where its foot is.
void NewDialogBase::measureTallTitle(const clips::Sprite& plate) {
    const auto ribbon = plate.getChildByName("inst_titlePlate");
    const auto foot = _baseClip->getChildByName("inst_frameFoot");
    if (ribbon && foot) _tallTitle = TallTitle{ribbon->getBounds(*_baseClip).y, foot->getBounds(*_baseClip).bottom()};
}

void NewDialogBase::writeTitleOnTwoLines(clips::Sprite& plate, clips::TextField& oneLine) {
    const auto field = plate.getChildByName("inst_titleText").as<clips::TextField>();
    const auto box = plate.getChildByName("inst_titleText_bounds");
    const std::string lines = ClipLayout::breakInTwo(oneLine, _dialogTitle);
    _cutTitle ? Util::setCutText(field, lines) : Util::setText(field, lines);
    centerTextInBounds(field, box);
    hide(box);
}

void NewDialogBase::createDialogElements() {
    if (_dialogStyle.showBorderLights) addBorderLights();
    if (_dialogStyle.showCloseButton) addExitButton();
    if (_dialogStyle.showInfoButton) {
        const Point corner = backgroundBounds().topLeft();
        _infoButton = addFrameButton(_infoSpot.value_or(ButtonSpot{"link_infoButton", corner}), "info",
                                     {this, &NewDialogBase::onClickInfo});
    }
}

void NewDialogBase::addExitButton() {
    const Point corner{backgroundBounds().right(), backgroundBounds().top()};
    _exitButton = addFrameButton(_exitSpot.value_or(ButtonSpot{"link_closeButton", corner}), "close",
                                 {this, &NewDialogBase::onClickClose});
}

Ref<ButtonBase> NewDialogBase::addFrameButton(const ButtonSpot& spot, const std::string& name,
                                              const Callback<>& onClick) {
    NewDialogElementInfo size;
    size.setScale(spot.scale);
    const auto texture = prepareComponent(spot.linkage, 1, {}, &size);
    const ButtonBaseOptions options{
        .disableOnClick = true, .backgroundOffset = -texture->getBounds().topLeft(), .offsetY = 2};
    auto button = addChild(make<ButtonBase>(make<GlimImage>(texture), onClick, options));
    button->setName(name);
    button->setPosition(spot.position.x + texture->width() / 2, spot.position.y);
    button->expandHitArea();
    _buttonsAdded.push_back(button);
    return button;
}

void NewDialogBase::addBorderLights() {
    const auto lights = createLightGroup("border_lights", NewLightGroup::BULB_ANIMATION_ALTERNATE);
    for (const Point place : _bulbPlaces) {
        const auto bulb = addChild(lights->addBulbMovie());
        bulb->setPosition(place - NewLightGroup::bulbMovieOffset());
        bulb->setInteractive(false);
    }
    lights->startBulbAnimations();
}

Rect NewDialogBase::backgroundBounds() const {
    return _dialogBackground ? _dialogBackground->texture()->getBounds().translated(_dialogBackground->position())
                             : Rect{};
}

// ---- Coming

void NewDialogBase::show(const Callback<>& onShow) {
    if (showing() || isClosing()) return;
    const Ref<NewDialogBase> self = this;
    createDialog();
    DialogBase::show();
    if (showing()) animateDialogIn(onShow);
}

void NewDialogBase::queue(const Callback<>& onShow) {
    NewDialogQueue::queueDialog(this, onShow);
}

Point NewDialogBase::restingPosition() const {
    const Rect background = backgroundBounds();
    const int top = toInt((AppBase::ScreenHeight - background.height) / 2 - background.y);
    double y = top - _dialogStyle.verticalOffset;
    // The dialog moves down for a tall title plate, as far as the screen leaves room below it.
    if (_tallTitle) {
        const double room = std::max(AppBase::ScreenHeight - BOTTOM_MARGIN - (y + _tallTitle->frameFoot), 0.0);
        y += std::clamp(TOP_BAR_CLEARANCE - (y + _tallTitle->plateTop), 0.0, room);
    }
    return {(AppBase::ScreenWidth - background.width) / 2 - background.x + _dialogStyle.horizontalOffset, y};
}

void NewDialogBase::animateDialogIn(const Callback<>& onShow) {
    dropTo(restingPosition(), onShow);
}

void NewDialogBase::dropTo(Point position, const Callback<>& onShow) {
    SoundEffects::play("rocket");
    setPosition(position);
    const Callback<> arrive{this, [this, shown = heldBy(this, onShow)] {
                                shown();
                                if (!isClosing()) onDialogReady();
                            }};
    // Shown as a hole ends, the drop would be dropped with the game clock's listeners before it began; shown while the
    // clock stands, as over a hole's pause menu, it would wait above the screen, its darkening taking every tap.
    if (_noOpeningAnimation || TimeMan::isClearing() || TimeMan::isPaused()) return arrive();
    _landing = {this, [this, position, arrive] {
                    _clearing.reset();
                    if (_easeIn) setPosition(position);
                    stopTween(_easeIn);
                    arrive();
                }};
    _easeIn = GenericEaser::ease(this, DROP_IN_SECONDS, GenericEaser::BOUNCE, _landing)
                  ->addProp("y", -toInt(backgroundBounds().height), position.y);
    // A hole that ends drops every tween of the game clock, this one too, and would leave the dialog above the screen.
    _clearing = TimeMan::addEventListener(TimeMan::CLEAR, {this, &NewDialogBase::landAtOnce});
}

void NewDialogBase::landAtOnce() {
    std::exchange(_landing, {})();
}

void NewDialogBase::onDialogReady() {
    for (const auto& box : _bulletTextBoxComponentsAdded) box->startBulbAnimation();
    for (const auto& rays : _rayAnimationsAdded) {
        rays->setVisible(true);
        rays->start();
    }
}

// ---- Going

bool NewDialogBase::showingCloseButton() const {
    return _exitButton && _exitButton->parent() && _exitButton->visible();
}

void NewDialogBase::onClickClose() {
    // The button calls back a moment after its tap, when something else may have closed the dialog.
    if (isClosing()) return;
    _closedWithCloseButton = true;
    close();
}

void NewDialogBase::onClickInfo() {
    if (isClosing()) return;
    TimeMan::callAfterThroughClear({this, &NewDialogBase::enableInfoButton}, INFO_REST_SECONDS);
    _onInfoFunction();
}

void NewDialogBase::enableInfoButton() {
    if (_infoButton) _infoButton->enable();
}

void NewDialogBase::close(const Callback<>& onClose) {
    const Ref<NewDialogBase> self = this;
    DialogBase::close();
    _onCloseFunction.callOnce();
    _clearing.reset();
    _landing = {};
    stopTween(_easeIn);
    animateDialogOut(onClose);
}

void NewDialogBase::animateDialogOut(const Callback<>& onHidden) {
    const Callback<> finish{this, [this, hidden = heldBy(this, onHidden)] {
                                hidden();
                                if (!_cleanedUp) cleanup();
                            }};
    if (_noClosingAnimation || !_dialogBackground || TimeMan::isClearing()) return finish();
    _noClosingAnimation = true;
    _leaving = {this, [this, finish] {
                    _clearing.reset();
                    stopTween(_easeOut);
                    finish();
                }};
    _easeOut = GenericEaser::ease(this, FLY_OUT_SECONDS, GenericEaser::ACCEL, {this, &NewDialogBase::leaveAtOnce})
                   ->addProp("y", y(), -toInt(backgroundBounds().height));
    // A hole that ends drops this tween too, and would leave the dialog on the screen for good.
    _clearing = TimeMan::addEventListener(TimeMan::CLEAR, {this, &NewDialogBase::leaveAtOnce});
}

void NewDialogBase::leaveAtOnce() {
    std::exchange(_leaving, {})();
}

void NewDialogBase::cleanup() {
    if (std::exchange(_cleanedUp, true)) return;
    const Ref<NewDialogBase> self = this;
    DialogComponents::cleanup();
    for (const auto& rays : std::exchange(_rayAnimationsAdded, {})) rays->stop();
    _dialogRayAnimation.reset();
    _dialogBackground.reset();
    _exitButton.reset();
    _infoButton.reset();
    _hudState.reset();
    _onCloseFunction = _onInfoFunction = nullptr;
}

// ---- Rays

Ref<RayEffectAnimation> NewDialogBase::prepareRayAnimation(const NewRayEffectStyle& animStyle,
                                                           std::string_view tagName) {
    auto rays = RayEffectAnimation::createRewardAnimationFromStyle(animStyle);
    if (const auto* info = getElementInfo(tagName)) {
        setElementScale(rays, info->scale());
        rays->setPosition(info->bounds.center());
    } else {
        const Point middle = backgroundBounds().center();
        rays->setPosition(middle.x + animStyle.horizontalOffset, middle.y + animStyle.verticalOffset);
    }
    rays->setVisible(false);
    _rayAnimationsAdded.push_back(rays);
    return rays;
}

Ref<RayEffectAnimation> NewDialogBase::prepareAndInstallRayAnimation(const NewRayEffectStyle& animStyle,
                                                                     std::string_view tagName) {
    return addChildAt(prepareRayAnimation(animStyle, tagName), animStyle.onTop ? numChildren() : 0);
}

void NewDialogBase::startRayAnimation(bool fadeAnimation) {
    if (_dialogRayAnimation) _dialogRayAnimation->start(fadeAnimation);
}

void NewDialogBase::stopRayAnimation(bool fadeAnimation) {
    if (_dialogRayAnimation) _dialogRayAnimation->stop(fadeAnimation);
}

void NewDialogBase::surgeRayAnimation() {
    if (_dialogRayAnimation) _dialogRayAnimation->raySurge();
}
