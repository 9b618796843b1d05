// The list of the player's achievements, two cards a row, where completed ones hand out their rewards.
#include "pelmo/screens/achievements/AchievementsDialog_v2.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glimmet/text/GlimFont.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/achievements/AchievementInfoPopUp.h"
#include "pelmo/screens/achievements/AchievementListItem.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace {

// Opens the list once achievements are known, makes a card for each record, and draws or frees the
// cards' pictures as they scroll. Opening runs from show() through onDropIn() and a fetch to
// buildAchievementList() and flyListIn(); scrolling runs layoutRows(). Cards and their scroll
// elements sit in two vectors matched by index, so both are emptied and refilled together. Cleanup
// waits for cards that still animate.
constexpr char LAYOUT[] = "link_vedivorDialog";
constexpr char SCROLLER[] = "link_vertSocket_over2";
constexpr const char* HEADER_BULBS[] = {"inst_header.inst_bulb1.bulb_R2", "inst_header.inst_bulb2.bulb_R2"};
constexpr const char* HIDDEN_PARTS[] = {"inst_sortLabel", "inst_sortPrev", "inst_sortNext", "inst_scroller",
                                        "inst_scrollbar"};
constexpr int ROWS_SIDE_BY_SIDE = 2;
// The first row keeps from the top of the socket about as far as the rows keep from one another.
constexpr int LIST_START = 6;
constexpr double INFO_DELAY = 1.5;
constexpr double FLY_IN_DELAY = 0.2;
constexpr double CLEANUP_RETRY = 1;
// A card is hidden this far out of view, and its pictures freed further out.
constexpr double HIDE_DISTANCE = 50;
constexpr double FREE_DISTANCE = 200;

// Set while the first fetch runs, so that further calls of show() don't start another.
// onFirstFetch() clears it before it looks at the outcome, or a failed fetch would block the
// dialog for good.
bool waitingForServer = false;

// Shared by all holders and kept apart from a single dialog. Holders form a set, so one that asks
// twice still needs only one release.
struct NumberFont {
    Ref<GlimFont> font;
    std::set<const void*> holders;
};

NumberFont& numberFont() {
    return immortal<NumberFont>();
}

// No result is passed in, so success is judged by whether there are achievements now.
void onFirstFetch() {
    waitingForServer = false;
    if (Achievements::hasAchievements()) return make<AchievementsDialog_v2>()->show({});
    Alerts::port().tellFailure(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]);
}

} // namespace

void AchievementsDialog_v2::show() {
    if (waitingForServer || currentDialog().as<AchievementsDialog_v2>()) return;
    if (isActive<AchievementsDialog_v2>()) return;
    if (Achievements::hasAchievements()) {
        return ServerGate::ensureNetAvailable(
            [](bool online) {
                // The dialog may have been opened by another call before this answer comes, so
                // that is checked again here.
                if (online && !isActive<AchievementsDialog_v2>()) make<AchievementsDialog_v2>()->show({});
            },
            true, true);
    }
    waitingForServer = true;
    Achievements::getAchievements(&onFirstFetch);
}

Ref<GlimFont> AchievementsDialog_v2::getNumberFont(const void* holder) {
    NumberFont& shared = numberFont();
    shared.holders.insert(holder);
    if (!shared.font) shared.font = Textures::buildRowCountFont();
    return shared.font;
}

// Answers how many holders remain. Releasing a holder that isn't in the set changes nothing, and
// after the last one has gone the next getNumberFont() builds the font anew.
int AchievementsDialog_v2::releaseNumberFont(const void* holder) {
    NumberFont& shared = numberFont();
    shared.holders.erase(holder);
    if (shared.holders.empty() && shared.font) {
        Log::info("Cheevo font released");
        std::exchange(shared.font, {})->dispose();
    }
    return static_cast<int>(shared.holders.size());
}

AchievementsDialog_v2::AchievementsDialog_v2()
    : NewDialogBase(LAYOUT) {
    setName("achievements");
    _hudState = HUDState::createHiddenState(this);
    _onInfoFunction = {this, &AchievementsDialog_v2::runInfoAction};
}

AchievementsDialog_v2::~AchievementsDialog_v2() = default;

// ---- Building

void AchievementsDialog_v2::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mods;
    mods.setFrame("inst_header", LocalizedStrings::Language());
    for (const char* part : HIDDEN_PARTS) mods.hideElement(part);
    for (const char* bulb : HEADER_BULBS) mods.hideElement(bulb);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);

    _list = prepareAndInstallScrollComponent(SCROLLER, 1, 0, ROWS_SIDE_BY_SIDE);
    layoutComponentFromInstance(_list, "inst_scroller");
    _list->setContentScrollStartOffset(LIST_START);
    _list->setContentAlignment(0);
    _list->setScrollUpdate({this, &AchievementsDialog_v2::layoutRows});

    // This clip only tells where the bulbs sit: the installed layout has them hidden, and the
    // light group's movies take their places.
    const auto layout = createClip(LAYOUT);
    const auto lights = createLightGroup("header_lights", NewLightGroup::BULB_ANIMATION_SYNC);
    for (size_t index = 0; index < std::size(HEADER_BULBS); ++index) {
        const auto bulb = addChild(lights->addBulbMovie());
        bulb->setPosition(layout->part(HEADER_BULBS[index])->localToGlobal({}));
        if (index == 1) bulb->setScaleX(-1);
    }
    addChild(_exitButton);
    addChild(_infoButton);
}

void AchievementsDialog_v2::show(const Callback<>& onShow) {
    // The captured reference keeps the dialog alive until the drop-in has finished. The caller's
    // callback runs before the fetch starts.
    NewDialogBase::show([this, self = Ref<AchievementsDialog_v2>(this), done = onShow.retained()] {
        done();
        onDropIn();
    });
    if (!Settings::hasSeenInfo(Settings::INFO_POPUP_VEDIVOR))
        TimeMan::callAfter({this, &AchievementsDialog_v2::runInfoAction}, INFO_DELAY);
}

void AchievementsDialog_v2::onDialogReady() {
    NewDialogBase::onDialogReady();
    getLightGroup("header_lights")->startBulbAnimations();
}

void AchievementsDialog_v2::onDropIn() {
    // Set before the fetch, because buildAchievementList() schedules the fly-in only when it finds
    // this set, even if the answer comes at once.
    _isVisible = true;
    RefreshingData::show(false);
    Achievements::getAchievements({this, &AchievementsDialog_v2::buildAchievementList});
    // Rows that are there already fly in now; the call scheduled by the build then finds _listIn
    // set and does nothing.
    if (_list->hasScrollElements()) flyListIn();
}

void AchievementsDialog_v2::buildAchievementList() {
    // The answer can come after the dialog has begun to close; then only the notice is taken down.
    if (isClosing()) return RefreshingData::clear();
    for (const auto& row : std::exchange(ListboxItems, {})) row->cleanup();
    _items.clear();
    _list->clearScrollContents();
    for (const auto& record : Achievements::achievements()) {
        // Made without a picture, so that a long list doesn't draw every card at once;
        // layoutRows() draws those near the window.
        ListboxItems.push_back(make<AchievementListItem>(*this, record, false));
        _items.push_back(_list->addContentContainer(ListboxItems.back(), AchievementListItem::bounds()));
    }
    layoutRows();
    if (_isVisible) TimeMan::callAfter({this, &AchievementsDialog_v2::flyListIn}, FLY_IN_DELAY);
}

void AchievementsDialog_v2::flyListIn() {
    if (_listIn || isClosing()) return;
    _listIn = true;
    SoundEffects::play(SoundEffects::Rocket);
    RefreshingData::clear();
    _list->animateScrollContainerIn({this, &AchievementsDialog_v2::onListIn});
}

void AchievementsDialog_v2::onListIn() {
    layoutRows();
}

// Draws the cards near the window and frees those far from it.
void AchievementsDialog_v2::layoutRows() {
    int drawing = 0;
    // During a build a card enters ListboxItems before its element enters _items, so the shorter
    // of the two sets the end.
    for (size_t index = 0; index < ListboxItems.size() && index < _items.size(); ++index) {
        const auto& row = ListboxItems[index];
        const double distance = _list->elementDistanceOutOfView(_items[index]);
        if (distance > HIDE_DISTANCE) {
            row->setVisible(false);
            if (distance > FREE_DISTANCE) row->remove();
            continue;
        }
        row->setVisible(true);
        // Spreads the drawing over time: three cards without pictures get 0, 1 and 2, and so wait
        // 0, 0.02 and 0.04 s. A card that has its picture answers 0 and takes no step.
        drawing += row->showImage(drawing);
    }
}

const Ref<GlimTexture>& AchievementsDialog_v2::spinnerTexture() {
    if (!_spinner) _spinner = prepareComponent("link_spinnerFade");
    return _spinner;
}

// ---- Rewards in flight

void AchievementsDialog_v2::showLives(bool value, const Callback<>& onDone) {
    _hudState->setLives(value);
    _hudState->updateHUD(onDone);
}

void AchievementsDialog_v2::showTokens(bool value, const Callback<>& onDone) {
    _hudState->setTokens(value);
    _hudState->updateHUD(onDone);
}

// Entry 0 counts for lives and entry 1 for tokens: with 2 and 0, only the lives counter is asked
// for.
void AchievementsDialog_v2::showCollectedCounters() {
    _hudState->setLives(CollectingPrizes[0] > 0);
    _hudState->setTokens(CollectingPrizes[1] > 0);
    _hudState->updateHUD();
}

// ---- The explanation

void AchievementsDialog_v2::runInfoAction() {
    // The timer and the info function both end here; a popup that is still up is kept, so there
    // are never two from this dialog.
    if (const auto shown = _infoPopup.lock(); !shown || shown->isClosing()) {
        const auto popup = make<AchievementInfoPopUp>();
        _infoPopup = popup;
        popup->show();
    }
    if (!Settings::hasSeenInfo(Settings::INFO_POPUP_VEDIVOR)) Settings::setSeenInfo(Settings::INFO_POPUP_VEDIVOR);
}

// ---- Closing

void AchievementsDialog_v2::close(const Callback<>& onClose) {
    // Keeps the dialog alive to the end of this method, as its members are still read after the
    // base class has closed it.
    const Ref<AchievementsDialog_v2> self = this;
    // runInfoAction() doesn't check for closing, so a call left pending would open the popup after
    // the dialog has gone.
    TimeMan::cancelCall({this, &AchievementsDialog_v2::runInfoAction});
    TimeMan::cancelCall({this, &AchievementsDialog_v2::flyListIn});
    RefreshingData::clear();
    NewDialogBase::close(onClose);
    if (const auto popup = _infoPopup.lock(); popup && !popup->isClosing()) popup->close();
}

size_t AchievementsDialog_v2::numAnimating() const {
    return static_cast<size_t>(std::ranges::count_if(ListboxItems, [](const auto& row) { return row->isAnimating(); }));
}

// A reward that still flies keeps its pictures, so the dialog's waits for it.
void AchievementsDialog_v2::cleanup() {
    if (const size_t animating = numAnimating()) {
        Log::info(fmt::format("[Vedivor] delaying texture cleanup for {} items", animating));
        // Nothing has been freed yet at this point, and the whole method runs again each second
        // until no card animates.
        return TimeMan::callAfter({this, &AchievementsDialog_v2::cleanup}, CLEANUP_RETRY);
    }
    // The cards let go of their pictures before the spinner texture is dropped and the base class
    // cleans up.
    for (const auto& row : std::exchange(ListboxItems, {})) row->cleanup();
    _items.clear();
    CollectingPrizes.clear();
    _spinner = nullptr;
    NewDialogBase::cleanup();
}
