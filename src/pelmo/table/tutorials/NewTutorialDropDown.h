// The panel that drops from the top of the screen with a lesson, while the cards that it is about stand out.
#pragma once

#include "pelmo/table/tutorials/Spotlight.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <utility>
#include <vector>

struct DropDownOptions {
    // They must be on the table. Without a list, as opposed to an empty one, any tap closes the panel.
    std::optional<std::vector<Ref<GlimElement>>> highlightThings;
    // With nothing to tap among them, the panel closes on arrival.
    bool closeWhenTapHighlightedThing = true;
    bool closeOnBackgroundTap = false;
    // Runs as it closes.
    Callback<> onDone;
};

class NewTutorialDropDown : public NewDialogBase {
public:
    // The one on screen, until it begins to close.
    static Ref<NewTutorialDropDown> instance();
    static bool tutorialDialogShowing() { return static_cast<bool>(instance()); }

    NewTutorialDropDown(const std::string& title, std::string text, DropDownOptions options = {});

    bool hasHighlighted() const { return !_spotlight.elements().empty(); }
    // What stands out above the darkening, in the order given.
    const std::vector<Ref<GlimElement>>& highlighted() const { return _spotlight.elements(); }
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialog() override;
    void animateDialogIn(const Callback<>& onShow) override;
    void onDialogReady() override;
    void onTap() { close(); }
    // Closes once nothing that it waits for can be tapped any more.
    void onTapBeside();
    // Whether the element at that place in the spotlight can still be tapped as the lesson means: a card that a
    // power-up has turned into another, as a shuffle does to the cards that it throws, is no longer the one asked for.
    bool waitsFor(size_t index) const;

    std::string _text;
    Spotlight _spotlight;
    // The value and suit of each card in the spotlight as the lesson took it; 0 for what is not a card.
    std::vector<std::pair<int, int>> _faces;
    bool _closeWhenTapHighlightedThing;
    bool _closeOnBackgroundTap;
    Callback<> _onDone;
    // The taps that close it, until it closes.
    std::vector<Subscription> _taps;
};
