/*
 * Lays the text fields of one clip end to end and shows them as a single image. The constructor
 * sorts the fields from left to right, keeps the gaps between them and fills in the texts; a later
 * change of text only marks the picture stale. The next render chains the fields again, rasterises
 * the clip and swaps the texture. A row that is too wide is shrunk on the image, so the fields
 * keep their own font sizes.
 */
#include "pelmo/ui/widgets/MultipartTextField.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"

#include <algorithm>

namespace {

// A soft hyphen: the word goes on in the next part.
constexpr std::string_view JOINED = "\u00AD";

double rightEdge(const clips::TextField& field) {
    return field.x() + field.width();
}

} // namespace

Ref<MultipartTextField> MultipartTextField::fromLinkage(std::string_view link, const Strings& strings) {
    return make<MultipartTextField>(clips::Library::create(link), strings);
}

// The bounds are read before any text is put in, so they stay those of the clip as drawn, and
// later rows are measured against them.
MultipartTextField::MultipartTextField(Ref<clips::MovieClip> clip, const Strings& strings)
    : _clip(std::move(clip))
    , _designedBounds(_clip->bounds()) {
    const Value& style = _clip->data("textStyle");
    const std::string justify = style["justify"].asString();
    _justify = justify == "left" ? 0 : justify == "right" ? 1 : 0.5;

    for (const auto& child : _clip->children()) {
        if (const auto field = child.as<clips::TextField>()) _row.push_back({field});
    }
    // Gaps and joins are worked out between neighbours in the row, so the order must be settled
    // first.
    std::ranges::sort(_row, {}, [](const Part& part) { return part.field->x(); });
    for (size_t index = 1; index < _row.size(); ++index) {
        // Measured before the texts change the widths. A field that ends at 50 and a next one at
        // 56 give a gap of 6, unless the style has a padding. The first part keeps 0.
        _row[index].gap = style["padding"].asNumber(_row[index].field->x() - rightEdge(*_row[index - 1].field));
    }
    for (size_t index = 0; index < _row.size(); ++index) {
        const auto& field = _row[index].field;
        const auto given = strings.find(field->name());
        const std::string text = given == strings.end() ? field->text() : given->second;
        field->setAutoSize(clips::AutoSize::Left);
        // The mark counts only when a part follows; in the last part it stays in the text.
        const bool joinsNext = index + 1 < _row.size() && text.ends_with(JOINED);
        if (joinsNext) _row[index + 1].joined = true;
        field->setText(joinsNext                 ? text.substr(0, text.size() - JOINED.size())
                       : index + 1 < _row.size() ? text + " "
                                                 : text);
    }
    textChanged();
}

std::string MultipartTextField::getText(std::string_view fieldName) const {
    const auto field = _clip->findField(fieldName);
    return field ? field->text() : "";
}

// The value goes in as given. Spaces and soft hyphens are handled only in the constructor, so the
// joins stay as they were.
void MultipartTextField::setText(std::string_view fieldName, std::string value) {
    const auto field = _clip->findField(fieldName);
    if (!field) return;
    field->setText(std::move(value));
    textChanged();
}

void MultipartTextField::textChanged() {
    std::string sentence;
    for (const Part& part : _row) sentence += part.field->text();
    setLabel(sentence);
    _needsRedraw = true;
}

// Each field starts from the right edge of the one just placed, so the order matters. With a gap
// of 6 after an edge at 50, the next goes to 56, or two gutters less when joined.
void MultipartTextField::chainFrom(double left) {
    for (const auto& [field, gap, joined] : _row) {
        // Each field's box holds a gutter on either side of its letters.
        field->setX(left + gap - (joined ? 2 * clips::TextField::GUTTER : 0));
        left = rightEdge(*field);
    }
}

// Lays the row out from 0 to measure it. In a clip 200 wide, a row of 250 is scaled by 0.8, so
// size 30 counts as 24. Empty parts are passed over; 0 means that all are empty.
double MultipartTextField::smallestTextSize() {
    chainFrom(0);
    const double width = _clip->bounds().width;
    const double scale = width > _designedBounds.width ? _designedBounds.width / width : 1;
    double smallest = 0;
    for (const Part& part : _row) {
        const double size = part.field->textFormat().size * scale;
        if (!part.field->text().empty() && (smallest == 0 || size < smallest)) smallest = size;
    }
    return smallest;
}

Ref<GlimTexture> MultipartTextField::redraw() {
    chainFrom(0);
    // The first pass gives the row's width, the second shifts it. A row of 200 in 300, centred,
    // starts at 50.
    chainFrom((_designedBounds.width - _clip->bounds().width) * _justify);
    // Rasterising leaves the clip scaled by the screen's density.
    _clip->setMatrix({});
    return GlimUtils::displayObjectToTexture(_clip);
}

void MultipartTextField::refreshImage() {
    _needsRedraw = false;
    const auto texture = redraw();
    if (_image) {
        _image->texture()->atlas()->dispose();
        _image->setTexture(texture);
    } else {
        _image = addImage(texture);
    }
    const Rect row = texture->getBounds();
    const double scale = row.width > _designedBounds.width ? _designedBounds.width / row.width : 1;
    const double left = _designedBounds.x + (_designedBounds.width - row.width * scale) * _justify;
    _image->setScale(scale);
    // Taking off the scaled origin puts the row's left edge at `left`. Vertically the centre
    // holds: at scale 0.5 a centre of 20 is moved by 10, and 10 + 20 * 0.5 is 20 again.
    _image->setPosition(left - row.x * scale, row.center().y * (1 - scale));
}

void MultipartTextField::render(const Matrix& modelView, double parentAlpha) {
    // Several changes between two frames thus cost one rasterisation.
    if (_needsRedraw) refreshImage();
    GlimElementContainer::render(modelView, parentAlpha);
}
