// A bitmap font: a texture for each character, all from one atlas.
#pragma once

#include "glimmet/texture/GlimTexture.h"
#include "platform/clips/Filter.h"
#include "platform/clips/TextFormat.h"

#include <map>
#include <optional>

class GlimFont : public RefCounted {
public:
    explicit GlimFont(double spacing = 0)
        : DefaultSpacing(spacing) {}

    // Draws each character once, at the screen's density and with the format's outline and gradient. The filters are
    // in virtual units.
    static Ref<GlimFont> buildFont(std::string_view chars, const clips::TextFormat& format, bool embedFont = true,
                                   const clips::Filters& filters = {});
    // Draws the glyphs of every font that buildFont made again, where the screen's density has changed since. Each
    // glyph keeps its texture and its size; a text set from them lays itself out again.
    static void refitAll();

    // Sets or replaces a glyph. Its atlas stays the caller's.
    void addCharacter(char32_t character, const Ref<GlimTexture>& texture);
    // Empty for a character that the font lacks.
    Ref<GlimTexture> glyph(char32_t character) const;
    // Empty while the font has no glyphs.
    Ref<GlimTextureAtlas> getAtlas() const;
    // Forgets the glyphs, and disposes the atlas that buildFont made.
    void dispose();
    // Counts the times that the glyphs were drawn again.
    int redraws() const { return _redraws; }

    // In virtual units: what a text adds after each glyph, and the height of a line.
    double DefaultSpacing;
    double Height = 0;
    // Added to a blank, which has no outline to give up to the tighter spacing of an outlined font.
    double BlankPadding = 0;

private:
    struct Recipe {
        std::string chars;
        clips::TextFormat format;
        bool embedFont;
        clips::Filters filters;
    };

    // Into the atlas that buildFont made, at the screen's density of now.
    void draw(const Recipe& recipe);

    std::map<char32_t, Ref<GlimTexture>> _characters;
    Ref<GlimTextureAtlas> _ownAtlas;
    // What buildFont was given, and the screen's density that the glyphs were drawn at.
    std::optional<Recipe> _recipe;
    double _density = 0;
    int _redraws = 0;
    // The spacing that the glyphs gave; one that the font's user set instead stays at every density.
    double _drawnSpacing = 0;
};
