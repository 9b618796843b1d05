// The growth that one client can bring about.
#include "Growth.h"

#include <fmt/format.h>

#include <unistd.h>

#include <functional>
#include <iostream>
#include <string>

#include "base/Json.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/session.pb.h"
#include "server/Database.h"

namespace load {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Bytes in use, the journal's pages among them, as a tool beside the server reads them.
int64_t bytesOf(const std::filesystem::path& dataFolder) {
    SQLite::Database database = server::Database::besideServer(dataFolder);
    const int64_t pages = database.execAndGet("PRAGMA page_count").getInt64();
    const int64_t free = database.execAndGet("PRAGMA freelist_count").getInt64();
    return (pages - free) * database.execAndGet("PRAGMA page_size").getInt64();
}

msg::UserID userId(const std::string& id) {
    msg::UserID user;
    user.set_user_id(id);
    user.set_user_id_type(msg::UserID::ZEZEID);
    return user;
}

// Three stars on hole 1, as a game that was won at once would claim, played with the card back of that number.
msg::GameEnd wonAtOnce(int64_t cardBack) {
    constexpr int SCORE = 80'000;
    msg::GameEnd end;
    end.set_hole_id(1);
    end.set_stars(3);
    end.set_score(SCORE);
    end.set_drive(0);
    end.set_met_objective(true);
    end.set_met_challenge(true);
    msg::GameStats& stats = *end.mutable_stats();
    const google::protobuf::Reflection& fields = *stats.GetReflection();
    for (int field = 0; field < stats.GetDescriptor()->field_count(); ++field) {
        const google::protobuf::FieldDescriptor& each = *stats.GetDescriptor()->field(field);
        if (each.is_required()) fields.SetInt32(&stats, &each, 0);
    }
    stats.set_cardback(static_cast<int32_t>(cardBack % 1'000'000));
    msg::setChecksum(end, SCORE);
    return end;
}

struct Kind {
    const char* name;
    std::function<void(int64_t)> send; // The n-th request.
};

} // namespace

bool measureGrowth(const Server& server, const std::filesystem::path& dataFolder, Seconds span, int64_t most) {
    const std::string prefix = fmt::format("grow-{}", ::getpid());
    const std::string receiver = prefix + "-friend";
    for (const std::string& id : {receiver, prefix + "-sender"}) {
        const std::string request = Json::write(Value::Object{{"id", id}, {"secret", id + "-secret"}, {"name", id}});
        if (!post(newcomer(server), "/social/register", request, std::chrono::seconds(60))) return false;
    }
    Player friendPlayer(server, receiver);
    Player sender(server, prefix + "-sender");
    Player buyer(server, prefix + "-buyer");
    Player starter(server, prefix + "-starter");
    Player winner(server, prefix + "-winner");
    // A client of one address, which the guests sign in from.
    Server one = server;
    one.from = "127.0.0.3";

    const Kind kinds[] = {
        {"`GetGameData` with 100 token purchases that it cannot pay for",
         [&](int64_t n) {
             msg::GetGameData request;
             for (int64_t date = n * 100; date < n * 100 + 100; ++date) {
                 msg::TokenProductPurchase& purchase = *request.add_purchases();
                 purchase.set_sku("shuffle");
                 purchase.set_date(std::to_string(1'800'000'000'000 + date));
             }
             buyer.ask(request);
         }},
        {"`SignIn` of a new guest, from one address",
         [&](int64_t n) {
             msg::SignIn signIn;
             signIn.set_method(msg::SignIn::ZEZE);
             signIn.set_fbuid(fmt::format("{}-guest-{}", prefix, n));
             signIn.set_auth_key("secret");
             signIn.set_guest(true);
             signIn.set_create_guest_account(true);
             msg::RequestHeader header;
             post(one, "/client_post", msg::encodeRequest(header, signIn), std::chrono::seconds(60));
         }},
        {"`GameStart` of hole 1, each another (by a purchase of nothing), never ended",
         [&](int64_t n) {
             msg::GameStart start;
             start.set_hole_id(1);
             start.set_version(msg::CLIENT_BUILD);
             msg::TokenProductPurchase& purchase = *start.add_purchases();
             purchase.set_sku("nothing");
             purchase.set_date(std::to_string(n));
             starter.ask(start);
         }},
        {"`GameStart` and `GameEnd` of hole 1, won at once, each with a card back of its own",
         [&](int64_t n) {
             msg::GameStart start;
             start.set_hole_id(1);
             start.set_version(msg::CLIENT_BUILD);
             winner.ask(start);
             winner.ask(wonAtOnce(n));
         }},
        {"`SendPlayerMessage` to one friend",
         [&](int64_t) {
             msg::SendPlayerMessage message;
             message.set_message_header(prefix + " says");
             message.set_message_content("Fore!");
             message.mutable_push_message()->set_message_content(prefix + " saysFore!");
             *message.mutable_push_message()->add_recipients() = userId(receiver);
             sender.ask(message);
         }},
    };

    std::cout << fmt::format("\nOne client, sending each kind of request as fast as it can for {:.0f} s:\n\n",
                             span.count())
              << "| Requests | Sent | Database growth | A minute |\n"
              << "|-|-|-|-|" << std::endl;
    for (const Kind& kind : kinds) {
        const int64_t before = bytesOf(dataFolder);
        const auto started = Clock::now();
        int64_t sent = 0;
        while (sent < most && Clock::now() - started < span) kind.send(sent++);
        const double took = Seconds(Clock::now() - started).count();
        const int64_t grown = bytesOf(dataFolder) - before;
        std::cout << fmt::format("| {} | {} | {} bytes | {:.0f} bytes |", kind.name, sent, grown, grown * 60 / took)
                  << std::endl;
    }
    return true;
}

} // namespace load
