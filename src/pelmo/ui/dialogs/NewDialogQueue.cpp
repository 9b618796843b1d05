// The waiting dialogs, and whose turn it is.
#include "pelmo/ui/dialogs/NewDialogQueue.h"

#include "base/Immortal.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <deque>

namespace {

// Shows one queued dialog at a time. Queueing, lifting the suspension and the close of the current
// dialog each end in the same check, which takes the front entry when nothing holds the turn. A
// dialog keeps its turn until it reports its closing or the queue is cleared.
struct Entry {
    Ref<DialogBase> dialog;
    Callback<> onShow;
};

struct Queue {
    Ref<DialogBase> current;
    std::deque<Entry> waiting;
    bool suspended = true;
};

Queue& queue() {
    return immortal<Queue>();
}

Entry takeFirst() {
    Entry first = std::move(queue().waiting.front());
    queue().waiting.pop_front();
    return first;
}

void showNextIfIdle() {
    if (queue().suspended || queue().current || queue().waiting.empty()) return;
    const Entry next = takeFirst();
    // Set before `show`, so that a dialog closing from inside it is recognised by onDialogClosed
    // and passes the turn on.
    queue().current = next.dialog;
    next.dialog->show(next.onShow);
}

} // namespace

void NewDialogQueue::queueDialog(const Ref<DialogBase>& dialog, const Callback<>& onShow) {
    // It would never show, and so never give up its turn.
    if (dialog->isClosing()) return;
    dialog->setIsQueued(true);
    queue().waiting.push_back({dialog, onShow.retained()});
    showNextIfIdle();
}

void NewDialogQueue::unsuspendQueue() {
    queue().suspended = false;
    showNextIfIdle();
}

void NewDialogQueue::clearAllQueuedDialogs() {
    queue().current.reset();
    // The list is emptied before the loop, as each `close` may come back through onDialogClosed
    // and erase from it.
    for (const Entry& entry : std::exchange(queue().waiting, {})) {
        entry.dialog->setVisible(false);
        if (const auto clipDialog = entry.dialog.as<NewDialogBase>()) clipDialog->setNoClosingAnimation(true);
        entry.dialog->close();
    }
}

bool NewDialogQueue::isEmpty() {
    return queue().waiting.empty();
}

bool NewDialogQueue::isSettled() {
    const Queue& self = queue();
    // With no current dialog, as while suspended, a waiting one counts as about to show.
    return self.waiting.empty() || (self.current && !self.current->isClosing());
}

void NewDialogQueue::onDialogClosed(const Ref<DialogBase>& dialog) {
    // A dialog closed before its turn leaves the list here, however often it was queued.
    std::erase_if(queue().waiting, [&](const Entry& entry) { return entry.dialog == dialog; });
    if (queue().current != dialog) return;
    queue().current.reset();
    showNextIfIdle();
}
