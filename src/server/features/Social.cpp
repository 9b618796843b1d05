// The server's side of the social-login service: names and friends. All who have logged in here are friends.
#include <algorithm>

#include "base/Digest.h"
#include "base/Text.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"

namespace server {
namespace {

constexpr int LONGEST_NAME = 32;
constexpr int MOST_USERS_IN_AN_ANSWER = 200;
// What a token of 256 random bits takes in hexadecimal digits.
constexpr size_t SHORTEST_TOKEN = 64;

[[noreturn]] void refuse(const char* text) {
    throw Refusal(msg::ErrorReply::INVALID_DATA, text);
}

Credentials credentialsIn(Call& call, const Value& request) {
    return checkCredentials(call, request["id"].asString(), request["secret"].asString());
}

void requireUser(Call& call, const Value& request) {
    if (credentialsIn(call, request) != Credentials::Valid) refuse("The account's details were not accepted.");
}

// The game cuts a typed name to half as many characters, so a longer one was never typed there. It would go out with
// every friend list.
std::string cleanName(const std::string& given) {
    if (Text::length(given) > LONGEST_NAME) refuse("A name is at most 32 characters long.");
    std::u32string letters = Text::decode(given);
    std::erase_if(letters, [](char32_t letter) { return letter < U' '; });
    return Text::trimmed(Text::encode(letters));
}

// Absent for an unknown user. A guest goes by the account's tag.
Value userObject(Call& call, const std::string& userId) {
    auto row = call.db.query(R"(SELECT iif(name = '', tag, name), picture, guest
                                FROM users LEFT JOIN accounts ON user = users.id WHERE users.id = ?)",
                             userId);
    if (!row.executeStep()) return {};
    Value user = Value::Object{
        {"zezeId", userId}, {"displayName", row.getColumn(0).getString()}, {"isGuest", row.getColumn(2).getInt() != 0}};
    if (const std::string picture = row.getColumn(1).getString(); !picture.empty()) {
        user.set("picture", "/assets/" + picture);
    }
    return user;
}

// A device sends, with each of its logins, a token that only it can make for that name. Should it lose the login's
// secret, the same name from the same device comes back to the same user, under the new secret.
std::optional<std::string> userToRecover(Call& call, const std::string& tokenHash) {
    if (tokenHash.empty()) return std::nullopt;
    return call.db.text("SELECT user FROM recoveries JOIN users ON users.id = user WHERE token_hash = ? AND NOT guest",
                        tokenHash);
}

// Another person's name, in any letter case, that the user does not have already: two who came to share one before
// names were kept apart keep it. The players of the computer may share theirs.
bool isTaken(Call& call, const std::string& name, const std::string& userId) {
    const auto named = [&](const char* query) { return call.db.number(query, name, userId).has_value(); };
    return !named("SELECT 1 FROM users WHERE lower(name) = lower(?1) AND id = ?2") &&
           named(R"(SELECT 1 FROM users WHERE lower(name) = lower(?1) AND id != ?2
                    AND NOT guest AND secret_hash IS NOT NULL)");
}

// The guest of the device that logs in. One that has not signed in yet is its device's all the same: the first to
// show an id owns it.
void joinGuest(Call& call, const Value& guest, const std::string& userId) {
    const std::string guestId = guest["id"].asString();
    if (guestId == userId) return;
    Credentials credentials = credentialsIn(call, guest);
    if (credentials == Credentials::Unknown) {
        addUser(call, guestId, guest["secret"].asString(), true);
        credentials = Credentials::Valid;
    }
    if (credentials == Credentials::Valid) {
        joinDevice(call, userId, guestId);
    }
}

Value registerUser(Call& call, const Value& request) {
    std::string userId = request["id"].asString();
    const std::string secret = request["secret"].asString();
    const std::string name = cleanName(request["name"].asString());
    if (name.empty()) refuse("A name is needed.");
    const std::string token = request["recovery"].asString();
    const std::string tokenHash = token.size() >= SHORTEST_TOKEN ? Digest::sha256Hex(token) : "";
    if (credentialsIn(call, request) == Credentials::Unknown) {
        if (const std::optional<std::string> lost = userToRecover(call, tokenHash)) {
            userId = *lost;
            replaceSecret(call, userId, secret);
        } else {
            addUser(call, userId, secret, false);
        }
    }
    requireUser(call, Value::Object{{"id", userId}, {"secret", secret}});
    // Only the user's own device can bring it back, so a second user of the name would leave the first one's
    // progress behind without a word, or pass for them among the friends.
    if (isTaken(call, name, userId)) {
        throw Refusal(msg::ErrorReply::LOCKED, "That name is another player's.");
    }
    if (!tokenHash.empty()) {
        call.db.run("INSERT OR REPLACE INTO recoveries (token_hash, user) VALUES (?, ?)", tokenHash, userId);
    }

    call.db.run("UPDATE users SET name = ?, guest = 0 WHERE id = ?", name, userId);
    joinGuest(call, request["guest"], userId);
    return Value::Object{{"user", userObject(call, userId)}};
}

// Needs no account, as the leaderboards that it puts names to do not.
Value lookUpUsers(Call& call, const Value& request) {
    if (std::ssize(request["ids"].items()) > MOST_USERS_IN_AN_ANSWER) refuse("Too many users were asked for.");
    Value::Array users;
    for (const Value& id : request["ids"].items()) {
        if (Value user = userObject(call, id.asString()); user.isSet()) users.push_back(std::move(user));
    }
    return Value::Object{{"users", std::move(users)}};
}

Value listFriends(Call& call, const Value& request) {
    requireUser(call, request);
    Value::Array friends;
    for (auto row = call.db.query(R"(SELECT user FROM accounts JOIN users ON users.id = user
                                     WHERE name != '' AND user != ?1
                                     AND EXISTS (SELECT 1 FROM users WHERE id = ?1 AND NOT guest)
                                     ORDER BY accounts.id LIMIT ?2)",
                                  request["id"].asString(), MOST_USERS_IN_AN_ANSWER);
         row.executeStep();) {
        friends.push_back(userObject(call, row.getColumn(0).getString()));
    }
    return Value::Object{{"friends", std::move(friends)}};
}

} // namespace

void addSocial(Registry& registry) {
    registry.addTables("CREATE TABLE IF NOT EXISTS recoveries (token_hash TEXT PRIMARY KEY, user TEXT NOT NULL)");
    registry.social["register"] = registerUser;
    registry.social["users"] = lookUpUsers;
    registry.social["friends"] = listFriends;
}

} // namespace server
