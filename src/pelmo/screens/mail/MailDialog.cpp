// The mailbox: friends' lives and requests, the server's notifications and the game's own messages, in one list.
#include "pelmo/screens/mail/MailDialog.h"

#include "base/Json.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/inbox/MailCount.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/InviteFriendsDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "pelmo/screens/mail/MailRows.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"

namespace {

constexpr char PANEL[] = "link_mail_scrollPanel";
constexpr char ICONS[] = "link_mail_iconArray";
constexpr char INFO_LAYOUT[] = "link_collections_info";
constexpr int SPACE_BEFORE_ROWS = 30;
constexpr int BUTTON_FONT_SIZE = 24;
constexpr double FLY_IN_DELAY = 0.1;
// The last row must be less than this far out of view: at 49 more rows are added, at 50 none.
constexpr double LOAD_MORE_WITHIN = 50;
constexpr char INVITE_SOURCE[] = "invite_mail";

WeakRef<MailDialog>& current() {
    // Weak, so this record does not keep a mailbox alive. The constructor sets it and cleanup
    // empties it.
    static WeakRef<MailDialog> mailbox;
    return mailbox;
}

// Outside data: anything but a JSON object holds no gift.
bool holdsGift(const msg::Notification& notification) {
    if (notification.message_data().empty()) return false;
    const auto data = Json::parse(notification.message_data());
    // Data that fails to parse, or that has no gift_type, counts as no gift; what gift_type holds
    // does not matter here.
    return data && data->isObject() && (*data)["gift_type"].isSet();
}

bool hasMail() {
    return MailCount::tally().entries > 0;
}

void openInvite() {
    make<InviteFriendsDialog>(INVITE_SOURCE, false)->show();
}

} // namespace

// ---- The one mailbox

void MailDialog::show(const Callback<bool>& onClose) {
    // While a mailbox exists, a further call does nothing, and the callback it brought is not
    // kept.
    if (instance()) return;
    const auto mailbox = make<MailDialog>();
    mailbox->_onClose = onClose.retained();
    mailbox->queue();
}

Ref<MailDialog> MailDialog::instance() {
    return current().lock();
}

bool MailDialog::hasUnclaimedGifts() {
    for (const Inbox::Entry& notification : Inbox::getNotifications()) {
        if (holdsGift(*notification)) return true;
    }
    // Inbox gifts count however many lives there are, but friends' lives do not once the player is
    // full: at 5 of 5 a waiting life is not reported, at 4 of 5 it is.
    if (PlayerItems::getLives() >= PlayerItems::getNumLivesCanEarn()) return false;
    return std::ranges::any_of(PlayerItems::getGiftsSentToMe(),
                               [](const msg::Gift& gift) { return gift.state() == msg::Gift::SENT; });
}

MailDialog::MailDialog()
    : NewDialogBase(LAYOUT) {
    setName("mailbox");
    // Recorded during construction, so instance() already finds a mailbox that has yet to be
    // shown, and show() will not queue a second.
    current() = Ref<MailDialog>(this);
    _hudState = HUDState::createHiddenState(this);
    _hudState->setAllowUpdates(false);
}

// ---- Building

void MailDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(ROW_TILE, {"inst_button", "inst_icon", "inst_header", "inst_message"});
    readComponentPositionsFromMovieClip(LAYOUT);
    for (const char* button : {"inst_ask_lives_button", "inst_invite_button"}) {
        if (NewDialogElementInfo* info = getElementInfo(button)) info->fontSize = BUTTON_FONT_SIZE;
    }
    // Taken once, here. It decides both the notice below and what onDialogReady opens, and
    // rebuilding the list later does not change it.
    _hasMail = hasMail();

    NewDialogModList mods;
    for (const char* part : {"inst_scroller", "inst_ask_lives_button", "inst_invite_button", "inst_icon_ask_lives",
                             "inst_icon_ask_friends", "inst_scrollbar", "inst_noEntriesText"}) {
        // The layout's own art for these parts is hidden because live components are installed in
        // their places below.
        mods.hideElement(part);
    }
    mods.setFrame("inst_header", LocalizedStrings::Language());
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);

    _scrollComponent = prepareAndInstallScrollComponent(PANEL);
    _scrollComponent->setPosition(getElementPosition("inst_scroller"));
    _scrollComponent->setContentScrollStartOffset(SPACE_BEFORE_ROWS);
    _scrollComponent->setScrollUpdate({this, &MailDialog::onScroll});

    // The icons lie on the buttons, at their own places in the layout.
    const auto addButton = [this](const char* part, const char* icon, const char* iconPart, const char* key,
                                  void (MailDialog::*action)()) {
        const auto button =
            prepareAndInstallStretchableButton(part, {this, action}, "  " + LocalizedStrings::toUpperCase(L[key]));
        prepareAndInstallComponent(icon, iconPart);
        return button;
    };
    _inviteButton = addButton("inst_invite_button", "link_iconAskFriends", "inst_icon_ask_friends", "INVITE_FRIENDS",
                              &MailDialog::onInvite);
    _askLivesButton = addButton("inst_ask_lives_button", "link_iconAskLives", "inst_icon_ask_lives", "ASK_FOR_LIVES2",
                                &MailDialog::onAskLives);

    // Being offline goes before being empty: with no network and no mail the player reads
    // MAIL_NO_INTERNET. With a network and mail there is no notice and no text field is made.
    const char* notice = !TolvanePelmo::netAvailable() ? "MAIL_NO_INTERNET" : !_hasMail ? "NO_MAIL" : nullptr;
    if (notice) createAndInstallLiveTextField(LAYOUT, "inst_noEntriesText")->setText(L[notice]);
}

void MailDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    // Offline, no rows are built and the tutorial is not marked as seen, so the info pop-up still
    // comes at a later opening with a network.
    if (!TolvanePelmo::netAvailable()) return;
    // Stays up until onListBuilt clears it; close and cleanup clear it too, in case the list never
    // gets that far.
    RefreshingData::show(false);
    buildMessageList();
    if (!Settings::hasSeen(Settings::TUTORIAL_MAIL)) {
        Settings::setSeen(Settings::TUTORIAL_MAIL);
        MailInfoPopup::showInfo();
    }
    // An empty mailbox leads on to something else: the invitation for a player who is logged in,
    // otherwise the upsell, after which the mailbox closes.
    if (_hasMail) return;
    if (ZezeRerovivad::isLoggedIn()) return openInvite();
    AccountScreens::port().showMailUpsell({this, [this] {
                                               // The mailbox may have begun to close while the
                                               // upsell was up.
                                               if (!isClosing()) close();
                                           }});
}

void MailDialog::onClickInfo() {
    MailInfoPopup::showInfo();
}

MailDialog::RowArt& MailDialog::rowArt() {
    // Built at first use and shared by the rows until clearRows drops it, so the first row of a
    // new list pays for building it again.
    if (_rowArt) return *_rowArt;
    RowArt& art = *(_rowArt = RowArt{});
    NewDialogModList tile;
    for (const char* part : {"inst_header", "inst_message", "inst_button", "inst_icon"}) tile.hideElement(part);
    art.tile = prepareComponent(ROW_TILE, 1, tile);
    art.check = prepareComponent("link_greenCheck_paint");

    const auto friendIcon = ClipLayout::createClip(ICONS, "friend");
    // The avatar and the frame are placed inside the holder, so their positions in the row are
    // sums: a holder at (10, 8) with an avatar at (3, 4) gives (13, 12). The holder's scale is
    // kept apart, in frameScale. A part that the clip lacks leaves its default.
    if (const auto holder = friendIcon->find("inst_avatarFrame")) {
        const Point origin = holder->position();
        if (const auto avatar = friendIcon->find("inst_avatarFrame.inst_avatar"))
            art.avatarPosition = origin + avatar->position();
        if (const auto frame = friendIcon->find("inst_avatarFrame.inst_frame"))
            art.framePosition = origin + frame->position();
        art.frameScale = {holder->scaleX(), holder->scaleY()};
    }
    if (const auto heart = friendIcon->find("inst_heart")) art.heartPosition = heart->position();
    return art;
}

const Ref<GlimTexture>& MailDialog::icon(const std::string& style) {
    RowArt& art = rowArt();
    // The reference handed out stays valid while other icons are added, as a std::map does not
    // move its elements, but not beyond clearRows, which destroys the map.
    if (const auto found = art.icons.find(style); found != art.icons.end()) return found->second;
    NewDialogModList mods;
    std::string frame = style;
    if (style == "frame") {
        return art.icons[style] =
                   prepareComponent("link_mail_avatarFrame", 1, NewDialogModList().hideElement("inst_avatar_holder"));
    }
    // The stand-in stays under the avatar's frame until a picture covers it.
    if (style == "friend") mods.hideElement("inst_heart");
    if (style.starts_with("mega")) {
        frame = "mega";
        // The digits after "mega" choose the caption's frame: "mega3" gives 3. A bare "mega", or
        // one followed by something other than a number, gives 0 and leaves the caption's frame
        // alone.
        const int number = std::atoi(style.c_str() + 4);
        if (number != 0) mods.setFrame("inst_caption_icon", number);
        mods.hideElement("inst_caption_icon.inst_nope");
    }
    // A style that the server names and the art lacks looks like any letter.
    if (!ClipLayout::createClip(ICONS)->hasFrame(frame)) frame = "mail";
    // Kept under the style that was asked for, not the frame that was drawn, so an unknown style
    // is looked up in the art once and then found by its own name.
    return art.icons[style] = prepareComponent(ICONS, frame, mods);
}

void MailDialog::buildMessageList() {
    std::vector<Ref<InboxEntry>> rows;
    const auto addFriendRows = [&](std::vector<msg::Gift> gifts, bool byGiver) {
        for (msg::Gift& gift : gifts) {
            // The row shows the other party: the giver of a life sent to the player, or the one a
            // requested life would go to. A gift whose person is not among the friends gets no
            // row.
            if (const auto person = FriendsList::getFriendByUserID(byGiver ? gift.player_from() : gift.player_to()))
                rows.emplace_back(make<FriendEntry>(*this, person, gift));
        }
    };
    // Requests first while there is no room for a life.
    const bool full = PlayerItems::getLives() >= PlayerItems::getNumLivesCanEarn();
    // The order of building matters only between rows of equal priority, since the sort below is
    // stable.
    if (full) addFriendRows(PlayerItems::getGiftsRequestedFromMe(), false);
    addFriendRows(PlayerItems::getGiftsSentToMe(), true);
    if (!full) addFriendRows(PlayerItems::getGiftsRequestedFromMe(), false);
    for (const Inbox::Entry& notification : Inbox::getNotifications()) {
        rows.emplace_back(make<NotificationEntry>(*this, notification));
    }
    int clientRows = 0;
    for (const std::string& id : ClientNotifications::getClientNotifications()) {
        if (clientRows >= FIRST_CLIENT_ROWS) break;
        // An ID without a definition is passed over and does not count towards the limit.
        if (ClientNotification* note = ClientNotifications::getDefinition(id)) {
            rows.emplace_back(make<ClientNotificationEntry>(*this, *note));
            ++clientRows;
        }
    }
    // Highest priority first: 2, 3, 2, 0 becomes 3, 2, 2, 0, and the two rows at 2 keep the order
    // in which they were built.
    std::ranges::stable_sort(rows, std::greater{}, &InboxEntry::sortPriority);
    for (const auto& row : rows) addRow(row);
    matchHeaders();

    // The index is a place in _scrollItems, so it means nothing for a new list until
    // setCurrentMessageDisplayed is called.
    _currentMessageIndex = -1;
    SoundEffects::play("rocket");
    // Scheduled as a member callback, the same one that clearRows names to cancel it.
    TimeMan::callAfter({this, &MailDialog::onListBuilt}, FLY_IN_DELAY);
}

void MailDialog::addRow(const Ref<InboxEntry>& row) {
    _scrollItems.push_back(row);
    _scrollComponent->addContentContainer(row, ROW_BOX);
}

// The rows' headers are lines of one kind: they stand at one size, the size at which the one that needs the most room
// fits its row. A header so long that the list would shrink far below its style's size shrinks alone.
void MailDialog::matchHeaders() {
    constexpr double LEAST_SHARE = 0.75;
    double size = 0;
    for (const auto& row : _scrollItems) {
        const double fitted = row->headerSize();
        // With a style size of 30 the threshold is 22.5. Headers fitted at 28, 24 and 20 give 24:
        // the one at 20 is left out of the choice, and keeps its 20 below because limiting only
        // lowers a larger size.
        if (fitted >= LEAST_SHARE * row->headerStyleSize() && (size == 0 || fitted < size)) size = fitted;
    }
    // Either there are no rows or each one's header is below the threshold; then all keep their
    // own sizes.
    if (size == 0) return;
    for (const auto& row : _scrollItems) row->limitHeaderSize(size);
}

void MailDialog::onListBuilt() {
    RefreshingData::clear();
    _listBuilt = true;
    _scrollComponent->animateScrollContainerIn();
    EventUtils::sendMailListEvent("inbox", "open", Value::Object{}, true);
}

bool MailDialog::isListed(const std::string& messageID) const {
    // A row without a message ID equals no string, so it never hides a client message.
    return std::ranges::any_of(_scrollItems, [&](const auto& row) { return row->messageID() == messageID; });
}

void MailDialog::onScroll() {
    // The scroller can report before there are rows or while the dialog is closing; neither may
    // add any.
    if (_scrollItems.empty() || isClosing()) return;
    const auto items = _scrollComponent->scrollElements();
    if (items.empty() || _scrollComponent->elementDistanceOutOfView(items.back()) >= LOAD_MORE_WITHIN) return;
    int added = 0;
    // Each pass starts from the first ID and skips what is listed. With 23 defined messages the
    // list holds 10 of them at first, then 15, 20 and 23. These rows go to the end as they come
    // and are not sorted by priority.
    for (const std::string& id : ClientNotifications::getClientNotifications()) {
        if (added >= MORE_CLIENT_ROWS) break;
        if (isListed(id)) continue;
        if (ClientNotification* note = ClientNotifications::getDefinition(id)) {
            addRow(make<ClientNotificationEntry>(*this, *note));
            ++added;
        }
    }
    // A new header may need a smaller size than the rest, so the rows already shown can shrink as
    // well.
    if (added > 0) matchHeaders();
}

void MailDialog::clearRows() {
    // A fly-in still pending from the last building would otherwise run on a list that has been
    // emptied.
    TimeMan::cancelCall({this, &MailDialog::onListBuilt});
    // There is no scroller yet if the mailbox is cleaned up before its elements were created.
    if (_scrollComponent) _scrollComponent->clearScrollContents();
    // The member is emptied before the first row is cleaned up, so anything a row's cleanup
    // reaches sees an empty list and not one half taken down.
    for (const auto& row : std::exchange(_scrollItems, {})) row->cleanup();
    _rowArt.reset();
    _currentMessageIndex = -1;
}

void MailDialog::rebuildMesssageList() {
    if (isClosing()) return;
    // The current row is forgotten along with the old rows: until setCurrentMessageDisplayed names
    // a new one, the previous and next steps do nothing.
    clearRows();
    buildMessageList();
}

// ---- Stepping through the rows

void MailDialog::setCurrentMessageDisplayed(const InboxEntry* row) {
    // Compared by address. A row from an earlier list, or null, is not found and sets the index to
    // -1, which turns stepping off.
    const auto found = std::ranges::find_if(_scrollItems, [row](const auto& item) { return item.get() == row; });
    _currentMessageIndex = found == _scrollItems.end() ? -1 : static_cast<int>(found - _scrollItems.begin());
}

bool MailDialog::previousMessageAvailable() const {
    return _currentMessageIndex > 0;
}

bool MailDialog::nextMessageAvailable() const {
    // Of three rows, index 1 has a next one and index 2 has none; at -1 there is neither a next
    // nor a previous.
    return _currentMessageIndex >= 0 && _currentMessageIndex + 1 < std::ssize(_scrollItems);
}

void MailDialog::step(int by) {
    const int target = _currentMessageIndex + by;
    // Leaves before a chaining direction is set, so a step past either end has no effect on
    // MailEntryDialog.
    if (_currentMessageIndex < 0 || target < 0 || target >= std::ssize(_scrollItems)) return;
    by > 0 ? MailEntryDialog::setChainingNext() : MailEntryDialog::setChainingPrevious();
    // Held, since the click may rebuild the list.
    const Ref<InboxEntry> row = _scrollItems[static_cast<size_t>(target)];
    // The index is not moved here; only setCurrentMessageDisplayed points it at another row.
    row->click();
}

void MailDialog::gotoNextMessage() {
    step(1);
}

void MailDialog::gotoPreviousMessage() {
    step(-1);
}

void MailDialog::showLives(bool visible, const Callback<>& onChange) {
    _hudState->setLives(visible);
    _hudState->updateHUD(onChange);
}

// ---- The buttons

void MailDialog::onAskLives() {
    // Off until `ready` runs, so a second tap cannot start the same request again. Each way out
    // has to call `ready`: no network, the dialog shown, or the upsell finished.
    _askLivesButton->setInteractive(false);
    const auto online = [this](bool available) {
        const auto ready = [this] { _askLivesButton->setInteractive(true); };
        if (!available) return ready();
        if (LoginHelper::isLoggedIn()) {
            AskForLivesDialog::showUnique();
            return ready();
        }
        AccountScreens::port().showMailUpsell({this, [ready] {
                                                   // Asked again, because the upsell may end without a
                                                   // login; the button comes back either way.
                                                   if (LoginHelper::isLoggedIn()) AskForLivesDialog::showUnique();
                                                   ready();
                                               }});
    };
    ServerGate::ensureNetAvailable({this, online}, true, true);
}

void MailDialog::onInvite() {
    _inviteButton->setInteractive(false);
    const auto online = [this](bool available) {
        const auto ready = [this] { _inviteButton->setInteractive(true); };
        if (!available) return ready();
        // The condition differs from that for asking for lives: a connection to Facebook is needed
        // here, where the other button needs a login.
        if (ZezeRerovivad::isFacebookConnected()) {
            openInvite();
            return ready();
        }
        AccountScreens::port().showMailUpsell({this, [ready] {
                                                   if (ZezeRerovivad::isFacebookConnected()) openInvite();
                                                   ready();
                                               }});
    };
    ServerGate::ensureNetAvailable({this, online}, true, true);
}

// ---- Going

void MailDialog::close(const Callback<>& onClose) {
    // Read before the base closes, since afterwards isClosing no longer tells a first call from a
    // repeated one. A repeated call still passes its own callback to the base, but _onClose is not
    // called again.
    const bool first = !isClosing();
    RefreshingData::clear();
    NewDialogBase::close(onClose);
    if (first && _onClose) _onClose.callOnce(closedWithCloseButton());
}

void MailDialog::cleanup() {
    // Cleared only if the record still names this mailbox, so that cleaning up one cannot
    // unregister another.
    if (current().lock().get() == this) current() = {};
    RefreshingData::clear();
    NewDialogBase::cleanup();
    // Also cancels a fly-in that is still pending, which must not reach a mailbox that has been
    // cleaned up.
    clearRows();
    // Claimed notifications leave the inbox only after the rows built from them have been cleaned
    // up.
    Inbox::removeClaimedNotifications();
}

// ---- The info pop-up

void MailInfoPopup::showInfo(const Callback<>& onDone) {
    make<MailInfoPopup>()->show(onDone);
}

MailInfoPopup::MailInfoPopup()
    : NewDialogBase(INFO_LAYOUT) {
    setName("aboutMail");
    setDialogTitle(LocalizedStrings::toUpperCase(L["MAIL_INFO_TITLE"]), false);
}

void MailInfoPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    // Read before the bullets are installed, because their box takes its place from
    // inst_textBounds in this layout.
    readComponentPositionsFromMovieClip(INFO_LAYOUT);
    prepareAndInstallBulletTextBoxWithTag("inst_textBounds", "link_eventRulesCallout",
                                          {L["MAIL_INFO_1"], L["MAIL_INFO_2"], L["MAIL_INFO_3"], L["MAIL_INFO_4"]});
}
