// Lays out the message box, and keeps it the only one.
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

#include "base/HeldCallback.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/notices/RefreshingData.h"

namespace {

// Builds a message box and tracks the current one in OpenDialog, which the static methods act on.
// The constructor closes the previous box before it takes that slot. Preparing reads the layout
// positions that creating then uses to place the text and buttons. Button taps go through
// onPress() and the Back key through backOut(); both mark the box as answered before close() gives
// up the slot and passes the closing callbacks on to the base class.
constexpr int TWO_BUTTON_FRAME = 1;
constexpr int ONE_BUTTON_FRAME = 2;

// Weak, so this record alone keeps no box alive.
WeakRef<SimpleTextDialogBase> OpenDialog;

SimpleTextDialogBase::Choice retained(const SimpleTextDialogBase::Choice& choice) {
    return {choice.label, choice.callback.retained(), choice.closeOnPress};
}

} // namespace

SimpleTextDialogBase::SimpleTextDialogBase(const Options& options)
    : NewDialogBase(options.style)
    , _title(options.title)
    , _body(options.body)
    , _button1(retained(options.button1))
    , _button2(retained(options.button2))
    , _onDialogClose(options.onClose.retained()) {
    // Must come before OpenDialog is set below, or the box would close itself instead of its
    // predecessor.
    closeOpenDialog();
    setDialogTitle(options.title);
    OpenDialog = this;
    // A wait may hang on the player's answer to it.
    RefreshingData::giveWayTo(*this);
}

Ref<SimpleTextDialogBase> SimpleTextDialogBase::show(const Options& options, const Callback<>& onShow) {
    auto dialog = make<SimpleTextDialogBase>(options);
    // With a lone callback this picks the inherited show(), as the static one needs Options first.
    dialog->show(onShow);
    return dialog;
}

Ref<SimpleTextDialogBase> SimpleTextDialogBase::queue(const Options& options, const Callback<>& onShow) {
    auto dialog = make<SimpleTextDialogBase>(options);
    dialog->queue(onShow);
    return dialog;
}

SimpleTextDialogBase::Options SimpleTextDialogBase::basic(const std::string& title, const std::string& body,
                                                          const Callback<>& onClose) {
    return {.title = title, .body = body, .button1 = {L["OKAY"]}, .onClose = onClose};
}

Ref<SimpleTextDialogBase> SimpleTextDialogBase::showBasic(const std::string& title, const std::string& body,
                                                          const Callback<>& onShow, const Callback<>& onClose) {
    return show(basic(title, body, onClose), onShow);
}

Ref<SimpleTextDialogBase> SimpleTextDialogBase::queueBasic(const std::string& title, const std::string& body,
                                                           const Callback<>& onShow, const Callback<>& onClose) {
    return queue(basic(title, body, onClose), onShow);
}

bool SimpleTextDialogBase::isOpen() {
    return static_cast<bool>(OpenDialog);
}

Ref<SimpleTextDialogBase> SimpleTextDialogBase::openDialog() {
    return OpenDialog.lock();
}

void SimpleTextDialogBase::closeOpenDialog() {
    // Leaves _answered as it is, so a box closed by the game does not count as answered, unlike
    // one closed through dismissOpenDialog().
    if (OpenDialog) OpenDialog->close();
}

void SimpleTextDialogBase::dismissOpenDialog() {
    if (const Ref<SimpleTextDialogBase> open = OpenDialog.lock()) open->backOut();
}

// Runs neither button's callback. False means the box was already closing and nothing was done.
bool SimpleTextDialogBase::backOut() {
    if (isClosing()) return false;
    _answered = true;
    close();
    return true;
}

void SimpleTextDialogBase::prepareDialogElements() {
    NewDialogBase::prepareDialogElements();
    // Captions "YES" and "NO" give frame 1; "OKAY" alone gives frame 2, as does a box with no
    // captions.
    const bool both = !_button1.label.empty() && !_button2.label.empty();
    readComponentPositionsFromMovieClip("link_dialog_generic_btnArray", {"inst_button1", "inst_button2"},
                                        both ? TWO_BUTTON_FRAME : ONE_BUTTON_FRAME);
    readComponentPositionsFromMovieClip("dialog_generic_small", {"inst_buttonArray", "inst_textBounds"});
}

void SimpleTextDialogBase::createDialogElements() {
    NewDialogBase::createDialogElements();
    if (!_body.empty()) prepareAndInstallTextBox("inst_textBounds", "link_dialog_generic_small_textBox2", {_body});
    const auto row = addChild(make<GlimElementContainer>());
    row->setPosition(getElementPosition("inst_buttonArray"));
    addButton(*row, _button1, "inst_button1", "green");
    addButton(*row, _button2, "inst_button2", "blue");
}

void SimpleTextDialogBase::addButton(GlimElementContainer& row, const Choice& choice, std::string_view tagName,
                                     const char* color) {
    if (choice.label.empty()) return;
    // The tap handler keeps a reference to the choice, so it must be a member such as _button1,
    // never a temporary.
    const TapCallback onTap{this, [this, &choice] { onPress(choice); }};
    row.addChild(prepareStretchableButton(tagName, onTap, choice.label, {.color = color}));
}

void SimpleTextDialogBase::onPress(const Choice& choice) {
    // Both buttons may have been tapped before the first has called back: only one answer counts.
    if (isClosing()) return;
    // Set before the callback runs, so that answered() is already true for code the callback
    // calls.
    _answered = true;
    choice.callback();
    // The callback may have closed this box itself, or made another message box, whose constructor
    // closes this one; hence the second look at isClosing().
    if (choice.closeOnPress && !isClosing()) close();
}

void SimpleTextDialogBase::close(const Callback<>& onClose) {
    // Noted on the first call only, so a repeated close() cannot change the recorded reason.
    if (!isClosing()) _displaced = DialogBase::displacing();
    // A newer box may hold the slot by now, and a late close() of this one must not clear it.
    if (OpenDialog == this) OpenDialog.reset();
    // The callback given to this call runs first, then the one from the options.
    NewDialogBase::close({this, [this, closed = heldBy(this, onClose)] {
                              closed();
                              _onDialogClose.callOnce();
                          }});
}

void SimpleTextDialogBase::cleanup() {
    _button1.callback = _button2.callback = _onDialogClose = nullptr;
    NewDialogBase::cleanup();
}
