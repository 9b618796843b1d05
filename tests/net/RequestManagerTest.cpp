// Retries, error pop-ups and the online check.
#include "net/ScriptedFixture.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Http.h"

using testing::ElementsAre;
using testing::EndsWith;

namespace {

// Sends requests to a scripted server and checks what the client does once they fail: which
// failures are sent again and after what wait, what the player is told, and how the online state
// changes. A test puts its answers in the script first, then sends, then runs the client until a
// continuation or a pop-up arrives. Posts and pop-ups pile up over a test, so tests with several
// cases compare counts before and after or clear the pop-ups. A post past the end of the script
// gets an empty 500, so a test that scripts nothing sees the whole chain of retries.
class RequestManager : public ScriptedFixture {
protected:
    bool checkNet(bool showError) {
        // The result comes through a callback, and the empty optional tells "not yet" from "no".
        // The callback holds this local by reference, so the wait has to end before the method
        // returns.
        std::optional<bool> result;
        ServerGate::ensureNetAvailable([&](bool available) { result = available; }, showError, true);
        waitFor([&] { return result.has_value(); });
        return result.value();
    }
};

// An object that asked, and that may stop taking answers, as a dialog does once it begins to close.
struct Asker : RefCounted {
    bool takesAnswers() const override { return listening; }
    // One letter for each call, so the string shows both how often the asker was called and with
    // what. The string belongs to the test, so it can still be read once the asker is gone; it
    // must be set before an answer can come, as it is used without a check.
    void hear(const ServerError*, const msg::GetNetCheckReply* reply) { *heard += reply ? 'r' : 'e'; }

    bool listening = true;
    std::string* heard = nullptr;
};

TEST_F(RequestManager, AContinuationThatHoldsItsOwnerWeaklyIsSilentOnceTheOwnerTakesNoAnswersOrHasGone) {
    // The first two flags say what happens to the asker after the send, the third whether the
    // continuation was sent in its retained form. In the second row the asker stops listening and
    // hears nothing; in the fourth it stops as well, but the retained form still brings it the
    // "r".
    struct Case {
        bool stopsListening;
        bool dropped;
        bool keptByAsking;
        const char* heard;
    };
    const Case cases[] = {
        {false, false, false, "r"}, {true, false, false, ""}, {false, true, false, ""},
        {true, false, true, "r"},   {false, true, true, "r"},
    };
    for (const auto& [stopsListening, dropped, keptByAsking, expected] : cases) {
        server.script({netCheckReply(), netCheckReply()});
        std::string heard;
        auto asker = make<Asker>();
        asker->heard = &heard;
        // This continuation lives on to the end of the round, past the reset below. The third row
        // expects silence, which holds only if the plain form does not keep the asker alive.
        const ReplyContinuation<msg::GetNetCheck> hear{asker, &Asker::hear};
        ServerGate::sendMessage(msg::GetNetCheck(), keptByAsking ? hear.retained() : hear);
        // Changed after the send, so whether the asker still takes answers has to be looked at
        // when the answer is delivered, not when the message leaves.
        asker->listening = !stopsListening;
        if (dropped) asker.reset();
        // Answered in order, so the first has been answered once the second has.
        EXPECT_TRUE(ask(msg::GetNetCheck()).reply);
        EXPECT_EQ(heard, expected) << stopsListening << dropped << keptByAsking;
    }
}

// Nothing is scripted, so each of the four posts gets an empty 500. The gaps between them should
// be 1000, 2000 and 3000 ms, each within 60 ms.
TEST_F(RequestManager, RetriesAfterOneTwoAndThreeSeconds) {
    EXPECT_TRUE(ask(msg::GetNetCheck()).error);
    const auto posts = server.received();
    // Fatal, because the loop below reads up to posts[3].
    ASSERT_EQ(posts.size(), 4u);
    for (size_t retry = 1; retry <= 3; ++retry) {
        EXPECT_NEAR(posts[retry].milliseconds - posts[retry - 1].milliseconds, 1000.0 * static_cast<double>(retry), 60);
    }
    // The request did not ask for errors to be shown, so even the last failure raises no pop-up.
    EXPECT_TRUE(alerts.popups.empty());
}

// The error replies here come with status 200, so it is their code that decides: TOO_SOON is sent
// again, NO_LIVES is not. SERVER_ERROR is not repeated here either, though the full-disk test
// below sees it repeated when it comes with status 507.
TEST_F(RequestManager, OnlyWhatMayPassIsRetried) {
    const std::pair<Answer, bool> cases[] = {
        {{"", 400}, false},
        {{"", 403}, false},
        {{"", 500}, true},
        {ScriptedServer::error(msg::ErrorReply::NO_LIVES), false},
        {ScriptedServer::error(msg::ErrorReply::TOO_SOON), true},
        {ScriptedServer::error(msg::ErrorReply::SERVER_ERROR), false},
    };
    for (const auto& [answer, retried] : cases) {
        server.script({answer});
        // Only a case that should be retried gets a second answer. Were another one sent again by
        // mistake, it would meet the empty 500 and push the count of posts above one.
        if (retried) server.script({netCheckReply()});
        const size_t before = server.received().size();
        EXPECT_EQ(ask(msg::GetNetCheck()).reply != nullptr, retried);
        EXPECT_EQ(server.received().size() - before, retried ? 2u : 1u);
    }
}

// A transfer that breaks off after its status has come is the network's failure, and is sent again.
TEST_F(RequestManager, AnAnswerCutOffAfterItsStatusIsRetried) {
    int posts = 0;
    // The responder takes the place of the scripted server, since the broken transfer needs a
    // status and an error together. Requests other than posts get a plain 200 and are not counted.
    platform::Http::setResponder([&](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
        if (request.method != platform::HttpRequest::Method::Post) return platform::HttpResponse{.status = 200};
        if (++posts > 1) return platform::HttpResponse{.status = 200, .body = toBytes(netCheckReply().body)};
        return platform::HttpResponse{
            .error = platform::HttpError::Transfer, .errorText = "Transferred a partial file", .status = 200};
    });
    EXPECT_TRUE(ask(msg::GetNetCheck()).reply);
    EXPECT_EQ(posts, 2);
}

// The ending of the body is the error code and the HTTP status, both in hexadecimal: code 13 with
// status 200 reads "d:c8", and a bare 403 reads "0:193", with 0 for the missing code.
TEST_F(RequestManager, ThePopupNamesTheErrorAndHoldsTheContinuationBack) {
    const std::tuple<Answer, const char*, const char*> cases[] = {
        {ScriptedServer::error(3), "Error", "Sorry, there was an error.\nERROR 3:c8"},
        {ScriptedServer::error(2), "Server Error", "ERROR 2:c8"},
        {ScriptedServer::error(13), "Connection Error", "ERROR d:c8"},
        {{"", 403}, "Server Error", "ERROR 0:193"},
    };
    for (const auto& [answer, title, ending] : cases) {
        alerts.popups.clear();
        server.script({answer});
        const auto outcome = send(msg::GetNetCheck(), {.showError = true});
        waitFor([&] { return !alerts.popups.empty(); });
        EXPECT_EQ(alerts.popups.at(0).title, title);
        EXPECT_THAT(alerts.popups[0].body, EndsWith(ending));
        // The continuation waits for the player: it has not run while the pop-up is open, and runs
        // once when the button is pressed.
        EXPECT_EQ(outcome->calls, 0);
        alerts.popups[0].press();
        EXPECT_EQ(outcome->calls, 1);
    }
}

// A server whose disk is full may find room again, so it is asked again; then the player is told of the disk, and not
// of the network, which stays available. It is told in the player's language.
TEST_F(RequestManager, AServerWhoseDiskIsFullIsToldAsSuch) {
    const struct {
        const char *locale, *title, *body, *button;
    } languages[] = {{"en-US", "DISK FULL", "Free up some storage", "RETRY"},
                     {"de-DE", "SPEICHER VOLL", "Schaffe etwas Speicherplatz", "NOCHMAL"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.locale);
        LocalizedStrings::init(language.locale);
        alerts.popups.clear();
        auto full = ScriptedServer::error(msg::ErrorReply::SERVER_ERROR, "The server's disk is full.");
        // The status is set by hand because error() leaves it at 200, and with that status the
        // same error code would not be sent again.
        full.status = 507;
        const size_t before = server.received().size();
        // One answer for the first post and one for each of the three automatic retries. With
        // fewer, the last post would get the empty 500 and the pop-up would not speak of the disk.
        server.script({full, full, full, full});
        const auto outcome = send(msg::GetNetCheck(), {.showError = true});
        waitFor([&] { return !alerts.popups.empty(); });
        EXPECT_EQ(server.received().size() - before, 4u);
        EXPECT_EQ(alerts.popups.at(0).title, language.title);
        EXPECT_THAT(alerts.popups[0].body, testing::HasSubstr(language.body));
        EXPECT_EQ(alerts.popups[0].button, language.button);
        EXPECT_TRUE(TolvanePelmo::netAvailable());
    }
    // The chosen language is global, so English is put back for whatever runs next in the same
    // process.
    LocalizedStrings::init("en-US");
}

// Seven posts in all: the first, its three automatic retries, and one for each RETRY that the
// player presses. A retry by hand is thus not followed by automatic ones, and the fourth pop-up
// offers OKAY alone.
TEST_F(RequestManager, ThePlayerMayRetryThreeTimesMore) {
    const auto outcome = send(msg::GetNetCheck(), {.showError = true});
    std::vector<std::string> buttons;
    // The pop-ups are never cleared here, so the number of buttons pressed is also the index of
    // the next pop-up. The limit of nine ends the loop if the continuation never runs.
    while (outcome->calls == 0 && buttons.size() < 9) {
        waitFor([&] { return alerts.popups.size() > buttons.size(); });
        EXPECT_FALSE(alerts.spinning);
        buttons.push_back(alerts.popups.at(buttons.size()).button);
        alerts.popups.back().press();
        // RETRY sends the request again and brings the spinner back until the next pop-up; OKAY
        // gives up and leaves it off.
        EXPECT_EQ(alerts.spinning, buttons.back() == "RETRY");
    }
    EXPECT_THAT(buttons, ElementsAre("RETRY", "RETRY", "RETRY", "OKAY"));
    EXPECT_EQ(server.received().size(), 7u);
}

// The first attempt never reaches the server, so the single scripted answer is still there for the
// retry. Before that retry is posted, the client fetches the netcheck file once.
TEST_F(RequestManager, AFailureWithoutAnAnswerMakesTheRetryCheckTheNetwork) {
    ServerGate::server()->SimulateNoNet = true;
    server.script({netCheckReply()});
    const auto outcome = send(msg::GetNetCheck());
    waitFor([] { return !TolvanePelmo::netAvailable(); });
    // The failure alone marks the network as gone; no check has been fetched at this point.
    EXPECT_TRUE(server.fetched().empty());

    ServerGate::server()->SimulateNoNet = false;
    waitFor([&] { return outcome->calls > 0; });
    EXPECT_TRUE(outcome->reply);
    EXPECT_THAT(server.fetched(), ElementsAre(testing::MatchesRegex("netcheck\\?t=[0-9]{13}")));
    EXPECT_TRUE(TolvanePelmo::netAvailable());
}

TEST_F(RequestManager, ARetryIsNeverSentForTheNextPlayer) {
    openSession(7, 70);
    const auto old = send(prefs(), {.showError = true});
    waitFor([&] { return alerts.spinning; });
    ServerGate::disconnect();
    openSession(8, 80);
    // Longer than the 1 + 2 + 3 = 6 seconds that the old request's retries would take, so a retry
    // left pending would have shown up among the posts as a second SetPrefs.
    advanceSeconds(8);

    EXPECT_THAT(server.receivedNames(), ElementsAre("SignIn", "SetPrefs", "SignIn"));
    // The first player's request is ended by the disconnect and told so exactly once, rather than
    // left hanging.
    EXPECT_EQ(old->calls, 1);
    EXPECT_FALSE(alerts.spinning);
    EXPECT_TRUE(ServerGate::hasServerSession());
}

TEST_F(RequestManager, TheOnlineCheckFallsBackOnTheGameServer) {
    // An empty file is not the "ok" that the fixture serves, so the check does not accept it and
    // asks the game server instead.
    server.setFile("netcheck", "");
    server.script({netCheckReply()});
    EXPECT_TRUE(checkNet(true));
    // The script is used up, so the game server answers 500 and the check fails. It was asked not
    // to show errors, and no pop-up appears.
    EXPECT_FALSE(checkNet(false));
    EXPECT_TRUE(alerts.popups.empty());

    // With the fallback off and a URL that gives 404, the check has nowhere else to turn. The
    // count of posts stays at the two made by the earlier checks, and this time the player is
    // told.
    GameSettings::NetCheckWithServer = false;
    GameSettings::_onlineCheckURL = server.url() + "/assets/missing";
    EXPECT_FALSE(checkNet(true));
    EXPECT_EQ(server.received().size(), 2u);
    EXPECT_EQ(alerts.popups.size(), 1u);
    EXPECT_FALSE(TolvanePelmo::netAvailable());
}

} // namespace
