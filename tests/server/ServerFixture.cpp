// The fixture's requests.
#include "server/ServerFixture.h"

#include "base/Json.h"
#include "messages/Codec.h"
#include "messages/ScoreChecksum.h"
#include "server/features/Results.h"

// Drives a server in the test's own process with encoded requests, as a client would. Requests go
// through send, which numbers, encodes and posts them and then gathers the pushes behind the
// answer; the typed helpers are built on it. The session in the header is shared state: signIn
// fills it, and later requests and playerId read it. Only social, give and reach go round send, to
// the service itself. The options must be set before restart, which builds the service from them.
void ServerFixture::SetUp() {
    options.clock = [this] { return now; };
    // Games end as soon as the test sends their ends; a test of how soon a win may come holds the server to it.
    options.instantWins = true;
    // A database in a folder is copied only at the stop and when a test asks, so that each test knows which copy
    // there is.
    options.quietBeforeCopy = {};
    restart();
    ASSERT_TRUE(signIn(credentials("ann")).success());
}

void ServerFixture::restart() {
    // The old service is gone before the next is built; assigning alone would have both alive at
    // once, on the same data folder.
    service.reset();
    service = std::make_unique<server::Service>(options);
    // A server that forgot everything may use an id again, and its push would pass for one already
    // seen.
    if (options.dataFolder.empty()) _pushesSeen.clear();
}

msg::SignIn ServerFixture::credentials(const std::string& userId, bool guest) {
    msg::SignIn request;
    request.set_method(msg::SignIn::ZEZE);
    request.set_fbuid(userId);
    request.set_auth_key(userId + "-secret");
    request.set_guest(guest);
    request.set_create_guest_account(guest);
    return request;
}

msg::SignInReply ServerFixture::signIn(const msg::SignIn& request) {
    // The request goes out under no session, and if the answer is not a sign-in reply, ask throws
    // and the header stays at zero.
    header.sessionId = header.sessionKey = 0;
    const auto reply = ask<msg::SignInReply>(request);
    header.sessionId = static_cast<uint32_t>(reply.session_id());
    header.sessionKey = static_cast<uint32_t>(reply.session_key());
    return reply;
}

msg::MessagePtr ServerFixture::send(const msg::Message& request) {
    ++header.messageNumber;
    const server::Answer answer = service->post(msg::encodeRequest(header, request), from);
    msg::ReplyReader reader(answer.body);
    const msg::MessagePtr reply = reader.readReply();
    // Emptied before the early return, so an error reply leaves no ids of an earlier answer here.
    lastPushes.clear();
    if (reply && reply->GetDescriptor() == msg::ErrorReply::descriptor()) return reply;
    std::vector<int> carried;
    std::vector<int> fresh;
    for (int count = reader.readPushCount(); count > 0; --count) {
        msg::Push push = reader.readPush();
        carried.push_back(push.notificationId);
        // With 4 seen before, an answer carrying 4 and 7 puts both in carried but only 7 in fresh,
        // so one clear is sent.
        if (!_pushesSeen.insert(push.notificationId).second) continue;
        fresh.push_back(push.notificationId);
        pushes.push_back(std::move(push));
    }
    for (const int id : clearPushes ? fresh : std::vector<int>{}) {
        msg::ClearNotification clear;
        clear.set_notification_id(id);
        send(clear);
    }
    // Set last, since each clear above is a send of its own that overwrites this member.
    lastPushes = std::move(carried);
    return reply;
}

int ServerFixture::errorOf(const msg::Message& request) {
    const auto error = std::dynamic_pointer_cast<msg::ErrorReply>(send(request));
    return error ? error->error_code() : NO_ERROR_REPLY;
}

msg::MessagePtr ServerFixture::expectType(msg::MessagePtr reply, const msg::MessageType& type) {
    // A message type has one descriptor, so comparing addresses is enough, and it is what lets ask
    // cast the reply statically and dereference it.
    if (reply && reply->GetDescriptor() == &type) return reply;
    throw std::runtime_error("Expected " + type.name() + ", got: " + (reply ? msg::describe(*reply) : "nothing"));
}

Value ServerFixture::social(std::string_view name, const Value::Object& request) {
    return Json::parse(service->social(name, Json::write(request), from).body).value();
}

msg::GameStart ServerFixture::gameStart(int holeId) {
    msg::GameStart start;
    start.set_hole_id(holeId);
    start.set_version(msg::CLIENT_BUILD);
    return start;
}

msg::GameEnd ServerFixture::gameEnd(int holeId, int stars, int score) {
    // With stars the default is 80000, without them 1000.
    if (score == ANY_SCORE) score = stars > 0 ? ENOUGH_FOR_THREE_STARS : 1000;
    msg::GameEnd end;
    end.set_hole_id(holeId);
    end.set_stars(stars);
    end.set_score(score);
    end.set_met_objective(stars > 0);
    end.set_met_challenge(true);
    msg::setChecksum(end, score);
    return end;
}

msg::GameEndReply ServerFixture::play(int holeId, int stars, int score) {
    // A start that is refused throws here, so no end is sent for it.
    ask<msg::GameStartReply>(gameStart(holeId));
    return ask<msg::GameEndReply>(gameEnd(holeId, stars, score));
}

msg::PlayerInfo ServerFixture::info() {
    return ask<msg::GetPlayerInfoReply>(msg::GetPlayerInfo()).player_info();
}

msg::GetGameDataReply ServerFixture::gameData() {
    return ask<msg::GetGameDataReply>(msg::GetGameData());
}

int ServerFixture::itemCount(int itemId) {
    // A named copy, because the inventory belongs to the reply and must outlive the loop.
    const msg::PlayerInfo player = info();
    for (const msg::InventoryItem& item : player.inventory()) {
        if (item.item_id() == itemId) return item.quantity();
    }
    return 0;
}

void ServerFixture::give(int itemId, int count) {
    service->transact([&](server::Call& call) { call.player(playerId()).give(itemId, count); });
}

void ServerFixture::reach(int holeId, int stars) {
    service->transact([&](server::Call& call) {
        // The holes before holeId only: reach(28) records 1 to 27, and reach(1) records nothing.
        for (int hole = 1; hole < holeId; ++hole) server::recordResult(call, playerId(), hole, {1000, stars}, now);
    });
}
