// Answers the MailScreens port: the mailbox, its letters, and the dialogs about friends.
#pragma once

#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/InviteFriendsDialog.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"

// Passes the calls of the MailScreens port on to the mail and friends dialogs, so that callers
// need to know only the port. It keeps no state: the open mailbox is looked up at each call, and
// without one the queries about neighbouring messages answer false and the steps do nothing.
class FriendScreensPort : public MailScreens {
public:
    bool hasUnclaimedGifts() override { return MailDialog::hasUnclaimedGifts(); }
    void showMailbox(const Callback<bool>& onClose) override { MailDialog::show(onClose); }
    // The empty callback means that nobody is told when the mailbox closes.
    void queueMailbox() override { MailDialog::show(Callback<bool>()); }
    bool previousMessageAvailable() override {
        const auto mailbox = MailDialog::instance();
        return mailbox && mailbox->previousMessageAvailable();
    }
    bool nextMessageAvailable() override {
        const auto mailbox = MailDialog::instance();
        return mailbox && mailbox->nextMessageAvailable();
    }
    void gotoPreviousMessage() override {
        if (const auto mailbox = MailDialog::instance()) mailbox->gotoPreviousMessage();
    }
    void gotoNextMessage() override {
        if (const auto mailbox = MailDialog::instance()) mailbox->gotoNextMessage();
    }
    void showLetter(const Letter& letter, const Callback<>& onRead) override {
        // A second body selects the split layout, which takes the footer but no image; the basic
        // layout takes the image but neither the footer nor the second part. Both receive onRead
        // in two callback places.
        if (!letter.body2.empty()) {
            MailEntryDialog::showSplit(letter.header, letter.subheader, letter.body, letter.subheader2, letter.body2,
                                       letter.footer, letter.button, onRead, onRead);
        } else {
            MailEntryDialog::showBasic(letter.header, letter.subheader, letter.body, letter.button, onRead,
                                       letter.image, onRead);
        }
    }

    void queueAskForLives() override { queueAskForLivesOnce({}); }
    void queueAskForLivesOnce(const Callback<>& onClose) override {
        const auto dialog = make<AskForLivesDialog>(true);
        // Set before queueing, so the callback is in place whenever the dialog's turn comes.
        dialog->setOnCloseFunction(onClose);
        dialog->queue();
    }
    void showInviteFriends(const std::string& source, const Callback<>& onShow) override {
        make<InviteFriendsDialog>(source, true)->show(onShow);
    }
    bool askForLivesOpen() override { return static_cast<bool>(AskForLivesDialog::instance()); }

    void showOwnProfile() override { showProfilesFromMap({FriendsList::getSelfData()}, std::nullopt); }
    void showProfilesFromMap(const std::vector<Ref<FriendData>>& people, std::optional<int> holeID) override {
        // A missing hole reaches the dialog as 0, as it does for showOwnProfile().
        NewPlayerProfileDialog::Show(people, NewPlayerProfileDialog::Mode::FromMap, holeID.value_or(0));
    }
    void showProfileFromLeaderboard(const Ref<FriendData>& player, int holeID) override {
        NewPlayerProfileDialog::Show({player}, NewPlayerProfileDialog::Mode::FromLeaderboard, holeID);
    }
    bool closeProfiles() override {
        // Has to be asked before the closing, after which the answer would no longer tell whether
        // a profile had been open.
        const bool showing = NewPlayerProfileDialog::isShowing();
        NewPlayerProfileDialog::CloseAllInstances();
        return showing;
    }
};
