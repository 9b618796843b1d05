// What the game keeps of friends, behind a social-login service that names new ones at every refresh.
#include "base/Json.h"
#include "messages/proto/gifts.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/ServerState.h"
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
#include "zeph/console/TextConsole.h"
#include "zeph/res/ResLoader.h"

#include <fmt/format.h>
#include <malloc.h>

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

    static std::string idOf(int list, int index) { return fmt::format("r{}-{}", list, index); }
    static std::string pictureOf(int list, int index) {
        return fmt::format("http://pictures.test/{}.png", idOf(list, index));
    }

    // Logs in, and from then on the service names friends whom no list named before at each refresh, each with a
    // portrait of their own.
    void serveNewFriends() {
        logIn("Bob");
        platform::Http::setResponder([this, bob = ZezeRerovivad::getZezeID()](const platform::HttpRequest& request)
                                         -> std::optional<platform::HttpResponse> {
            if (request.url.starts_with("http://pictures.test/")) {
                return platform::HttpResponse{.status = 200, .body = portrait};
            }
            if (request.url.ends_with("/register")) {
                return platform::HttpResponse{
                    .status = 200,
                    .body = toBytes(Json::write(Value::Object{{"user", Value::Object{{"zezeId", bob}}}}))};
            }
            if (!request.url.ends_with("/friends")) return std::nullopt;
            Value::Array friends;
            for (int index = 0; index < friendsPerList; ++index) {
                friends.emplace_back(Value::Object{{"zezeId", idOf(list, index)},
                                                   {"displayName", fmt::format("Friend {} of {}", index, list)},
                                                   {"pictureURL", pictureOf(list, index)}});
            }
            return platform::HttpResponse{.status = 200,
                                          .body = toBytes(Json::write(Value::Object{{"friends", friends}}))};
        });
    }

    // The next list, whose first few friends the screens then show with their portraits and scores, and the first of
    // whom the game looks up at the service, as it does the partner of a gift.
    void refresh() {
        ++list;
        bool refreshed = false;
        FriendsList::refreshFriends([&] { refreshed = true; });
        waitFor([&] { return refreshed; });
        int asked = 0;
        int answered = 0;
        for (int index = 0; index < SHOWN; ++index) {
            const auto shown = FriendsList::getFriendByZezeID(idOf(list, index));
            if (!shown) continue;
            msg::HoleStats played;
            played.set_hole_id(1);
            played.set_score(1000 + index);
            played.set_stars(1);
            shown->setHolesPlayed({played});
            ++asked;
            shown->getProfilePic(50, [&](const Ref<clips::DisplayObject>& given) {
                EXPECT_TRUE(given);
                ++answered;
            });
        }
        waitFor([&] { return answered == asked; });
        bool found = false;
        ZezeRerovivad::getUser(idOf(list, 0), [&](const Value&, const std::string&) { found = true; });
        waitFor([&] { return found; });
        FriendsList::save();
    }

    static constexpr int FRIENDS = 250;
    int friendsPerList = FRIENDS;
    static constexpr int SHOWN = 10;
    // Of the latest refresh.
    int list = 0;
    const Bytes portrait = clips::Bitmap(8, 8, true, 0xFF00FF00).encodePng();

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

// Over a hundred refreshes the game keeps no more than after the first: the records with their names and scores, the
// stored friends and their scores, the service's users and those looked up, and the pictures in the loader's cache.
// Nothing of the first list's friends is kept anywhere.
TEST_F(FriendsOfAService, WhatIsKeptOfFriendsStaysFlatOverAHundredRefreshesOfNewFriends) {
    serveNewFriends();
    struct Kept {
        size_t records;
        size_t stored;
        size_t storedScores;
        size_t users;
        size_t pictures;
        bool operator==(const Kept&) const = default;
    };
    const auto kept = [] {
        size_t scores = 0;
        for (const Value& stored : LocalStorage::Data()["GameFriends"].items()) scores += stored["holes"].size();
        return Kept{FriendsList::getFriends().size(), LocalStorage::Data()["GameFriends"].size(), scores,
                    ZezeRerovivad::state().UserCache.size(), ResLoader::cachedCount()};
    };
    refresh();
    const Kept first = kept();
    EXPECT_EQ(first.records, FRIENDS + 1) << "the friends and the player";
    EXPECT_EQ(first.storedScores, size_t{SHOWN});
    while (list < 100) refresh();
    EXPECT_TRUE(FriendsList::getFriendByZezeID(idOf(list, FRIENDS - 1))) << "the latest list's friends are known";
    const Kept last = kept();
    EXPECT_EQ(last.records, first.records);
    EXPECT_EQ(last.stored, first.stored);
    EXPECT_EQ(last.storedScores, first.storedScores);
    EXPECT_EQ(last.users, first.users);
    EXPECT_EQ(last.pictures, first.pictures);
    for (int index : {0, SHOWN - 1, FRIENDS - 1}) {
        EXPECT_FALSE(FriendsList::getFriendByZezeID(idOf(1, index))) << index;
        EXPECT_FALSE(ZezeRerovivad::state().ZezeInst->getUser(idOf(1, index)).isSet()) << index;
        EXPECT_FALSE(ResLoader::getCachedResource(pictureOf(1, index), ResLoader::BITMAP)) << index;
    }
}

// Bytes that the allocator hands out and has not had back: all that the process keeps on its heap, wherever it is kept.
size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Behind a service that names a thousand new friends at every refresh, the process itself keeps no more after hundreds
// of them than after a few, as a developer finds it who refreshes from the console: the log of a thousand new friends
// a refresh waits for the console's panel while it is closed, and stands in it while it is open.
TEST_F(FriendsOfAService, TheProcessKeepsNoMoreOverHundredsOfRefreshesOfNewFriends) {
    if (heapInUse() == 0) GTEST_SKIP() << "this allocator tells nothing of its bytes in use";
    friendsPerList = 1000;
    Console::init();
    serveNewFriends();
    // Open, the console lays out its log at every frame that adds to it, which takes longer.
    for (const auto& [shown, refreshes] : {std::pair{false, 150}, {true, 30}}) {
        SCOPED_TRACE(shown ? "the console open" : "the console closed");
        if (shown) Console::show();
        for (int warming = 0; warming < 10; ++warming) refresh();
        const size_t before = heapInUse();
        for (int more = 0; more < refreshes; ++more) refresh();
        EXPECT_TRUE(FriendsList::getFriendByZezeID(idOf(list, 0)));
        // Some 240 bytes a friend while the log was kept whole: 7 MB over the shorter run.
        EXPECT_LT(heapInUse(), before + (1u << 20)) << "from " << before;
    }
}

// One whom a gift of the player names stays while the gift does, though the service no longer lists them, so that the
// mailbox still shows the gift.
TEST_F(FriendsOfAService, APartnerOfAGiftStaysWhileTheGiftDoes) {
    serveNewFriends();
    refresh();
    const std::string partner = idOf(1, 3);
    msg::Gift gift;
    gift.mutable_player_from()->set_user_id(partner);
    gift.mutable_player_from()->set_user_id_type(msg::UserID::ZEZEID);
    gift.mutable_player_to()->set_user_id(ZezeRerovivad::getZezeID());
    gift.mutable_player_to()->set_user_id_type(msg::UserID::ZEZEID);
    gift.set_state(msg::Gift::SENT);
    PlayerItems::setGifts({gift});
    refresh();
    EXPECT_TRUE(FriendsList::getFriendByZezeID(partner));
    EXPECT_FALSE(FriendsList::getFriendByZezeID(idOf(1, 4)));
    EXPECT_EQ(PlayerItems::getGiftsSentToMe().size(), 1U);

    PlayerItems::setGifts({});
    refresh();
    EXPECT_FALSE(FriendsList::getFriendByZezeID(partner));
}

} // namespace
