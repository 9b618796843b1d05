// The player's boosts: those that are running, and the buffs that wait to be activated.
#include "pelmo/screens/boosts/PerkBuffDialog.h"

#include "base/HeldCallback.h"
#include "messages/proto/player.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/boosts/ActivationPrompts.h"
#include "pelmo/screens/boosts/PerksBuffInfoPopup.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {

using Kind = PerkBuffDialogLineItem::Kind;

// Lists running boosts and owned buffs, and turns an owned line into a running one when its
// activation succeeds. The constructor takes the sorted entries and counts, show checks the
// connection, and revealList scrolls the finished list in, after a message if offline. One running
// perk has a fixed place outside the list; the buffs are in _lines, whose order sets their
// shading. A tap sets _pendingID and blocks input until endActivation, whatever the outcome.
// Closing undoes what opening did: it frees the current slot, stops the frame updates and resumes
// a hole that this dialog paused.
constexpr char LAYOUT[] = "link_perkBuff_dialog";
// Room above the first line for its bomb's fuse, which rises past the line.
constexpr int LIST_START_OFFSET = 14;
constexpr int LIST_END_OFFSET = 10;
constexpr const char* HEADER_BULBS[] = {"inst_header.inst_bulb1.bulb_R2", "inst_header.inst_bulb2.bulb_R2"};

WeakRef<PerkBuffDialog> current;

// An entry without a definition cannot be drawn as a line, so the list and the choice of layout
// both pass over it.
bool isRunning(const Ref<ActivePerkBuff>& entry) {
    return entry->getDef() != nullptr;
}

// The layout's second frame is for when a perk is running, the first for when none is.
int layoutFrame() {
    return std::ranges::any_of(PerkBuffManager::getActivePerks(), isRunning) ? 2 : 1;
}

// Lines alternate from an unshaded first one: index 0 is plain, 1 shaded, 2 plain.
bool isShaded(size_t lineIndex) {
    return lineIndex % 2 == 1;
}

} // namespace

Ref<PerkBuffDialog> PerkBuffDialog::open(const Callback<>& onShow, const Callback<>& onClose) {
    const auto dialog = make<PerkBuffDialog>(onClose);
    dialog->show(onShow);
    return dialog;
}

Ref<PerkBuffDialog> PerkBuffDialog::instance() {
    return current.lock();
}

// layoutFrame is called twice because the base needs the frame before any member exists. The
// stored copy keeps later building steps on one frame even if the perks change meanwhile.
PerkBuffDialog::PerkBuffDialog(const Callback<>& onClose)
    : NewDialogBase(LAYOUT, layoutFrame())
    , _activePerks(PerkBuffManager::sortList(PerkBuffManager::getActivePerks()))
    , _activeBuffs(PerkBuffManager::sortList(PerkBuffManager::getActiveBuffs()))
    , _ownedCounts(PlayerItems::getBuffInventory())
    , _layoutFrame(layoutFrame())
    , _onDialogClose(onClose.retained()) {
    // Must come before current is set, or instance would return this dialog and it would close
    // itself.
    if (const auto previous = instance()) previous->close();
    current = this;
    setName("boostsDialog");
    _hudState = HUDState::createHiddenState(this);
    _onInfoFunction = {this, &PerkBuffDialog::showAbout};
}

// ---- Opening and closing

void PerkBuffDialog::show(const Callback<>& onShow) {
    // The check may answer later, so the callback holds a reference to the dialog and a retained
    // copy of onShow.
    const auto onChecked = [self = Ref<PerkBuffDialog>(this), shown = onShow.retained()](bool online) {
        self->showAfterCheck(online, shown);
    };
    ServerGate::ensureNetAvailable(onChecked, false, true);
}

void PerkBuffDialog::showAfterCheck(bool online, const Callback<>& onShow) {
    // The dialog may have been closed while the connection was being checked; showing it then
    // would also pause the hole with no close to resume it.
    if (isClosing()) return;
    _online = online;
    NewDialogBase::show(onShow);
    _frames = TimeMan::frameListen({this, &PerkBuffDialog::updateTimers});
    // Remembers whether this dialog did the pausing, so that close resumes only then.
    _pausedHole = HoleInPlay::port().inProgress();
    if (_pausedHole) HoleInPlay::port().onPause(false);
}

void PerkBuffDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    if (_online) return revealList();
    SimpleTextDialogBase::show({.style = NewDialogStyle::Legacy_Popup,
                                .title = L["CONNECTION_DISRUPTED_TITLE"],
                                .body = L["WIBOOSTS_OFFLINE"],
                                .button1 = {L["OKAY"]},
                                .onClose = {this, &PerkBuffDialog::revealList}});
}

void PerkBuffDialog::revealList() {
    // Also reached from the offline message's close, by which time the dialog may be on its way
    // out.
    if (isClosing()) return;
    if (!Settings::hasSeenInfo(Settings::INFO_POPUP_PERKSBUFFS)) {
        Settings::setSeenInfo(Settings::INFO_POPUP_PERKSBUFFS);
        showAbout();
    }
    // An empty list has nothing to bring in, and one already in place must not play its entrance
    // and sound again.
    if (!_list->hasScrollElements() || _list->isScrolledIn()) return;
    SoundEffects::play(SoundEffects::Rocket);
    RefreshingData::clear();
    _list->animateScrollContainerIn();
}

void PerkBuffDialog::showAbout() {
    // The weak reference allows one explanation at a time without keeping it alive.
    if (_about.lock()) return;
    _about = PerksBuffInfoPopup::open({}, {this, [this] { _about.reset(); }});
}

void PerkBuffDialog::updateTimers(const UpdateEvent& event) {
    if (_perkLine) _perkLine->updateTimer(event.UpdateActualDelta);
    for (const Line& line : _lines) line->updateTimer(event.UpdateActualDelta);
}

void PerkBuffDialog::close(const Callback<>& onClose) {
    const Ref<PerkBuffDialog> self = this;
    // Closing an older dialog must not clear the slot if a newer one has taken it.
    if (instance() == self) current.reset();
    // The callback of this close runs before the one given at construction, and the latter runs
    // once at most.
    NewDialogBase::close({this, [this, closed = heldBy(this, onClose)] {
                              closed();
                              _onDialogClose.callOnce();
                          }});
    _frames.reset();
    // The exchange keeps a repeated close from resuming twice, and the second test covers a hole
    // that ended while the dialog was open.
    if (std::exchange(_pausedHole, false) && HoleInPlay::port().inProgress()) HoleInPlay::port().onResume();
    if (const auto about = _about.lock()) about->close();
}

void PerkBuffDialog::cleanup() {
    if (_perkLine) std::exchange(_perkLine, {})->cleanup();
    // The fields are emptied before the lines are cleaned up, so a second cleanup finds nothing to
    // do.
    for (const Line& line : std::exchange(_lines, {})) line->cleanup();
    NewDialogBase::cleanup();
}

// ---- Building

void PerkBuffDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    // buildList looks up the perk line's place by name, so the positions have to be read first.
    readComponentPositionsFromMovieClip(LAYOUT, {}, _layoutFrame);
    _list = prepareAndInstallScrollComponent("link_perkBuff_dialog_scroll", _layoutFrame);
    layoutComponentFromInstance(_list, "inst_scrollComponent");

    NewDialogModList mods;
    mods.setFrame("inst_header", LocalizedStrings::Language());
    mods.hideElement("inst_scrollComponent").hideElement("inst_noWiBoost_text");
    // The layout's own bulbs are hidden because the light group puts its animated ones in the same
    // places.
    for (const char* bulb : HEADER_BULBS) mods.hideElement(bulb);
    prepareAndInstallComponent(LAYOUT, {}, _layoutFrame, mods);
    addHeaderBulbs();
    buildList();
    addChild(_exitButton);
    addChild(_infoButton);
}

void PerkBuffDialog::addHeaderBulbs() {
    const auto layout = createClip(LAYOUT);
    const auto lights = createLightGroup("header_lights", NewLightGroup::BULB_ANIMATION_SYNC);
    for (const char* path : HEADER_BULBS)
        addChild(lights->addBulbMovie())->setPosition(layout->part(path)->localToGlobal({}));
    lights->startBulbAnimations();
}

void PerkBuffDialog::buildList() {
    // makeRunningLine looks entries up here, so this has to be filled before the first line is
    // made.
    _bestEntries = PerkBuffManager::getBestActivePerksAndBuffsMap();
    _list->setContentScrollStartOffset(LIST_START_OFFSET);
    _list->setContentScrollEndOffset(LIST_END_OFFSET);

    // Takes the first running perk in sorted order; further ones get no line.
    const auto perk = std::ranges::find_if(_activePerks, isRunning);
    if (perk != _activePerks.end()) {
        _perkLine = makeRunningLine(Kind::RunningPerk, *perk, false);
        _perkLine->attach(addChild(ScrollContainer::buildContentItem(_perkLine->picture(), _perkLine->bounds())));
        _perkLine->item()->setPosition(getElementPosition("inst_perkLine"));
    }
    for (const auto& entry : _activeBuffs) {
        if (isRunning(entry)) append(makeRunningLine(Kind::RunningBuff, entry, isShaded(_lines.size())));
    }
    // Owned buffs follow the running ones and continue their shading: after three running lines
    // the first owned one has index 3 and is shaded. An id without a definition is skipped and
    // uses up no index.
    for (const auto& [id, count] : _ownedCounts) {
        const Callback<> onActivate{this, [this, buffID = id] { onClickActivate(buffID); }};
        if (const msg::PerkBuff* def = BuffDefHandler::getBuff(id))
            append(make<PerkBuffDialogLineItem>(*this, *def, isShaded(_lines.size()), onActivate));
    }
    // A running perk does not suppress this text, which depends on buffs alone.
    if (_activeBuffs.empty() && !PlayerItems::hasUnusedBuffs()) {
        prepareAndInstallComponent("link_perkbuff_nobuff_text", "inst_noWiBoost_text", 1,
                                   NewDialogModList().setText("inst_text", L["NO_WIBOOST"]));
    }
}

PerkBuffDialog::Line PerkBuffDialog::makeRunningLine(Kind kind, const Ref<ActivePerkBuff>& entry, bool shaded) {
    // Tells whether this entry is among the best of its type. A type missing from the map gains an
    // empty list here, which gives false.
    const bool counts = std::ranges::count(_bestEntries[entry->getType()], entry) > 0;
    return make<PerkBuffDialogLineItem>(*this, kind, entry, counts, shaded);
}

void PerkBuffDialog::append(const Line& line) {
    line->attach(_list->addContentItem(line->picture(), line->bounds()));
    _lines.push_back(line);
}

// ---- Activating

void PerkBuffDialog::onClickActivate(int buffID) {
    // One activation at a time: taps are ignored until endActivation clears the id.
    if (isClosing() || _pendingID) return;
    _pendingID = buffID;
    setInteractive(false);
    // The dereference relies on buildList, which makes tappable lines only for ids that have a
    // definition.
    ActivationPrompts::confirm(*BuffDefHandler::getBuff(buffID), {this, &PerkBuffDialog::activate},
                               {this, &PerkBuffDialog::endActivation});
}

void PerkBuffDialog::activate() {
    if (!_pendingID) return;
    RefreshingData::show();
    // On false no reply is awaited, so the notice and the block on input are lifted here instead
    // of in onActivateReply.
    if (PlayerItems::activateBuff(*_pendingID, {this, &PerkBuffDialog::onActivateReply})) return;
    RefreshingData::clear();
    endActivation();
}

void PerkBuffDialog::onActivateReply(const msg::ActivateBuffReply* reply) {
    RefreshingData::clear();
    if (!reply || !reply->has_activated_buff()) {
        // The buff's line stays as it was, so the player can try again.
        ActivationPrompts::showFailure();
    } else if (const auto entry = PerkBuffManager::getActivePerkBuffByID(reply->activated_buff().id())) {
        showAsRunning(entry);
    }
    endActivation();
}

void PerkBuffDialog::endActivation() {
    _pendingID.reset();
    setInteractive(true);
}

void PerkBuffDialog::showAsRunning(const Ref<ActivePerkBuff>& entry) {
    const int id = entry->getID();
    const auto owned = findLine(id, false);
    if (owned == _lines.end()) return;
    _bestEntries[entry->getType()] = PerkBuffManager::getBestActivePerkBuffForType(entry->getType());

    // The buff was already running and its last copy is used up, so its owned line goes and the
    // running line is rebuilt below. With lines running 7, owned 9, owned 7, the third is removed
    // and the first, at index 0, is replaced unshaded.
    if (findLine(id, true) != _lines.end() && PlayerItems::getInventoryItemCount(id) <= 0) {
        _list->removeContentItem((*owned)->item());
        (*owned)->cleanup();
        _lines.erase(owned);
    }
    // Searched for again because the erase above invalidates iterators.
    auto replaced = findLine(id, true);
    if (replaced == _lines.end()) replaced = findLine(id, false);
    const Line line =
        makeRunningLine(Kind::RunningBuff, entry, isShaded(static_cast<size_t>(replaced - _lines.begin())));
    // The old line's item marks the place in the list, so that line is cleaned up only after the
    // new one is attached.
    line->attach(_list->replaceContentItem((*replaced)->item(), line->picture(), line->bounds()));
    std::exchange(*replaced, line)->cleanup();
}

std::vector<PerkBuffDialog::Line>::iterator PerkBuffDialog::findLine(int id, bool running) {
    // One id can have both a running and an owned line, so the id alone does not identify a line.
    return std::ranges::find_if(_lines,
                                [&](const Line& line) { return line->ID == id && line->isRunning() == running; });
}
