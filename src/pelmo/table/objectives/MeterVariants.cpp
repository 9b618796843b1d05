// The added parts of the alternating, Pelmo and no-mistakes meters.
#include "pelmo/table/objectives/MeterVariants.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/rules/CardValue.h"
#include "pelmo/table/objectives/MeterLook.h"
#include "platform/clips/TextField.h"

// ---- Alternating colours

void ChallengeUIAlt::create() {
    ChallengeUI::create();
    _next = GlimTextRendered::fromTextField(meterClip()->field("inst_next"));
    // Both swatches come from the same part of the clip, so each is rasterized straight after the
    // part is put on its frame.
    _black = createSwatch(MeterLook::FRAME_BLACK, "nextBlack");
    _red = createSwatch(MeterLook::FRAME_RED, "nextRed");
    // Until setCardSuit is called, the red swatch is the one that shows.
    _black->setVisible(false);
}

Ref<GlimImage> ChallengeUIAlt::createSwatch(int frame, const std::string& name) const {
    constexpr char PART[] = "inst_alternate_icon";
    const auto swatch = meterClip()->clip(PART);
    swatch->gotoAndStop(frame);
    auto image = rasterize(swatch, PART);
    image->setName(name);
    return image;
}

void ChallengeUIAlt::display() {
    ChallengeUI::display();
    add(_black);
    add(_red);
    add(_next);
    // Added once more after the new parts, so that it comes last in the order and not before the
    // swatches.
    add(_success);
}

void ChallengeUIAlt::setCardSuit(int suit) {
    // The swatch shows the opposite colour of the card: hearts bring up black, spades red. A suit
    // that is neither diamonds nor hearts counts as black.
    const bool onRed = suit == SUIT_DIAMONDS || suit == SUIT_HEARTS;
    _black->setVisible(onRed);
    _red->setVisible(!onRed);
}

// ---- Pelmo mode

void ChallengeUIPelmo::create() {
    ChallengeUI::create();
    _vave = createBar(VAVE_BAR);
}

void ChallengeUIPelmo::displayMiddle() {
    // The base adds the flawless bar, and the vave bar's two pieces follow it.
    ChallengeUI::displayMiddle();
    add(_vave.fill);
    add(_vave.end);
}

// ---- No mistakes

void ChallengeUINoMistake::create() {
    ChallengeUI::create();
    _progressFail =
        createImage("link_ingame_HUD_challenge_noMistakesMeter", "inst_noMistakes_meter", true, MeterLook::FRAME_FAIL);
    // Sets the opening text and visibility. It has to come last, since showFailed uses the failed
    // bar made just above as well as the base's count and bar.
    showFailed(false);
}

void ChallengeUINoMistake::displayMiddle() {
    // Goes in ahead of the base's parts, so the count and the rest of the middle come after it in
    // the order.
    add(_progressFail);
    ChallengeUI::displayMiddle();
}

void ChallengeUINoMistake::challengeFailed() {
    showFailed(true);
    shake();
}

// The one place that switches between the two states. The text and both bars change together, so
// exactly one of the bars is visible.
void ChallengeUINoMistake::showFailed(bool failed) {
    _count->setText(failed ? L["MISTAKE_MADE"] : L["NO_MISTAKES"]);
    _progress.fill->setVisible(!failed);
    _progressFail->setVisible(failed);
}
