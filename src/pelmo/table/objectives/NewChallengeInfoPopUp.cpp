// The content of the objective's pop-up.
#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr char LAYOUT[] = "link_eventChallengeInfo";
// At its peak the badge is a tenth larger than normal.
constexpr double PULSE_SCALE = 1.1;

} // namespace

NewChallengeInfoPopUp::NewChallengeInfoPopUp(Ref<HoleDescriptor> holeDesc, const Callback<>& onClose)
    : NewDialogBase(LAYOUT)
    , _holeDesc(std::move(holeDesc)) {
    setDialogTitle(L["CHALLENGE_TITLE"]);
    setOnCloseFunction(onClose);
}

NewChallengeInfoPopUp::~NewChallengeInfoPopUp() = default;

void NewChallengeInfoPopUp::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    const bool clearing = onlyClearing();
    // When the objective in play has been replaced by plain clearing, the pop-up says so and
    // ignores the hole's own description.
    Lines lines{clearing ? L["CHALLENGE_CLEARTAB"] : _holeDesc->getChallengeDescription(appliesBuffs())};
    // The second line is for objectives that come on top of clearing. Comparing the text also
    // catches a hole whose own description is the clearing one, which would otherwise get the
    // extra line.
    if (lines[0] != L["CHALLENGE_CLEARTAB"]) lines.push_back(L["CHALLENGE_DESC_2"]);
    prepareAndInstallBulletTextBoxWithTag("inst_text1_bounds", "link_eventRulesCallout", lines);
    // The badge and the button are hidden in the background because they are installed below as
    // components of their own, and the badge only when it is needed.
    prepareAndInstallComponent(LAYOUT, {}, 1, NewDialogModList().hideElement("inst_new_badge").hideElement("inst_btn"));

    const std::string type = _holeDesc->getChallengeType();
    // The type is marked as seen as soon as its badge is built, so the badge appears once per
    // type. If clearing has taken over, the type is not marked, and its badge is kept for a time
    // when the objective is really shown.
    if (!clearing && !Settings::hasSeenChallenge(type)) {
        Settings::setSeenChallenge(type);
        _newObjectiveText = prepareAndInstallComponent("link_new_badge", "inst_new_badge", 1,
                                                       NewDialogModList().setText("inst_newText", L["NEW_STR"]));
    }
    // The back key acts as a press of this button, so both ways of leaving go through
    // onClickClose.
    pressedByBack(prepareAndInstallStretchableButton("inst_btn", {this, &NewDialogBase::onClickClose},
                                                     StretchableButton::getRandomButtonString(), {.jiggly = true}));
}

bool NewChallengeInfoPopUp::onlyClearing() const {
    // There may be no board, or one that is playing another hole. The replaced objective matters
    // only if this pop-up describes the hole in play, so each of these is checked before the type
    // is read.
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    return board && board->Hole == _holeDesc && board->Holechallenge &&
           board->Holechallenge->type == ChallengeTypes::CLEARTAB;
}

void NewChallengeInfoPopUp::show(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
    // Without a badge there is nothing to pulse, and a repeated show must not start a second
    // animation on the same badge.
    if (!_newObjectiveText || _newObjectiveAnim) return;
    _newObjectiveAnim = GenericEaser::scaleTo(_newObjectiveText, PULSE_SCALE, PULSE_SCALE, 1, GenericEaser::WAVE);
    // One wave grows and shrinks the badge once; repeating it keeps the pulse going until cleanup.
    _newObjectiveAnim->Repeat = true;
}

void NewChallengeInfoPopUp::cleanup() {
    // The endless pulse is stopped before its badge is let go, and the base cleans up last.
    stopTween(_newObjectiveAnim);
    _newObjectiveText.reset();
    NewDialogBase::cleanup();
}
