#include "ScreenOverlaps.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/ui/dialogs/DialogBase.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace {

constexpr double INVISIBLE_ALPHA = 0.01;
// Letters closer than this, across and down alike, only touch: their outlines and glows may meet.
constexpr double TOUCH = 3;
// What is drawn at least this opaque is a letter or its outline; fainter, a glow that may lie over a neighbour.
constexpr int LETTER_OPACITY = 128;
// Two texts whose letters share more window pixels than this are drawn over each other; fewer, their outlines touch.
constexpr int CROSSING_PIXELS = static_cast<int>(TOUCH * TOUCH);
constexpr size_t QUOTED = 40;

struct Shown {
    // The innermost dialog that holds it; none for the screen's own texts (the top bar, the table's HUD, the map's
    // labels and footer), which lie beneath every dialog.
    const DialogBase* dialog;
    GlimTextRendered* element;
    std::string text;
    // In window pixels, around the letters and their effects.
    Rect ink;
    // From window pixels to the text's own device pixels.
    Matrix fromWindow;
};

// Whether the text draws a letter at that point of the window.
bool drawsLetterAt(const Shown& shown, Point window) {
    const Point pixel = shown.fromWindow.transform(window);
    return shown.element->opacityAt(static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y))) >=
           LETTER_OPACITY;
}

// Boxes around letters are wider than the letters, the more so when turned: only the letters themselves cross.
int crossingPixels(const Shown& one, const Shown& other, const Rect& both) {
    one.element->drawLetters();
    other.element->drawLetters();
    int crossing = 0;
    for (double y = std::floor(both.y) + 0.5; y < both.y + both.height; ++y) {
        for (double x = std::floor(both.x) + 0.5; x < both.x + both.width; ++x) {
            if (drawsLetterAt(one, {x, y}) && drawsLetterAt(other, {x, y})) ++crossing;
        }
    }
    return crossing;
}

// Every text on the screen, each with the dialog that holds it. A dialog covers what lies beneath it, so only texts of
// one dialog, or of the screen itself, can be drawn over each other.
void collectTexts(GlimElement& element, Rect window, const DialogBase* dialog, std::vector<Shown>& texts) {
    if (!element.visible() || element.alpha() < INVISIBLE_ALPHA) return;
    if (const auto* inner = dynamic_cast<const DialogBase*>(&element)) dialog = inner;
    if (auto* text = dynamic_cast<GlimTextRendered*>(&element)) {
        const Rect pixels = text->getPixelBounds();
        if (text->text().empty() || pixels.isEmpty()) return;
        const double density = GlimUtils::ScreenPixelDensity;
        const Rect local{pixels.x / density, pixels.y / density, pixels.width / density, pixels.height / density};
        const Matrix toWindow = text->localToGlobalTransform();
        const Rect ink = toWindow.transformBounds(local).intersection(window);
        if (!ink.isEmpty()) {
            texts.push_back({dialog, text, text->text(), ink, Matrix::scaling(density, density) * toWindow.inverted()});
        }
        return;
    }
    auto* container = dynamic_cast<GlimElementContainer*>(&element);
    if (!container) return;
    if (const auto& scissor = container->scissorRect()) {
        const double scale = GlimStage::current()->scaleY();
        window = window.intersection(Matrix::scaling(scale, scale).transformBounds(*scissor));
    }
    for (const auto& child : container->children()) collectTexts(*child, window, dialog, texts);
}

std::string headOf(const std::string& text) {
    return text.size() <= QUOTED ? text : text.substr(0, QUOTED) + "...";
}

} // namespace

std::string textsOverlapping() {
    std::vector<Shown> texts;
    const Ref<GlimStage> stage = GlimStage::current();
    if (!stage) return {};
    collectTexts(*stage, {0, 0, 1e9, 1e9}, nullptr, texts);
    std::string faults;
    for (size_t one = 0; one < texts.size(); ++one) {
        for (size_t other = one + 1; other < texts.size(); ++other) {
            // Another dialog stands over the first, beside it, or over the screen beneath.
            if (texts[one].dialog != texts[other].dialog || texts[one].text == texts[other].text) continue;
            const Rect both = texts[one].ink.intersection(texts[other].ink);
            if (both.width <= TOUCH || both.height <= TOUCH) continue;
            if (crossingPixels(texts[one], texts[other], both) <= CROSSING_PIXELS) continue;
            faults += fmt::format("{}\"{}\" is drawn over \"{}\" at {:.0f},{:.0f} {:.0f}x{:.0f}",
                                  faults.empty() ? "" : "; ", headOf(texts[other].text), headOf(texts[one].text),
                                  both.x, both.y, both.width, both.height);
        }
    }
    return faults;
}
