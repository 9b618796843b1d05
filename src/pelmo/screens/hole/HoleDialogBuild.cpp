// Lays out the hole dialog for its mode.
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/characters/HoleInOutAnimation.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/hole/TokenShower.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// How much lower the characters stand without a leaderboard to stand behind.
constexpr double NO_LEADERBOARD_ANIM_OFFSET = 145;
// How much higher the cheering characters stand over a leaderboard, so that their feet stay above it.
constexpr double CHEER_RAISE = 150;

// The bulbs of each border group, on either side.
constexpr std::array BORDER_GROUP_SIZES{2, 4, 3, 1};
constexpr double BORDER_GROUP_DELAY = 0.25;
// Beyond the fly-out of a dialog that closed over the pause menu.
constexpr double PAUSE_AFTER_DIALOG_ABOVE = 0.25;
constexpr int BULBS_PER_STAR = 20;
constexpr int MARQUEE_SETS = 4;
constexpr int HELD_STAR_FRAME = 2;
// Room for the badge's pulse.
constexpr double BADGE_GAP = 8;

struct Side {
    const char* group;
    char letter;
};
constexpr Side SIDES[] = {{"left", 'L'}, {"right", 'R'}};

int tournamentNumber() {
    auto event = TournamentEvent::getCurrentEvent();
    if (!event) event = TournamentEvent::getLastEvent();
    return event ? event->getTournamentNumber() : 0;
}

} // namespace

void NewHoleInNOutDialog::prepareDialogElements() {
    NewDialogBase::prepareDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT, {}, _clipFrame);
}

void NewHoleInNOutDialog::createDialogElements() {
    readResult();
    NewDialogModList mods;
    hidePlaces(mods);
    writeLabels(mods);
    writeScore(mods);
    chooseStars(mods);
    prepareAndInstallComponent(LAYOUT, "inst_dialog", _clipFrame, mods);
    NewDialogBase::createDialogElements();

    addBorderBulbs();
    if (isProgressionHole()) addStarBulbs();
    // Live, so that it lies over the bulbs.
    if (saysNoStars()) {
        createAndInstallLiveTextField(LAYOUT, "inst_noStars")
            ->setText(L[_refused ? "RESULT_REFUSED_TITLE" : "HOLE_SCREEN_NO_STARS"]);
    }
    addButtons();
    addObjectiveTexts();
    addCharacters();
    determineOfflineMessage();
    if (_dialogMode == MODE_BEGIN) addNewBadge();
    if (_dialogMode == MODE_SUCCEED && !_refused && EndGameManager::tokensGrantedCount() > 0)
        _tokens = make<TokenShower>();
    if (_dialogMode == MODE_PAUSE) {
        for (const Objective& objective : _objectives) {
            if (objective.met) addMark(objective);
        }
    }
}

void NewHoleInNOutDialog::readResult() {
    bool metChallenge = false;
    // As the hole will count it, or has: perks may lower its number.
    std::string type = _holeData->getChallengeType();
    std::string text = _holeData->getChallengeDescription(true);
    // A perk may put clearing the cards in place of the hole's own objective, as an unknown one is.
    bool onlyClearing = !ChallengeTypes::isKnown(type) ||
                        PerkBuffManager::getPerkBuffValue(msg::PerkBuff::CLEAR_HOLE_CHALLENGE_ALL).active;
    _previousStars = PlayerItems::getHoleStars(_holeData->id());
    // Before a hole there is no board, or only the last hole's.
    if (_dialogMode != MODE_BEGIN) {
        const GameBoard& board = *TolvanePelmo::CurrentBoard;
        _score = board.TotalScore();
        _numStarsEarned = board.NumStarsEarned();
        _clearedAllCards = board.CurrentRound >= _holeData->par();
        metChallenge = board.MetChallenge();
        if (_dialogMode == MODE_SUCCEED) _previousStars = _numStarsEarned - board.NewStarsEarned;
        onlyClearing = board.Holechallenge && board.Holechallenge->type == ChallengeTypes::CLEARTAB;
    }
    // Nothing of a refused win counts: the hole holds what it held before it.
    if (_refused) {
        _score = PlayerItems::getHoleScore(_holeData->id());
        _previousStars = PlayerItems::getHoleStars(_holeData->id());
        _numStarsEarned = 0;
        _clearedAllCards = metChallenge = false;
    }
    if (onlyClearing) {
        type = ChallengeTypes::CLEARTAB;
        text = L["CHALLENGE_CLEARTAB"];
    }

    if (type.empty() || type == ChallengeTypes::CLEARTAB) {
        _objectives = {{text, "inst_objective_single", "single", metChallenge}};
    } else {
        _objectives = {{text, "inst_objective1", "1", metChallenge},
                       {L["CLEAR_ALL_CARDS"], "inst_objective2", "2", _clearedAllCards}};
    }
}

void NewHoleInNOutDialog::hidePlaces(NewDialogModList& mods) const {
    const bool twoButtons = _dialogMode == MODE_PAUSE || _dialogMode == MODE_SUCCEED;
    for (const auto& [tag, place] : _componentPositionsDictionary) {
        const auto startsWithAny = [&](std::initializer_list<std::string_view> prefixes) {
            return std::ranges::any_of(prefixes, [&](std::string_view prefix) { return tag.starts_with(prefix); });
        };
        bool hidden = false;
        if (tag.starts_with("inst_btn_shadow")) {
            hidden = twoButtons == (tag == "inst_btn_shadow_1");
        } else if (tag.starts_with("inst_objective")) {
            hidden = std::ranges::find(_objectives, tag, &Objective::box) == _objectives.end();
        } else if (place.parent.empty()) {
            hidden = startsWithAny({"inst_btn_", "inst_newStar_", "inst_greenCheck_", "inst_redX_", "inst_bulb_G"}) ||
                     (tag.starts_with("inst_bulb_S") && !_holeData->isTournament());
        }
        if (hidden) mods.hideElement(tag);
    }
}

void NewHoleInNOutDialog::writeLabels(NewDialogModList& mods) const {
    std::string course = L("HOLE_SCREEN_COURSE", {{"num", std::to_string(_holeData->courseID())}});
    std::string hole = L("HOLE_SCREEN_HOLE", {{"num", std::to_string(_holeData->displayNumber())}});
    if (Daily::isDaily(_holeData.get())) {
        const int daysBefore = Daily::dailyTally - (Daily::hasCompleted() && Daily::dailyTally > 0 ? 1 : 0);
        course = hole = L("HOLE_SCREEN_DAILY_DAY", {{"day", std::to_string(daysBefore + 1)}});
    } else if (_holeData->isTournament()) {
        course = L("HOLE_SCREEN_TOURNAMENT", {{"num", std::to_string(tournamentNumber())}});
    }
    mods.setText("inst_courseNum", course);
    if (hole != course) mods.setText("inst_holeNum", hole);

    if (_dialogMode == MODE_PAUSE) {
        mods.setText("inst_pauseText", L["HOLE_SCREEN_PAUSED"]);
    } else {
        mods.hideElement("inst_noStars");
    }
}

void NewHoleInNOutDialog::writeScore(NewDialogModList& mods) const {
    const std::string score = Util::numberFormat(_score);
    if (_dialogMode == MODE_BEGIN) {
        const std::vector<int> goals = _holeData->starCriteria();
        const std::string points = Util::numberFormat(goals.empty() ? 0 : goals.front());
        mods.setText("inst_scoreText", L("HOLE_SCREEN_SCORE_GOAL", {{"points", points}}));
        mods.hideElement("inst_largeScoreText");
    } else if (_refused && _score <= 0) {
        // A hole that holds no score shows none, nor its well: the refused win's is not the player's.
        mods.hideElement("inst_scoreText").hideElement("inst_largeScoreText").hideElement("inst_scoreWell");
    } else if (_dialogMode == MODE_PAUSE && _numStarsEarned == 0) {
        mods.setText("inst_scoreText", L("HOLE_SCREEN_SCORE", {{"score", score}})).hideElement("inst_largeScoreText");
    } else {
        mods.setText("inst_largeScoreText", score).hideElement("inst_scoreText");
    }
}

void NewHoleInNOutDialog::chooseStars(NewDialogModList& mods) const {
    for (int star = 1; star <= NUM_STARS; ++star) {
        if (saysNoStars()) mods.hideElement(fmt::format("inst_starWell{}", star));
        if (_holeData->isTournament() && star > _numStarsEarned) mods.hideElement(fmt::format("inst_medal{}", star));
        if (!isProgressionHole()) continue;
        if (_refused) {
            star <= _previousStars ? mods.setFrame(fmt::format("inst_star{}", star), HELD_STAR_FRAME)
                                   : mods.hideElement(fmt::format("inst_star{}", star));
            continue;
        }
        // A win's stars drop in later.
        if (star <= _numStarsEarned && _dialogMode != MODE_SUCCEED) continue;
        const std::string tag = fmt::format("inst_star{}", star);
        star <= _previousStars && !saysNoStars() ? mods.setFrame(tag, HELD_STAR_FRAME) : mods.hideElement(tag);
    }
}

// ---- Bulbs

Ref<GlimElementContainer> NewHoleInNOutDialog::addBulb(NewLightGroup& group, const std::string& tag) {
    auto bulb = addChild(group.addBulbMovie());
    layoutComponentFromInstance(bulb, tag);
    bulb->setInteractive(false);
    return bulb;
}

void NewHoleInNOutDialog::addBorderBulbs() {
    for (const Side& side : SIDES) {
        for (size_t index = 0; index < BORDER_GROUP_SIZES.size(); ++index) {
            const auto group =
                createLightGroup(fmt::format("{}_{}", side.group, index + 1), NewLightGroup::BULB_ANIMATION_SYNC);
            group->animationDelay = static_cast<double>(index) * BORDER_GROUP_DELAY;
            for (int bulb = 1; bulb <= BORDER_GROUP_SIZES[index]; ++bulb)
                addBulb(*group, fmt::format("inst_bulb_G{}_{}{}", index + 1, bulb, side.letter));
        }
    }
}

void NewHoleInNOutDialog::addStarBulbs() {
    if (saysNoStars()) return;
    for (int star = 1; star <= NUM_STARS; ++star) {
        const auto group = createLightGroup(fmt::format("star_{}", star), NewLightGroup::BULB_ANIMATION_SEQUENCE);
        std::array<NewLightGroup::Bulbs, MARQUEE_SETS> sets;
        for (int bulb = 1; bulb <= BULBS_PER_STAR; ++bulb) {
            // The middle star's marquee runs the other way round.
            const int set = star == 2 ? MARQUEE_SETS - 1 - bulb % MARQUEE_SETS : bulb % MARQUEE_SETS;
            sets.at(set).push_back(addBulb(*group, fmt::format("inst_bulb_S{}_{}", star, bulb)));
        }
        const auto marquee =
            createLightGroup(fmt::format("star_woo_hoo_{}", star), NewLightGroup::BULB_ANIMATION_MARQUEE);
        for (auto& set : sets) marquee->addMarqueeSet(std::move(set));
    }
}

void NewHoleInNOutDialog::startBorderBulbs() {
    for (const Side& side : SIDES) {
        for (size_t number = 1; number <= BORDER_GROUP_SIZES.size(); ++number) {
            if (const auto group = getLightGroup(fmt::format("{}_{}", side.group, number)))
                group->startBulbAnimations();
        }
    }
}

// The stars' bulbs are for the result alone to light.
void NewHoleInNOutDialog::onGotFocus() {
    if (const auto frameLights = getLightGroup("border_lights")) frameLights->startBulbAnimations();
    startBorderBulbs();
    if (std::exchange(_pauseWhenOnTop, false) && !isClosing()) {
        TimeMan::callAfter({this, &NewHoleInNOutDialog::pauseWhenOnTop}, PAUSE_AFTER_DIALOG_ABOVE);
    }
    // The store that closed above it says how it ended as it closes, or has handed that on.
    if (_awaitingStore) TimeMan::callAfterNextFrame({this, &NewHoleInNOutDialog::giveBackChoice});
}

// ---- Live parts

void NewHoleInNOutDialog::addButtons() {
    using Self = NewHoleInNOutDialog;
    if (_dialogMode == MODE_PAUSE) {
        const bool started = TolvanePelmo::CurrentBoard->hasStartedPlaying();
        const char* leave = started ? "ABANDON" : isProgressionHole() ? "BACK_TO_MAP" : "BACK";
        _extraButton = prepareAndInstallStretchableButton("inst_btn_2a", choice(&Self::abandon), L[leave],
                                                          {.color = started ? "red" : "blue"});
        _playNowButton = prepareAndInstallStretchableButton("inst_btn_2b", {this, &Self::onClickClose}, L["RESUME"]);
    } else if (_dialogMode == MODE_SUCCEED) {
        _playNowButton = prepareAndInstallStretchableButton("inst_btn_2a", choice(&Self::replay), L["REPLAY"],
                                                            {.lives = 1, .color = "blue"});
        _extraButton = prepareAndInstallStretchableButton("inst_btn_2b", choice(&Self::onClickNext), L["NEXT"]);
    } else {
        const bool begin = _dialogMode == MODE_BEGIN;
        _playNowButton = prepareAndInstallStretchableButton("inst_btn_1", choice(begin ? &Self::playNow : &Self::retry),
                                                            L[begin ? "PLAY_NOW" : "RETRY"], {.lives = 1});
    }
}

void NewHoleInNOutDialog::addObjectiveTexts() {
    const auto layout = createClip(LAYOUT, _clipFrame);
    for (Objective& objective : _objectives) {
        objective.plainText = addObjectiveText(*layout, objective, "inst_text");
        // Nothing of a refused win is marked.
        if ((_dialogMode != MODE_SUCCEED && _dialogMode != MODE_FAIL) || _refused) continue;
        const bool succeeded = _dialogMode == MODE_SUCCEED || (_objectives.size() > 1 && objective.met);
        objective.resultText = addObjectiveText(*layout, objective, succeeded ? "inst_text_success" : "inst_text_fail");
        objective.resultText->setVisible(false);
    }
    setObjectivesAtOneSize();
}

void NewHoleInNOutDialog::setObjectivesAtOneSize() {
    std::vector<Ref<GlimTextRendered>> rows;
    for (const Objective& objective : _objectives) {
        for (const auto& text : {objective.plainText, objective.resultText}) {
            if (text) rows.push_back(text);
        }
    }
    if (rows.empty()) return;
    // The largest size, a point at a time, at which every row fits its box, in two lines where one is too short; or,
    // where none does, the size to which the row that needs most room shrinks.
    const auto fitsAt = [](const GlimTextRendered& text, double size) {
        TextBox box = text.box();
        box.format.size = size;
        return box.layOut(text.text())->textFormat().size >= size;
    };
    double least = std::numeric_limits<double>::infinity();
    for (const auto& text : rows) least = std::min(least, text->box().layOut(text->text())->textFormat().size);
    double designed = 0;
    for (const auto& text : rows) designed = std::max(designed, text->textFormat().size);
    for (double size = designed; size > least; --size) {
        if (std::ranges::all_of(rows, [&](const auto& text) { return fitsAt(*text, size); })) {
            least = size;
            break;
        }
    }
    for (const auto& text : rows) {
        if (text->textFormat().size <= least) continue;
        text->textFormat().size = least;
        text->forceRedraw();
    }
    for (const auto& text : rows) balanceLines(*text);
}

// A task in two lines breaks about its middle rather than leaving a word alone below: it is given the narrowest room,
// between like margins, in which it keeps its lines and its size.
void NewHoleInNOutDialog::balanceLines(GlimTextRendered& text) {
    TextBox box = text.box();
    box.format.leftMargin = box.format.rightMargin = 0;
    const auto whole = box.layOut(text.text());
    const int lines = whole->numLines();
    const double size = whole->textFormat().size;
    if (lines < 2) return;
    const auto keeps = [&](double margin) {
        box.format.leftMargin = box.format.rightMargin = margin;
        const auto field = box.layOut(text.text());
        return field->numLines() <= lines && field->textFormat().size >= size;
    };
    double kept = 0;
    double lost = box.width / 4.0;
    while (lost - kept >= 1) {
        const double middle = (kept + lost) / 2;
        (keeps(middle) ? kept : lost) = middle;
    }
    text.textFormat().leftMargin = text.textFormat().rightMargin = std::floor(kept);
    text.forceRedraw();
}

Ref<GlimTextRendered> NewHoleInNOutDialog::addObjectiveText(const clips::MovieClip& layout, const Objective& objective,
                                                            const char* style, std::optional<double> from) {
    const Point row = getElementPosition(objective.box);
    const auto field = findPart(layout, objective.box + "." + style).as<clips::TextField>();
    // Beside the badge the text has the rest of the row, up to a margin like the badge's at its left end.
    if (from) {
        field->setX(*from - row.x);
        field->setWidth(getElementSize(objective.box).x - 2 * BADGE_GAP - field->x());
    }
    auto text = addChild(GlimTextRendered::fromTextField(field));
    // The rows read in one case, capitals, though the sentence of a challenge and the title of clearing every card
    // have each their own.
    text->setText(LocalizedStrings::toUpperCase(objective.text));
    text->setName(objective.box);
    text->setPosition(text->position() + row);
    return text;
}

// The badge's right edge meets the start of the centred objective. An objective so long that the badge would stand
// past the row's left end, over the dialog's rim and its lights, gives up the room that the badge needs there.
void NewHoleInNOutDialog::addNewBadge() {
    if (_objectives.size() < 2 || Settings::hasSeenChallenge(_holeData->getChallengeType())) return;
    const auto badge = prepareAndInstallComponent("link_new_badge", "inst_new_badge", 1,
                                                  NewDialogModList().setText("inst_newText", L["NEW_STR"]));
    Objective& objective = _objectives.front();
    const double badgeWidth = getElementSize("inst_new_badge").x;
    const auto textStart = [&] {
        GlimTextRendered& text = *objective.plainText;
        return text.x() + (text.width() - text.textWidth()) / 2;
    };
    const double earliestStart = getElementPosition(objective.box).x + badgeWidth + 2 * BADGE_GAP;
    if (textStart() < earliestStart) {
        objective.plainText->removeFromParent();
        objective.plainText = addObjectiveText(*createClip(LAYOUT, _clipFrame), objective, "inst_text", earliestStart);
        setObjectivesAtOneSize();
    }
    badge->setX(textStart() - badgeWidth / 2 - BADGE_GAP);
    badge->setName("newObjective");
    _newObjectiveText = badge;
}

// They stand on the dialog's layer, and so neither drop in with it nor shake.
void NewHoleInNOutDialog::addCharacters() {
    const auto keep = [&](const Ref<InstanceNamedAnimation>& character, std::string_view tag = {}) {
        if (!character) return;
        if (!tag.empty()) {
            const Point lowered{0, _leaderboard ? 0 : NO_LEADERBOARD_ANIM_OFFSET};
            character->setPosition(restingPosition() + getElementPosition(tag) + lowered);
            setElementScale(character, getElementScale(tag));
        }
        character->setVisible(false);
        // They play over and over for as long as the dialog stands: ambient motion.
        character->setAmbient(true);
        _characters.push_back(character);
    };
    if (_dialogMode == MODE_BEGIN) {
        const std::string mapType = _holeData->course()->mapType();
        keep(HoleInOutAnimation::getLeftZorrelForMapType(mapType), "inst_leftZorrel");
        keep(HoleInOutAnimation::getRightZorrelForMapType(mapType), "inst_rightZorrel");
    } else if (_dialogMode == MODE_SUCCEED) {
        keep(HoleInOutAnimation::getHoleOutAnimationForResult(_numStarsEarned));
        if (_leaderboard && !_characters.empty()) _characters.back()->setY(_characters.back()->y() - CHEER_RAISE);
    }
}

void NewHoleInNOutDialog::playCharacters() {
    if (_dialogClosing || !parent()) return;
    // Right above the dialog, and so beneath any dialog opened over it meanwhile.
    int place = parent()->getChildIndex(this);
    for (const auto& character : _characters) {
        parent()->addChildAt(character, ++place)->setVisible(true);
        character->Play();
    }
}
