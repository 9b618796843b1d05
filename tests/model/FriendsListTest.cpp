// The friends list against the local server: progress, lives, the store and pictures.
#include "pelmo/model/friends/FriendsList.h"
#include "messages/proto/gifts.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/player/ServerState.h"
#include "platform/clips/Picture.h"
#include "support/SignedInFixture.h"
#include "zeph/res/ResLoader.h"

namespace {

// Drives the friends list through its shared static state: loading and storing friends, asking
// them for lives, searching names and fetching portraits. The records built here go in through
// initFriends, and a later init() rebuilds the list from LocalStorage, which is how a test looks
// at what was really kept. Server calls answer through callbacks some frames later, so those tests
// wait for the answer before they check its effects.
Value user(const std::string& id, const std::string& name, const std::string& picture = {}) {
    return Value::Object{{"zezeId", id}, {"displayName", name}, {"pictureURL", picture}};
}

class FriendsOfPlayer : public SignedInFixture {
protected:
    // The record "x" has an empty name on purpose: the store test expects it to be gone after a
    // reload.
    FriendsOfPlayer() {
        FriendsList::initFriends(
            Value::Array{user("gopher.daisy", "Daisy"), user("gopher.divot", "Divot"), user("x", "")});
    }

    Ref<FriendData> daisy() { return FriendsList::getFriendByZezeID("gopher.daisy"); }
};

TEST_F(FriendsOfPlayer, ProgressIsStoredWithoutTestFriendsOrTheNameless) {
    FriendsList::refreshFriendProgress();
    waitFor([&] { return daisy()->HasProgress; });
    const int score = daisy()->getHoleScore(20);
    ASSERT_GT(score, 0);
    // Pushed straight into the stored list, with an "id" that differs from its "zezeId". After the
    // reload the friend is found under "old", so "id" is the key that counts.
    LocalStorage::Data()
        .edit("GameFriends")
        .push(Value::Object{{"id", "old"}, {"zezeId", "new"}, {"displayName", "Olga"}});

    FriendsList::init();
    // Daisy, Divot and the pushed Olga make three.
    EXPECT_EQ(FriendsList::getNumFriends(), 3);
    EXPECT_TRUE(FriendsList::getFriendByZezeID("old"));
    EXPECT_EQ(FriendsList::getFriendsByScore(20), FriendsList::List{daisy()});
    EXPECT_EQ(daisy()->getHoleScore(20), score);
    // The stored scores come back, but the flag does not: a reloaded friend has a score for hole
    // 20 while HasProgress is false until progress is fetched again.
    EXPECT_FALSE(daisy()->HasProgress);
}

// A portrait of the server's own files follows the server to another address, as the game's own server takes a new
// port at every launch; one from anywhere else is kept as it is.
TEST_F(FriendsOfPlayer, AKeptPortraitOfTheServersFilesFollowsTheServerToANewAddress) {
    const std::string before = GameSettings::AssetsURL;
    // This address also has "/assets/" in its path but another host, so a match on the path alone
    // would wrongly move it.
    const std::string elsewhere = "https://pictures.example/assets/divot.png";
    FriendsList::initFriends(Value::Array{user("gopher.daisy", "Daisy", before + "portraits/daisy.png"),
                                          user("gopher.divot", "Divot", elsewhere)});
    FriendsList::save();
    GameSettings::AssetsURL = "http://127.0.0.1:1/assets/";
    FriendsList::init();
    EXPECT_EQ(daisy()->profilePicURL(), "http://127.0.0.1:1/assets/portraits/daisy.png");
    EXPECT_EQ(FriendsList::getFriendByZezeID("gopher.divot")->profilePicURL(), elsewhere);
    // AssetsURL is global, so it goes back to the running server's address for whatever uses it
    // next.
    GameSettings::AssetsURL = before;
}

TEST_F(FriendsOfPlayer, ARequestStartsADaysWaitAndAFailureChangesNothing) {
    // Two ways to fail: the stranger has only a Facebook id, and nobody has a zezeId that no list
    // names. Both must still be answered, or the wait for four entries would never be met.
    const auto stranger = make<FriendData>(Value::Object{{"facebookId", "77"}, {"displayName", "Stranger"}});
    const auto nobody = make<FriendData>(Value::Object{{"zezeId", "unlisted"}, {"displayName", "Nobody"}});
    std::map<std::string, bool> failed;
    FriendsList::requestLifeFromFriends(
        {daisy(), stranger, FriendsList::getFriendByZezeID("!Burnie"), nobody}, false,
        [&](const Ref<FriendData>& asked, const ServerError* error) { failed[asked->name()] = error != nullptr; });
    waitFor([&] { return failed.size() == 4; });

    EXPECT_EQ(failed, (decltype(failed){{"Burnie", false}, {"Daisy", false}, {"Nobody", true}, {"Stranger", true}}));
    EXPECT_TRUE(stranger->canRequestLifeFrom());
    // Asking and sending have separate waits: the answered request closes asking Daisy but leaves
    // sending to her open, until the life sent below closes that too.
    EXPECT_FALSE(daisy()->canRequestLifeFrom());
    EXPECT_TRUE(daisy()->canSendLife());
    FriendsList::sendLifeToFriend(daisy());
    waitFor([&] { return !daisy()->canSendLife(); });
}

// Of the five passed in, the player, the test friend and the one without an id get no callback, so
// two answers complete a batch.
TEST_F(FriendsOfPlayer, ABatchAsksOnlyThoseWithAnIdAndLeavesGiftsAndWaitsAlone) {
    const auto nobody = make<FriendData>(Value::Object{{"displayName", "Nobody"}});
    const size_t gifts = PlayerItems::getGifts().size();
    std::vector<std::string> answered;
    const auto ask = [&] {
        // Without this the second wait would be met at once by the first batch's two answers, and
        // the list would grow to four names.
        answered.clear();
        FriendsList::requestLifeFromFriendsBatch({FriendsList::getSelfData(), daisy(),
                                                  FriendsList::getFriendByZezeID("!Burnie"), nobody,
                                                  FriendsList::getFriendByZezeID("gopher.divot")},
                                                 true, [&](const Ref<FriendData>& asked, const ServerError* error) {
                                                     answered.push_back(asked->name() + (error ? " failed" : ""));
                                                 });
        waitFor([&] { return answered.size() == 2; });
    };
    ask();
    EXPECT_EQ(answered, (std::vector<std::string>{"Daisy", "Divot"}));
    // Asked again within the day: the server refuses each on its own, and the batch still answers them all.
    ask();
    // An error would have added " failed" to a name, so the refused friends are answered here with
    // no error at all.
    EXPECT_EQ(answered, (std::vector<std::string>{"Daisy", "Divot"}));
    EXPECT_EQ(PlayerItems::getGifts().size(), gifts);
    // Unlike requestLifeFromFriends, the batch starts no wait on the device, even after it
    // succeeds.
    EXPECT_TRUE(daisy()->canRequestLifeFrom());
}

TEST_F(FriendsOfPlayer, ANameIsFoundByItsBeginningInEitherTable) {
    bool refreshed = false;
    FriendsList::refreshFacebookFriends([&] { refreshed = true; });
    // Asserted without waiting, as the callback runs before the refresh returns.
    ASSERT_TRUE(refreshed);
    const auto names = [](const FriendsList::List& found) {
        std::vector<std::string> texts;
        for (const auto& record : found) texts.push_back(record->name());
        std::ranges::sort(texts);
        return texts;
    };
    // The flag picks the table searched: with it the friends given by zezeId, without it the
    // Facebook ones. Spaces around the text and the case of letters are ignored.
    EXPECT_EQ(names(FriendsList::searchFriendsByName("  dA ", true)), std::vector<std::string>{"Daisy"});
    EXPECT_EQ(names(FriendsList::searchFriendsByName("d", true)), (std::vector<std::string>{"Daisy", "Divot"}));
    EXPECT_EQ(names(FriendsList::searchFriendsByName("GRUFF")), std::vector<std::string>{"Gruff Grumbald (FB)"});
    EXPECT_TRUE(FriendsList::searchFriendsByName("daisy").empty());
    // A blank text finds nobody, though every name could be said to begin with it.
    EXPECT_TRUE(FriendsList::searchFriendsByName(" ", true).empty());
}

TEST_F(FriendsOfPlayer, APictureIsCroppedAndAnIdCannotPickAnotherFile) {
    const auto wide = make<clips::Bitmap>(200, 100, true, 0xFF0000FF);
    // The middle square of a 200 by 100 picture starts at x = (200 - 100) / 2 = 50. This red pixel
    // therefore becomes the crop's top left corner, where a crop from the left edge would show
    // blue.
    wide->setPixel(50, 0, 0xFFFF0000);
    ResLoader::cacheResource("http://pictures/wide", ResLoader::BITMAP, wide);
    Ref<clips::DisplayObject> picture;
    // A failed fetch hands over an empty picture, which looks the same as no answer yet, so
    // answers are counted as well.
    int answers = 0;
    const auto keep = [&](const Ref<clips::DisplayObject>& given) {
        picture = given;
        ++answers;
    };
    make<FriendData>(user("a", "A", "http://pictures/wide"))->getProfilePic(50, keep);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height(), 50);
    EXPECT_EQ(picture.as<clips::Picture>()->bitmap()->pixel(0, 0), 0xFFFF0000);

    bool cached = false;
    // Puts a real picture under "profile/secret", so that an id of "/secret" would have something
    // to find. The empty picture at the end shows that it was not reached.
    GameAssets::cacheAsset("profile/secret", *wide, [&] { cached = true; });
    waitFor([&] { return cached; });
    const auto sneak = make<FriendData>(user("/secret", "B", "nowhere"));
    sneak->getProfilePic(50, keep);
    waitFor([&] { return answers == 2; });
    EXPECT_FALSE(picture);
}

} // namespace
