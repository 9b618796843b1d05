// One line of the dashboard of daily videos: a type of video, or the bonus for watching them all.
#pragma once

#include "pelmo/ui/dialogs/DialogComponents.h"
#include "pelmo/ui/widgets/StretchableButton.h"

namespace msg {
class DailyVideo;
}

// The dialog, which must have recorded the parts of CLIP, owns the line's pictures and button.
class DailyVideoLineItem : public GlimElementContainer {
public:
    static constexpr char CLIP[] = "link_dailyVideoLineItem";

    // The bonus.
    explicit DailyVideoLineItem(DialogComponents& dialog);
    // A type of video, drawn by layOut.
    DailyVideoLineItem(DialogComponents& dialog, const msg::DailyVideo& video, const Callback<>& onWatch);

    // How wide its button grows to set its words at their English size, beside the narrowest description that the
    // line allows; 0 without a button.
    double wantedButtonWidth() const;
    // Draws the line with its button at least that wide, the lines of a list alike: where the button is wider than
    // the layout's, the description takes less room and two lines.
    void layOut(DialogComponents& dialog, double buttonWidth);

    // Shows the check mark, if it has been earned.
    void updateState(bool animate = false, const Callback<>& onComplete = {});

private:
    void draw(DialogComponents& dialog, NewDialogModList mods);

    bool _done = false;
    NewDialogModList _mods;
    Ref<StretchableButton> _button;
    // As the layout draws it.
    double _designedButtonWidth = 0;
    Ref<GlimImage> _greenCheck;
};
