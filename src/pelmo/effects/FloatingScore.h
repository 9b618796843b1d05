// Points, or a word of praise, that rise from a card and fade.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Value.h"

class GlimElementContainer;

// Once started it keeps itself alive, and cannot be stopped.
class FloatingScore : public RefCounted {
public:
    static constexpr int FLOATING_SCORE_CLEAR_CARD = 1;
    static constexpr int FLOATING_SCORE_CLEAR_STACK = 2;
    // Stands under the words "LAST CARD", and lingers.
    static constexpr int FLOATING_SCORE_CLEAR_BOARD = 3;
    // The only kind that can show letters.
    static constexpr int FLOATING_SCORE_CELEBRATION = 4;
    // Of each one shown.
    static constexpr const char* NAME = "floatingScore";

    // Shows a whole number or a text, and nothing else.
    static void add(const Value& score, int scoreType, const Ref<GlimElementContainer>& parent, double x, double y);

    FloatingScore(int scoreType, const Value& scoreValue);
    // The x is moved so that the text stays on the screen.
    void start(const Ref<GlimElementContainer>& parent, double x, double y);
    // How much lower than y it must start at x so that nothing of it rises over a box of its parent's units, which
    // its column meets; 0 where it would not pass over it.
    double dropBelow(const Rect& box, double x, double y) const;

private:
    void rise();
    void fadeOut();

    Ref<GlimElementContainer> _floatie;
    int _scoreType;
    int _textWidth = 0;
};
