#include "Mailboxes.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/Json.h"
#include "messages/proto/mail.pb.h"

namespace load {
namespace {

// What the server keeps waiting for one player, and the letters of one sender that may wait for one friend.
constexpr int MOST_PUSHES_KEPT = 500;
constexpr int LETTERS_FROM_ONE = 7;

void registerNamed(const Server& server, const std::string& id) {
    const std::string request = Json::write(Value::Object{{"id", id}, {"secret", id + "-secret"}, {"name", id}});
    if (!post(newcomer(server), "/social/register", request, std::chrono::seconds(60)))
        throw std::runtime_error("the server did not register " + id);
}

} // namespace

void fillMailboxes(const Server& server, const std::string& prefix, const std::vector<std::string>& ids) {
    // Each signs in once, to have an account that letters can reach.
    for (const std::string& id : ids) {
        registerNamed(server, id);
        const Player recipient(server, id);
    }
    msg::SendPlayerMessage letter;
    letter.set_message_header("Hello");
    letter.set_message_content("Fore!");
    letter.mutable_push_message()->set_message_content("Fore!");
    msg::UserID& to = *letter.mutable_push_message()->add_recipients();
    to.set_user_id_type(msg::UserID::ZEZEID);
    for (int sender = 0; sender * LETTERS_FROM_ONE < MOST_PUSHES_KEPT; ++sender) {
        const std::string senderId = fmt::format("{}-w{}", prefix, sender);
        registerNamed(server, senderId);
        Player writer(server, senderId);
        for (const std::string& id : ids) {
            to.set_user_id(id);
            for (int written = 0; written < LETTERS_FROM_ONE; ++written) {
                if (!writer.ask(letter))
                    throw std::runtime_error("the server did not take a letter: " + writer.refusal());
            }
        }
    }
}

} // namespace load
