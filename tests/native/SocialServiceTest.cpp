// The social-login adapter over a service that is slow, silent or wrong.
#include "FakeService.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "platform/services/SocialLogin.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"

// Drives the social-login adapter over a fake service whose answers come when the test gives them.
// start() calls init and then answers it, which the other calls here rely on; the fake finds the
// response id in the last argument of the latest call. Stepping the clock past a time limit stands
// for a silent service, and an answer given afterwards for a late one.
class SocialService : public CoreFixture {
protected:
    void start(const std::string& answer = "{}") {
        ZezeRerovivad::init([this](bool success) { starts += success; });
        service->answer("init", answer);
    }

    Ref<FakeService> service = make<FakeService>(platform::SocialLogin::EXTENSION_ID);
    int starts = 0;
};

TEST_F(SocialService, StartsOnceWithItsSettingsEvenOnAnUnreadableAnswer) {
    start("<html>");
    EXPECT_EQ(starts, 1);
    ZezeRerovivad::init([this] { ++starts; });
    // Goes past the time limit, to show that a start already answered does not end a second time.
    advanceSeconds(31);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(service->calls["init"], std::vector<Value>{Value::Array{"init1"}});
    EXPECT_EQ(service->calls["setSettingString"].size(), 12u);
    EXPECT_EQ(service->calls["setSettingBoolean"].size(), 8u);
    EXPECT_EQ(service->calls["setSettingInteger"].size(), 3u);
}

TEST_F(SocialService, ATokenTimesOutOnceAndIsNeverLogged) {
    const LogCapture log;
    start();
    std::vector<std::string> tokens;
    const auto note = [&](const std::string& token) { tokens.push_back(token); };
    ZezeRerovivad::getAuthToken(note);
    advanceSeconds(29);
    EXPECT_TRUE(tokens.empty());
    advanceSeconds(2);
    // The request has timed out between 29 and 31 seconds and has already delivered an empty
    // token. This answer must add nothing, or the list below would have four entries.
    service->answer("getAccessToken", R"({"accessToken": "hush-late"})");
    ZezeRerovivad::getAuthToken(note);
    // An error outweighs the token that comes with it, so the caller gets an empty one.
    service->answer("getAccessToken", R"({"accessToken": "hush-bad", "error": "expired"})");
    ZezeRerovivad::getAuthToken(note);
    service->answer("getAccessToken", R"({"accessToken": "hush"})");
    EXPECT_EQ(tokens, (std::vector<std::string>{"", "", "hush"}));
    EXPECT_FALSE(log.contains("hush"));
}

TEST_F(SocialService, AGuestLoginEndsOnceWhenItsNoticeIsLate) {
    start();
    int logins = 0;
    ZezeRerovivad::loginAsGuest([&] { ++logins; });
    advanceSeconds(11);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(ZezeRerovivad::getZezeID(), "0");

    // The user is set before the notice, so that the adapter finds it then. The late notice
    // changes the id from "0" but does not call back again.
    service->results.set("getCurrentUser", Value::Object{{"zezeId", "late"}, {"isGuest", true}});
    service->onStatus("loginStatus", R"({"loggedIn": true})");
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(ZezeRerovivad::getZezeID(), "late");
}

TEST_F(SocialService, OnlyUsersWhoWereFoundAreRemembered) {
    start();
    std::vector<Value> found;
    const auto lookUp = [&] {
        ZezeRerovivad::getUsers({"ann", ""}, [&](const Value& users) { found.push_back(users); });
    };
    lookUp();
    service->answer("updateUser", R"({"error": "busy"})");
    service->results.set("getUser", Value::Object{{"zezeId", "ann"}});
    lookUp();
    service->answer("updateUser", "{}");
    lookUp();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].size(), 0u);
    EXPECT_TRUE(found[2].has("ann"));
    // Three lookups make two calls: the failed one is not remembered, so the second asks again,
    // and the third is answered from memory. The empty name adds no call.
    EXPECT_EQ(service->calls["updateUser"].size(), 2u);
}
