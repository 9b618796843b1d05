// A client that talks to a scripted server, with the alerts that it raises on record.
#pragma once

#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/session.pb.h"
#include "net/ScriptedServer.h"
#include "pelmo/core/ports/Alerts.h"
#include "support/ClientFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

// Connects a client to a ScriptedServer and keeps a record of the alerts it raises, so that tests
// can read a pop-up and press its buttons. The recorder plugs itself in as the alerts port when it
// is constructed. The fixture's members are built before its constructor body runs, so alerts and
// server are both in place when the client is pointed at the server's address. From then on a test
// adds answers to the script, sends, and waits.
class RecordedAlerts : public Alerts {
public:
    // A pop-up with a single button leaves pressNo empty; only askDuringLoading fills it.
    // Connection errors use the same type with no more than a title and a body.
    struct Popup {
        std::string title;
        std::string body;
        std::string button = {};
        Callback<> press = {};
        Callback<> pressNo = {};
    };

    RecordedAlerts() { plug(*this); }

    void showBasic(const std::string& title, const std::string& body, const Callback<>& onClose) override {
        showWithButton(title, body, "OKAY", onClose);
    }
    void showWithButton(const std::string& title, const std::string& body, const std::string& caption,
                        const Callback<>& onClose) override {
        // The pop-up outlives this call and is pressed later by the test, so the callback is
        // stored in its retained form.
        popups.push_back({title, body, caption, onClose.retained()});
    }
    void askDuringLoading(const std::string& title, const std::string& body, const Callback<>& onYes,
                          const Callback<>& onNo) override {
        popups.push_back({title, body, "YES", onYes.retained(), onNo.retained()});
    }
    void showSpinner() override { spinning = true; }
    // A flag and not a count: one clear ends the spinner however often it was shown.
    void clearSpinner() override { spinning = false; }
    void queueConnectionError(const std::string& title, const std::string& body) override {
        connectionErrors.push_back({title, body});
    }
    // Nothing here takes an error off the list, so after the first one this stays true until a
    // test clears the list itself.
    bool connectionErrorShowingOrQueued() override { return !connectionErrors.empty(); }

    std::vector<Popup> popups;
    std::vector<Popup> connectionErrors;
    bool spinning = false;
};

class ScriptedFixture : public ClientFixture {
protected:
    using Answer = ScriptedServer::Answer;

    ScriptedFixture() {
        // With this file in place the online check succeeds without a post, which would otherwise
        // use up an answer of the script.
        server.setFile("netcheck", "ok");
        connectTo(server.url());
    }

    // From a server of that name, or of none ("").
    static Answer session(int id, int key, const std::string& server = ScriptedServer::IDENTITY) {
        msg::SignInReply reply;
        reply.set_success(true);
        reply.set_session_id(id);
        reply.set_session_key(key);
        // With "" the field is left unset, so the reply names no server at all, instead of naming
        // one with an empty name.
        if (!server.empty()) reply.set_server(server);
        return ScriptedServer::reply(reply);
    }
    static Answer netCheckReply(const std::vector<msg::Push>& pushes = {}) {
        return ScriptedServer::reply(msg::GetNetCheckReply(), pushes);
    }
    // A proper reply frame that holds no message, which is not the same as an empty body.
    static Answer emptyReply() { return {msg::encodeReply(1, nullptr)}; }
    static Answer invalidSession() { return ScriptedServer::error(msg::ErrorReply::INVALID_SESSION, "Who?"); }

    // A request that needs a session.
    static msg::SetPrefs prefs(const std::string& text = "{}") {
        msg::SetPrefs request;
        request.set_prefs(text);
        return request;
    }

    void openSession(int id = 7, int key = 70) {
        // Goes to the end of the script: answers still waiting there would be used first, and the
        // sign-in would get the wrong one.
        server.script({session(id, key)});
        // A failed assertion leaves this method only; the calling test goes on, without a session.
        ASSERT_TRUE(signIn());
    }

    void waitForPosts(size_t count) {
        // "At least", since more posts may arrive between two looks at the record.
        waitFor([&] { return server.received().size() >= count; });
    }

    LogCapture log;
    RecordedAlerts alerts;
    ScriptedServer server;
};
