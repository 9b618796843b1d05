// What the game keeps of friends, behind a social-login service that names new ones at every refresh.
#include "base/Json.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/ZezeState.h"
#include "pelmo/net/IdentityPort.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/SocialAccount.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/Overlay.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Stage.h"
#include "platform/services/SocialLogin.h"
#include "support/SignedInFixture.h"
#include "zeph/res/ResLoader.h"

#include <fmt/format.h>

namespace {

struct QuietAlerts : Alerts {
    void showBasic(const std::string&, const std::string&, const Callback<>& onClose) override { onClose(); }
};

struct NoRewards : PlayerData {
    void getAuthenticationIncentive(const Callback<>& onComplete) override { onComplete(); }
};

class FriendsOfAService : public SignedInFixture {
protected:
    FriendsOfAService() {
        Alerts::plug(alerts);
        PlayerData::plug(rewards);
        Identity::plug(identity);
        SocialAccount::plug(account);
        ServerGate::disconnect();
        platform::SocialLogin::install();
        ZezeRerovivad::init({});
        stepFrames(2);
    }
    ~FriendsOfAService() override { platform::Http::setResponder(nullptr); }

    // Through the service's own sheet, as a player logs in.
    void logIn(const std::string& name) {
        bool finished = false;
        LoginHelper::startGenericLogin([&] { finished = true; });
        waitFor([&] { return !clips::Stage::instance().children().empty() || finished; });
        advanceSeconds(0.5);
        platform::typeText(name);
        pressKey(platform::Key::ENTER);
        waitFor([&] { return finished; });
        advanceSeconds(1);
    }

    QuietAlerts alerts;
    NoRewards rewards;
    IdentityPort identity;
    SocialAccount account;
    Ref<platform::Overlay> overlay = make<platform::Overlay>();
};

// Each refresh names friends whom no list named before, with portraits, and the screens show the first few of them.
// Over a hundred refreshes the game keeps no more than after the first: the records with their names and scores, the
// stored friends, the service's users and those looked up, and the pictures in the loader's cache. Nothing of the
// first list's friends is kept anywhere.
TEST_F(FriendsOfAService, WhatIsKeptOfFriendsStaysFlatOverAHundredRefreshesOfNewFriends) {
    logIn("Bob");
    const std::string bob = ZezeRerovivad::getZezeID();
    constexpr int FRIENDS = 250;
    constexpr int SHOWN = 10;
    int round = 0;
    const Bytes portrait = clips::Bitmap(8, 8, true, 0xFF00FF00).encodePng();
    const auto idOf = [](int listed, int index) { return fmt::format("r{}-{}", listed, index); };
    const auto pictureOf = [&](int listed, int index) {
        return fmt::format("http://pictures.test/{}.png", idOf(listed, index));
    };
    platform::Http::setResponder([&](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
        if (request.url.starts_with("http://pictures.test/"))
            return platform::HttpResponse{.status = 200, .body = portrait};
        if (request.url.ends_with("/register")) {
            return platform::HttpResponse{
                .status = 200, .body = toBytes(Json::write(Value::Object{{"user", Value::Object{{"zezeId", bob}}}}))};
        }
        if (!request.url.ends_with("/friends")) return std::nullopt;
        Value::Array friends;
        for (int index = 0; index < FRIENDS; ++index) {
            friends.emplace_back(Value::Object{{"zezeId", idOf(round, index)},
                                               {"displayName", fmt::format("Friend {} of {}", index, round)},
                                               {"pictureURL", pictureOf(round, index)}});
        }
        return platform::HttpResponse{.status = 200, .body = toBytes(Json::write(Value::Object{{"friends", friends}}))};
    });

    struct Kept {
        size_t records;
        size_t stored;
        size_t users;
        size_t pictures;
        bool operator==(const Kept&) const = default;
    };
    const auto refresh = [&] {
        ++round;
        bool refreshed = false;
        FriendsList::refreshFriends([&] { refreshed = true; });
        waitFor([&] { return refreshed; });
        int asked = 0;
        int answered = 0;
        for (int index = 0; index < SHOWN; ++index) {
            const auto shown = FriendsList::getFriendByZezeID(idOf(round, index));
            if (!shown) continue;
            ++asked;
            shown->getProfilePic(50, [&](const Ref<clips::DisplayObject>& given) {
                EXPECT_TRUE(given);
                ++answered;
            });
        }
        waitFor([&] { return answered == asked; });
        // A partner of a gift, looked up at the service.
        bool found = false;
        ZezeRerovivad::getUser(idOf(round, 0), [&](const Value&, const std::string&) { found = true; });
        waitFor([&] { return found; });
        FriendsList::save();
        return Kept{FriendsList::getFriends().size(), LocalStorage::Data()["GameFriends"].size(),
                    ZezeRerovivad::state().UserCache.size(), ResLoader::cachedCount()};
    };

    const Kept first = refresh();
    EXPECT_EQ(first.records, FRIENDS + 1) << "the friends and the player";
    for (int time = 0; time < 98; ++time) refresh();
    const Kept last = refresh();
    EXPECT_TRUE(FriendsList::getFriendByZezeID(idOf(round, FRIENDS - 1))) << "the latest list's friends are known";
    EXPECT_EQ(last.records, first.records);
    EXPECT_EQ(last.stored, first.stored);
    EXPECT_EQ(last.users, first.users);
    EXPECT_EQ(last.pictures, first.pictures);
    for (int index : {0, SHOWN - 1, FRIENDS - 1}) {
        EXPECT_FALSE(FriendsList::getFriendByZezeID(idOf(1, index))) << index;
        EXPECT_FALSE(ZezeRerovivad::state().ZezeInst->getUser(idOf(1, index)).isSet()) << index;
        EXPECT_FALSE(ResLoader::getCachedResource(pictureOf(1, index), ResLoader::BITMAP)) << index;
    }
}

} // namespace
