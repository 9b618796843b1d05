// A one-line banner at the top of the screen.
#include "pelmo/ui/notices/GenericNotification.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double EXIT_OVERSHOOT = 100;
constexpr double WAIT_AFTER_CLEAR = 0.5;
constexpr double DIALOG_WATCH_SECONDS = 0.25;
// At least this much room is left between the banner and the counters at either side.
constexpr double COUNTER_GAP = 12;

} // namespace

GenericNotification::GenericNotification(std::string text, std::optional<uint32_t> color)
    : _text(std::move(text))
    , _color(color) {}

void GenericNotification::queueGenericNotification(std::string text, std::optional<uint32_t> color) {
    make<GenericNotification>(std::move(text), color)->queue();
}

void GenericNotification::queue() {
    _queueID =
        TopBarMessageQueue::addToQueue({this, &GenericNotification::startNotification},
                                       {this, &GenericNotification::onCutShort}, TopBarMessageQueue::MED_HIGH_PRIORITY);
}

void GenericNotification::init() {
    build("link_slideIn");
    setLabel(_text);
}

void GenericNotification::build(const char* linkage) {
    removeChildren();
    GlimUtils::disposeAtlases(this);
    const auto clip = ClipLayout::createClip(linkage);
    const auto field = clip->field("inst_text1");
    if (_color) field->setTextColor(*_color);
    Util::setText(field, _text);
    if (const auto bounds = clip->find("inst_textRect")) ClipLayout::centerTextInBounds(field, bounds);

    const auto texture = GlimUtils::displayObjectToTexture(clip);
    addImage(texture)->setOffsetX(texture->getBounds().center().x);
    _imageHeight = texture->height();
    _imageWidth = texture->width();
}

void GenericNotification::startNotification() {
    _clearing = TimeMan::addEventListener(TimeMan::CLEAR, {this, &GenericNotification::onTimemanClear});
    dropWhenClear();
}

// The banner would lie over an open dialog's title and close button, so it keeps its turn until the dialog has gone.
void GenericNotification::dropWhenClear() {
    if (dialogStandsOpen()) {
        TimeMan::callAfter({this, &GenericNotification::dropWhenClear}, DIALOG_WATCH_SECONDS);
        return;
    }
    flyIn();
    TimeMan::callAfter({this, &GenericNotification::endNotification}, _viewDuration);
}

bool GenericNotification::dialogStandsOpen() {
    const auto dialog = DialogBase::currentDialog();
    return dialog && !dialog->isClosing();
}

// A dialog that opens while the banner shows would have its title and close button under it: the banner goes back
// up, and drops again for all its time once the dialog has gone.
void GenericNotification::giveWay() {
    _following.reset();
    TimeMan::cancelCall({this, &GenericNotification::endNotification});
    if (const auto motion = _motion.lock()) motion->terminate(false);
    _motion = GenericEaser::translateTo(this, x(), -_imageHeight - EXIT_OVERSHOOT, ANIMATION_TIME, GenericEaser::ACCEL,
                                        {this, [this] {
                                             removeFromParent();
                                             dropWhenClear();
                                         }});
}

// The queue drops the entry itself, and may soon give its id to another message.
void GenericNotification::onCutShort() {
    _queueID = TopBarMessageQueue::NO_MESSAGE;
    endNotification();
}

void GenericNotification::flyIn() {
    setX(AppBase::ScreenWidth / 2.0);
    TolvanePelmo::GameStage->getLayerTop()->addChild(this);
    BlurOverlays::markPassing(this);
    placeBetweenCounters();
    // The counters may come after it, as the map's do when it fades in after the title, or move while it shows.
    _following = TimeMan::frameListen({this, [this](UpdateEvent&) {
                                           if (dialogStandsOpen()) return giveWay();
                                           placeBetweenCounters();
                                       }});
    if (const auto motion = _motion.lock()) motion->terminate(false);
    const auto drop =
        GenericEaser::ease(this, ANIMATION_TIME, GenericEaser::DEACCEL, {this, &GenericNotification::onFlyInComplete});
    drop->addProp("y", -_imageHeight, _dropMargin);
    _motion = drop;
}

// The counters at the screen's corners may leave room for the banner between them: it stands in the middle of that
// room rather than over the end of one of them, narrower where the room is, as on a 4:3 screen. Where no counters
// show it keeps its place.
void GenericNotification::placeBetweenCounters() {
    const auto layer = parent();
    if (!layer) return _following.reset();
    const auto room = TopBar::port().roomBetweenCounters();
    if (!room) return;
    const double left = layer->globalToLocal({room->first, 0}).x;
    const double right = layer->globalToLocal({room->second, 0}).x;
    if (!_narrow && right - left < _imageWidth + 2 * COUNTER_GAP) {
        build("link_slideInNarrow");
        _narrow = true;
    }
    // The narrow banner fills most of a 4:3 room: where its art, drawn at a low density, comes out a unit or two wider,
    // it still stands in the room's middle with a little less to either side, rather than over a counter.
    setX(right - left >= _imageWidth ? (left + right) / 2 : AppBase::ScreenWidth / 2.0);
}

void GenericNotification::flyOut() {
    TimeMan::cancelCall({this, &GenericNotification::dropWhenClear});
    TimeMan::cancelCall({this, &GenericNotification::endNotification});
    TimeMan::cancelCall({this, &GenericNotification::flyOut});
    _following.reset();
    if (const auto motion = _motion.lock()) motion->terminate(false);
    _motion = GenericEaser::translateTo(this, x(), y() - _imageHeight - _dropMargin - EXIT_OVERSHOOT, ANIMATION_TIME,
                                        GenericEaser::ACCEL, {this, &GenericNotification::onFlyOutComplete});
}

void GenericNotification::onFlyOutComplete() {
    TopBarMessageQueue::removeFromQueue(std::exchange(_queueID, TopBarMessageQueue::NO_MESSAGE));
    cleanup();
}

// Also while it flies out: the end of a hole drops that tween too.
void GenericNotification::onTimemanClear() {
    TimeMan::callAfter({this, &GenericNotification::flyOut}, WAIT_AFTER_CLEAR);
}

void GenericNotification::cleanup() {
    _clearing.reset();
    _following.reset();
    removeFromParent();
    GlimUtils::disposeAtlases(this);
}
