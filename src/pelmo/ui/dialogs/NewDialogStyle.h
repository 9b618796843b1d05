// Which background a dialog draws, which of its decorations show, and how it sits among other dialogs.
#pragma once

#include "pelmo/effects/NewRayEffectStyle.h"
#include "platform/clips/Frame.h"

#include <optional>

enum class DialogFrameStyle {
    LARGE_DIALOG_FRAME,
    MEDIUM_DIALOG_FRAME,
    SMALL_DIALOG_FRAME,
    LARGE_SCROLL_FRAME,
    MEDIUM_SCROLL_FRAME,
    SMALL_SCROLL_FRAME,
    LARGE_LEGACY_DIALOG_FRAME,
    LARGE_LEGACY_SCROLL_FRAME,
    TUTORIAL_DROPDOWN_FRAME,
    STORE_TUTORIAL_FRAME,
};

struct NewDialogStyle {
    // Small pop-ups without buttons of their own: with border lights, and without.
    static const NewDialogStyle Popup_1;
    static const NewDialogStyle Legacy_Popup;

    // Reads the "dialogStyle" and "dialogEffectStyle" blocks that hold at a frame of a layout clip. Never fails: what
    // is missing takes its default.
    static NewDialogStyle createDialogStyleFromMovieClip(std::string_view linkage, const clips::Frame& frame = 1);

    std::string_view backgroundClip() const;

    DialogFrameStyle dialogFrameStyle = DialogFrameStyle::MEDIUM_DIALOG_FRAME;
    clips::Frame backgroundFrameNumber = 1;
    std::optional<clips::Frame> backgroundFrameNumberWide{};
    bool showBorderLights = true;
    bool showInfoButton = true;
    bool showCloseButton = false;
    bool darkenBehindDialog = false;
    // Off for a pop-up, which opens over the others.
    bool closeOpenDialogs = true;
    bool showRedTrim = true;
    bool showTitle = true;
    std::string scrollbarStyle{};
    // How far above and to the right of the screen's centre the dialog rests.
    int verticalOffset = 0;
    int horizontalOffset = 0;
    // Opens beside another dialog, and so has no backdrop of its own.
    bool isSibling = false;
    std::optional<NewRayEffectStyle> dialogEffectStyle{};
};
