// The gate, and the ways of signing in.
#include "net/ScriptedFixture.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Clock.h"

using testing::ElementsAre;

namespace {

// Signs in to a scripted server in the different ways the client knows and checks what the gate
// lets out, what is kept on the device and what the application is told. The recorders for the
// flows and for the player's hole plug themselves in as ports when constructed, as members of the
// fixture. A sign-in first asks the server for its name and then posts a SignIn that uses up one
// answer of the script. The calls noted in the flows show in which order the application heard of
// the outcome.
struct RecordedFlows : AppFlows {
    RecordedFlows() { plug(*this); }
    void onSignedIn() override { calls.emplace_back("signed in"); }
    void onConnected(bool success) override { calls.emplace_back(success ? "connected" : "offline"); }
    void lockForUpdate() override { calls.emplace_back("locked"); }

    std::vector<std::string> calls;
};

// The hole is a plain field, so a test can move the player between two sign-ins and see whether
// the next one asks for a guest account.
struct PlayerAtHole : PlayerData {
    PlayerAtHole() { plug(*this); }
    int currentHoleID() override { return hole; }

    int hole = 1;
};

class SigningIn : public ScriptedFixture {
protected:
    // Success is left unset and only a reason is given: a refusal is a regular sign-in reply, not
    // an error reply.
    static Answer refusal() {
        msg::SignInReply reply;
        reply.set_reason("Closed for mowing");
        return ScriptedServer::reply(reply);
    }

    // Returns a copy, since received() hands out a temporary list. The index leaves out the
    // identity questions; a missing post or one of another type throws and so fails the test.
    msg::SignIn signInAt(size_t post) { return dynamic_cast<msg::SignIn&>(*server.received().at(post).message); }

    RecordedFlows flows;
    PlayerAtHole player;
};

TEST_F(SigningIn, OnlySessionFreeRequestsLeaveWhileSignedOut) {
    const auto refused = send(prefs(), {.showError = true});
    // The refusal is not delivered from within the send; it comes while the client runs on, which
    // the frames below allow for.
    EXPECT_EQ(refused->calls, 0);
    server.script({netCheckReply()});
    EXPECT_TRUE(ask(msg::GetNetCheck()).reply);
    stepFrames(2);
    EXPECT_EQ(refused->error.value().type, ServerError::REFUSED);
    EXPECT_THAT(server.receivedNames(), ElementsAre("GetNetCheck"));
    // Errors were to be shown, yet a request held back for want of a session raises no pop-up.
    EXPECT_TRUE(alerts.popups.empty());
}

TEST_F(SigningIn, AFailedRequestDoesNotShutTheGateOnTheNextOne) {
    openSession();
    ServerGate::server()->SimulateNoNet = true;
    // Without retries the failure comes at once, and the request is not left waiting to be sent
    // when the network returns.
    EXPECT_TRUE(ask(prefs(), {.retry = false}).error);
    EXPECT_FALSE(TolvanePelmo::netAvailable());

    ServerGate::server()->SimulateNoNet = false;
    server.script({emptyReply()});
    // Sent while the network is still marked as gone. That mark must not hold the request back, as
    // it is this answer that makes the network available again.
    const auto next = ask(prefs());
    EXPECT_FALSE(next.error) << next.error->toString();
    EXPECT_THAT(server.receivedNames(), ElementsAre("SignIn", "SetPrefs"));
    EXPECT_TRUE(TolvanePelmo::netAvailable());
}

// The server is asked who it is before it is given anything of the player's: one that names another than the device's
// own server, or names none, is sent no sign-in, and so never holds the secret, nor an account made with it. A sign-in
// answered under another name, or none, gives no session either.
TEST_F(SigningIn, AServerOfAnotherGameIsNeverSentTheSignIn) {
    // Kept before the first sign-in; a device without a name would take the first server that
    // gives one.
    LocalStorage::GameData().set("server", "the-devices-own");
    int asked = 0;
    for (const char* other : {"another", ""}) {
        SCOPED_TRACE(other);
        server.nameItself(other);
        EXPECT_FALSE(signIn());
        EXPECT_EQ(server.askedWhoItIs(), ++asked);
        EXPECT_THAT(server.receivedNames(), testing::IsEmpty());
        EXPECT_TRUE(ServerGate::server()->refusedAsAnotherServer());
        EXPECT_EQ(LocalStorage::GameData()["server"].asString(), "the-devices-own");
    }

    server.nameItself("the-devices-own");
    // Here the question is answered with the right name and the sign-in itself with a wrong one,
    // then with none, so the second check is reached and has to refuse on its own.
    server.script({session(7, 70, "another"), session(7, 70, "")});
    EXPECT_FALSE(signIn());
    EXPECT_FALSE(signIn());
    EXPECT_TRUE(ServerGate::server()->refusedAsAnotherServer());
    server.script({session(7, 70, "the-devices-own")});
    EXPECT_TRUE(signIn());
    EXPECT_THAT(server.receivedNames(), ElementsAre("SignIn", "SignIn", "SignIn"));
    // A sign-in that succeeds takes back the earlier refusal.
    EXPECT_FALSE(ServerGate::server()->refusedAsAnotherServer());
}

// A device that keeps no server's name yet, as one of a build from before the names, signs in to a server that gives
// none, and keeps no name of it: the first that names itself is its own.
TEST_F(SigningIn, ADeviceThatKeepsNoNameTakesANamelessServerAndKeepsNone) {
    server.nameItself("");
    server.script({session(7, 70, "")});
    EXPECT_TRUE(signIn());
    // The nameless server leaves the entry unset. Were an empty name kept, the next server would
    // be compared with it.
    EXPECT_FALSE(LocalStorage::GameData()["server"].isSet());
    ServerGate::disconnect();
    server.nameItself("the-first-name");
    server.script({session(7, 70, "the-first-name")});
    EXPECT_TRUE(signIn());
    EXPECT_EQ(LocalStorage::GameData()["server"].asString(), "the-first-name");
}

// What a server says reaches the log by its start alone, as long as each text may come: a sign-in's reason for its
// refusal, an error's message, and the name of another server.
TEST_F(SigningIn, TheLogQuotesOnlyTheStartOfWhatAServerSays) {
    const std::string letter(64 * 1024, 'x');
    msg::SignInReply refused;
    refused.set_reason(letter);
    server.script({ScriptedServer::reply(refused)});
    EXPECT_FALSE(signIn());
    server.script({session(7, 70), ScriptedServer::error(msg::ErrorReply::SERVER_ERROR, letter)});
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(ask(prefs(), {.retry = false}).error);
    ServerGate::disconnect();
    // The sign-in above has made the default identity the device's own, so this long name counts
    // as another server's and gets into the log.
    server.nameItself(std::string(1024, 'f'));
    EXPECT_FALSE(signIn());
    ASSERT_TRUE(ServerGate::server()->refusedAsAnotherServer());

    constexpr size_t LONGEST_LINE = 400;
    // The limit is for the whole line, with whatever the log puts around the quote. A failure
    // prints the first 200 characters, so that it does not itself spill the 64 KB text.
    for (const std::string& line : log.lines()) EXPECT_LE(line.size(), LONGEST_LINE) << line.substr(0, 200);
}

// Refused, garbage and silence: the start-up's sign-in fails, and the game tries again by itself.
TEST_F(SigningIn, AFailedStartUpSignsInBySelfOnceTheServerIsBack) {
    for (const Answer& failure : {Answer{"", 500}, Answer{"not a frame"}}) {
        server.script({failure});
        ServerGate::serverSignIn();
        waitFor([&] { return !flows.calls.empty(); });
        EXPECT_THAT(flows.calls, ElementsAre("offline"));
        flows.calls.clear();
    }
    server.script({session(9, 90)});
    // The test does not ask for this sign-in; the session has to come from the client's own next
    // attempt, within 90 seconds.
    EXPECT_TRUE(runUntil(&ServerGate::hasServerSession, 90));
    EXPECT_THAT(flows.calls, ElementsAre("signed in", "connected"));

    // A player who logs out is not signed in again behind the login flows' back.
    ServerGate::disconnect();
    const size_t posts = server.received().size();
    // Longer than the 90 seconds allowed above for a sign-in by itself, so an attempt still
    // pending after the disconnect would have been seen.
    advanceSeconds(120);
    EXPECT_EQ(server.received().size(), posts);
}

TEST_F(SigningIn, OneAtATimeAndTheApplicationHearsOfIt) {
    server.script({session(42, 1)});
    ServerGate::ensureSignedIn();
    // Fails because the sign-in just started is still under way. One answer is scripted and one
    // "connected" is noted, so the second call neither posts nor reports.
    EXPECT_FALSE(signIn());
    waitFor(&ServerGate::hasServerSession);

    EXPECT_THAT(flows.calls, ElementsAre("signed in", "connected"));
    EXPECT_EQ(LocalStorage::Data()["accountID"].asString(), "42");
    const msg::SignIn request = signInAt(0);
    EXPECT_EQ(request.method(), msg::SignIn::ZEZE);
    EXPECT_EQ(request.fbuid(), account.current.zezeID);
    EXPECT_EQ(request.auth_key(), account.token);
    EXPECT_EQ(request.version(), 1);
    EXPECT_FALSE(request.has_old_zeze_id());
}

// With the same call, a guest at hole 5 signs in without asking for an account and is not told of
// the refusal, while at hole 6 the account is asked for and the server's reason ends the pop-up.
TEST_F(SigningIn, AGuestAsksForAnAccountFromHoleSixAndOnlyThenHearsOfARefusal) {
    account.current.guest = true;
    server.script({refusal(), refusal()});
    player.hole = 5;
    EXPECT_FALSE(signIn(true));
    EXPECT_FALSE(signInAt(0).create_guest_account());
    EXPECT_TRUE(alerts.popups.empty());

    player.hole = 6;
    EXPECT_FALSE(signIn(true));
    EXPECT_TRUE(signInAt(1).create_guest_account());
    EXPECT_THAT(alerts.popups.at(0).body, testing::EndsWith("\nClosed for mowing"));
}

TEST_F(SigningIn, ARequestMayBringItsOwnSignIn) {
    account.current.guest = true;
    server.script({session(7, 70), emptyReply()});
    ServerGate::ensureSignedInAndSendMessage(prefs());
    waitForPosts(2);
    // The player is at hole 1, the default, where a plain sign-in would not ask for an account. A
    // request that needs the session does ask for one, and is then sent under the new session's
    // number.
    EXPECT_TRUE(signInAt(0).create_guest_account());
    EXPECT_EQ(server.received().at(1).header.sessionId, 7u);
}

TEST_F(SigningIn, WithoutASocialUserTheMakersAccountIsUsed) {
    // With neither a social user nor a maker's account, the sign-in fails with a pop-up before a
    // SignIn is posted; that is why the later one is still post 0.
    account.current = {};
    EXPECT_FALSE(signIn(true));
    EXPECT_EQ(alerts.popups.size(), 1u);

    TVLIDInterface::UserName = "gus";
    TVLIDInterface::Email = "gus@tolvane.example";
    TVLIDInterface::AccessToken = "secret";
    openSession();
    EXPECT_EQ(signInAt(0).method(), msg::SignIn::TVLID);
    EXPECT_EQ(signInAt(0).fbuid(), "gus");
}

TEST_F(SigningIn, AMissingOrLateTokenFailsOnce) {
    const std::string token = std::exchange(account.token, "");
    EXPECT_FALSE(signIn());
    EXPECT_TRUE(server.received().empty());

    account.token = token;
    // The token takes 25 seconds, longer than the client waits: nothing is reported at 19.5
    // seconds, and at 20.5 the start-up has failed.
    account.tokenDelayMs = 25'000;
    server.script({session(7, 70)});
    ServerGate::ensureSignedIn();
    advanceSeconds(19.5);
    EXPECT_TRUE(flows.calls.empty());
    advanceSeconds(1);
    EXPECT_THAT(flows.calls, ElementsAre("offline"));
    // A session still comes afterwards, but the application has had its one report and hears no
    // second.
    waitFor(&ServerGate::hasServerSession);
    EXPECT_THAT(flows.calls, ElementsAre("offline"));
}

TEST_F(SigningIn, ARepairFetchesANewTokenOnlyAfterHalfAnHour) {
    openSession();
    const std::string first = std::exchange(account.token, "a-newer-token");
    // The minutes add up: the first repair comes 10 minutes after the sign-in and uses the old
    // token again, the second 31 minutes after it and fetches the new one.
    for (const auto& [minutes, expected] : {std::pair(10, first), std::pair(21, account.token)}) {
        platform::Clock::advance(minutes * 60'000.0);
        server.script({invalidSession(), session(7, 71), emptyReply()});
        EXPECT_FALSE(ask(prefs()).error);
        // Each round posts SetPrefs, SignIn and SetPrefs again, so the repair's sign-in is the
        // last but one. In the first round that is post 2 of the four so far.
        EXPECT_EQ(signInAt(server.received().size() - 2).auth_key(), expected);
    }
}

// A timeout opens no dialog here. The old version opens one and locks the application, and the
// invalid session that follows adds no second dialog while the first is recorded.
TEST_F(SigningIn, AnOldClientIsLockedBehindOneDialog) {
    ServerGate::onConnectionError({ServerError::IO, "Timeout"});
    EXPECT_TRUE(alerts.connectionErrors.empty());

    ServerGate::onConnectionError({ServerError::SERVER, "", msg::ErrorReply::OLD_VERSION});
    ServerGate::onConnectionError({ServerError::SERVER, "", msg::ErrorReply::INVALID_SESSION});
    EXPECT_EQ(alerts.connectionErrors.size(), 1u);
    EXPECT_TRUE(ServerGate::forceUpdateRequired());
    EXPECT_THAT(flows.calls, ElementsAre("locked"));
}

} // namespace
