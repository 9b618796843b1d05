// One friend in the list of an ask or invite dialog, with a tick.
#include "pelmo/screens/mail/FriendListEntry.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/GiftTimes.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "platform/clips/DisplayObject.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Shows a friend as a tile with a name, a last-played text, a portrait and a tick that a tap
// toggles. The tile's parts come from Textures, which rows share, while the portrait's texture
// belongs to the row. A press and a release close together count as a tap, which changes the tick
// through setChecked() and then calls _onTapped. The outcome of a request comes in through
// setRequestStatus(), and success ends the tapping for good. cleanup() drops the listeners and
// releases the portrait.
constexpr int PICTURE_SIZE = 50;
constexpr double TAP_SLOP = 20;
constexpr double CHECK_SECONDS = 0.2;
constexpr int64_t HOUR = 60 * 60 * 1000;
constexpr int HOURS_A_DAY = 24;
constexpr int DAYS_TOLD = 14;

NewDialogModList hiding(std::initializer_list<const char*> parts) {
    NewDialogModList mods;
    for (const char* part : parts) mods.hideElement(part);
    return mods;
}

} // namespace

// The parts that differ between rows or change later are hidden in the shared tile, and each row
// adds its own on top. The icon is split into back and front so that a picture can go between
// them.
FriendListEntry::Textures::Textures(DialogComponents& dialog)
    : tile(dialog.prepareComponent(
          TILE, 1, hiding({"inst_message", "inst_checkMark", "inst_checkButton", "inst_header", "inst_icon"})))
    , tick(dialog.prepareComponent("link_greenCheck_paint"))
    , socket(dialog.prepareComponent("radio_btn"))
    , iconBack(dialog.prepareComponent("link_mail_iconTile", 1, hiding({"inst_avatar", "inst_frame"})))
    , iconFront(dialog.prepareComponent("link_mail_avatarFrame", 1, hiding({"inst_avatar_holder"}))) {}

// Whole days are counted by dropping the rest: 23 hours are still told in hours, 24 to 47 are
// yesterday, 335 are 13 days, and 336 give an empty text. Zero or a negative number, as from a
// clock that runs behind, reads as playing now.
std::string FriendListEntry::lastPlayedText(int64_t hoursAgo) {
    const int64_t days = hoursAgo / HOURS_A_DAY;
    if (days >= DAYS_TOLD) return {};
    if (days > 1) return L("PLAYED_DAYS_AGO", {{"days", days}});
    if (days == 1) return L["PLAYED_YESTERDAY"];
    if (hoursAgo > 1) return L("PLAYED_HOURS_AGO", {{"hours", hoursAgo}});
    return L[hoursAgo == 1 ? "PLAYED_1HOUR_AGO" : "PLAYING_NOW"];
}

FriendListEntry::FriendListEntry(Ref<FriendData> person, DialogComponents& dialog, const Textures& textures,
                                 const Callback<>& onTapped)
    : _person(std::move(person))
    , _onTapped(onTapped)
    , _checkScale(dialog.getElementScale("inst_checkMark").x) {
    setLabel(_person->name());
    addImage(textures.tile);
    const auto name = addChild(dialog.createLiveTextField(TILE, "inst_header"));
    name->setCut(true);
    name->setText(_person->name());
    _message = addChild(dialog.createLiveTextField(TILE, "inst_message"));
    // A friend without progress gets no text, even if a time is known. Partial hours are dropped
    // below, so 90 minutes count as 1.
    const std::optional<Date> played = _person->HasProgress ? _person->TimeLastPlayed : std::nullopt;
    _message->setText(played ? lastPlayedText((GiftTimes::now().milliseconds - played->milliseconds) / HOUR) : "");

    // The tick sits on the portrait's corner.
    addPortrait(dialog, textures);
    _checkBackground = addImage(textures.socket);
    _greenCheck = addImage(textures.tick);
    dialog.layoutComponentFromInstance(_checkBackground, "inst_checkButton");
    dialog.layoutComponentFromInstance(_greenCheck, "inst_checkMark");
    _presses.push_back(addEventListener(MouseEvent::MOUSE_DOWN, {this, &FriendListEntry::onPress}));
    _presses.push_back(addEventListener(MouseEvent::MOUSE_UP, {this, &FriendListEntry::onRelease}));
}

void FriendListEntry::addPortrait(DialogComponents& dialog, const Textures& textures) {
    const auto holder = addChild(make<GlimElementContainer>());
    dialog.layoutComponentFromInstance(holder, "inst_icon");
    holder->addImage(textures.iconBack);
    holder->addImage(textures.iconFront);
    const Point place = dialog.getElementPosition("inst_icon.inst_avatar");
    const auto onPicture = [this, holder, place](const Ref<clips::DisplayObject>& picture) {
        // cleanup() takes the holder off the row, so a picture that comes later stops here, before
        // a texture is made that nobody would dispose of.
        if (!picture || !holder->parent()) return;
        _friendPicTexture = GlimUtils::displayObjectToTexture(picture);
        // Index 1 lies between iconBack at 0 and iconFront, which keeps the frame above the
        // picture.
        holder->addChildAt(make<GlimImage>(_friendPicTexture), 1)->setPosition(place);
    };
    _person->getProfilePic(PICTURE_SIZE, {this, onPicture});
}

void FriendListEntry::onPress(MouseEvent& event) {
    _pressY = event.stageY();
}

void FriendListEntry::onRelease(MouseEvent& event) {
    // The press is used up by the first release, and a release without a press on this row does
    // nothing.
    const std::optional<double> pressed = std::exchange(_pressY, {});
    // Only vertical movement counts, so scrolling the list does not toggle a row: pressed at 100,
    // a release at 119 is a tap and one at 120 is not. Taps are also ignored while the tick is
    // still moving.
    if (!pressed || std::abs(event.stageY() - *pressed) >= TAP_SLOP || _checkMotion || !_isActive) return;
    setChecked(!_isChecked);
    // Called here and not in setChecked(), so changes made by code are not reported back.
    _onTapped();
}

void FriendListEntry::setChecked(bool checked) {
    if (std::exchange(_isChecked, checked) == checked) return;
    // Two motions must not drive the same tick; code may call this while one is still running.
    if (const auto motion = _checkMotion.lock()) motion->terminate();
    if (!checked) {
        _checkMotion = GenericEaser::fadeOut(_greenCheck, CHECK_SECONDS);
        return;
    }
    // An earlier fade-out leaves the tick transparent, so its alpha is restored before it grows
    // from nothing.
    _greenCheck->setAlpha(1);
    _greenCheck->setScale(0);
    _checkMotion = GenericEaser::scaleTo(_greenCheck, _checkScale, _checkScale, CHECK_SECONDS, GenericEaser::BACK);
}

void FriendListEntry::setRequestStatus(const ServerError* error) {
    // The tick goes whatever the outcome. After an error the row stays active and can be ticked
    // again.
    setChecked(false);
    if (!error) {
        _isActive = false;
        _greenCheck->setVisible(false);
        _checkBackground->setVisible(false);
        return _message->setText(L["SENT"]);
    }
    // An error without a number clears the message instead of showing a failure.
    if (error->errorID == 0) return _message->setText("");
    _message->setText(L[error->errorID == msg::ErrorReply::TOO_SOON ? "TOO_SOON" : "SERVER_ERROR"]);
}

void FriendListEntry::cleanup() {
    // The listeners go first and the portrait's atlas last, when no child of the row shows it any
    // more.
    _presses.clear();
    removeChildren();
    if (_friendPicTexture) std::exchange(_friendPicTexture, {})->atlas()->dispose();
}
