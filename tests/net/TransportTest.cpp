// Requests and answers on the wire: the header, pushes, damaged answers, time-outs and lost sessions.
#include "base/Immortal.h"
#include "base/Json.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/settings.pb.h"
#include "net/ScriptedFixture.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/net/RestHelper.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/services/MakerLibrary.h"
#include "zeph/Util.h"

#include <algorithm>

using testing::ElementsAre;

namespace {

using Transport = ScriptedFixture;

// The push's own number is the message's id plus 100, so notification(1) reaches a handler as 101.
// A test can thus tell which of the two numbers it was handed.
msg::Push notification(int id) {
    const auto message = std::make_shared<msg::Notification>();
    message->set_id(id);
    message->set_message_data("{}");
    return {id + 100, message};
}

TEST_F(Transport, RequestsCarryTheSessionTheirNumberAndTheBuild) {
    // The key is negative, while the header carries it as an unsigned 32-bit number: 4294967296 -
    // 123456789 = 4171510507.
    openSession(7, -123456789);
    server.script({emptyReply()});
    ask(msg::GetPlayerInfo());

    const auto posts = server.received();
    ASSERT_EQ(posts.size(), 2u);
    // The sign-in itself goes out before there is a session, so its header holds 0.
    EXPECT_EQ(posts[0].header.sessionId, 0u);
    // The first post asked who the server is.
    EXPECT_EQ(posts[0].header.messageNumber, 2u);
    EXPECT_EQ(posts[1].header.sessionId, 7u);
    EXPECT_EQ(posts[1].header.sessionKey, static_cast<uint32_t>(-123456789));
    EXPECT_EQ(posts[1].header.messageNumber, 3u);
    EXPECT_EQ(posts[1].typeHeader, "tvl.studios.zadadodedezad.messages::GetPlayerInfo");
    EXPECT_EQ(dynamic_cast<msg::GetPlayerInfo&>(*posts[1].message).version(), 74766);
    // The key is looked for in both its forms, the signed one without its minus sign so that the
    // digits match either way.
    for (const std::string& secret : {account.token, std::string("123456789"), std::string("4171510507")}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
}

// One answer carries three pushes and the reply. The first has no handler, the second's handler
// throws and the third is heard, so each kind of failure is followed by something that must still
// arrive.
TEST_F(Transport, PushesComeBeforeTheReplyAndSurviveEachOther) {
    std::vector<int> heard;
    ServerGate::onPush<msg::Notification>([&](const msg::Notification& message, int notificationId) {
        // This throws before the number is noted, so 101 never enters the list.
        if (message.id() == 1) throw std::runtime_error("broken handler");
        heard.push_back(notificationId);
    });
    server.script({netCheckReply({{5, std::make_shared<msg::Keepalive>()}, notification(1), notification(2)})});
    // The reply notes 0 and an error would note -1, which puts the reply's place among the pushes
    // into the same list.
    ServerGate::sendMessage(msg::GetNetCheck(), [&](const ServerError* error) { heard.push_back(error ? -1 : 0); });

    waitFor([&] { return heard.size() == 2; });
    EXPECT_THAT(heard, ElementsAre(102, 0));
    EXPECT_TRUE(log.contains("Message from server with no handler!"));
    EXPECT_TRUE(log.contains("broken handler"));
}

// The server sends a push again behind each answer until it hears that the push was handled: a push that comes
// again is handled once, and cleared again, since the first clearing may be what was lost.
TEST_F(Transport, APushThatComesAgainIsHandledOnceAndClearedUntilTheServerHasHeard) {
    openSession();
    std::vector<int> heard;
    ServerGate::onPush<msg::Notification>(
        [&](const msg::Notification&, int notificationId) { heard.push_back(notificationId); });
    const Answer withPush = netCheckReply({notification(1)});
    // The answers go out in the order of the posts: the push behind the first SetPrefs, an error
    // for its clearing, the same push behind the second SetPrefs, and an empty reply for the
    // second clearing.
    server.script({withPush, ScriptedServer::error(msg::ErrorReply::SERVER_ERROR), withPush, emptyReply()});
    ask(prefs());
    // The three posts are the sign-in, SetPrefs and the clearing. Waiting for the clearing keeps
    // the second SetPrefs from taking the error meant for it.
    waitFor([&] { return server.received().size() == 3; });
    ask(prefs());
    waitFor([&] { return server.received().size() == 5; });
    // A second handling or a further post would come late, so time is given for it to show before
    // the lists are compared.
    advanceSeconds(1);

    EXPECT_THAT(heard, ElementsAre(101));
    EXPECT_THAT(server.receivedNames(),
                ElementsAre("SignIn", "SetPrefs", "ClearNotification", "SetPrefs", "ClearNotification"));
    for (const size_t post : {2u, 4u}) {
        EXPECT_EQ(dynamic_cast<const msg::ClearNotification&>(*server.received()[post].message).notification_id(), 101);
        EXPECT_EQ(server.received()[post].header.sessionId, 7u);
    }
}

TEST_F(Transport, AFrameAbove65535BytesArrivesWhole) {
    msg::GetGameSettingsReply settings;
    // The length of 200,000 does not fit in 16 bits, so a length kept in two bytes anywhere on the
    // way would cut the text.
    settings.set_game_settings(std::string(200'000, 'x'));
    server.script({ScriptedServer::reply(settings)});
    const auto outcome = ask(msg::GetGameSettings());
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->game_settings(), settings.game_settings());
}

TEST_F(Transport, BadAnswersFailOnceAndLeaveTheSessionAlone) {
    using namespace std::string_literals;
    openSession();
    const std::string withPush = netCheckReply({notification(1)}).body;
    // The suffix s keeps the zero bytes: without it, a literal that begins with \0 would become an
    // empty string.
    const std::pair<const char*, Answer> answers[] = {
        {"empty", {""}},
        {"garbage", {"<html>Please log in to the hotel's network</html>"}},
        {"truncated push", {withPush.substr(0, withPush.size() - 2)}},
        {"oversized length", {"\0\0\0\1\xff\xff\x7f\xff\xff\xff"s}},
        {"unknown id", {"\0\0\0\1\0\2\x77\x77\0\0"s}},
        {"no reply", emptyReply()},
        {"another request's reply", session(9, 90)},
    };
    for (const auto& [what, answer] : answers) {
        server.script({answer});
        const auto outcome = ask(msg::GetNetCheck());
        ASSERT_TRUE(outcome.error) << what;
        EXPECT_EQ(outcome.error->type, ServerError::MESSAGE_HANDLING) << what;
        EXPECT_FALSE(outcome.reply) << what;
    }
    // One sign-in and one post for each answer: no request that got a bad answer was sent again.
    EXPECT_EQ(server.received().size(), 1 + std::size(answers));
    EXPECT_TRUE(ServerGate::hasServerSession());
    // The last answer was a sign-in's reply with session 9. The id is still 7, so a reply that the
    // request did not ask for changes nothing.
    EXPECT_EQ(ServerGate::server()->getSessionID(), 7u);
}

TEST_F(Transport, AFailingServerIsReportedAndItsAnswerStillDelivered) {
    platform::MakerLibrary::install();
    DOVEruInterface::init();
    // The body is a whole reply and the status alone tells of failure, so the reply must arrive
    // without an error while the failure is recorded as an event.
    server.script({{netCheckReply().body, 503}});
    const auto outcome = ask(msg::GetNetCheck(), {.retry = false});
    EXPECT_TRUE(outcome.reply);
    EXPECT_FALSE(outcome.error);

    const std::string text =
        platform::Files::readText(platform::Files::dataDir() / platform::MakerLibrary::EVENTS_FILE).value_or("");
    // The file of events holds one JSON object a line, and the first is the one about this
    // request.
    const Value event = Json::parseOrThrow(Util::split(text, "\n").at(0));
    EXPECT_EQ(event["name"], Value("ServerError"));
    EXPECT_EQ(event["fields"]["text"], Value("tvl.studios.zadadodedezad.messages::GetNetCheck"));
    EXPECT_EQ(event["fields"]["version"], Value("2.8.8"));
}

TEST_F(Transport, ASilentServerTimesOutAfterThirtySecondsAndTheQueueMovesOn) {
    // The virtual clock would wait for a real socket, so the first request is swallowed before it.
    platform::Http::setResponder([](const platform::HttpRequest&) { return std::nullopt; });
    server.script({netCheckReply()});
    const double start = platform::Clock::milliseconds();
    // Without a retry the first time-out is final, so the callback comes after one wait of thirty
    // seconds.
    const auto slow = send(msg::GetNetCheck(), {.retry = false});
    const auto queued = send(msg::GetNetCheck(), {.retry = false});
    // From here requests reach the scripted server again. The second one is still queued behind
    // the first, so it gets the scripted reply.
    platform::Http::setResponder(nullptr);

    waitFor([&] { return slow->calls > 0; });
    EXPECT_NEAR(platform::Clock::milliseconds() - start, 30'000, 50);
    ASSERT_TRUE(slow->error);
    EXPECT_EQ(slow->error->text, "Timeout waiting for server response");
    waitFor([&] { return queued->calls > 0; });
    EXPECT_TRUE(queued->reply);
}

// A connection lives while a request of its own is on the wire, even once replaced, and answers it; when what is on
// the wire and the sign-in's time-out are dropped untold, as when the managers start over, it goes with its last
// holder.
TEST_F(Transport, AConnectionLivesAsLongAsAnExchangeOnTheWire) {
    openSession();
    // The small file that tells whether the network works is missing, so the game server is asked.
    const auto hang = [](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
        if (request.method == platform::HttpRequest::Method::Get) return platform::HttpResponse{.status = 404};
        // No answer at all keeps the exchange on the wire, which is what should hold the
        // connection.
        return std::nullopt;
    };
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped untold" : "answered");
        platform::Http::setResponder(hang);
        // A request of the game's behind a check of the network, one of the connection's own, and a sign-in.
        TolvanePelmo::setNetAvailable(false);
        const auto asked = send(prefs(), {.retry = false});
        ServerGate::server()->clearNotification(5);
        ServerGate::server()->connectWithZeze({});
        stepFrames(2);
        // A weak reference tells whether the connection still lives without being one of its
        // holders.
        const WeakRef<ServerConnection> connection = ServerGate::server();
        if (dropped) {
            Immortals::renewAll();
        } else {
            ServerGate::initServerObject();
            // The gate has a new connection by now, so the old one can be held by nothing but its
            // own exchanges.
            ASSERT_TRUE(connection);
            platform::Http::setResponder(nullptr);
            waitFor([&] { return asked->calls > 0; });
            // The request's callback is not the last of the exchanges: the clearing and the
            // sign-in need time to end too before the connection can go.
            advanceSeconds(1);
        }
        EXPECT_FALSE(connection);
        platform::Http::setResponder(nullptr);
        // Both branches gave up the connection that the fixture had made, so the next pass needs a
        // new one and a session on it.
        connectTo(server.url());
        openSession();
    }
}

TEST(PlainHttp, ASilentSocketTimesOutOnTheRealClock) {
    const LogCapture log;
    const ScriptedServer server;
    // Three states: empty while the callback has not come, false for a time-out, which gives no
    // text, and true for an answer.
    std::optional<bool> answered;
    RestHelper::get(
        server.url() + "/silence", [&](const std::string* text) { answered = text != nullptr; }, 50);
    while (!answered && platform::Clock::milliseconds() < 30'000) platform::Http::pump();
    EXPECT_EQ(answered, false);
    EXPECT_TRUE(log.contains("Timeout waiting for " + server.url()));
}

TEST_F(Transport, ARequestThatCannotBeWrittenFailsOnceAndBlocksNothing) {
    server.script({netCheckReply(), netCheckReply()});
    send(msg::GetNetCheck());
    // The report lacks its text, so it fails while it is being written and nothing of it reaches
    // the server.
    const auto withoutItsText = send(msg::ErrorReport());
    const auto behind = send(msg::GetNetCheck());
    // A resend comes after some three seconds, so eight would show one.
    advanceSeconds(8);

    EXPECT_EQ(withoutItsText->calls, 1);
    EXPECT_EQ(withoutItsText->error.value().type, ServerError::ENCODING);
    EXPECT_FALSE(log.contains("Retrying"));
    EXPECT_TRUE(behind->reply);
    // The first request took number 2 and the one behind the failed one took 3: a request that was
    // never written uses up no number.
    EXPECT_EQ(server.received().back().header.messageNumber, 3u);
}

TEST_F(Transport, OneSignInRepairsALostSessionForEveryQueuedRequest) {
    openSession(7, 70);
    // Both requests are refused under the old key, yet there is one new session among the answers.
    // A second sign-in would take an empty reply meant for a resend.
    server.script({invalidSession(), invalidSession(), session(7, 71), emptyReply(), emptyReply()});
    const auto first = send(prefs("first"));
    const auto second = send(prefs("second"));
    advanceSeconds(8);

    ASSERT_THAT(server.receivedNames(),
                ElementsAre("SignIn", "SetPrefs", "SetPrefs", "SignIn", "SetPrefs", "SetPrefs"));
    const auto posts = server.received();
    // The resend waits three seconds after the sign-in, and the requests keep their order.
    EXPECT_NEAR(posts[4].milliseconds - posts[3].milliseconds, 3000, 60);
    EXPECT_EQ(dynamic_cast<msg::SetPrefs&>(*posts[4].message).prefs(), "first");
    EXPECT_EQ(posts[5].header.sessionKey, 71u);
    for (const auto& outcome : {first, second}) {
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->error);
    }
}

TEST_F(Transport, TheThirdInvalidSessionOrARefusedSignInIsFinal) {
    openSession();
    // With the first sign-in this makes six posts: three times SetPrefs, and a sign-in after each
    // of the first two refusals. The third refusal is handed to the caller.
    server.script({invalidSession(), session(7, 71), invalidSession(), session(7, 72), invalidSession()});
    EXPECT_EQ(ask(prefs()).error.value().errorID, msg::ErrorReply::INVALID_SESSION);
    EXPECT_EQ(server.received().size(), 6u);

    // No session is among these answers, so no sign-in can succeed: the request ends with the
    // refusal's text and the session is gone.
    server.script({invalidSession(), invalidSession()});
    EXPECT_EQ(ask(prefs()).error.value().text, "Who?");
    EXPECT_FALSE(ServerGate::hasServerSession());
}

// The player leaves during 0: the request, 1: the sign-in that repairs its session, 2: the wait for the resend.
class PlayerChange : public ScriptedFixture, public testing::WithParamInterface<int> {};

TEST_P(PlayerChange, NeverResendsARequestUnderTheNextSession) {
    openSession(7, 70);
    server.script({invalidSession()});
    // In case 0 the player leaves before the repair, so an answer to a sign-in is needed in the
    // other two cases alone.
    if (GetParam() > 0) server.script({session(7, 71)});
    const auto old = send(prefs());
    // The first SignIn is the one of openSession, so the second is the repair.
    if (GetParam() > 0) waitFor([&] { return std::ranges::count(server.receivedNames(), "SignIn") == 2; });
    if (GetParam() > 1) waitFor(&ServerGate::hasServerSession);

    ServerGate::disconnect();
    advanceSeconds(1);
    // In case 1 the sign-in was on the wire when the player left. Its answer must not bring the
    // old session back.
    EXPECT_FALSE(ServerGate::hasServerSession());
    openSession(8, 80);
    // This outlasts the three seconds before a resend, so an old request that still waited would
    // go out under session 8.
    advanceSeconds(8);

    EXPECT_EQ(old->calls, 1);
    EXPECT_EQ(old->error.value().type, ServerError::REFUSED);
    // A SetPrefs after the new sign-in would be the last name here.
    EXPECT_EQ(server.receivedNames().back(), "SignIn");
    EXPECT_EQ(ServerGate::server()->getSessionID(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Transport, PlayerChange, testing::Values(0, 1, 2));

} // namespace
