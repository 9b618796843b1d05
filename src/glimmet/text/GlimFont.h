// A bitmap font: a texture for each character, all from one atlas.
#pragma once

#include "glimmet/texture/GlimTexture.h"
#include "platform/clips/Filter.h"
#include "platform/clips/TextFormat.h"

#include <map>

class GlimFont : public RefCounted {
public:
    explicit GlimFont(double spacing = 0)
        : DefaultSpacing(spacing) {}

    // Draws each character once, at the screen's density and with the format's outline and gradient. The filters are
    // in virtual units.
    static Ref<GlimFont> buildFont(std::string_view chars, const clips::TextFormat& format, bool embedFont = true,
                                   const clips::Filters& filters = {});

    // Sets or replaces a glyph. Its atlas stays the caller's.
    void addCharacter(char32_t character, const Ref<GlimTexture>& texture);
    // Empty for a character that the font lacks.
    Ref<GlimTexture> glyph(char32_t character) const;
    // Empty while the font has no glyphs.
    Ref<GlimTextureAtlas> getAtlas() const;
    // Forgets the glyphs, and disposes the atlas that buildFont made.
    void dispose();

    // In virtual units: what a text adds after each glyph, and the height of a line.
    double DefaultSpacing;
    double Height = 0;
    // Added to a blank, which has no outline to give up to the tighter spacing of an outlined font.
    double BlankPadding = 0;

private:
    std::map<char32_t, Ref<GlimTexture>> _characters;
    Ref<GlimTextureAtlas> _ownAtlas;
};
