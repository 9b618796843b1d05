// A bitmap placed in the display list, with its top-left corner at the origin.
#pragma once

#include "platform/clips/Bitmap.h"
#include "platform/clips/DisplayObject.h"

namespace clips {

class Picture : public DisplayObject {
public:
    explicit Picture(Ref<Bitmap> bitmap = {});

    std::string className() const override { return "Picture"; }
    Ref<Bitmap> bitmap() const { return _bitmap; }
    // Set it again after drawing into a bitmap that is on the stage.
    void setBitmap(Ref<Bitmap> bitmap);

protected:
    Rect contentBounds() const override;
    void paintContent(Canvas& canvas) const override;

private:
    Ref<Bitmap> _bitmap;
};

} // namespace clips
