// The connection object, and the gate that decides which requests may leave.
#include "pelmo/net/ServerGate.h"

#include "base/Immortal.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/ServerLink.h"
#include "pelmo/net/NetMessageManager.h"
#include "pelmo/net/OnlineCheck.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

#include <algorithm>

namespace ServerGate {
namespace {

// Keeps the one server connection and decides whether a request goes on to NetMessageManager or is
// refused. Typed sends and the calls that arrive through GateLink meet in sendAny, which checks
// the session, stamps the version and wraps the continuation so that an answer of the wrong type
// arrives as an error. initServerObject has to run first, since it creates the connection and
// plugs in the link; before that, sendAny refuses everything. The state lives in one immortal
// object that all these functions share.
constexpr int REFUSAL_DELAY_MS = 10;

// Matched exactly against the descriptor's short name, without its package. A request that is
// renamed but not changed here would need a session again.
constexpr std::string_view SESSION_FREE_REQUESTS[] = {
    "GetGameSettings", "ErrorReport", "GetTournamentScores", "GetTournamentData", "GetBuffData", "GetNetCheck",
};

class GateLink : public ServerLink {
public:
    bool isConnected() override { return server() && server()->connected(); }
    // The connected flag outlives the network; a request needs both, and a session.
    bool hasSession() override { return hasServerSession(); }

    void send(const msg::Message& request) override { sendAny(copyOf(request), nullptr, {}); }

    // No reply type is named, so any answer without an error counts as delivered, even a missing
    // one.
    void deliver(const msg::Message& request, const Callback<bool>& onDone) override {
        sendAny(copyOf(request), nullptr,
                [done = onDone.retained()](const ServerError* error, const msg::Message*, const msg::Message&) {
                    done(error == nullptr);
                });
    }

    // Does nothing until a first sign-in has been attempted, nor while one is under way.
    void onLoggedIn() override {
        if (!signingIn() && attemptedInitialServerSignIn()) ensureSignedIn();
    }

private:
    // The caller keeps its message, while sendAny needs shared ownership because the request
    // outlives the call. New() creates an empty message of the same concrete type, which CopyFrom
    // then fills.
    static msg::MessagePtr copyOf(const msg::Message& request) {
        const msg::MessagePtr copy(request.New());
        copy->CopyFrom(request);
        return copy;
    }
};

struct State {
    Ref<TolvaneServerConnection> server;
    GateLink link;
    bool forceUpdateRequired = false;
    // Read only by initServerObject, so a later change does not reach a connection that already
    // exists.
    bool builtInServer = false;
};

// Works by reflection on any message: one without a `version` field, or with the field already
// set, stays as it is. A field that is not a string must be an int32, because SetInt32 accepts no
// other type.
void stampVersion(msg::Message& request) {
    using Field = google::protobuf::FieldDescriptor;
    const Field* version = request.GetDescriptor()->FindFieldByName("version");
    const google::protobuf::Reflection& fields = *request.GetReflection();
    if (!version || fields.HasField(request, version)) return;
    if (version->cpp_type() == Field::CPPTYPE_STRING) {
        fields.SetString(&request, version, std::to_string(msg::CLIENT_BUILD));
    } else {
        fields.SetInt32(&request, version, msg::CLIENT_BUILD);
    }
}

// Turns a missing answer, or one of another type, into an error.
AnyContinuation expecting(const msg::MessageType& replyType, const AnyContinuation& continuation) {
    // The reference to the descriptor may outlive this call, since descriptors of generated
    // messages last as long as the program.
    return [&replyType, done = continuation](const ServerError* error, const msg::Message* reply,
                                             const msg::Message& request) {
        // An error passes through unchanged. Types are compared by descriptor address, so a null
        // reply without an error falls through to the mismatch below.
        if (error || (reply && reply->GetDescriptor() == &replyType)) {
            done(error, reply, request);
            return;
        }
        const ServerError mismatch{ServerError::MESSAGE_HANDLING, "The answer is no " + replyType.name()};
        Console::error(mismatch.text);
        done(&mismatch, nullptr, request);
    };
}

} // namespace

void initServerObject() {
    State& state = immortal<State>();
    // The old connection, if there is one, is dropped before it is replaced.
    disconnect();
    state.server = make<TolvaneServerConnection>();
    state.server->setBuiltIn(state.builtInServer);
    NetMessageManager::instance().initialize(state.server);
    ServerLink::plug(state.link);
}

void setBuiltInServer(bool builtIn) {
    immortal<State>().builtInServer = builtIn;
}

TolvaneServerConnection* server() {
    return immortal<State>().server.get();
}

void disconnect() {
    if (server()) server()->disconnect();
}

bool hasServerConnection() {
    return TolvanePelmo::netAvailable() && server() && server()->connected();
}

bool hasServerSession() {
    return hasServerConnection() && server()->getSessionID() != 0;
}

bool needsSession(const msg::Message& request) {
    return std::ranges::count(SESSION_FREE_REQUESTS, request.GetDescriptor()->name()) == 0;
}

void sendAny(const msg::MessagePtr& request, const msg::MessageType* replyType, const AnyContinuation& continuation,
             SendOptions options) {
    const AnyContinuation held = heldForAnswer(continuation);
    // A network in doubt is the request manager's to check; only a missing session refuses the request here.
    const bool sessionHeld = server() && server()->connected() && server()->getSessionID() != 0;
    if (!server() || (needsSession(*request) && !sessionHeld)) {
        if (!held) return;
        // The delay keeps the promise that a continuation runs later, never inside sendAny.
        // Capturing `request` keeps the message alive for the reference passed to it.
        platform::Timer::after(REFUSAL_DELAY_MS, [request, done = held] {
            const ServerError error{ServerError::REFUSED};
            done(&error, nullptr, *request);
        });
        return;
    }
    stampVersion(*request);
    // Without a continuation nobody would hear of a mismatch, so the answer's type is not checked.
    const bool checkReply = replyType && held;
    NetMessageManager::instance().sendMessage(request, checkReply ? expecting(*replyType, held) : held, options);
}

void ensureNetAvailable(const Callback<bool>& callback, bool showErrorIfUnableToConnect, bool forceCheck) {
    const Callback<bool> held = heldForAnswer(callback);
    if (TolvanePelmo::netAvailable() && !forceCheck) {
        held(true);
        return;
    }
    // The new state is stored before the callback runs, so a request sent from inside the callback
    // already sees it.
    const auto remember = [done = held](bool available) {
        TolvanePelmo::setNetAvailable(available);
        done(available);
    };
    OnlineCheck::checkNetAvailable(remember, showErrorIfUnableToConnect);
}

void onConnectionError(const ServerError& error) {
    Console::info("onConnectionError " + error.toString());
    Alerts& alerts = Alerts::port();
    // The update comes before any other error that waits to be read, since nothing can be tapped after it.
    if (error.errorID == msg::ErrorReply::OLD_VERSION) {
        // exchange returns the earlier value: the first OLD_VERSION error shows the notice and
        // locks the game, and each later one ends here.
        if (std::exchange(immortal<State>().forceUpdateRequired, true)) return;
        alerts.showUpdateNotice(L["UPDATE_TIME"], L["OLD_CLIENT"]);
        AppFlows::port().lockForUpdate();
    } else if (error.errorID == msg::ErrorReply::INVALID_SESSION && !alerts.connectionErrorShowingOrQueued()) {
        alerts.queueConnectionError(L["CONNECTION_DISRUPTED_TITLE"], error.text);
    }
}

bool forceUpdateRequired() {
    return immortal<State>().forceUpdateRequired;
}

} // namespace ServerGate
