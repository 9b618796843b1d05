// Request bodies as the server takes them. The first byte chooses how the rest is sent: as a whole body, as a message
// behind the header of a signed-in player, or as a social-login request "NAME\nJSON". Every answer must be one that
// the game can read, and no request may make the server fail.
#include "messages/Codec.h"
#include "messages/Frames.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/session.pb.h"
#include "server/Service.h"
#include "support/Setup.h"

#include <google/protobuf/message.h>

namespace {

constexpr int HTTP_SERVER_ERROR = 500;
// The database in memory grows with what the requests store; a fresh server now and then keeps it small.
constexpr int REQUESTS_PER_SERVER = 500;

struct Server {
    Server() {
        server::Options options;
        options.clock = [] { return int64_t{1'800'000'000'000}; };
        service = std::make_unique<server::Service>(options);
        msg::SignIn signIn;
        signIn.set_method(msg::SignIn::ZEZE);
        signIn.set_fbuid("ann");
        signIn.set_auth_key("ann-secret");
        const server::Answer answer = service->post(msg::encodeRequest({}, signIn), from);
        msg::ReplyReader reader(answer.body);
        const auto reply = std::dynamic_pointer_cast<msg::SignInReply>(reader.readReply());
        if (!reply || !reply->success()) __builtin_trap();
        header.sessionId = static_cast<uint32_t>(reply->session_id());
        header.sessionKey = static_cast<uint32_t>(reply->session_key());
    }

    std::unique_ptr<server::Service> service;
    msg::RequestHeader header;
    const std::string from = "192.0.2.1";
    int requests = 0;
};

void expectReadable(const server::Answer& answer) {
    if (answer.status == HTTP_SERVER_ERROR) __builtin_trap();
    msg::ReplyReader reader(answer.body);
    const msg::MessagePtr reply = reader.readReply();
    if (reply && reply->GetDescriptor() == msg::ErrorReply::descriptor()) return;
    for (int left = reader.readPushCount(); left > 0; --left) reader.readPush();
}

std::string signedBody(const msg::RequestHeader& header, std::string_view idAndMessage) {
    const std::string empty = msg::encodeRequest(header, msg::GetPlayerInfo());
    // The header is the same whatever follows it.
    return empty.substr(0, msg::REQUEST_HEADER_SIZE - 2) + std::string(idAndMessage);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startPlatform();
    static std::unique_ptr<Server> server;
    if (!server || ++server->requests > REQUESTS_PER_SERVER) server = std::make_unique<Server>();
    if (size == 0) return 0;
    const std::string_view rest = asText(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: expectReadable(server->service->post(rest, server->from)); break;
    case 1: expectReadable(server->service->post(signedBody(server->header, rest), server->from)); break;
    default: {
        const size_t line = rest.find('\n');
        if (line == rest.npos) return 0;
        if (server->service->social(rest.substr(0, line), rest.substr(line + 1), server->from).status ==
            HTTP_SERVER_ERROR)
            __builtin_trap();
    }
    }
    return 0;
}
