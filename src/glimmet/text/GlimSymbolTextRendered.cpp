/*
 * Sets a line of text in which a placeholder that has a symbol gives way to a run of blanks, with
 * the symbol standing over them. Changes of text, symbols or filters end in update, which splits
 * the original text, pairs symbols with placeholders, and then sets the blanks and places the
 * holders. The inner text is given blanks instead of placeholders, so only _originalText still
 * knows them. Positions come from the inner text's layout, so the symbol container has to move
 * along when that text is centred.
 */
#include "glimmet/text/GlimSymbolTextRendered.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimMovie.h"

#include <cmath>
#include <ranges>

// Lives for one update only: it points into _symbols, which must not change between pairing and
// placing.
struct GlimSymbolTextRendered::Placeholder {
    // The words since the previous placeholder.
    std::string before;
    // In capitals, without its percent signs.
    std::string key;
    // Null where no symbol was left; the placeholder then adds only the words before it to the
    // line.
    const Symbol* symbol = nullptr;
};

namespace {

// Texts pass too, since GlimText is a container and GlimTextRendered an image.
bool canBeSymbol(const Ref<GlimElement>& asset) {
    return asset.as<GlimImage>() || asset.as<GlimElementContainer>() || asset.as<GlimMovie>();
}

// At the size to which the text is fitted.
double measureBlank(const TextBox& box, const std::string& text) {
    // The blank is found by its byte, but getCharBoundaries counts characters, so the part before
    // it is measured with Text::length. A text without blanks has none to measure, so a lone one
    // is laid out instead.
    const size_t blank = text.find(' ');
    const auto bounds = blank == text.npos ? box.layOut(" ")->getCharBoundaries(0)
                                           : box.layOut(text)->getCharBoundaries(Text::length(text.substr(0, blank)));
    // placeSymbols divides by this width, so a missing or zero one counts as 1.
    return bounds && bounds->width > 0 ? bounds->width : 1;
}

} // namespace

// The asset sits at its holder's origin, and only the holder is moved afterwards. Width and name
// are copies that go stale when the asset changes, until this runs again.
void GlimSymbolTextRendered::Symbol::measure() {
    asset->setPosition(0, 0);
    width = GlimUtils::getAssetDimensions(asset).width;
    holder->setName(asset->name());
}

GlimSymbolTextRendered::GlimSymbolTextRendered(double width, double height, std::string text, const Assets& symbols,
                                               clips::TextFormat format)
    : _originalText(std::move(text)) {
    // Starts empty: setSymbols ends in update, which fills the text in from _originalText. Both
    // children must exist by then.
    _text = addChild(make<GlimTextRendered>(width, height, "", std::move(format)));
    _symbolContainer = addChild(make<GlimElementContainer>());
    setSymbols(symbols);
}

Ref<GlimSymbolTextRendered> GlimSymbolTextRendered::fromTextField(const Ref<clips::TextField>& field,
                                                                  const Assets& symbols) {
    clips::TextFormat format = field->textFormat();
    format.size = field->designedSize().value_or(format.size);
    // A mirrored field has a negative scale; std::abs keeps the sides of the box positive.
    const auto element = make<GlimSymbolTextRendered>(field->boxWidth() * std::abs(field->scaleX()),
                                                      field->boxHeight() * std::abs(field->scaleY()), field->text(),
                                                      symbols, std::move(format));
    // Goes straight to the inner text, which does not place the symbols again. The update in
    // setFilters does, so that call has to come later.
    element->_text->setVerticalAlign(field->verticalAlign());
    element->setFilters(field->filters());
    element->setPosition(field->position());
    element->setRotation(field->rotation());
    return element;
}

void GlimSymbolTextRendered::setText(std::string text) {
    if (text == _originalText) return;
    _originalText = std::move(text);
    update();
}

void GlimSymbolTextRendered::addSymbol(const Ref<GlimElement>& asset) {
    addSymbolAt(asset, static_cast<int>(_symbols.size()));
}

void GlimSymbolTextRendered::addSymbolAt(const Ref<GlimElement>& asset, int index) {
    insertSymbol(asset, index);
    update();
}

void GlimSymbolTextRendered::removeSymbol(const Ref<GlimElement>& asset) {
    // For an asset that is no symbol here indexOf gives -1, which removeSymbolAt ignores.
    removeSymbolAt(indexOf(asset));
}

void GlimSymbolTextRendered::removeSymbolAt(int index) {
    if (index < 0 || index >= std::ssize(_symbols)) return;
    _symbols[index].holder->removeFromParent();
    _symbols.erase(_symbols.begin() + index);
    update();
}

void GlimSymbolTextRendered::setSymbols(const Assets& assets) {
    _symbolContainer->removeChildren();
    _symbols.clear();
    for (const auto& asset : assets) insertSymbol(asset, static_cast<int>(_symbols.size()));
    update();
}

void GlimSymbolTextRendered::updateSymbol(const Ref<GlimElement>& asset) {
    const int index = indexOf(asset);
    if (index < 0) return;
    _symbols[index].measure();
    update();
}

void GlimSymbolTextRendered::setFilters(clips::Filters filters) {
    _text->setFilters(std::move(filters));
    // The filters belong to the box that the text is laid out in, so the symbols are placed again
    // though the words are the same.
    update();
}

void GlimSymbolTextRendered::center() {
    _centered = true;
    _text->center();
    // Symbols are placed in the text's own coordinates, so their container goes to where the
    // text's origin lands. The text must be centred first, as that moves its pivot.
    _symbolContainer->setPosition(_text->getLocalTransform().transform({}));
}

int GlimSymbolTextRendered::indexOf(const Ref<GlimElement>& asset) const {
    for (int index = 0; index < std::ssize(_symbols); ++index) {
        if (_symbols[index].asset == asset) return index;
    }
    return -1;
}

void GlimSymbolTextRendered::insertSymbol(const Ref<GlimElement>& asset, int index) {
    if (!canBeSymbol(asset)) return;
    Symbol symbol{asset, _symbolContainer->addChild(make<GlimElementContainer>())};
    symbol.holder->addChild(asset);
    symbol.measure();
    // The order in _symbols decides the pairing. With two symbols present, an index of -3 becomes
    // 0 and one of 9 becomes 2.
    _symbols.insert(_symbols.begin() + std::clamp<ptrdiff_t>(index, 0, std::ssize(_symbols)), std::move(symbol));
}

void GlimSymbolTextRendered::update() {
    // Words and placeholders alternate, and a placeholder that is never closed runs to the end.
    std::vector<std::string> pieces = Text::split(_originalText, "%");
    // "Pay %coin" splits into "Pay " and "coin"; the empty piece added here becomes the tail. Odd
    // indices are then placeholders, and the last piece is always plain words.
    if (pieces.size() % 2 == 0) pieces.emplace_back();
    std::vector<Placeholder> placeholders;
    for (size_t piece = 1; piece < pieces.size(); piece += 2) {
        placeholders.push_back({pieces[piece - 1], Text::asciiUpper(pieces[piece])});
    }
    pairSymbols(placeholders);
    placeSymbols(placeholders, pieces.back());
    // Measuring settles the pivot that centring reads.
    _text->textWidth();
    // A new text has a new size, so the pivot and the symbols' container are set again.
    if (_centered) center();
}

void GlimSymbolTextRendered::pairSymbols(std::vector<Placeholder>& placeholders) const {
    std::vector<const Symbol*> unpaired;
    // Going backwards leaves the earliest symbol at the back of unpaired, where pop_back takes it
    // first: nameless A and B are stored as B, A, and the first free placeholder gets A. Of two
    // symbols with the same name, the later one takes the first matching placeholder.
    for (const Symbol& symbol : _symbols | std::views::reverse) {
        symbol.holder->setVisible(false);
        const std::string key = Text::asciiUpper(symbol.holder->name());
        const auto named = std::ranges::find_if(
            placeholders, [&](const Placeholder& place) { return !place.symbol && !key.empty() && place.key == key; });
        if (named == placeholders.end()) {
            unpaired.push_back(&symbol);
        } else {
            named->symbol = &symbol;
        }
    }
    for (Placeholder& place : placeholders) {
        if (place.symbol || unpaired.empty()) continue;
        place.symbol = unpaired.back();
        unpaired.pop_back();
    }
}

void GlimSymbolTextRendered::placeSymbols(const std::vector<Placeholder>& placeholders, const std::string& tail) {
    std::string marked;
    for (const Placeholder& place : placeholders) marked += place.before + (place.symbol ? "%" + place.key + "%" : "");
    // The number of blanks depends on the width of one, and that on the size to which the text is
    // fitted. The keys stand in for the blanks here to break the circle.
    const double blankWidth = measureBlank(_text->box(), marked + tail);

    std::string shown;
    std::vector<std::pair<const Symbol*, int>> positions;
    for (const Placeholder& place : placeholders) {
        shown += place.before;
        if (!place.symbol) continue;
        // The index of the run's first blank, in characters.
        positions.emplace_back(place.symbol, Text::length(shown));
        // Rounded down: a symbol 30 wide gets three blanks of 8, and one narrower than a blank
        // gets none.
        shown.append(floorToInt(place.symbol->width / blankWidth), ' ');
    }
    _text->setText(shown + tail);

    const auto field = _text->box().layOut(_text->text());
    for (const auto& [symbol, position] : positions) {
        const auto bounds = field->getCharBoundaries(position);
        if (!bounds) continue;
        // The symbol is drawn around its origin, so it stands half its width into the run: at
        // scale 1, one 30 wide whose run starts at 40 goes to 55.
        symbol->holder->setPosition(bounds->x + symbol->width * symbol->holder->scaleX() / 2, bounds->center().y);
        symbol->holder->setVisible(true);
    }
}
