// The gallery's check of pictures drawn over a screen's words.
#include "ScreenCovers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"

#include <fmt/format.h>

using ScreenCovers = UiFixture;

namespace {

// A dialog that only holds what is put in it.
class Holder : public DialogBase {
public:
    Holder()
        : DialogBase(false, false) {}
};

constexpr uint32_t OPAQUE = 0xFF3366CC;

} // namespace

// A word of the screen, or of a dialog, and a picture drawn after it or before it, within the same dialog or another:
// only one that stands over the letters and is not the words' own ground, nor a dialog over what lies beneath it,
// covers them.
TEST_F(ScreenCovers, NamesOnlyAPictureDrawnOverTheLettersThatIsNotTheirGroundNorADialogOverThem) {
    struct Case {
        const char* what;
        bool wordsInDialog;
        bool pictureInDialog;
        bool pictureFirst;
        uint32_t color;
        double alpha;
        double pictureX;
        bool covered;
        // Set from the glyphs of a bitmap font, as a count.
        bool glyphs = false;
    };
    const Case cases[] = {
        {"an icon over the screen's word", false, false, false, OPAQUE, 1, 0, true},
        {"an icon of the dialog over its word", true, true, false, OPAQUE, 1, 0, true},
        {"an effect of the screen over a dialog's word", true, false, false, OPAQUE, 1, 0, true},
        {"the word's ground", false, false, true, OPAQUE, 1, 0, false},
        {"a dialog over the screen's word", false, true, false, OPAQUE, 1, 0, false},
        {"a faint veil", false, false, false, OPAQUE, 0.3, 0, false},
        {"a clear picture", false, false, false, 0x00000000, 1, 0, false},
        {"an icon beside the word", false, false, false, OPAQUE, 1, 300, false},
        {"an icon over a count", false, false, false, OPAQUE, 1, 0, true, true},
        {"a count's ground", false, false, true, OPAQUE, 1, 0, false, true},
    };
    // Two glyphs, each a block of ink.
    const auto glyphs = solidTexture(0xFF000000, 40, 30);
    const auto font = make<GlimFont>(30);
    font->addCharacter('1', glyphs->atlas()->addTexture("1", 0, 0, 20, 30));
    font->addCharacter('2', glyphs->atlas()->addTexture("2", 20, 0, 20, 30));
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        layer->removeChildren();
        const auto dialog = layer->addChild(make<Holder>());
        Ref<GlimElement> words;
        if (one.glyphs) {
            const auto count = make<GlimText>(font);
            count->setText("12");
            words = count;
        } else {
            words = make<GlimTextRendered>(200, 40, "Birdie", clips::TextFormat{.size = 30});
        }
        words->setPosition(100, 100);
        const auto icon = make<GlimImage>(solidTexture(one.color, 40, 40));
        icon->setPosition(110 + one.pictureX, 100);
        icon->setAlpha(one.alpha);
        GlimElementContainer& wordsIn = one.wordsInDialog ? *dialog : *layer;
        GlimElementContainer& iconIn = one.pictureInDialog ? *dialog : *layer;
        // The dialog stands first on the layer: what the layer holds besides is drawn after it.
        if (one.pictureFirst) iconIn.addChild(icon);
        wordsIn.addChild(words);
        if (!one.pictureFirst) iconIn.addChild(icon);
        const std::string found = textsCovered();
        EXPECT_EQ(found.find(one.glyphs ? "\"12\"" : "\"Birdie\"") != std::string::npos, one.covered) << found;
    }
}

// A picture over the whole window, as a dialog's backdrop, hides the words beneath it: neither it nor what stands on it
// covers them, while it leaves a word drawn over it to be covered as any other.
TEST_F(ScreenCovers, WordsBeneathABackdropAreHiddenRatherThanCovered) {
    const auto words = layer->addChild(make<GlimTextRendered>(200, 40, "Birdie", clips::TextFormat{.size = 30}));
    words->setPosition(100, 100);
    const auto backdrop = layer->addChild(make<GlimImage>(
        solidTexture(0xFF202020, static_cast<int>(AppBase::VisibleWidth) + 2, AppBase::ScreenHeight + 2)));
    backdrop->setPosition(AppBase::VisibleOffset - 1, -1);
    layer->addChild(make<GlimImage>(solidTexture(OPAQUE, 40, 40)))->setPosition(110, 100);
    EXPECT_EQ(textsCovered(), "");

    const auto over = layer->addChild(make<GlimTextRendered>(200, 40, "Eagle", clips::TextFormat{.size = 30}));
    over->setPosition(100, 300);
    layer->addChild(make<GlimImage>(solidTexture(OPAQUE, 40, 40)))->setPosition(110, 300);
    const std::string found = textsCovered();
    EXPECT_NE(found.find("\"Eagle\""), std::string::npos) << found;
    EXPECT_EQ(found.find("\"Birdie\""), std::string::npos) << found;
}
