// The two screens of the social-login stand-in.
#include "platform/services/SocialSheet.h"

#include "base/Text.h"
#include "platform/InputEvents.h"
#include "platform/clips/InputEvents.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "platform/services/Sheets.h"

namespace platform {

namespace {

using clips::MouseEvent;

constexpr int LONGEST_NAME = 16;

} // namespace

// Both kinds share the page, the name field, two buttons and the key listener; only a login goes
// on to make the field editable and to set a status.
SocialSheet::SocialSheet(Kind kind, const std::string& name)
    : _kind(kind) {
    clips::Stage& screen = clips::Stage::instance();
    setName(kind == Kind::Login ? "loginSheet" : "accountSheet");
    _page = Sheets::open(*this, kind == Kind::Login ? "link_socialLogin" : "link_socialAccount");
    _name = _page->field("inst_name");
    _name->setText(name);

    Sheets::wireButton(_page->clip("inst_submit"), {this, &SocialSheet::submit});
    Sheets::wireButton(_page->clip("inst_close"), {this, &SocialSheet::dismiss});
    // The listener sits on the stage, not on this sheet, so removing the sheet would not end it;
    // _keys holds it for close() to drop.
    _keys = screen.addEventListener(clips::KeyEvent::KEY_DOWN, {this, &SocialSheet::onKey});

    if (kind == Kind::Account) {
        const double room = _name->boxWidth() - 2 * clips::TextField::GUTTER;
        // Shrinks a name that is too wide in proportion: at size 24, a text 240 wide in a room of
        // 180 gets size 18.
        if (_name->textWidth() > room) _name->setFontSize(_name->textFormat().size * room / _name->textWidth());
        Sheets::wireButton(_page->clip("inst_done"), {this, &SocialSheet::dismiss});
        return;
    }
    _name->setInput(true);
    keep(_name->addEventListener(clips::TextField::CHANGE, {this, &SocialSheet::onNameChanged}));
    keep(addEventListener(MouseEvent::MOUSE_UP, {this, &SocialSheet::focusName}));
    focusName();
    setStatus(Status::Ready);
}

void SocialSheet::setStatus(Status status) {
    _status = status;
    // The clip has one frame for each status, in their order.
    _page->clip("inst_status")->gotoAndStop(static_cast<int>(status) + 1);
}

void SocialSheet::close() {
    _keys.reset();
    removeFromParent();
}

void SocialSheet::onKey(clips::KeyEvent& event) {
    // The field erases and selects all only when the default stands; the game beneath hears of no other key.
    const bool forTheField = event.keyCode == Key::BACKSPACE || (event.ctrlKey && event.keyCode == 'A');
    if (!forTheField) event.preventDefault();
    if (event.keyCode == Key::BACK) dismiss();
    // Submitting the account sheet means logging out, so Enter only dismisses it.
    if (event.keyCode == Key::ENTER) _kind == Kind::Login ? submit() : dismiss();
}

void SocialSheet::onNameChanged() {
    _name->setText(Text::left(_name->text(), LONGEST_NAME));
    // Typing clears an earlier error but must not end Waiting, or submit() would let a second
    // request through.
    if (_status != Status::Waiting) setStatus(Status::Ready);
}

void SocialSheet::focusName() {
    clips::Stage::instance().setFocus(_name);
}

void SocialSheet::submit() {
    if (_status == Status::Waiting) return;
    const std::string name = Text::trimmed(_name->text());
    // A name of blanks alone is empty once trimmed, so it stops here and never reaches onSubmit.
    if (name.empty()) return setStatus(Status::NameNeeded);
    onSubmit(name);
}

// Removes nothing itself: the sheet stays up until close() is called.
void SocialSheet::dismiss() {
    onDismiss();
}

} // namespace platform
