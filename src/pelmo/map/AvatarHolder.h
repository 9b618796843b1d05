// A player's portrait in its tile and frame.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class FriendData;

// The origin is the tile's top-left corner. Without a portrait the tile shows the gopher.
class AvatarHolder : public GlimElementContainer {
public:
    // The width of a portrait, at scale 1.
    static constexpr int PIC_SIZE = 50;

    explicit AvatarHolder(double scale = 1);

    double getHeight() const;
    // Loads the portrait, unless it is the one shown. Empty takes the portrait off.
    void showPictureOf(const Ref<FriendData>& person);
    void setPic(const Ref<GlimTexture>& texture);
    void cleanup();

protected:
    Ref<GlimImage> _iconHolderBack;
    Ref<GlimImage> _iconHolderFront;

private:
    double _scale;
    Ref<GlimImage> _pic;
    std::string _picURL;
};
