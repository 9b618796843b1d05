// A line of rendered text with small elements standing in it, at placeholders such as "%icon%".
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/text/GlimTextRendered.h"

// A symbol is an image, a container or a movie, drawn around its own origin; anything else is dropped. It takes the
// placeholder that spells its name in any case, or else the first free one. Spare symbols are hidden, and spare
// placeholders vanish.
class GlimSymbolTextRendered : public GlimElementContainer {
public:
    using Assets = std::vector<Ref<GlimElement>>;

    GlimSymbolTextRendered(double width, double height, std::string text, const Assets& symbols,
                           clips::TextFormat format);
    // Unlike a plain rendered text, it does not scale the font with the field.
    static Ref<GlimSymbolTextRendered> fromTextField(const Ref<clips::TextField>& field, const Assets& symbols);

    // With its placeholders.
    const std::string& text() const { return _originalText; }
    void setText(std::string text);

    void addSymbol(const Ref<GlimElement>& asset);
    // An index beyond either end means that end.
    void addSymbolAt(const Ref<GlimElement>& asset, int index);
    void removeSymbol(const Ref<GlimElement>& asset);
    void removeSymbolAt(int index);
    void setSymbols(const Assets& assets);
    bool hasSymbol(const Ref<GlimElement>& asset) const { return indexOf(asset) >= 0; }
    // Call after changing a symbol's size or name.
    void updateSymbol(const Ref<GlimElement>& asset);

    const clips::Filters& filters() const { return _text->filters(); }
    void setFilters(clips::Filters filters);
    clips::TextFormat& textFormat() { return _text->textFormat(); }
    double textWidth() { return _text->textWidth(); }
    double textHeight() { return _text->textHeight(); }
    void forceRedraw() { _text->forceRedraw(); }
    // Holds through later changes.
    void center();

    Ref<GlimElement> hitTest(double, double) override { return nullptr; }

private:
    // The holder bears the asset's name, and is what gets placed and hidden.
    struct Symbol {
        Ref<GlimElement> asset;
        Ref<GlimElementContainer> holder;
        double width = 0;

        void measure();
    };
    struct Placeholder;

    int indexOf(const Ref<GlimElement>& asset) const;
    void insertSymbol(const Ref<GlimElement>& asset, int index);
    void update();
    void pairSymbols(std::vector<Placeholder>& placeholders) const;
    void placeSymbols(const std::vector<Placeholder>& placeholders, const std::string& tail);

    std::string _originalText;
    std::vector<Symbol> _symbols;
    Ref<GlimTextRendered> _text;
    Ref<GlimElementContainer> _symbolContainer;
    bool _centered = false;
};
