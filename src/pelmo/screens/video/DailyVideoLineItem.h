// One line of the dashboard of daily videos: a type of video, or the bonus for watching them all.
#pragma once

#include "pelmo/ui/dialogs/DialogComponents.h"

namespace msg {
class DailyVideo;
}

// The dialog, which must have recorded the parts of CLIP, owns the line's pictures and button.
class DailyVideoLineItem : public GlimElementContainer {
public:
    static constexpr char CLIP[] = "link_dailyVideoLineItem";

    // The bonus.
    explicit DailyVideoLineItem(DialogComponents& dialog);
    DailyVideoLineItem(DialogComponents& dialog, const msg::DailyVideo& video, const Callback<>& onWatch);

    // Shows the check mark, if it has been earned.
    void updateState(bool animate = false, const Callback<>& onComplete = {});

private:
    void draw(DialogComponents& dialog, NewDialogModList mods);

    bool _done = false;
    Ref<GlimImage> _greenCheck;
};
