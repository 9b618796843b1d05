// The tutorial panel's way in, and the taps that close it.
#include "pelmo/table/tutorials/NewTutorialDropDown.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/placards/GameBoardEffectPlacard.h"
#include "pelmo/ui/notices/BetweenCounters.h"
#include "platform/App.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char LAYOUT[] = "link_slideIn";
constexpr int LAYOUT_FRAME = 2;
// Ahead of the card's own listener, so that the board plays it on a tableau that is whole again.
constexpr int BEFORE_THE_PLAY = 1;

std::pair<int, int> faceOf(const Ref<GlimElement>& element) {
    const auto card = element.as<GameCard>();
    return card ? std::pair{card->Value, card->Suit} : std::pair{0, 0};
}

// Over a hole, the stretch between the objective's panel and the score's; none where the hole shows no score.
std::optional<std::pair<double, double>> roomOnTable(const Ref<GlimElement>& layer) {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board || !board->NewHUD) return std::nullopt;
    return board->NewHUD->roomBetweenPanels(layer);
}

} // namespace

Ref<NewTutorialDropDown> NewTutorialDropDown::instance() {
    return findOpen<NewTutorialDropDown>();
}

NewTutorialDropDown::NewTutorialDropDown(const std::string& title, std::string text, DropDownOptions options)
    : NewDialogBase(LAYOUT, LAYOUT_FRAME)
    , _text(std::move(text))
    , _spotlight(options.highlightThings.value_or(std::vector<Ref<GlimElement>>()))
    , _closeWhenTapHighlightedThing(options.closeWhenTapHighlightedThing && options.highlightThings)
    , _closeOnBackgroundTap(options.closeOnBackgroundTap || !options.highlightThings)
    , _onDone(options.onDone.retained()) {
    for (const auto& element : _spotlight.elements()) _faces.push_back(faceOf(element));
    setName("tutorial");
    setDialogTitle(title);
    _blurEnabled = false;
}

void NewTutorialDropDown::createDialog() {
    const auto clip = createClip(LAYOUT, LAYOUT_FRAME);
    clip->part("inst_text1")->setVisible(false);
    installBackground(clip);
    // The panel may lie over the very cards that it asks the player to tap.
    _dialogBackground->setInteractive(false);
    createAndInstallLiveTextField(LAYOUT, "inst_text1", LAYOUT_FRAME)->setText(_text);
}

void NewTutorialDropDown::animateDialogIn(const Callback<>& onShow) {
    _spotlight.turnOn();
    // Over the map, in the middle of the room that the counters at the corners leave, where it fits whole there; over a
    // hole, so in the room between the objective and the score.
    double x = restingPosition().x;
    if (const auto layer = parent(); layer && _dialogBackground) {
        const Rect panel = _dialogBackground->getBounds(layer);
        // From the dialog's place to the panel's middle.
        const double offset = panel.center().x - this->x();
        const auto room = roomOnTable(layer);
        const double scale = room ? std::min(1.0, (room->second - room->first) / panel.width) : 0;
        if (room) GameBoardEffectPlacard::putInSight(false);
        if (room && scale >= BetweenCounters::LEAST_SCALE) {
            // Where it stands clear already, it keeps the middle of the screen; where the room is narrower than it,
            // as at 4:3, it is drawn smaller to fit.
            const double half = panel.width * scale / 2;
            const double middle = std::clamp(x + offset, room->first + half, room->second - half);
            setScale(scale);
            x = middle - offset * scale;
        } else {
            const auto spot = BetweenCounters::place(*layer, panel.width, x + offset);
            if (spot.scale == 1) x = spot.middle - offset;
        }
    }
    dropTo({x, static_cast<double>(-_dialogStyle.verticalOffset)}, onShow);
}

void NewTutorialDropDown::onDialogReady() {
    NewDialogBase::onDialogReady();
    if (_closeWhenTapHighlightedThing) {
        bool anyTappable = false;
        for (size_t index = 0; index < _spotlight.elements().size(); ++index) {
            if (!waitsFor(index)) continue;
            _taps.push_back(_spotlight.elements()[index]->addEventListener(
                MouseEvent::MOUSE_DOWN, {this, &NewTutorialDropDown::onTap}, BEFORE_THE_PLAY));
            anyTappable = true;
        }
        // A panel that any tap closes can stay to be read, as over hazards that are still covered.
        if (!anyTappable && !_closeOnBackgroundTap) return close();
        // The store bar stays open under the panel, and a power-up may take the last of them off the table.
        if (!_closeOnBackgroundTap)
            _taps.push_back(
                platform::app().addEventListener(Util::TouchClickEvent, {this, &NewTutorialDropDown::onTapBeside}));
    }
    if (_closeOnBackgroundTap)
        _taps.push_back(platform::app().addEventListener(Util::TouchClickEvent, {this, &NewTutorialDropDown::onTap}));
}

bool NewTutorialDropDown::waitsFor(size_t index) const {
    const Ref<GlimElement>& element = _spotlight.elements()[index];
    const auto card = element.as<GameCard>();
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!card || (board && card == board->DrawButton)) return true;
    return card->Clickable && !card->IsPlayed && faceOf(element) == _faces[index];
}

void NewTutorialDropDown::onTapBeside() {
    for (size_t index = 0; index < _spotlight.elements().size(); ++index) {
        if (waitsFor(index)) return;
    }
    close();
}

void NewTutorialDropDown::close(const Callback<>& onClose) {
    if (isClosing()) return;
    _taps.clear();
    _spotlight.turnOff();
    GameBoardEffectPlacard::putInSight(true);
    _onDone.callOnce();
    NewDialogBase::close(onClose);
}
