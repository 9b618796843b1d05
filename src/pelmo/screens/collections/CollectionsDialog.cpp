// The album: a row for each set that is running or still owes a reward.
#include "pelmo/screens/collections/CollectionsDialog.h"

#include "glimmet/text/GlimFont.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "pelmo/screens/collections/CollectionListItem.h"
#include "pelmo/screens/collections/CollectionLook.h"
#include "pelmo/screens/collections/CollectionsInfoPopUp.h"
#include "pelmo/screens/collections/QuestableNotificationPopUp.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"

#include <tuple>

namespace {

// Opens the album after a network check and a fetch of the sets, then fills it in stages.
// onDialogReady adds the rows, onCollectionListReady sets up one row per pass, and
// refreshCollections loads their pictures, again after each finished download. Alongside this, a
// chain of pop-ups introduces the album and the sets not seen before; each one's closing leads to
// the next. Closing the dialog cancels both timed sequences.
constexpr char LAYOUT[] = "link_stickemsDialog";
constexpr const char* HEADER_BULBS[] = {"inst_header.inst_bulb1.bulb_R2", "inst_header.inst_bulb2.bulb_R2"};
// Stored in the same list as the ids of the sets that have been seen.
constexpr char INFO_SEEN[] = "info";
constexpr int LIST_MARGIN = 10;
constexpr double FIRST_PASS_SECONDS = 0.1;
constexpr double INFO_ACTION_SECONDS = 0.5;
constexpr double INFO_RETRY_SECONDS = 3;

// True from the tap until the sets have arrived or the network check has failed, so that repeated
// taps open one album.
bool opening = false;

void onSetsFetched() {
    opening = false;
    if (Collections::hasCollections()) return make<CollectionsDialog>()->show();
    Alerts::port().tellFailure(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]);
}

// Running ones first; among them holidays, then the soonest to end.
std::vector<Ref<PlayerCollection>> listedSets() {
    std::vector<Ref<PlayerCollection>> sets;
    for (const auto& [id, set] : Collections::collections()) {
        if (set->isActive() || set->hasUnclaimedReward()) sets.push_back(set);
    }
    std::ranges::stable_sort(sets, {}, [](const Ref<PlayerCollection>& set) {
        // False sorts before true, hence the negations. A running highlighted set that ends at 900
        // gives (false, false, 900) and precedes a running plain one that ends at 100, (false,
        // true, 100); sets that no longer run follow with true in front.
        return std::tuple(!set->isActive(), !set->isHighlighted(), set->timeEnds);
    });
    return sets;
}

} // namespace

void CollectionsDialog::open() {
    if (isActive<CollectionsDialog>() || std::exchange(opening, true)) return;
    const auto onChecked = [](bool online) {
        opening = online;
        if (online) Collections::updateFromServer(&onSetsFetched);
    };
    ServerGate::ensureNetAvailable(onChecked, true, true);
}

void CollectionsDialog::onDownloadComplete() {
    const auto dialog = findOpen<CollectionsDialog>();
    // Before the rows exist there is nothing to refresh; the first passes will load the pictures
    // anyway.
    if (dialog && dialog->_listBuilt) dialog->refreshCollections();
}

CollectionsDialog::CollectionsDialog()
    : NewDialogBase(LAYOUT) {
    setName("album");
    setDialogTitle(L["COLLECTIONS"]);
    _hudState = HUDState::createHiddenState(this);
    // Opened this way, the info has no callback, so closing it does not continue the chain of
    // pop-ups.
    _onInfoFunction = {this, [this] { showInfo({}); }};
}

CollectionsDialog::~CollectionsDialog() = default;

// ---- Building

void CollectionsDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    readComponentPositionsFromMovieClip(CollectionListItem::LAYOUT);
    _list = prepareAndInstallScrollComponent("link_stickems_scroll");
    layoutComponentFromInstance(_list, "inst_scroller");
    _list->setContentScrollStartOffset(LIST_MARGIN);
    _list->setContentScrollEndOffset(LIST_MARGIN);
    _numberFont = Textures::buildRowCountFont();

    NewDialogModList mods;
    // The header's frame depends on the language. Scroller and bulbs are left out of the
    // background, because live ones are put in their places.
    mods.setFrame("inst_header", LocalizedStrings::Language()).hideElement("inst_scroller");
    for (const char* bulb : HEADER_BULBS) mods.hideElement(bulb);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    // This clip only tells where the bulbs belong; it is not added to the dialog.
    const auto layout = createClip(LAYOUT);
    const auto lights = createLightGroup("header_bulbs", NewLightGroup::BULB_ANIMATION_SYNC);
    for (const char* path : HEADER_BULBS)
        addChild(lights->addBulbMovie())->setPosition(layout->part(path)->localToGlobal({}));
    addChild(_exitButton);
    addChild(_infoButton);
}

void CollectionsDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    getLightGroup("header_bulbs")->startBulbAnimations();
    const auto sets = listedSets();
    for (const auto& set : sets) addRow(set);
    _listBuilt = true;
    queueInfoActions(sets);
    SoundEffects::play(SoundEffects::Rocket);
    TimeMan::callAfter({this, &CollectionsDialog::onCollectionListReady}, FIRST_PASS_SECONDS);
    _list->animateScrollContainerIn();
}

void CollectionsDialog::addRow(const Ref<PlayerCollection>& set) {
    const int frame = CollectionLook::arrowFrame(*set);
    // A reference into the store, so the assignment below keeps the background for later rows with
    // the same arrow frame.
    Ref<GlimTexture>& background = _rowBackgrounds[frame];
    if (!background) {
        NewDialogModList mods;
        // The prize is left out of the shared picture, since each row draws its own reward there.
        mods.setFrame("inst_arrow", frame).hideElement("inst_arrow.inst_prize");
        background = prepareComponent(CollectionListItem::LAYOUT, 1,
                                      mods.hideElement("inst_endsText").hideElement("inst_error"));
    }
    const Point size = getElementSize("inst_arrow.inst_bounds");
    _rows.push_back(make<CollectionListItem>(*this, set, background, _numberFont));
    _list->addContentContainer(_rows.back(), {0, 0, size.x, size.y});
}

void CollectionsDialog::onCollectionListReady() {
    CheckForInfoActions();
    // Sets up one row and comes back a frame later, which spreads the work over the frames. The
    // pictures are loaded once no row is left to set up.
    const auto row = std::ranges::find_if(_rows, [](const auto& each) { return !each->finishedSetup(); });
    if (row == _rows.end()) return refreshCollections();
    (*row)->setupNextImage();
    TimeMan::callAfter({this, &CollectionsDialog::onCollectionListReady}, TimeMan::frameTime());
}

void CollectionsDialog::refreshCollections() {
    _allLoaded = true;
    for (const auto& row : _rows) {
        row->loadImages();
        // An error is shown only when no download is pending, as the picture could still arrive
        // until then.
        if (row->finishedSetup() && !row->finishedLoading() && AssetDownloads::isDownloadQueueEmpty()) row->showError();
        // A row with an error counts as done, so a failed download does not hold the pop-ups back
        // for good.
        _allLoaded &= row->finishedLoading() || row->showingError();
    }
}

// ---- What opens by itself

void CollectionsDialog::queueInfoActions(const std::vector<Ref<PlayerCollection>>& sets) {
    const Value::Array seenBefore = Settings::getQuestablesSeen();
    const auto wasSeen = [&](const Value& entry) { return std::ranges::count(seenBefore, entry) > 0; };
    _infoIsDue = !wasSeen(INFO_SEEN);
    // The stored list is built anew, and ids of sets no longer listed drop out. With info, 3 and 7
    // stored and sets 7 and 9 listed, info and 7 are kept and 9 is queued for its pop-up, unless
    // ShowAllCollectables marks it as seen.
    Value::Array seen{Value(INFO_SEEN)};
    for (const auto& set : sets) {
        if (!set->hasQuestables()) continue;
        if (wasSeen(set->id) || GameSettings::ShowAllCollectables) {
            seen.emplace_back(set->id);
        } else {
            _unseenSets.push_back(set);
        }
    }
    Settings::setQuestablesSeen(std::move(seen));
}

void CollectionsDialog::CheckForInfoActions() {
    if (isClosing() || (!_infoIsDue && _unseenSets.empty())) return;
    TimeMan::callAfter({this, &CollectionsDialog::runInfoAction}, INFO_ACTION_SECONDS);
}

void CollectionsDialog::runInfoAction() {
    // Each pop-up gets this as its closing callback, so the next one opens half a second after it.
    const Callback<> next{this, &CollectionsDialog::CheckForInfoActions};
    if (std::exchange(_infoIsDue, false)) {
        Settings::setSeenInfo(Settings::INFO_POPUP_COLLECTIONS);
        return showInfo(next);
    }
    if (_unseenSets.empty()) return;
    // The retry passes through CheckForInfoActions, so it comes 3.5 seconds later in all, and not
    // at all if the dialog is closing by then.
    if (!_allLoaded) return TimeMan::callAfter(next, INFO_RETRY_SECONDS);
    const auto set = _unseenSets.front();
    _unseenSets.pop_front();
    make<QuestableNotificationPopUp>(set, next)->show();
    // A set is recorded only once its pop-up has been shown; those still waiting when the album
    // closes come up again next time. The list is read afresh to keep the ids added by earlier
    // pop-ups.
    Value::Array seen = Settings::getQuestablesSeen();
    seen.emplace_back(set->id);
    Settings::setQuestablesSeen(std::move(seen));
}

void CollectionsDialog::showInfo(const Callback<>& onClose) {
    // One info at a time, though one that is already closing does not block a new one.
    if (const auto shown = _infoPopup.lock(); shown && !shown->isClosing()) return;
    const auto popup = make<CollectionsInfoPopUp>(onClose);
    _infoPopup = popup;
    popup->show();
}

// ---- Closing

void CollectionsDialog::close(const Callback<>& onClose) {
    // Holds the dialog until the end of this method, as _infoPopup is still read after the base
    // class has closed it.
    const Ref<CollectionsDialog> self = this;
    TimeMan::cancelCall({this, &CollectionsDialog::onCollectionListReady});
    TimeMan::cancelCall({this, &CollectionsDialog::runInfoAction});
    NewDialogBase::close(onClose);
    if (const auto popup = _infoPopup.lock(); popup && !popup->isClosing()) popup->close();
}

void CollectionsDialog::cleanup() {
    for (const auto& row : std::exchange(_rows, {})) row->cleanup();
    // The rows draw with this font, so it is disposed of after them. It is missing if the dialog
    // is cleaned up before its elements were created.
    if (_numberFont) std::exchange(_numberFont, {})->dispose();
    NewDialogBase::cleanup();
}
