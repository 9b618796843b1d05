// The table of an event's five prize brackets, and the pop-up that shows one of them.
#include "pelmo/screens/tournament/NewTournamentPrizes.h"

#include "base/Text.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"
#include "pelmo/screens/tournament/PrizeImage.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>

namespace {

// Lays out five panels, one for each bracket: the first two are textures with pictures of the
// prizes, the other three list prize names as text. Captions and prizes are both looked up by the
// bracket's index from 0, while clip names and icon frames count from 1. A click on a panel opens
// the pop-up, which takes its own copy of that bracket's prizes and draws them in a row.
constexpr char TABLE_LAYOUT[] = "link_eventPrizes";
constexpr char POPUP_LAYOUT[] = "link_prizeInfoPopUp";
constexpr int NUM_PANELS = 5;
constexpr int NUM_TOP_PANELS = 2;
constexpr int NUM_NAMES = 3;

} // namespace

// The descriptions are read through _event, because the parameter has been moved from by then;
// _event must therefore stay declared before _descriptions.
NewTournamentPrizes::NewTournamentPrizes(Ref<TournamentEvent> event)
    : NewDialogBase(TABLE_LAYOUT)
    , _event(std::move(event))
    , _descriptions(getBracketDescriptions(*_event)) {
    // Gives every panel a caption to index, an empty one where the event describes fewer brackets.
    _descriptions.resize(NUM_PANELS);
    setName("eventPrizes");
    setDialogTitle(L["EVENT_PRIZES"]);
    // Its title reaches up under the top bar, whose counters would cover it.
    _hudState = HUDState::createHiddenState(this);
}

// Units are cut down, not rounded: 7200 seconds are 2 hours, and 90000 seconds are 25 hours and so
// 1 day. The order of the checks matters, since each one relies on the shorter times having
// returned already.
std::string NewTournamentPrizes::awardText(int secondsRemaining) {
    const int minutes = secondsRemaining / 60;
    const int hours = minutes / 60;
    const int days = hours / 24;
    if (secondsRemaining <= 0) return L["TOURNAMENT_PRIZES_AWARDED"];
    // Includes 60 itself, so the hour texts start at 61 minutes.
    if (minutes <= 60) return L["TOURNAMENT_PRIZES_AWARDED_IN_MINUTES"];
    if (days == 0) {
        return L(hours > 1 ? "TOURNAMENT_PRIZES_AWARDED_IN_HOURS" : "TOURNAMENT_PRIZES_AWARDED_IN_HOUR",
                 {{"count", hours}});
    }
    return L(days > 1 ? "TOURNAMENT_PRIZES_AWARDED_IN_DAYS" : "TOURNAMENT_PRIZES_AWARDED_IN_DAY", {{"count", days}});
}

void NewTournamentPrizes::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(TABLE_LAYOUT);
    prepareAndInstallComponent("link_eventPrizeMod345", "inst_background");
    for (int bracket = 0; bracket < NUM_PANELS; ++bracket) {
        const std::string tag = "inst_prize" + std::to_string(bracket + 1);
        const auto panel = bracket < NUM_TOP_PANELS ? installTopPanel(bracket, tag) : installLowerPanel(bracket, tag);
        panel->setName(tag);
        panel->setInteractive(true);
        // The bracket is captured by value, as the loop variable is gone when the click comes.
        keep(panel->addEventListener(Util::TouchClickEvent, {this, [this, bracket] { onClickPanel(bracket); }}));
    }
    prepareAndInstallComponent("link_eventRulesText", "inst_buzzText", 1,
                               NewDialogModList().setText("inst_text", awardText(_event->getSecondsRemaining())));
}

NewDialogBase::Component NewTournamentPrizes::installTopPanel(int bracket, const std::string& tag) {
    // Brackets count from 0 but places from 1, hence the added one.
    const auto texture = NewTournamentPrizeArray::createGlimImage("link_eventPrizeMod12", _descriptions[bracket],
                                                                  _event->getPrizesForPlace(bracket), bracket + 1);
    // The texture is handed to the dialog for release, since createGlimImage leaves that to its
    // caller.
    return installComponent(autoreleaseTexture(texture), getElementInfo(tag));
}

NewDialogBase::Component NewTournamentPrizes::installLowerPanel(int bracket, const std::string& tag) {
    NewDialogModList mods;
    mods.setText("inst_subCaption1", _descriptions[bracket]).setFrame("inst_prizeIcon", bracket + 1);
    // Of the lower panels only the first, bracket 2, has its icon tilted, like the two above it.
    if (bracket == NUM_TOP_PANELS) mods.setRotation("inst_prizeIcon", NewTournamentPrizeArray::randomTilt());
    const Lines names = getPrizesAtIndex(bracket);
    // Fills inst_prizeText11 to inst_prizeText13; this needs the three entries that
    // getPrizesAtIndex guarantees.
    for (int i = 0; i < NUM_NAMES; ++i) mods.setText("inst_prizeText1" + std::to_string(i + 1), names[i]);
    return prepareAndInstallComponent("link_eventSecondaryPrizes", tag, 1, mods);
}

NewDialogBase::Lines NewTournamentPrizes::getPrizesAtIndex(int bracket) const {
    Lines names;
    for (const auto& [item, quantity] : _event->getPrizesForPlace(bracket)) {
        names.push_back(NewTournamentPrizeArray::getPrizeName(item, quantity));
    }
    // Pads or cuts to exactly three lines. One prize leaves two blank lines, a fourth prize is
    // dropped, and a bracket without prizes reads "ERROR" on all three.
    names.resize(NUM_NAMES, names.empty() ? "ERROR" : "");
    return names;
}

void NewTournamentPrizes::onClickPanel(int bracket) {
    // The table always has five panels, so one beyond the event's brackets must ignore clicks, or
    // the lookups below would run past the end.
    if (isClosing() || bracket >= std::ssize(_event->getPrizes())) return;
    SoundEffects::play(SoundEffects::Button);
    make<NewTournamentPrizeInfoPopUp>(*_event, bracket, getBracketTitles(*_event)[bracket], _descriptions[bracket])
        ->show();
}

// ---- One bracket

NewTournamentPrizeInfoPopUp::NewTournamentPrizeInfoPopUp(const TournamentEvent& event, int bracket,
                                                         const std::string& title, const std::string& description)
    : NewDialogBase(POPUP_LAYOUT)
    , _prizes(event.getPrizesForPlace(bracket))
    , _description(Text::replaceAll(description, "\n", " ")) {
    // Moves tokens to the end and keeps the rest in order: life, tokens, ticket becomes life,
    // ticket, tokens. Only the pop-up's copy is reordered.
    std::ranges::stable_partition(_prizes, [](const auto& prize) { return prize.item != PremiumItems::ITEMID_TOKENS; });
    setName("prizeInfo");
    // The suffix of an English ordinal stays small.
    setDialogTitle(title, LocalizedStrings::Language() != "en");
}

void NewTournamentPrizeInfoPopUp::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(POPUP_LAYOUT);
    // The clip's own prize array is hidden because the row installed next takes over the pictures.
    prepareAndInstallComponent(POPUP_LAYOUT, {}, 1,
                               NewDialogModList().setText("inst_text", _description).hideElement("inst_prizeArray"));
    PrizeImage::installRow(*this, _prizes);
}
