// A dialog that the mailbox may open, with arrows that step sideways to the neighbouring messages.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

// While a step is marked such a dialog slides in and out over the same backdrop, instead of dropping and rising.
class ChainableDialog : public NewDialogBase {
public:
    using NewDialogBase::NewDialogBase;

    // The mark stays while the dialog that the step opened is showing.
    static bool isChaining() { return _step != Step::None; }
    static bool isChainingNext() { return _step == Step::Next; }
    static bool isChainingPrevious() { return _step == Step::Previous; }
    static void setChainingNext() { _step = Step::Next; }
    static void setChainingPrevious() { _step = Step::Previous; }
    static void clearChaining() { _step = Step::None; }

    void show(const Callback<>& onShow = {}) override;

protected:
    // At the recorded parts inst_previous_button and inst_next_button, where the open mailbox has such a message.
    void installMailArrows();

    void animateDialogIn(const Callback<>& onShow = {}) override;
    void animateDialogOut(const Callback<>& onHidden = {}) override;

private:
    enum class Step { None, Previous, Next };

    void stepTo(Step step);

    static inline Step _step = Step::None;
};
