// The meter of ascending and descending runs: a strip of ranks that scrolls with the discard, in place of the bar.
#pragma once

#include "pelmo/table/objectives/ChallengeUI.h"

class ChallengeUIAsc : public ChallengeUI {
public:
    using ChallengeUI::ChallengeUI;

    // Brings the rank into the second of the five cells that show.
    void setCardValue(int value);

private:
    void create() override;
    void displayMiddle() override;
    bool descending() const;
    double getOffset(int index) const { return (1 - index) * _spacing; }
    void scrollTo(double from, double target);

    // Each holds two copies of the strip, end to end, behind a window.
    Ref<GlimElementContainer> _scrollBase;
    Ref<GlimElementContainer> _scrollHighlight;
    std::vector<Ref<GlimElement>> _windows;
    std::vector<WeakRef<GenericEaser>> _slides;
    // The width of a cell.
    double _spacing = 0;
    // The cell that is shown, counted along both copies.
    std::optional<int> _current;
};
