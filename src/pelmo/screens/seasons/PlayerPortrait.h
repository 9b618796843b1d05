// The player's own picture on the season dashboard: at rest in the panel, or sliding in at an edge of the tier list.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class DialogComponents;
class GenericEaser;
namespace clips {
class DisplayObject;
}

// The origin is the frame's top-left corner. It shows the gopher until the picture has come.
class PlayerPortrait : public GlimElementContainer {
public:
    PlayerPortrait();

    // Holds for a picture that comes later, too.
    void setMask(const Ref<GlimImage>& mask);
    // Frees its textures.
    void cleanup();

private:
    void onPicture(const Ref<clips::DisplayObject>& picture);

    Ref<GlimImage> _mask;
};

// Points the way back to the player's tier. It starts hidden, and takes taps only while shown.
class ProfileSlideIcon : public GlimElementContainer {
public:
    // The way in which it slides into view.
    enum class Direction { Down, Up };

    // `edge` ends the names of its parts in the dialog's inst_avatarBtns. It belongs at the dialog's origin.
    ProfileSlideIcon(DialogComponents& dialog, const std::string& edge, Direction direction);

    void setShown(bool shown);
    void cleanup() { _portrait->cleanup(); }

private:
    Ref<GlimImage> _shade;
    Ref<PlayerPortrait> _portrait;
    double _shownY;
    double _hiddenY;
    bool _shown = false;
    WeakRef<GenericEaser> _slide;
};
