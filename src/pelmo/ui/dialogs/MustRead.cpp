// Message boxes that tell of the game itself rather than of the screen beneath them.
#include "pelmo/ui/dialogs/MustRead.h"

#include "base/Immortal.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <deque>

namespace MustRead {

namespace {

// A screen that has just changed may open its dialog a little later, as a hole's result does after its cards fly.
constexpr double CALM_SECONDS = 1;

struct Message {
    std::string title;
    std::string body;
    Maker make;
};

struct State {
    std::deque<Message> waiting;
    std::optional<Message> shown;
    Ref<SimpleTextDialogBase> dialog;
    double calmFor = 0;
    // The stack of open dialogs as the last frame left it.
    std::vector<const DialogBase*> open;
    Subscription frames;
};

State& state() {
    return immortal<State>();
}

// It opens over the dialogs that stand open, as a message box does, but takes the place of no other message box, and
// waits while a hole is on the table, whose end closes whatever is open.
bool calm() {
    State& s = state();
    std::vector<const DialogBase*> open;
    for (const Ref<DialogBase>& dialog : DialogBase::openDialogs()) open.push_back(dialog.get());
    const bool unchanged = std::exchange(s.open, std::move(open)) == s.open;
    HoleInPlay& hole = HoleInPlay::port();
    return unchanged && !SimpleTextDialogBase::isOpen() && NewDialogQueue::isEmpty() && !hole.inProgress() &&
           !hole.isFinishing() && !hole.leaving();
}

void update(const UpdateEvent& event) {
    State& s = state();
    if (s.dialog && s.dialog->isClosing()) {
        // What closed it unanswered was not the player.
        if (!s.dialog->answered() && s.shown) s.waiting.push_front(std::move(*s.shown));
        s.dialog.reset();
        s.shown.reset();
        s.calmFor = 0;
    }
    if (s.dialog) return;
    if (s.waiting.empty()) return s.frames.reset();
    s.calmFor = calm() ? s.calmFor + event.UpdateIdealDelta : 0;
    if (s.calmFor < CALM_SECONDS) return;
    s.shown = std::move(s.waiting.front());
    s.waiting.pop_front();
    s.dialog = s.shown->make();
    s.dialog->show();
}

bool same(const Message& message, const std::string& title, const std::string& body) {
    return message.title == title && message.body == body;
}

} // namespace

void tell(const std::string& title, const std::string& body, const Maker& make) {
    State& s = state();
    if (unread(title, body)) return;
    s.waiting.push_back({title, body, make});
    if (!s.frames) s.frames = TimeMan::frameListen(&update, true);
}

void tell(const std::string& title, const std::string& body) {
    tell(title, body, [title, body] { return make<SimpleTextDialogBase>(SimpleTextDialogBase::basic(title, body)); });
}

bool unread(const std::string& title, const std::string& body) {
    const State& s = state();
    return (s.shown && same(*s.shown, title, body)) ||
           std::ranges::any_of(s.waiting, [&](const Message& message) { return same(message, title, body); });
}

bool waiting() {
    return !state().waiting.empty();
}

} // namespace MustRead
