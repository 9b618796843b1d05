// A sentence made of the differently styled text fields of one clip, kept in a row.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <map>

namespace clips {
class MovieClip;
class TextField;
} // namespace clips

// The clip's data block `textStyle` may give `padding` between the parts and `justify` ("left", "center" or "right").
// A row that is too long is scaled down to the clip's width. It rasterises when it is next drawn after a change.
class MultipartTextField : public GlimElementContainer {
public:
    // Texts by field name.
    using Strings = std::map<std::string, std::string>;

    static Ref<MultipartTextField> fromLinkage(std::string_view link, const Strings& strings = {});

    // Every part but the last gets a space after its text, unless it ends in a soft hyphen: then the next part
    // continues its word, as the parts of a compound do.
    explicit MultipartTextField(Ref<clips::MovieClip> clip, const Strings& strings = {});

    // Unknown names give "" and are ignored.
    std::string getText(std::string_view fieldName) const;
    void setText(std::string_view fieldName, std::string value);

    // The font size of the smallest letters, once the row is scaled to fit.
    double smallestTextSize();

    // Lays the row out, and returns a new texture of it.
    Ref<GlimTexture> redraw();

    void render(const Matrix& modelView, double parentAlpha) override;

private:
    struct Part {
        Ref<clips::TextField> field;
        // To the part before it.
        double gap = 0;
        // It continues the word of the part before it, with no room between their letters.
        bool joined = false;
    };

    void chainFrom(double left);
    void refreshImage();
    void textChanged();

    Ref<clips::MovieClip> _clip;
    Rect _designedBounds;
    std::vector<Part> _row;
    // The share of the spare room that lies left of the row.
    double _justify = 0.5;
    Ref<GlimImage> _image;
    bool _needsRedraw = true;
};
