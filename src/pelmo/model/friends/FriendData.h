// What the game knows of one friend, or of the player.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "pelmo/model/player/Progress.h"

namespace clips {
class Bitmap;
class DisplayObject;
} // namespace clips
namespace msg {
class Gift;
class HoleStats;
class PlayerProgress;
class UserID;
} // namespace msg

// Times are the server's. A missing id or address is an empty text.
class FriendData : public RefCounted {
public:
    // What a profile card shows of an achievement.
    struct Achievement {
        std::string name;
        int level = 0;
    };
    using OnPicture = Callback<Ref<clips::DisplayObject>>;

    FriendData() = default;
    // From a user of the social-login service.
    explicit FriendData(const Value& user) { update(user); }
    // Also lifts both waits for lives.
    void update(const Value& user);

    // ---- Who it is

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& zezeID() const { return _zezeID; }
    const std::string& fbuid() const { return _fbuid; }
    void setFBUID(std::string id) { _fbuid = std::move(id); }
    // The social-login id where there is one, else the Facebook id.
    msg::UserID userid() const;
    const std::string& userIDText() const { return _zezeID.empty() ? _fbuid : _zezeID; }
    bool matchesUserId(const msg::UserID& id) const;
    bool isSelf() const;
    // One of the test friends, whom no server knows.
    bool isNPC() const { return _npc; }
    // Of "facebook", "twitter" and "gplus".
    const std::vector<std::string>& source() const { return _source; }

    // ---- Results. The player's own record reads the player's.

    const HoleRecords& holesPlayed() const;
    // Holes that the list lacks keep their results.
    void setHolesPlayed(const std::vector<msg::HoleStats>& holes);
    HoleRecord getHoleStats(int holeid) const;
    int getHoleScore(int holeid) const { return getHoleStats(holeid).score; }
    // Never beyond the last hole of the map.
    int getCurrentHole() const;
    int getTotalStars() const;
    void updateProgress(const msg::PlayerProgress& progress);

    // ---- Lives. The gifts are those of the player's list, and last until it changes.

    msg::Gift* getPendingLifeSent() const;
    msg::Gift* getPendingLifeRequest() const;
    bool canSendLife() const;
    bool canRequestLifeFrom() const;

    // ---- The picture

    const std::string& profilePicURL() const { return _profilePicURL; }
    void setProfilePic(std::string url);
    bool hasProfilePic() const { return !_profilePicURL.empty() && _profilePicURL != "null"; }
    // Hands over a square of that width once it has loaded, perhaps at once; an empty Ref when there is no picture.
    void getProfilePic(int size, const OnPicture& onPicAvailable);
    // For one who is no longer a friend: lets go of the picture, here and in the loader's cache, and of its address,
    // so that a load under way lets go of its picture as it arrives.
    void forgetPicture();

    std::optional<Date> TimeLastPlayed;
    Date TimeCanSendLife;
    Date TimeCanRequestLife;
    bool HasProgress = false;
    // Filled by Achievements::getFriendAchievements.
    std::vector<Achievement> Achievements;

private:
    void loadProfilePicture();
    void onProfileLoaded(const Ref<clips::Bitmap>& picture);
    void finishLoad(const Ref<clips::Bitmap>& picture);
    std::string cacheName() const;

    std::string _name;
    std::string _zezeID;
    std::string _fbuid;
    std::vector<std::string> _source;
    bool _npc = false;
    HoleRecords _holesPlayed;

    std::string _profilePicURL;
    // Square.
    Ref<clips::Bitmap> _profileBitmap;
    bool _loading = false;
    std::vector<std::pair<int, OnPicture>> _waitingForPicture;
};
