// A list of friends to tick, and a button that asks each of them for a life.
#include "pelmo/screens/mail/AskInviteDialogBase.h"

#include "base/Text.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/mail/FriendListEntry.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/NewCheckBox.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

// Shows friends as rows to tick and sends a life request to each ticked one. The subclass fetches
// its friends and calls onGotFriends, which builds the rows; a moment later they slide in and the
// button appears. Ticks on rows, the select-all box and the button are kept in step with each
// other. A click goes through sign-in to the requests, and their replies count _numRequestsWaiting
// down to zero, when the controls come back or the dialog closes.
constexpr char LAYOUT[] = "link_mail_inviteAsk";
constexpr char PANEL[] = "link_mail_inviteAsk_scrollpanel";
constexpr int COLUMNS = 2;
constexpr int SPACE_BEFORE_ROWS = 30;
constexpr int MOST_REMOVALS = 100;
constexpr double FLY_IN_DELAY = 0.1;
constexpr char NO_CONNECTION[] = "-1009";

} // namespace

AskInviteDialogBase::AskInviteDialogBase(const std::string& title, const std::string& actionButtonCaption,
                                         bool closeOnAsking)
    : NewDialogBase(LAYOUT)
    , _actionButtonCaption(LocalizedStrings::toUpperCase(actionButtonCaption))
    , _closeOnAsking(closeOnAsking) {
    setDialogTitle(title);
}

// ---- Building

void AskInviteDialogBase::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    readComponentPositionsFromMovieClip(FriendListEntry::TILE);
    _scrollComponent = prepareAndInstallScrollComponent(PANEL, 1, ScrollContainer::SCROLL_VERTICAL, COLUMNS);
    _scrollComponent->setPosition(getElementPosition("inst_scroller"));
    _scrollComponent->setContentScrollStartOffset(SPACE_BEFORE_ROWS);

    _selectAllCheckbox = createAndInstallCheckbox("link_mail_selectAll", "inst_selectAll", L["SELECT_ALL"]);
    _selectAllCheckbox->setCallbackFunction({this, &AskInviteDialogBase::onSelectAllUpdated});
    _selectAllCheckbox->disable();
}

void AskInviteDialogBase::onDialogReady() {
    NewDialogBase::onDialogReady();
    // The friends may have arrived before the dialog was ready, and a notice shown then would have
    // nothing left to wait for.
    if (!_friendsLoaded) RefreshingData::show(false);
}

void AskInviteDialogBase::onGotFriends() {
    // Builds the rows once: a second call, or an answer that comes while the dialog is closing, is
    // ignored.
    if (isClosing() || std::exchange(_friendsLoaded, true)) return;
    FriendsList::List friends = buildFriendsList();
    // With 42 friends, 12 random ones are dropped and 30 stay. With 150 the loop ends after 100
    // removals and 50 stay.
    for (int removed = 0; std::ssize(friends) > MAX_FRIENDS && removed < MOST_REMOVALS; ++removed) {
        friends.erase(friends.begin() + Util::randUint(static_cast<uint32_t>(friends.size())));
    }
    // The empty list still goes on to onFriendsListReady, which must clear the waiting notice and
    // bring in the panel with this message.
    if (friends.empty()) {
        prepareAndInstallComponent(PANEL, "inst_scroller", 1,
                                   NewDialogModList().setText("inst_noMore", noFriendsMessage()));
        // With nobody to pick, a ticked box would claim that everybody is picked.
        _selectAllCheckbox->setChecked(false);
    }
    const FriendListEntry::Textures textures(*this);
    const Callback<> onTapped{this, &AskInviteDialogBase::onTileCheckStateChanged};
    for (const auto& person : friends) {
        _scrollItems.push_back(make<FriendListEntry>(person, *this, textures, onTapped));
        _scrollComponent->addContentContainer(_scrollItems.back(), FriendListEntry::BOX);
    }
    TimeMan::callAfter({this, &AskInviteDialogBase::onFriendsListReady}, FLY_IN_DELAY);
}

void AskInviteDialogBase::onFriendsListReady() {
    RefreshingData::clear();
    SoundEffects::play("rocket");
    _scrollComponent->animateScrollContainerIn();
    // Without rows no button is made, so _inviteButton stays empty and the select-all box stays
    // disabled.
    if (_scrollItems.empty()) return;
    _inviteButton = prepareAndInstallStretchableButton("inst_button", {this, &AskInviteDialogBase::onClickRequest},
                                                       _actionButtonCaption);
    // Laid out after the dialog, it grows toward its English size as the dialog's own buttons did.
    matchButtonLetters();
    _selectAllCheckbox->enable();
}

// ---- Ticking

FriendsList::List AskInviteDialogBase::checkedFriends() const {
    FriendsList::List friends;
    for (const auto& row : _scrollItems) {
        if (row->isChecked()) friends.push_back(row->person());
    }
    return friends;
}

void AskInviteDialogBase::onTileCheckStateChanged() {
    // One unticked row is enough to clear the box: 3 ticked out of 4 leave it empty, and ticking
    // the fourth sets it.
    _selectAllCheckbox->setChecked(checkedFriends().size() == _scrollItems.size());
    updateButton();
}

void AskInviteDialogBase::onSelectAllUpdated(bool checked) {
    // Inactive rows are left unticked even when everything is selected, so checkedFriends doesn't
    // pick them up for a request.
    for (const auto& row : _scrollItems) row->setChecked(checked && row->isActive());
    updateButton();
}

void AskInviteDialogBase::updateButton() {
    // Rows can report before the button exists, and while replies are due the button's state
    // belongs to the request in progress.
    if (!_inviteButton || _numRequestsWaiting > 0) return;
    checkedFriends().empty() ? _inviteButton->disable() : _inviteButton->enable(false);
}

// ---- Asking

void AskInviteDialogBase::onClickRequest() {
    const FriendsList::List friends = checkedFriends();
    // Guards against a second click during sign-in or while replies are due, which would overwrite
    // the count of the first.
    if (friends.empty() || _numRequestsWaiting > 0 || isClosing()) return;
    // Set before sign-in starts, so the guard above and updateButton already see a request under
    // way. From here on the list of friends is fixed, whatever is ticked later.
    _numRequestsWaiting = friends.size();
    _inviteButton->setInteractive(false);
    _selectAllCheckbox->setInteractive(false);
    // The requests that the player sent go out even when the dialog closes meanwhile.
    ServerGate::ensureSignedIn(Callback<bool>(this, [this, friends] { executeRequests(friends); }).retained(), true);
}

void AskInviteDialogBase::executeRequests(const FriendsList::List& friends) {
    _inviteButton->setVisible(false);
    _selectAllCheckbox->setVisible(false);
    FriendsList::requestLifeFromFriends(friends, false, {this, &AskInviteDialogBase::onInviteSent});
}

// Runs for each reply. Each row of that person gets the result at once, but the controls wait for
// the last reply.
void AskInviteDialogBase::onInviteSent(const Ref<FriendData>& person, const ServerError* error) {
    if (isClosing()) return;
    for (const auto& row : _scrollItems) {
        if (row->person() == person) row->setRequestStatus(error);
    }
    // Of three requests, the first two replies stop here with 2 and 1 left, and the third goes on.
    // The count is unsigned, so it relies on one reply for each request and no more.
    if (--_numRequestsWaiting > 0) return;

    if (error && Text::contains(error->text, NO_CONNECTION))
        Alerts::port().tellFailure(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]);
    // When no row is active any more there is nobody left to select, and the select-all box stays
    // hidden.
    const bool anyLeft = std::ranges::any_of(_scrollItems, [](const auto& row) { return row->isActive(); });
    _selectAllCheckbox->setVisible(anyLeft);
    _selectAllCheckbox->setInteractive(anyLeft);
    _selectAllCheckbox->setChecked(false);
    _inviteButton->setVisible(true);
    // Comes after the count has reached zero, as updateButton does nothing while requests are
    // waiting.
    updateButton();
    if (_closeOnAsking) close();
}

// ---- Going

void AskInviteDialogBase::close(const Callback<>& onClose) {
    // Closing within the short delay before the rows slide in would otherwise still play the sound
    // and add a button to a dialog on its way out.
    TimeMan::cancelCall({this, &AskInviteDialogBase::onFriendsListReady});
    RefreshingData::clear();
    NewDialogBase::close(onClose);
}

void AskInviteDialogBase::cleanup() {
    // The member is emptied before the rows are cleaned up, so nothing called meanwhile finds
    // half-cleaned rows, and a second cleanup has none to repeat.
    for (const auto& row : std::exchange(_scrollItems, {})) row->cleanup();
    NewDialogBase::cleanup();
}
