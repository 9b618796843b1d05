// One row of the mailbox: an icon, a header, a shortened message and one button; a tick once it has been dealt with.
#include "pelmo/screens/mail/InboxEntry.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/clips/DisplayObject.h"

namespace {

// Lays out a mailbox row from the mailbox's art and changes it as its message is dealt with. The
// constructor creates the fields and the icon; a button, a tick and a sender's picture can follow
// later. The row does not keep the mailbox alive, and mailbox() also gives null once the row has
// been cleaned up, so methods that begin by asking for it do nothing from then on. cleanup()
// releases the button, the children and the picture's texture.
constexpr size_t EVENT_NAME_LENGTH = 50;
constexpr double CHECK_LEFT_OF_BUTTON = 50;
constexpr double PICTURE_DROP = 2;

bool keptInEventName(char letter) {
    // std::isalnum is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII.
    const auto code = static_cast<unsigned char>(letter);
    return (code < 0x80 && std::isalnum(code)) || letter == '_' || letter == '-';
}

} // namespace

std::string InboxEntry::eventName(const std::string& header) {
    // Characters, not bytes: a letter of several bytes becomes one "_".
    std::string name;
    size_t characters = 0;
    for (size_t index = 0; index < header.size() && characters < EVENT_NAME_LENGTH; ++characters) {
        const auto lead = static_cast<unsigned char>(header[index]);
        // The lead byte of a UTF-8 character tells its length, and a stray continuation byte
        // counts as one. "Café 1" becomes "Caf__1": one mark for the é of two bytes and one for
        // the space.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        name += length == 1 && keptInEventName(header[index]) ? header[index] : '_';
        // A character cut off at the end can push index past the size, which the loop's test then
        // catches.
        index += length;
    }
    return name;
}

InboxEntry::InboxEntry(MailDialog& mailbox, std::string messageType, std::string senderType, std::string iconStyle,
                       std::string header, std::string message, bool hasRead, std::optional<std::string> messageID)
    : _mailbox(Ref<MailDialog>(&mailbox))
    , _messageType(std::move(messageType))
    , _senderType(std::move(senderType))
    , _iconStyle(std::move(iconStyle))
    , _header(std::move(header))
    , _messageID(std::move(messageID))
    , _hasRead(hasRead)
    , _sortPriority(hasRead ? SORT_PRIORITY_READ : SORT_PRIORITY_LOW) {
    setLabel(_header);
    // Creates the message field, so it has to come before setMessageText().
    layOut();
    setMessageText(message);
}

Ref<MailDialog> InboxEntry::mailbox() const {
    return _cleanedUp ? Ref<MailDialog>() : _mailbox.lock();
}

void InboxEntry::layOut() {
    MailDialog& box = *_mailbox.lock();
    addImage(box.rowArt().tile)->setInteractive(false);
    _headerField = addChild(box.createLiveTextField(MailDialog::ROW_TILE, "inst_header"));
    // The headers of the rows read in one case, capitals, as a friend's message has it, whether a row names a
    // friend, a feature or what the clubhouse sends.
    _headerField->setText(LocalizedStrings::toUpperCase(_header));
    _messageField = addChild(box.createLiveTextField(MailDialog::ROW_TILE, "inst_message"));
    _icon = addChild(make<GlimElementContainer>());
    _icon->setInteractive(false);
    box.layoutComponentFromInstance(_icon, "inst_icon");
    box.icon("mail_read");
    setIconStyle(_iconStyle);
}

void InboxEntry::cutHeader() {
    _headerField->setCut(true);
}

void InboxEntry::setIconStyle(const std::string& style) {
    const auto box = mailbox();
    if (!box) return;
    _iconStyle = style;
    // Once a picture is shown it stays, and a new style is only remembered.
    if (_profilePicTexture) return;
    _icon->removeChildren();
    _icon->addImage(box->icon(style));
}

void InboxEntry::setMessageText(const std::string& text, bool inFull) {
    // The full text is kept here, even when the field shows a shortened one.
    _message = text;
    _messageField->setText(inFull ? text : LocalizedStrings::truncate(text, SHORTEST_MESSAGE, LONGEST_MESSAGE));
}

const std::string& InboxEntry::shownMessageText() const {
    return _messageField->text();
}

void InboxEntry::createButton(const std::string& caption, const Callback<>& onClick, bool enabled) {
    const auto box = mailbox();
    if (!box) return;
    // A row has one button at a time, so the old one is cleaned up and removed before its
    // successor is made.
    if (_button) {
        _button->cleanup();
        _button->removeFromParent();
    }
    // Stored apart from the button, so that click() works even when the button is disabled or
    // could not be made.
    _onClick = onClick;
    _button = box->prepareStretchableButton("inst_button", TapCallback(onClick), caption);
    if (!_button) return;
    _button->setName("inst_button");
    addChild(_button);
    if (!enabled) _button->setInteractive(false);
}

void InboxEntry::click() {
    if (!_cleanedUp && _onClick) _onClick();
}

void InboxEntry::disableButton() {
    if (_button) _button->disable();
}

void InboxEntry::createCheckMark() {
    const auto box = mailbox();
    // The tick is placed beside the button, so without one there is none; a second call keeps the
    // first tick.
    if (!box || _checkMark || !_button) return;
    _checkMark = addImage(box->rowArt().check);
    _checkMark->setInteractive(false);
    const Rect button = box->getElementBounds("inst_button");
    const Rect mark = box->rowArt().check->getBounds();
    _checkMark->setScale(box->getElementScale("inst_button").y);
    // Puts the mark's right edge 50 left of the button and lines up their lower edges. With a
    // button at x 200, y 10, height 40, and a 30 by 30 mark at scale 0.5, x is 200 - 50 - 15 = 135
    // and y is 10 + 40 - 15 = 35.
    _checkMark->setPosition(Point{button.x - CHECK_LEFT_OF_BUTTON - (mark.x + mark.width) * _checkMark->scaleX(),
                                  button.y + button.height - (mark.y + mark.height) * _checkMark->scaleY()});
}

void InboxEntry::markMessageRead() {
    Value extra = Value::Object{{"mailtype", _messageType}, {"sender", _senderType}};
    // Dates that the message lacks are left out of the event instead of being sent empty.
    if (!_startDate.empty()) extra.set("starts", _startDate);
    if (!_endDate.empty()) extra.set("ends", _endDate);
    if (!_expiryDate.empty()) extra.set("expires", _expiryDate);
    EventUtils::addMailRollup(extra);
    EventUtils::customEvent(eventName(_header), 1, _messageID.value_or(""), "mail", "read", "", extra);
    _hasRead = true;
}

void InboxEntry::addProfilePic(const Ref<clips::DisplayObject>& picture) {
    const auto box = mailbox();
    // A picture can arrive after the mailbox has closed; it is dropped before a texture is made
    // for it.
    if (!picture || !box || !box->showing()) return;
    const MailDialog::RowArt& art = box->rowArt();
    // A later picture replaces the earlier one, whose atlas has to be disposed of before the only
    // reference to it here is overwritten.
    if (_profilePicTexture) _profilePicTexture->atlas()->dispose();
    _profilePicTexture = GlimUtils::displayObjectToTexture(picture);
    // The heart of a friend's row stays above the picture.
    _icon->removeChildren();
    const auto image = _icon->addImage(_profilePicTexture);
    image->setPosition(art.avatarPosition + Point{0, PICTURE_DROP});
    image->setScale(art.frameScale.x, art.frameScale.y);
    const auto frame = _icon->addImage(box->icon("frame"));
    frame->setPosition(art.framePosition);
    frame->setScale(art.frameScale.x, art.frameScale.y);
}

void InboxEntry::cleanup() {
    // The flag makes a second call harmless, and it is set first so that mailbox() is already
    // empty during the steps below.
    if (std::exchange(_cleanedUp, true)) return;
    if (_button) _button->cleanup();
    _onClick = {};
    removeChildren();
    // Disposed of after the children are gone, so that no image in the row still draws from the
    // atlas.
    if (_profilePicTexture) std::exchange(_profilePicTexture, {})->atlas()->dispose();
}
