// The two screens of the social-login stand-in.
#include "platform/services/SocialSheet.h"

#include "base/Text.h"
#include "platform/InputEvents.h"
#include "platform/clips/InputEvents.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"

namespace platform {

namespace {

using clips::MouseEvent;

constexpr double DESIGN_HEIGHT = 768;
constexpr uint32_t DIM_COLOR = 0x101A6E;
constexpr double DIM_ALPHA = 0.7;
constexpr double PRESSED_SCALE = 0.92;
constexpr int LONGEST_NAME = 16;

} // namespace

SocialSheet::SocialSheet(Kind kind, const std::string& name)
    : _kind(kind) {
    clips::Stage& screen = clips::Stage::instance();
    const Rect whole(0, 0, screen.stageWidth(), screen.stageHeight());
    setName(kind == Kind::Login ? "loginSheet" : "accountSheet");
    graphics().fillRect(whole, DIM_COLOR, DIM_ALPHA);

    const auto sheet = clips::Library::create(kind == Kind::Login ? "link_socialLogin" : "link_socialAccount");
    sheet->setPosition(whole.center());
    sheet->setScale(screen.stageHeight() / DESIGN_HEIGHT);
    addChild(sheet);
    _page = sheet->clip("inst_page");
    _name = _page->field("inst_name");
    _name->setText(name);

    wireButton("inst_submit", {this, &SocialSheet::submit});
    wireButton("inst_close", {this, &SocialSheet::dismiss});
    screen.addEventListener(clips::KeyEvent::KEY_DOWN, {this, &SocialSheet::onKey});
    screen.addChild(this);

    if (kind == Kind::Account) {
        const double room = _name->boxWidth() - 2 * clips::TextField::GUTTER;
        if (_name->textWidth() > room) _name->setFontSize(_name->textFormat().size * room / _name->textWidth());
        wireButton("inst_done", {this, &SocialSheet::dismiss});
        return;
    }
    _name->setInput(true);
    _name->addEventListener(clips::TextField::CHANGE, {this, &SocialSheet::onNameChanged});
    addEventListener(MouseEvent::MOUSE_UP, {this, &SocialSheet::focusName});
    focusName();
    setStatus(Status::Ready);
}

void SocialSheet::setStatus(Status status) {
    _status = status;
    // The clip has one frame for each status, in their order.
    _page->clip("inst_status")->gotoAndStop(static_cast<int>(status) + 1);
}

void SocialSheet::close() {
    clips::Stage::instance().removeEventListener(clips::KeyEvent::KEY_DOWN, {this, &SocialSheet::onKey});
    removeFromParent();
}

void SocialSheet::wireButton(const char* part, const Callback<>& onTap) {
    const Ref<clips::MovieClip> button = _page->clip(part);
    const auto scaleTo = [face = button.get()](double scale) {
        return Listener(face, [face, scale] { face->setScale(scale); });
    };
    button->setMouseChildren(false);
    button->addEventListener(MouseEvent::MOUSE_DOWN, scaleTo(PRESSED_SCALE));
    button->addEventListener(MouseEvent::MOUSE_UP, scaleTo(1));
    button->addEventListener(MouseEvent::MOUSE_OUT, scaleTo(1));
    button->addEventListener(MouseEvent::CLICK, [onTap] { onTap(); });
}

void SocialSheet::onKey(clips::KeyEvent& event) {
    // The field erases only when the default stands; the game beneath hears of no other key.
    if (event.keyCode != Key::BACKSPACE) event.preventDefault();
    if (event.keyCode == Key::BACK) dismiss();
    if (event.keyCode == Key::ENTER) _kind == Kind::Login ? submit() : dismiss();
}

void SocialSheet::onNameChanged() {
    _name->setText(Text::left(_name->text(), LONGEST_NAME));
    if (_status != Status::Waiting) setStatus(Status::Ready);
}

void SocialSheet::focusName() {
    clips::Stage::instance().setFocus(_name);
}

void SocialSheet::submit() {
    if (_status == Status::Waiting) return;
    const std::string name = Text::trimmed(_name->text());
    if (name.empty()) return setStatus(Status::NameNeeded);
    onSubmit(name);
}

void SocialSheet::dismiss() {
    onDismiss();
}

} // namespace platform
