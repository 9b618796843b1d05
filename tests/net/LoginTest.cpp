// Logging in and out through the desktop's social-login service, against the local server.
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/net/IdentityPort.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "platform/Overlay.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/services/SocialAccounts.h"
#include "platform/services/SocialLogin.h"
#include "server/Call.h"
#include "server/Registry.h"
#include "support/LogCapture.h"
#include "support/SignedInFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <set>

namespace {

// Answers each popup at once and keeps its texts. A flow that waits for its popup to close goes on
// without a tap, and a test reads afterwards what the player would have seen.
struct Popups : Alerts {
    void showBasic(const std::string& title, const std::string& body, const Callback<>& onClose) override {
        titles.push_back(title);
        bodies.push_back(body);
        onClose();
    }
    std::vector<std::string> titles;
    std::vector<std::string> bodies;
};

struct Rewards : PlayerData {
    // Completes within the call, so a claim never holds up the flow that made it; the count tells
    // one claim from several.
    void getAuthenticationIncentive(const Callback<>& onComplete) override {
        ++claims;
        onComplete();
    }
    int claims = 0;
};

class Login : public SignedInFixture {
protected:
    // The members are built before this body runs, so what is plugged in here is already whole.
    // The service is not started here: one test does without it, and others first close the stores
    // or change the server.
    Login() {
        Alerts::plug(popups);
        PlayerData::plug(rewards);
        Identity::plug(identity);
        SocialAccount::plug(realAccount);
        ServerGate::disconnect();
    }

    void startService() {
        platform::SocialLogin::install();
        ZezeRerovivad::init({});
        stepFrames(2);
    }

    // Takes the topmost child of the stage for the sheet, whatever it is, and gives null on an
    // empty stage. The tests therefore need a stage that holds nothing else.
    static Ref<clips::DisplayObject> sheet() {
        const auto& screens = clips::Stage::instance().children();
        return screens.empty() ? nullptr : screens.back();
    }

    // Starts a flow and returns once it shows a sheet or has finished. Both must end the wait:
    // offline, or without the service, a flow can finish with no sheet at all. The count starts
    // again from zero here, so each flow is judged alone.
    void open(void (*flow)(const Callback<>&)) {
        finished = 0;
        flow([this] { ++finished; });
        waitFor([this] { return sheet() || finished > 0; });
        advanceSeconds(0.5);
    }

    // The second that passes first gives a late or repeated callback time to arrive; a flow that
    // finished twice would show 2 here.
    void expectFinishedOnce() {
        advanceSeconds(1);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(sheet());
    }

    static void enterName(const std::string& name) {
        // Clears what an earlier try may have left in the same sheet, since some tests enter two
        // names in a row. Sixteen is enough for the names used here; a longer one would leave its
        // beginning in front of the new name.
        for (int letter = 0; letter < 16; ++letter) pressKey(platform::Key::BACKSPACE);
        platform::typeText(name);
        pressKey(platform::Key::ENTER);
    }

    // For a name that is accepted at once. A test that expects a refusal calls open and enterName
    // itself, because this one requires the sheet to be gone.
    void logIn(const std::string& name) {
        open(&LoginHelper::startGenericLogin);
        enterName(name);
        expectFinishedOnce();
    }

    void logOut() {
        open(&LoginHelper::showAccountSettings);
        // A fixed place on the account sheet, which has to lie on the control that logs out; if
        // the sheet's layout moves, this must move with it.
        tap(522, 536);
        expectFinishedOnce();
    }

    Popups popups;
    Rewards rewards;
    IdentityPort identity;
    SocialAccount realAccount;
    Ref<platform::Overlay> overlay = make<platform::Overlay>();
    int finished = 0;
};

TEST_F(Login, AGuestLastsFromRunToRunAndCanSignIn) {
    const std::string firstRun = platform::SocialAccounts().guest().id;
    // The first id was read before the stores closed, so the service has to find the same guest
    // again as a new run would.
    platform::ObjectStore::closeAll();
    startService();
    EXPECT_EQ(ZezeRerovivad::getZezeID(), firstRun);
    EXPECT_FALSE(LoginHelper::isLoggedIn());
    EXPECT_EQ(LoginHelper::getLoginName(), "You");
    EXPECT_TRUE(signIn(false, true));
}

TEST_F(Login, EachNameHasItsOwnProgressAndTheOthersAsFriends) {
    startService();
    const std::string guest = ZezeRerovivad::getZezeID();
    // The blanks around the name are dropped, as the login name below shows.
    logIn(" Ann ");
    const std::string ann = ZezeRerovivad::getZezeID();
    EXPECT_EQ(LoginHelper::getLoginName(), "Ann");
    EXPECT_TRUE(signIn());
    // The mark tells whose progress is loaded: it must be gone for the guest and for Bob, and back
    // when Ann returns.
    LocalStorage::Data().set("mark", "Ann's");

    logOut();
    EXPECT_EQ(ZezeRerovivad::getZezeID(), guest);
    EXPECT_FALSE(ServerGate::hasServerSession());
    EXPECT_FALSE(LocalStorage::Data().has("mark"));

    logIn("Bob");
    EXPECT_FALSE(LocalStorage::Data().has("mark"));
    Value friends;
    ZezeRerovivad::getGameFriends([&](const Value& users) { friends = users; });
    // The list stays unset until the answer comes, which is how the wait knows of it.
    waitFor([&] { return friends.isSet(); });
    EXPECT_TRUE(std::ranges::any_of(friends.items(), [&](const Value& user) { return user["zezeId"] == Value(ann); }));

    logOut();
    // In small letters this is still Ann's user, so her mark comes back and no new user starts
    // empty.
    logIn("ann");
    EXPECT_EQ(LocalStorage::Data()["mark"].asString(), "Ann's");
    EXPECT_TRUE(popups.bodies.empty());
}

// Every named user is a friend, as many as come in several of the server's pages.
TEST_F(Login, EveryNamedUserOfAServerOfManyIsAFriend) {
    static constexpr int NAMED = 450;
    server::LocalServer crowded({
        .packagedFolder = platform::Files::packagedDir(),
        .clock = &platform::Clock::epochMilliseconds,
        .extraFeature =
            [](server::Registry& registry) {
                registry.onStart.add([](server::Call& call) {
                    // Counts from 1 while i is below the bound number: the row of 449 still adds
                    // one more and the row of 450 adds none, which gives named-1 to named-450.
                    call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                                   INSERT INTO users (id, secret_hash, guest, name)
                                   SELECT 'named-' || i, 'x', 0, 'Named ' || i FROM n)",
                                NAMED);
                    // Picks its rows from the users just added, so it has to run second.
                    call.db.run(R"(INSERT INTO accounts (user, created)
                                   SELECT id, 0 FROM users WHERE id LIKE 'named-%')");
                });
            },
    });
    // Comes before the service starts, so that Bob logs in on the crowded server and not on the
    // fixture's own.
    connectTo(crowded.url());
    startService();
    logIn("Bob");
    Value friends;
    ZezeRerovivad::getGameFriends([&](const Value& users) { friends = users; });
    waitFor([&] { return friends.isSet(); });
    // A set counts a user once even if two pages bring it, so a repeated user cannot hide a
    // missing one. Bob's list may hold others too, hence the test of the prefix.
    std::set<std::string> named;
    for (const Value& user : friends.items()) {
        if (user["zezeId"].asString().starts_with("named-")) named.insert(user["zezeId"].asString());
    }
    EXPECT_EQ(named.size(), size_t{NAMED}) << "of " << friends.size() << " friends";
}

TEST_F(Login, TheSheetStaysUpWithoutANameOrAServerUntilItIsDismissed) {
    startService();
    open(&LoginHelper::startGenericLogin);
    // A name of blanks alone must leave the sheet open, or the next name would have nowhere to go.
    enterName("  ");
    platform::Http::setOffline(true);
    enterName("Ann");
    advanceSeconds(1);
    EXPECT_TRUE(sheet());

    // Starts after the offline try, so that the log holds just what the dismissal itself writes.
    const LogCapture log;
    pressKey(platform::Key::BACK);
    expectFinishedOnce();
    EXPECT_FALSE(LoginHelper::isLoggedIn());
    EXPECT_EQ(popups.bodies, std::vector<std::string>{"You have not logged in. You can do that at any time."});
    // The player chose so: nothing failed, and the title says none did.
    EXPECT_EQ(popups.titles, std::vector<std::string>{"LOG IN"});
    EXPECT_THAT(log.lines(Log::Level::Warning), testing::IsEmpty());
    EXPECT_TRUE(log.contains("The player closed the login service without logging in"));
}

// A name that another device's user has cannot be this device's: not for a second person who picks it, nor for a
// device that lost both its login and its recovery secret. The sheet says so, and no second user of it is made.
TEST_F(Login, ANameThatThisDeviceHasNoLoginForIsTakenAndNotMadeAgain) {
    const std::string other = R"({"id": "elsewhere", "secret": "elsewhere-secret", "name": "Ann"})";
    bool registered = false;
    // Registers the name straight with the server, past the game, so this device keeps no login
    // for it. The wait below matters: the name must be taken before the sheet asks for it.
    platform::Http::send({.url = localServer.url() + "/social/register",
                          .method = platform::HttpRequest::Method::Post,
                          .body = Bytes(other.begin(), other.end())},
                         [&](const platform::HttpResponse& response) { registered = response.ok(); });
    waitFor([&] { return registered; });
    startService();

    open(&LoginHelper::startGenericLogin);
    // Other capitals than the registered "Ann", and still the same name to the server.
    enterName("ANN");
    advanceSeconds(1);
    ASSERT_TRUE(sheet());
    const auto& page = dynamic_cast<clips::Sprite&>(*sheet()).children().front();
    const auto status = dynamic_cast<clips::Sprite&>(*page).clip("inst_page")->clip("inst_status");
    EXPECT_EQ(status->currentLabel(), "nameTaken");
    EXPECT_FALSE(LoginHelper::isLoggedIn());

    // The refusal leaves the sheet usable: another name in the same sheet completes the flow that
    // was opened above, with a single callback.
    enterName("Ann Again");
    expectFinishedOnce();
    EXPECT_EQ(LoginHelper::getLoginName(), "Ann Again");
}

TEST_F(Login, ConnectingFacebookClaimsTheRewardAndOfflineFlowsStillFinish) {
    startService();
    logIn("Ann");
    platform::Http::setOffline(true);
    for (const auto flow :
         {&LoginHelper::startFacebookLogin, &LoginHelper::startGoogleLogin, &LoginHelper::showAccountSettings}) {
        open(flow);
        expectFinishedOnce();
    }
    // Checked before the server is back, so that a claim made by a failed connection cannot pass
    // for the one expected below.
    EXPECT_EQ(rewards.claims, 0);

    platform::Http::setOffline(false);
    open(&LoginHelper::startFacebookLogin);
    expectFinishedOnce();
    EXPECT_TRUE(LoginHelper::isFacebookConnected());
    EXPECT_EQ(rewards.claims, 1);
}

// startService is left out on purpose, so the flows fall back on the account plugged in by the
// fixture, and they finish without a sheet.
TEST_F(Login, WithoutTheServiceTheMakersAccountServes) {
    open(&LoginHelper::startGenericLogin);
    expectFinishedOnce();

    TVLIDInterface::AccessToken = "token";
    // The login name is the part of the address before the at sign, here "ann".
    TVLIDInterface::Email = "ann@club.test";
    EXPECT_EQ(LoginHelper::getLoginName(), "ann");
    open(&LoginHelper::showAccountSettings);
    expectFinishedOnce();
    // One popup in all: the generic login above showed none, and the account settings showed this
    // one.
    EXPECT_EQ(popups.bodies, std::vector<std::string>{"Account settings not available"});
}

} // namespace
