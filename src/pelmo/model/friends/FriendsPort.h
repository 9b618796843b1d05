// Answers the Friends port from the friends list.
#pragma once

#include "messages/proto/player.pb.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"

#include <algorithm>

// Holds no state of its own: calls go straight to FriendsList, and one to ClientNotifications, so
// what one instance changes another sees. The methods for the player's own data use the record
// from getSelfData() without a check, so that record must exist before they are called.
class FriendsPort : public Friends {
public:
    void clearFriends() override { FriendsList::clearFriends(); }
    void init() override { FriendsList::init(); }
    void initFriends(const Value& users) override { FriendsList::initFriends(users); }

    // The old address is copied before the change and compared with what the record holds
    // afterwards, so the result tells whether the stored address changed. Setting the same address
    // again gives false.
    bool setOwnProfilePic(const std::string& url) override {
        const auto self = FriendsList::getSelfData();
        const std::string before = self->profilePicURL();
        self->setProfilePic(url);
        return self->profilePicURL() != before;
    }
    void setOwnName(const std::string& name, const std::string& facebookID) override {
        FriendsList::getSelfData()->setName(name);
        FriendsList::getSelfData()->setFBUID(facebookID);
    }

    void initClientNotifications() override { ClientNotifications::initClientNotifications(); }

    bool isInitted() override { return FriendsList::isInitted(); }
    int getNumFriends() override { return FriendsList::getNumFriends(); }
    // Stops at the first user whose zezeId finds no friend. An empty list gives false.
    bool hasStranger(const Value& users) override {
        return std::ranges::any_of(users.items(), [](const Value& user) {
            return !FriendsList::getFriendByZezeID(user["zezeId"].asString());
        });
    }
    void save() override { FriendsList::save(); }
    std::string ownFacebookID() override { return FriendsList::getSelfData()->fbuid(); }

    // Progress for a user who is not in the list is dropped, and the false result tells the caller
    // so.
    bool updateProgress(const msg::PlayerProgress& progress) override {
        const auto record = FriendsList::getFriendByUserID(progress.user_id());
        if (record) record->updateProgress(progress);
        return static_cast<bool>(record);
    }
    void updateOwnProgress() override { FriendsList::updateSelf(); }
    void refreshFriendProgress() override { FriendsList::refreshFriendProgress(); }
    std::optional<Date> timeLastProgressUpdate() override { return FriendsList::TimeLastProgressUpdate; }
    void setTimeLastProgressUpdate(Date time) override { FriendsList::TimeLastProgressUpdate = time; }
};
