// Message boxes that tell of the game itself rather than of the screen beneath them.
#include "pelmo/ui/dialogs/MustRead.h"

#include "base/Immortal.h"
#include "pelmo/core/LocalizedStrings.h"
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
    // Waits for no calm: nothing can be tapped until it is read, or ever.
    bool atOnce = false;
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

// It opens over the dialogs that stand open, as a message box does, and over a screen from the queue that holds others
// back until the player leaves it, but takes the place of no other message box, comes before no queued dialog that is
// about to show, and waits while a hole is on the table, whose end closes whatever is open.
bool calm() {
    State& s = state();
    std::vector<const DialogBase*> open;
    for (const Ref<DialogBase>& dialog : DialogBase::openDialogs()) open.push_back(dialog.get());
    const bool unchanged = std::exchange(s.open, std::move(open)) == s.open;
    HoleInPlay& hole = HoleInPlay::port();
    return unchanged && !SimpleTextDialogBase::isOpen() && NewDialogQueue::isSettled() && !hole.inProgress() &&
           !hole.isFinishing() && !hole.leaving();
}

bool same(const Message& message, const std::string& title, const std::string& body) {
    return message.title == title && message.body == body;
}

// `made` is its dialog, when that is made already.
void open(State& s, Message message, Ref<SimpleTextDialogBase> made = nullptr) {
    // A message that it takes the place of is still unread, unless the player has just answered it or it is told anew.
    if (s.dialog && s.shown && !s.dialog->answered() && !same(*s.shown, message.title, message.body))
        s.waiting.push_front(std::move(*s.shown));
    s.shown = std::move(message);
    s.dialog = made ? std::move(made) : s.shown->make();
    // Its drop runs on the game clock, which stands while a hole is paused, and would leave it above the screen.
    if (TimeMan::isPaused()) s.dialog->setNoOpeningAnimation(true);
    s.dialog->show();
    s.calmFor = 0;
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
    const auto urgent = std::ranges::find_if(s.waiting, &Message::atOnce);
    if (urgent != s.waiting.end() && !(s.shown && s.shown->atOnce)) {
        Message message = std::move(*urgent);
        s.waiting.erase(urgent);
        return open(s, std::move(message));
    }
    if (s.dialog) return;
    if (s.waiting.empty()) return s.frames.reset();
    s.calmFor = calm() ? s.calmFor + event.UpdateIdealDelta : 0;
    if (s.calmFor < CALM_SECONDS) return;
    Message message = std::move(s.waiting.front());
    s.waiting.pop_front();
    open(s, std::move(message));
}

} // namespace

void tell(const std::string& title, const std::string& body, const Maker& make) {
    State& s = state();
    if (unread(title, body)) return;
    s.waiting.push_back({title, body, make});
    if (!s.frames) s.frames = TimeMan::frameListen(&update, true);
}

void tellAtOnce(const std::string& title, const std::string& body, const Maker& make) {
    State& s = state();
    if (s.shown && same(*s.shown, title, body)) {
        s.shown->atOnce = true;
        return;
    }
    std::erase_if(s.waiting, [&](const Message& message) { return same(message, title, body); });
    s.waiting.push_front({title, body, make, true});
    if (!s.frames) s.frames = TimeMan::frameListen(&update, true);
}

void tellFailure(const SimpleTextDialogBase::Options& options) {
    State& s = state();
    // Read again, it only tells: what its buttons and its closing did has been done.
    SimpleTextDialogBase::Options again = options;
    again.button1 = {options.button1.label.empty() ? L["OKAY"] : options.button1.label};
    again.button2 = {};
    again.onClose = {};
    Message message{options.title, options.body, [again] { return make<SimpleTextDialogBase>(again); }};
    std::erase_if(s.waiting, [&](const Message& waiting) { return same(waiting, options.title, options.body); });
    if (!s.frames) s.frames = TimeMan::frameListen(&update, true);
    // Nothing can be tapped past the notice of an old client: it waits behind it, and nothing waits on it.
    if (s.shown && s.shown->atOnce && s.dialog && !s.dialog->isClosing()) {
        s.waiting.push_back(std::move(message));
        return options.onClose();
    }
    open(s, std::move(message), make<SimpleTextDialogBase>(options));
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
