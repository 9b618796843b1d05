// A row's stickers, time and taps.
#include "pelmo/screens/collections/CollectionListItem.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/screens/collections/CollectionLook.h"
#include "pelmo/screens/collections/NewQuestableDialog.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Builds and runs one set's row. The constructor puts up the background, reward, spinner and time;
// setupNextImage() then adds one sticker per call. Two counters track this: _numSetUp counts the
// slots tried, _numShown those that got a picture. loadImages() tries the gaps again, and the
// spinner leaves once every picture is shown. Presses on stickers pass through onTap(), which
// separates taps from drags.
constexpr Point STICKER_OFFSET{40, 40};
constexpr Point COUNT_PLACE{26, 4};
constexpr double MISSING_SCALE = 0.75;
constexpr double DRAG_DISTANCE = 20;
constexpr double SPINNER_TURN_SECONDS = 2;

} // namespace

// _recurring reads the member _set, since the parameter has been moved from by then. It is true
// when the set shows no main reward, or when the main and recurring rewards match in both item and
// quantity.
CollectionListItem::CollectionListItem(NewDialogBase& dialog, Ref<PlayerCollection> set,
                                       const Ref<GlimTexture>& background, Ref<GlimFont> numberFont)
    : _dialog(&dialog)
    , _set(std::move(set))
    , _numberFont(std::move(numberFont))
    , _recurring(!_set->showMainReward() || (_set->rewardItemID == _set->rewardItemIDRecurring &&
                                             _set->rewardQuantity == _set->rewardQuantityRecurring)) {
    setName(_set->getCollectionTypeString() + "Set");
    addImage(background);
    setRewardImage();
    if (!finishedLoading()) addSpinner();
    _endsIn = addChild(dialog.createLiveTextField(LAYOUT, "inst_endsText"));
    updateEndsIn();
}

// Adds a part's place within the arrow to the arrow's own place. The dialog must still be alive.
Point CollectionListItem::placeOf(const std::string& part) const {
    const auto dialog = _dialog.lock();
    return dialog->getElementPosition("inst_arrow") + dialog->getElementPosition("inst_arrow." + part);
}

void CollectionListItem::addSpinner() {
    _spinner = addImage(_dialog.lock()->prepareComponent("link_spinnerFade"));
    _spinner->setName("loading");
    _spinner->setPosition(placeOf("inst_spinner"));
}

void CollectionListItem::removeSpinner() {
    if (_spinner) std::exchange(_spinner, {})->removeFromParent();
}

void CollectionListItem::updateEndsIn() {
    const int seconds = toInt(_set->timeLeft());
    _endsIn->setText(CollectionLook::endsInText(seconds));
    // Reschedules itself each second only while less than 48 hours remain: 172799 seconds tick,
    // 172800 do not. At zero the text says that the set has ended and the calls stop.
    if (seconds > 0 && seconds < CollectionLook::TICKING_SECONDS)
        TimeMan::callAfter({this, &CollectionListItem::updateEndsIn}, 1);
}

// Call this only while finishedSetup() is false, as _numSetUp is used as an index into the set's
// items.
void CollectionListItem::setupNextImage() {
    Log::info("setting up CollectionItem " + std::to_string(_set->id) + " " + std::to_string(_numSetUp));
    // Only now is the row on the stage, without which the turning would end at once.
    if (_numSetUp == 0) {
        const auto turn = GenericEaser::ease(_spinner, SPINNER_TURN_SECONDS, GenericEaser::LINEAR);
        turn->addProp("rotation", 0, 360)->Repeat = true;
        // It may stand as long as the pictures are slow to come: ambient motion.
        _spinner->setAmbient(true);
    }
    // The slot counts as tried even if its picture is not there yet; loadImages() comes back for
    // it.
    addIcon(_numSetUp++);
}

void CollectionListItem::loadImages() {
    // Goes only as far as the slots already tried; the rest belong to setupNextImage(), whose
    // counter must not be overtaken.
    for (size_t index = 0; index < _numSetUp; ++index) {
        if (!_icons[index]) addIcon(index);
    }
}

void CollectionListItem::addIcon(size_t index) {
    const Collectable& item = _set->items()[index];
    const auto icon = _icons[index] = StickerIcon::create(item, true);
    // The slot stays empty and _numShown unchanged, so the spinner stays and a later loadImages()
    // can fill it.
    if (!icon) return;
    const int quantity = item.getCollectionItem().quantity();
    // Slots count from 0 and the clip's parts from 1: index 0 stands at "inst_item1".
    addChild(icon)->setPosition(placeOf("inst_item" + std::to_string(index + 1)) + STICKER_OFFSET);
    icon->setScale(quantity == 0 ? MISSING_SCALE : 1);
    icon->addCount(_numberFont, COUNT_PLACE);
    icon->setCount(quantity);
    if (item.strokeColor()) icon->startAmbientAnimation();
    onTap(icon, {this, [this, index] { onClickSticker(index); }});
    ++_numShown;
    // The last picture to arrive takes the spinner away, whether it came in the first pass or
    // later.
    if (finishedLoading()) removeSpinner();
}

void CollectionListItem::showError() {
    // Only the first call adds the message and logs.
    if (std::exchange(_showingError, true)) return;
    Log::warning("Failed to load Icons for Collection " + std::to_string(_set->id));
    addChild(_dialog.lock()->createLiveTextField(LAYOUT, "inst_error"))->setText(L["LOAD_FAILED_TRY_AGAIN"]);
    removeSpinner();
}

// A press that went on to drag the list is no tap.
void CollectionListItem::onTap(const Ref<GlimElement>& element, const Callback<>& action) {
    const auto onPress = [this](MouseEvent& event) { _pressY = event.stageY(); };
    const auto onRelease = [this, action](MouseEvent& event) {
        // Taking the value also clears it, so each press serves one release. A release whose press
        // did not begin on a sticker of this row finds nothing and is ignored.
        const auto pressY = std::exchange(_pressY, {});
        if (!pressY || MapView::port().holeSummaryOpen()) return;
        // Both points are converted to the row's own units, so the limit follows its scale. In a
        // row drawn at half size, 8 window pixels are 16 units and still a tap, while 12 are 24
        // and a drag.
        const double dragged = globalToLocal({0, event.stageY()}).y - globalToLocal({0, *pressY}).y;
        if (std::abs(dragged) < DRAG_DISTANCE) action();
    };
    keep(element->addEventListener(MouseEvent::MOUSE_DOWN, {this, onPress}));
    keep(element->addEventListener(MouseEvent::MOUSE_UP, {this, onRelease}));
}

void CollectionListItem::onClickSticker(size_t index) {
    make<NewQuestableDialog>(_set->items()[index])->show();
    SoundEffects::play(SoundEffects::Button);
}

void CollectionListItem::cleanup() {
    // A pending tick would otherwise call into a row that has been taken apart.
    TimeMan::cancelCall({this, &CollectionListItem::updateEndsIn});
    for (auto& icon : _icons) {
        if (icon) std::exchange(icon, {})->cleanup();
    }
    _dialog.reset();
    removeChildren();
    removeFromParent();
}
