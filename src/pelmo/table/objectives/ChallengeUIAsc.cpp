// The scrolling strip of ranks.
#include "pelmo/table/objectives/ChallengeUIAsc.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimWindow.h"
#include "pelmo/rules/CardValue.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/table/objectives/MeterLook.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr int VISIBLE_CELLS = 5;
constexpr int HIGHLIGHTED_CELLS = 2;
// Past this cell the strip jumps back by one copy.
constexpr int WRAP_INDEX = 19;
constexpr double SCROLL_SECONDS = 0.3;

} // namespace

bool ChallengeUIAsc::descending() const {
    return _type == ChallengeTypes::DESCENDING;
}

void ChallengeUIAsc::create() {
    ChallengeUI::create();
    const int frame = descending() ? MeterLook::FRAME_DESCENDING : MeterLook::FRAME_ASCENDING;
    const auto texture = GlimUtils::displayObjectToTexture(createMc("link_challenge_upDown", frame));
    _spacing = texture->width() / NUM_RANKS;

    // Builds a window of the given number of cells over a strip with two copies of the ranks, so
    // scrolling can run past the last rank. The wide and the narrow strip share one origin and can
    // move as one.
    const auto createScroll = [&](int cells) {
        const auto window = make<GlimWindow>(Rect{0, 0, cells * _spacing, texture->height()});
        setPositionFromInfo(getTransformFromProperty("inst_upDown_array"), window);
        _windows.emplace_back(window);
        auto strip = window->addChild(make<GlimElementContainer>());
        strip->addImage(texture);
        strip->addImage(texture, texture->width());
        return strip;
    };
    _scrollBase = createScroll(VISIBLE_CELLS);
    _scrollBase->setName("ranks");
    _scrollHighlight = createScroll(HIGHLIGHTED_CELLS);
    GlimUtils::setObjectColor(_scrollHighlight, 0, 0.9, 0);
    _scrollHighlight->setAlpha(0);
}

void ChallengeUIAsc::displayMiddle() {
    // Replaces the base's bar, which is never shown here.
    for (const auto& window : _windows) add(window);
}

void ChallengeUIAsc::setCardValue(int value) {
    // A power-up card has no rank.
    if (value > NUM_RANKS) return;
    // The ace counts as the highest rank. With 13 ranks, a 5 has index 4 and an ace 13; descending
    // turns these into 10 and 1.
    int index = value > 1 ? value - 1 : NUM_RANKS;
    if (descending()) index = NUM_RANKS + 1 - index;
    // A lower index moves on to the second copy: with 13 ranks, going from 10 to 4 aims at 17. The
    // first card has nothing to compare with and stays in the first copy.
    if (index < _current.value_or(index)) index += NUM_RANKS;

    double from = _scrollBase->x();
    if (index > WRAP_INDEX) {
        index -= NUM_RANKS;
        // Going from 12 to 8 would aim at 21, past the wrap, so the strip aims at 8 and starts
        // from cell 7, a single step away.
        from = getOffset(index - 1);
    }
    _current = index;
    scrollTo(from, getOffset(index));
}

void ChallengeUIAsc::scrollTo(double from, double target) {
    for (const auto& slide : std::exchange(_slides, {})) {
        if (slide) slide->terminate();
    }
    // Both strips take the same path, which keeps the highlighted ranks exactly over the plain
    // ones.
    for (const auto& strip : {_scrollBase, _scrollHighlight})
        _slides.emplace_back(GenericEaser::ease(strip, SCROLL_SECONDS)->addProp("x", from, target));
    GenericEaser::stepProp(_scrollHighlight, "alpha", {0, 1}, {SCROLL_SECONDS / 2, SCROLL_SECONDS / 2});
}
