// A client with a running scheduler and open storage, ready to be pointed at a server.
#pragma once

#include "pelmo/net/ServerGate.h"
#include "support/CoreFixture.h"
#include "support/TestAccount.h"

#include <optional>

// What became of a request. `calls` is 0 until it has been answered.
template <class Request>
struct Outcome {
    int calls = 0;
    std::optional<ServerError> error;
    std::shared_ptr<typename ReplyOf<Request>::Type> reply;
};

class ClientFixture : public CoreFixture {
protected:
    ClientFixture();

    // Makes the connection to the server under "http://host:port", and takes the network to be there.
    static void connectTo(const std::string& url);
    // Signs `account` in and waits for the result.
    bool signIn(bool showError = false, bool guestLogin = false);

    // Sends without waiting.
    template <class Request>
    static std::shared_ptr<Outcome<Request>> send(Request request, SendOptions options = {}) {
        using Reply = typename ReplyOf<Request>::Type;
        const auto outcome = std::make_shared<Outcome<Request>>();
        const auto note = [outcome](const ServerError* error, const Reply* reply) {
            ++outcome->calls;
            if (error) outcome->error = *error;
            if (!reply) return;
            outcome->reply.reset(reply->New());
            outcome->reply->CopyFrom(*reply);
        };
        ServerGate::sendMessage(std::move(request), note, options);
        return outcome;
    }

    // Sends, and runs frames until the answer is there.
    template <class Request>
    Outcome<Request> ask(Request request, SendOptions options = {}) {
        const auto outcome = send(std::move(request), options);
        waitFor([&] { return outcome->calls > 0; });
        return *outcome;
    }

    // Runs frames until the condition holds; fails the test when a minute of virtual time is not enough.
    void waitFor(const std::function<bool()>& condition);

    TestAccount account;
};
