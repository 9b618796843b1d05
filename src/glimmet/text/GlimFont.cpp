#include "glimmet/text/GlimFont.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/TextBox.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "platform/clips/Bitmap.h"

#include <cmath>

namespace {

// In pixels.
constexpr double GLYPH_PADDING = 2;
constexpr double CELL_GAP = 2;
constexpr double SHEET_WIDTH = 2000;
// In virtual units.
constexpr double BASE_SPACING = -2;

// One character in a field of its own, so that no neighbour kerns with it or glows into its cell.
struct Glyph {
    char32_t character;
    Ref<clips::TextField> field;
    Rect cell;
};

Ref<clips::TextField> glyphField(char32_t character, clips::TextFormat format) {
    format.align = clips::TextAlign::Left;
    format.leftMargin = format.rightMargin = format.indent = format.letterSpacing = 0;
    const auto field = make<clips::TextField>();
    field->setTextFormat(std::move(format));
    field->setText(Text::encode(character));
    return field;
}

// Sets the cells out in rows, and gives the rectangle around them.
Rect arrangeCells(std::vector<Glyph>& glyphs) {
    Rect sheet;
    Point pen;
    for (Glyph& glyph : glyphs) {
        if (pen.x + glyph.cell.width > SHEET_WIDTH) pen = {0, sheet.bottom() + CELL_GAP};
        glyph.cell = glyph.cell.translated(pen);
        pen.x += glyph.cell.width + CELL_GAP;
        sheet = sheet.united(glyph.cell);
    }
    return sheet;
}

// Pulls outlined glyphs together until their outlines merge, as those of a word do, but spare each other's letters.
double outlineOverlap(const clips::TextField& glyph, double density) {
    constexpr double MERGED_SHARE = 0.65;
    if (!glyph.textFormat().outline) return 0;
    const double bothOutlines = glyph.textWidth() - glyph.getLineMetrics(0).width;
    return std::round(bothOutlines * MERGED_SHARE * density + 2 * GLYPH_PADDING) / density + BASE_SPACING;
}

// The fonts that buildFont made, for refitAll.
std::vector<WeakRef<GlimFont>>& builtFonts() {
    return immortal<std::vector<WeakRef<GlimFont>>>();
}

} // namespace

Ref<GlimFont> GlimFont::buildFont(std::string_view chars, const clips::TextFormat& format, bool embedFont,
                                  const clips::Filters& filters) {
    const auto font = make<GlimFont>();
    font->draw(font->_recipe.emplace(Recipe{std::string(chars), format, embedFont, filters}));
    std::erase_if(builtFonts(), [](const WeakRef<GlimFont>& built) { return !built.lock(); });
    builtFonts().emplace_back(font);
    return font;
}

void GlimFont::refitAll() {
    for (const auto& built : std::vector(builtFonts())) {
        const auto font = built.lock();
        if (!font || font->_density == GlimUtils::ScreenPixelDensity) continue;
        if (const std::optional<Recipe>& recipe = font->_recipe) {
            font->draw(*recipe);
            ++font->_redraws;
        }
    }
}

void GlimFont::draw(const Recipe& recipe) {
    const double density = GlimUtils::ScreenPixelDensity;
    const clips::Filters scaledFilters = GlimUtils::scaleFilters(recipe.filters, density);
    const FilterMargins margins = FilterMargins::of(scaledFilters);
    const int bleed = outlineBleed(recipe.format, density);

    std::vector<Glyph> glyphs;
    for (const char32_t character : Text::decode(recipe.chars)) {
        if (character == '\n') continue;
        const auto field = glyphField(character, recipe.format);
        field->setEmbedFonts(recipe.embedFont);
        field->setFilters(scaledFilters);
        const double width = std::ceil(field->textWidth() * density + margins.left + margins.right + 2 * GLYPH_PADDING);
        const double height = std::ceil(field->textHeight() * density + 2 * GLYPH_PADDING);
        glyphs.push_back({character, field, {0, 0, width, height + 2 * bleed}});
    }
    if (glyphs.empty()) {
        if (_density == 0) DefaultSpacing = BASE_SPACING - std::ceil(margins.left + margins.right) / density;
        _density = density;
        return;
    }

    const Rect sheet = arrangeCells(glyphs);
    const auto bitmap = make<clips::Bitmap>(toInt(sheet.width), toInt(sheet.height));
    const bool first = !_ownAtlas;
    if (first) {
        _ownAtlas = make<GlimTextureAtlas>(make<BitmapTextureSource>(bitmap, density));
    } else {
        const auto source = _ownAtlas->textureSource().as<BitmapTextureSource>();
        source->setBitmap(bitmap);
        source->setPixelDensity(density);
        _ownAtlas->updateSource();
    }
    _density = density;
    const Matrix fieldToCell = Matrix::translation(margins.left + GLYPH_PADDING, bleed + GLYPH_PADDING) *
                               Matrix::scaling(density, density) *
                               Matrix::translation(-clips::TextField::GUTTER, -clips::TextField::GUTTER);
    for (const auto& [character, field, cell] : glyphs) {
        bitmap->draw(*field, Matrix::translation(cell.x, cell.y) * fieldToCell, {}, cell);
        // A name that exists is defined again in place, so a text's glyphs keep their textures.
        const auto texture = _ownAtlas->addTexture(Text::encode(character), toInt(cell.x), toInt(cell.y),
                                                   toInt(cell.width), toInt(cell.height), 0, -bleed);
        if (first) addCharacter(character, texture);
    }
    if (!first && _ownAtlas->isBound()) {
        // The GPU copy has the old sheet's size: made anew at once, so that no text draws nothing meanwhile.
        _ownAtlas->dispose();
        _ownAtlas->bind();
    }
    // The glyphs' padding is in pixels, and the spacing takes it back, at each density anew.
    BlankPadding = outlineOverlap(*glyphs.front().field, density);
    const double spacing = BASE_SPACING - std::ceil(margins.left + margins.right) / density - BlankPadding;
    if (first || DefaultSpacing == _drawnSpacing) DefaultSpacing = spacing;
    _drawnSpacing = spacing;
    // The bleed is no part of the line, which keeps the height that it was first given.
    if (first) Height -= 2 * bleed / density;
}

void GlimFont::addCharacter(char32_t character, const Ref<GlimTexture>& texture) {
    Height = std::max(Height, texture->height());
    _characters[character] = texture;
}

Ref<GlimTexture> GlimFont::glyph(char32_t character) const {
    const auto found = _characters.find(character);
    return found == _characters.end() ? nullptr : found->second;
}

Ref<GlimTextureAtlas> GlimFont::getAtlas() const {
    return _ownAtlas || _characters.empty() ? _ownAtlas : _characters.begin()->second->atlas();
}

void GlimFont::dispose() {
    // Nor is it drawn again for another density.
    _recipe.reset();
    if (_ownAtlas) std::exchange(_ownAtlas, nullptr)->dispose();
    _characters.clear();
    Height = 0;
}
