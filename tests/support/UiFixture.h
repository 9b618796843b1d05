// All that a dialog or a widget needs: core, stage, scheduler, sounds and the shared textures.
#pragma once

#include "support/CoreFixture.h"
#include "support/StageFixture.h"

#include <functional>
#include <string>
#include <vector>

// The platform and the core must be set up. Without `rasterise` clips keep their sizes but draw no pixels.
void startUi(const Ref<GlimStage>& stage, bool rasterise);

// The box of the pictures that an element shows, in viewport pixels; empty when it shows none.
Rect picturesOf(const Ref<GlimElement>& element);

// A text that an element shows, and the size of its type as the screen draws it, in viewport pixels.
struct DrawnText {
    std::string text;
    double size = 0;
};
// Its live texts as laid out, at their fitted size, and the fields of the clips drawn into its pictures, whatever
// shrank or turned them: a turned text is measured along its letters.
std::vector<DrawnText> drawnTexts(const Ref<GlimElement>& element);

// The least sizes of the style's type, in the units of a screen 768 pixels high, where a unit is a pixel.
constexpr double LEAST_LABEL_SIZE = 15;
constexpr double LEAST_BODY_SIZE = 20;
// The languages of the game, and the screens that its labels are held at: the 4:3 and the wide one.
extern const char* const EVERY_LOCALE[5];
// Runs `look` with the stage of a launch at each of those screens, in each language, and tells it where it is ("de-DE
// at 1365x768"); then sets back the 16:9 stage and English.
void atEveryScreenInEveryLanguage(const std::function<void(const std::string& where)>& look);
// Expects each text at `least` at least, naming those that are smaller.
void expectTextsAtLeast(const std::vector<DrawnText>& texts, double least, const std::string& where);

// Taps the middle of the topmost element of that name, and waits until a button would have called back.
void tapElement(std::string_view name);

// Adds all that to a fixture that has the core, as in WithUi<SignedInFixture>. The dialog queue is left suspended.
template <class Core>
class WithUi : public WithStage<Core> {
protected:
    WithUi() { startUi(this->stage, std::is_base_of_v<GpuFixture, Core>); }
};

// Without pixels, and with them.
using UiFixture = WithUi<CoreFixture>;
using DrawnUiFixture = WithUi<WithCore<GpuFixture>>;
