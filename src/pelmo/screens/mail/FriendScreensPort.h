// Answers the half of the MailScreens port that is about friends.
#pragma once

#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/InviteFriendsDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"

class FriendScreensPort : public MailScreens {
public:
    void queueAskForLives() override { queueAskForLivesOnce({}); }
    void queueAskForLivesOnce(const Callback<>& onClose) override {
        const auto dialog = make<AskForLivesDialog>(true);
        dialog->setOnCloseFunction(onClose);
        dialog->queue();
    }
    void showInviteFriends(const std::string& source, const Callback<>& onShow) override {
        make<InviteFriendsDialog>(source, true)->show(onShow);
    }
    bool askForLivesOpen() override { return static_cast<bool>(AskForLivesDialog::instance()); }

    void showOwnProfile() override { showProfilesFromMap({FriendsList::getSelfData()}, std::nullopt); }
    void showProfilesFromMap(const std::vector<Ref<FriendData>>& people, std::optional<int> holeID) override {
        NewPlayerProfileDialog::Show(people, NewPlayerProfileDialog::Mode::FromMap, holeID.value_or(0));
    }
    void showProfileFromLeaderboard(const Ref<FriendData>& player, int holeID) override {
        NewPlayerProfileDialog::Show({player}, NewPlayerProfileDialog::Mode::FromLeaderboard, holeID);
    }
    bool closeProfiles() override {
        const bool showing = NewPlayerProfileDialog::isShowing();
        NewPlayerProfileDialog::CloseAllInstances();
        return showing;
    }
};
