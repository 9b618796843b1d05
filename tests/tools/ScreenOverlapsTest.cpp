// The gallery's check of texts drawn over one another, fed texts whose letters cross and texts that only touch.
#include "ScreenOverlaps.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>

namespace {

constexpr double SIZE = 40;
// As the check counts a letter, its outline included.
constexpr int LETTER_OPACITY = 128;

class ScreenOverlaps : public UiFixture {
protected:
    // A text of the game's own style, in a box far wider and taller than its letters, at that place of the screen.
    Ref<GlimTextRendered> addText(const std::string& words, Point at) {
        const auto text = make<GlimTextRendered>(
            400, 100, words, TextStyles::getTextFormat(TextStyles::YELLOW_GAME, SIZE, clips::TextAlign::Left));
        text->setFilters(TextStyles::getTextFilters(TextStyles::YELLOW_GAME, SIZE));
        text->setPosition(at);
        layer->addChild(text);
        return text;
    }

    // Around the pixels of a text's letters, in virtual units from its corner.
    static Rect letters(const Ref<GlimTextRendered>& text) {
        text->drawLetters();
        const Rect pixels = text->getPixelBounds();
        double left = 1e9;
        double top = 1e9;
        double right = -1e9;
        double bottom = -1e9;
        for (int y = static_cast<int>(pixels.y); y < pixels.y + pixels.height; ++y) {
            for (int x = static_cast<int>(pixels.x); x < pixels.x + pixels.width; ++x) {
                if (text->opacityAt(x, y) < LETTER_OPACITY) continue;
                left = std::min<double>(left, x);
                top = std::min<double>(top, y);
                right = std::max<double>(right, x + 1);
                bottom = std::max<double>(bottom, y + 1);
            }
        }
        const double density = GlimUtils::ScreenPixelDensity;
        return {left / density, top / density, (right - left) / density, (bottom - top) / density};
    }
};

TEST_F(ScreenOverlaps, TextsWhoseLettersCrossAreNamedWithWhereTheyCross) {
    addText("HOLE", {300, 300});
    addText("14", {330, 310});
    EXPECT_THAT(textsOverlapping(), testing::HasSubstr("\"14\" is drawn over \"HOLE\""));
}

// Their boxes and glows lie over each other, their letters do not: side by side, a text's letters begin where the
// first one's end, and one above the other, a line's letters begin where those above it end. A text drawn twice,
// as its own shadow, is no pair either.
TEST_F(ScreenOverlaps, TextsWhoseLettersOnlyTouchOrRepeatThemselvesPass) {
    const auto par = addText("PAR", {100, 100});
    const auto four = addText("FOUR", {0, 100});
    four->setX(par->x() + letters(par).right() - letters(four).x);
    const auto score = addText("SCORE", {100, 400});
    const auto best = addText("BEST", {100, 0});
    best->setY(score->y() + letters(score).bottom() - letters(best).y);
    addText("SCORE", {102, 398});
    ASSERT_LT(best->y(), score->y() + score->height());
    EXPECT_EQ(textsOverlapping(), "");
}

} // namespace
