// Hole layout files: read, then dealt from a deck with the layout's scripted cards on top, as a hole starts.
#include "base/SeededRand.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/rules/Dealing.h"
#include "pelmo/rules/DrawDeck.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startCore();
    const Ref<HoleLayout> layout = HoleLayout::fromText(asText(data, size));
    if (!layout) return 0;
    layout->hasHazards();
    layout->getBaseScore();
    DrawDeck deck(std::make_shared<SeededRand>(1));
    dealLayout(*layout, deck, {.hazards = HoleLayout::hazardsEnabled()});
    insertFoundationCards(*layout, deck);
    return 0;
}
