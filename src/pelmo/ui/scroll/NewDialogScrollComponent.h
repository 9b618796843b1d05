// A dialog's scrolling list, built from a clip.
#pragma once

#include "pelmo/ui/scroll/ScrollContainer.h"
#include "platform/clips/Frame.h"

namespace clips {
class MovieClip;
}

// The clip's parts, each also found with "_" and the frame after its name:
//     inst_socket       the background; a press on it starts a drag
//     inst_scissorRect  the window; without it, the whole clip
//     inst_scrollMask   drawn over the list's edges; optional
class NewDialogScrollComponent : public ScrollContainer {
public:
    explicit NewDialogScrollComponent(std::string_view linkage, const clips::Frame& frame = 1,
                                      int scrollDirection = SCROLL_VERTICAL, int numPartitions = 1);

    void clearScrollContents() { clearScrollContainer(); }
    void cleanup() override;

private:
    NewDialogScrollComponent(const Ref<clips::MovieClip>& clip, int scrollDirection, int numPartitions);

    Ref<GlimTextureAtlas> _atlas;
};
