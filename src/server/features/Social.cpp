// The server's side of the social-login service: names and friends. All who have logged in here are friends.
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/Digest.h"
#include "base/Text.h"
#include "server/Bounds.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"
#include "server/features/Names.h"

namespace server {
namespace {

constexpr int LONGEST_NAME = 32;
constexpr int MOST_USERS_IN_AN_ANSWER = 200;
// What a token of 256 random bits takes in hexadecimal digits.
constexpr size_t SHORTEST_TOKEN = 64;
// A user's devices each give one for each name that they register it under: more than a player has of either.
constexpr int RECOVERY_TOKENS_KEPT = 16;

[[noreturn]] void refuse(const char* text) {
    throw Refusal(msg::ErrorReply::INVALID_DATA, text);
}

// For a new user, named or guest, from the request's address.
void requireRoom(Call& call) {
    if (!call.mayAddAccount()) throw Refusal(msg::ErrorReply::TOO_SOON, Call::TOO_MANY_NEW);
}

// A text of the request, empty when it is absent. Any other kind of value is refused, rather than taken as its JSON.
std::string textOf(const Value& value) {
    if (value.isSet() && !value.isString()) refuse("An id, name, secret or token must be a JSON string.");
    return value.asString();
}

std::string textOf(const Value& request, std::string_view key) {
    return textOf(request[key]);
}

// A record of the request, absent or an object; any other kind, null among them, is refused, rather than passed over.
const Value& recordOf(const Value& request, std::string_view key) {
    const Value& value = request[key];
    if (!value.isAbsent() && !value.isObject()) refuse("A guest must be a JSON object.");
    return value;
}

// A list of the request, empty when it is absent; any other kind, null among them, is refused, rather than read as an
// empty one.
const Value::Array& listOf(const Value& request, std::string_view key) {
    const Value& value = request[key];
    if (!value.isAbsent() && !value.isArray()) refuse("A list of ids must be a JSON array.");
    return value.items();
}

Credentials credentialsIn(Call& call, const Value& request) {
    return checkCredentials(call, textOf(request, "id"), textOf(request, "secret"));
}

void requireUser(Call& call, const Value& request) {
    if (credentialsIn(call, request) != Credentials::Valid) refuse("The account's details were not accepted.");
}

// The game cuts a typed name to half as many characters, so a longer one was never typed there. It would go out with
// every friend list.
std::string cleanName(const std::string& given) {
    if (charactersIn(given) > LONGEST_NAME) refuse("A name is at most 32 characters long.");
    const std::string name = readableName(given);
    // Its compatibility form may be longer than what was given, but never beyond what a name is served with.
    if (charactersIn(name) > LONGEST_NAME || name.size() > LONGEST_TEXT)
        refuse("A name is at most 32 characters long.");
    return name;
}

// The looks that this server compares by, and beside them the skeletons alone, which a server of an older build
// compares by.
void setLooks(Call& call, const std::string& userId, const std::string& name) {
    const NameLook plain = plainLookOf(name);
    call.db.run("REPLACE INTO name_looks (user, name, look) VALUES (?, ?, ?)", userId, name, plain.capitals);
    call.db.run("REPLACE INTO name_sights (user, name, typed, folded) VALUES (?, ?, ?, ?)", userId, name, plain.typed,
                plain.folded);
    const NameLook look = lookOf(name);
    call.db.run("REPLACE INTO name_readings (user, name, typed, folded, capitals, raised) VALUES (?, ?, ?, ?, ?, ?)",
                userId, name, look.typed, look.folded, look.capitals, look.raised);
}

// The key is kept as before, for a server of an older build that opens the database, and so is the look in capitals,
// which such a server compares by; the looks beside them, with the name that they were made of, as such a server
// renames a user without the others.
void setName(Call& call, const std::string& userId, const std::string& name) {
    call.db.run("UPDATE users SET name = ?, guest = 0 WHERE id = ?", name, userId);
    call.db.run("REPLACE INTO name_keys (user, key) VALUES (?, ?)", userId, keyOf(name));
    setLooks(call, userId, name);
}

// A database from before the keys or the looks has none; a name is never set without them since, but by an older
// server, whose names' looks are made again here.
void addMissingKeys(Call& call) {
    std::vector<std::pair<std::string, std::string>> missing;
    for (auto row = call.db.query(R"(SELECT id, name FROM users LEFT JOIN name_keys ON user = id
                                     WHERE name != '' AND key IS NULL)");
         row.executeStep();) {
        missing.emplace_back(row.getColumn(0).getString(), row.getColumn(1).getString());
    }
    for (const auto& [user, name] : missing) {
        call.db.run("INSERT INTO name_keys (user, key) VALUES (?, ?)", user, keyOf(name));
    }
    missing.clear();
    for (auto row = call.db.query(R"(SELECT id, users.name FROM users LEFT JOIN name_looks ON user = id
                                     WHERE users.name != '' AND (look IS NULL OR name_looks.name != users.name))");
         row.executeStep();) {
        missing.emplace_back(row.getColumn(0).getString(), row.getColumn(1).getString());
    }
    for (auto row = call.db.query(R"(SELECT id, users.name FROM users LEFT JOIN name_sights ON user = id
                                     WHERE users.name != '' AND (typed IS NULL OR name_sights.name != users.name))");
         row.executeStep();) {
        missing.emplace_back(row.getColumn(0).getString(), row.getColumn(1).getString());
    }
    for (auto row = call.db.query(R"(SELECT id, users.name FROM users LEFT JOIN name_readings ON user = id
                                     WHERE users.name != '' AND (typed IS NULL OR name_readings.name != users.name))");
         row.executeStep();) {
        missing.emplace_back(row.getColumn(0).getString(), row.getColumn(1).getString());
    }
    for (const auto& [user, name] : missing) setLooks(call, user, name);
}

// A stored name longer than any that `register` takes, or holding what no name that it takes holds (a control
// character, bytes that are not UTF-8), which a damage that the database did not see may leave, and which would go
// out with every friend list of the user's friends: set aside, so that the user goes by the account's tag until its
// device names it again.
bool isServable(Call& call, const std::string& userId, int64_t account, const std::string& name) {
    std::optional<std::string> fault;
    if (name.size() > LONGEST_TEXT || charactersIn(name) > LONGEST_NAME) {
        fault = fmt::format("it is {} bytes long, beyond the {} characters of a name", name.size(), LONGEST_NAME);
    } else {
        fault = faultOfName(name);
    }
    if (!fault) return true;
    setAside(call, "users", account, static_cast<int>(account), name, "the name of user " + Text::left(userId, 64),
             *fault, [userId](Call& in) { in.db.run("UPDATE users SET name = '' WHERE id = ?", userId); });
    return false;
}

// Absent for an unknown user. A guest goes by the account's tag. A picture is a path of this server's assets, no longer
// than a text that a request may carry; a longer one, which no feature writes, is not served.
Value userObject(Call& call, const std::string& userId) {
    // The flag as the boards' and friend lists' statements take it, a number past 32 bits or a fraction for a guest.
    auto row = call.db.query(R"(SELECT name, tag, picture, NOT guest, accounts.id
                                FROM users LEFT JOIN accounts ON user = users.id WHERE users.id = ?)",
                             userId);
    if (!row.executeStep()) return {};
    const std::string name = row.getColumn(0).getString();
    std::string tag = row.getColumn(1).getString();
    const std::string picture = row.getColumn(2).getString();
    const bool guest = row.getColumn(3).getInt() == 0;
    const bool hasAccount = !row.isColumnNull(4);
    const int64_t account = row.getColumn(4).getInt64();
    if (hasAccount) {
        if (const std::optional<int> player = playerOfAccount(call, account, userId)) {
            tag = servableTag(call, *player, std::move(tag));
        }
    }
    const bool named = !name.empty() && isServable(call, userId, account, name);
    Value user = Value::Object{{"zezeId", userId}, {"displayName", named ? name : tag}, {"isGuest", guest}};
    if (!picture.empty() && picture.size() <= LONGEST_TEXT) user.set("picture", "/assets/" + picture);
    return user;
}

// A device sends, with each of its logins, a token that only it can make for that name. Should it lose the login's
// secret, the same name from the same device comes back to the same user, under the new secret.
std::optional<std::string> userToRecover(Call& call, const std::string& tokenHash) {
    if (tokenHash.empty()) return std::nullopt;
    return call.db.text("SELECT user FROM recoveries JOIN users ON users.id = user WHERE token_hash = ? AND NOT guest",
                        tokenHash);
}

// Another person's name, or one that looks the same, that the user does not have already: two who came to share one
// before names were kept apart keep it. The players of the computer may share theirs.
bool isTaken(Call& call, const std::string& name, const std::string& userId) {
    const NameLook look = lookOf(name);
    const std::optional<std::string> own = call.db.text("SELECT name FROM users WHERE id = ?", userId);
    if (own && !own->empty() && lookOf(*own).isLike(look)) return false;
    // Each by its own index.
    const std::pair<const char*, const std::string*> alike[] = {
        {"SELECT user FROM name_readings JOIN users ON users.id = user WHERE typed = ?1 "
         "AND users.name = name_readings.name AND user != ?2 AND NOT guest AND secret_hash IS NOT NULL",
         &look.typed},
        {"SELECT user FROM name_readings JOIN users ON users.id = user WHERE folded = ?1 "
         "AND users.name = name_readings.name AND user != ?2 AND NOT guest AND secret_hash IS NOT NULL",
         &look.folded},
        {"SELECT user FROM name_readings JOIN users ON users.id = user WHERE capitals = ?1 "
         "AND users.name = name_readings.name AND user != ?2 AND NOT guest AND secret_hash IS NOT NULL",
         &look.capitals},
        {"SELECT user FROM name_readings JOIN users ON users.id = user WHERE raised = ?1 "
         "AND users.name = name_readings.name AND user != ?2 AND NOT guest AND secret_hash IS NOT NULL",
         &look.raised},
    };
    return std::ranges::any_of(
        alike, [&](const auto& query) { return call.db.text(query.first, *query.second, userId).has_value(); });
}

// The guest of the device that logs in. One that has not signed in yet is its device's all the same: the first to
// show an id owns it.
void joinGuest(Call& call, const Value& guest, const std::string& userId) {
    const std::string guestId = textOf(guest, "id");
    if (guestId == userId) return;
    Credentials credentials = credentialsIn(call, guest);
    if (credentials == Credentials::Unknown) {
        requireRoom(call);
        addUser(call, guestId, textOf(guest, "secret"), true);
        credentials = Credentials::Valid;
    }
    if (credentials == Credentials::Valid) {
        joinDevice(call, userId, guestId);
    }
}

Value registerUser(Call& call, const Value& request) {
    std::string userId = textOf(request, "id");
    const std::string secret = textOf(request, "secret");
    const std::string name = cleanName(textOf(request, "name"));
    if (name.empty()) refuse("A name is needed.");
    const std::string token = textOf(request, "recovery");
    const Value& guest = recordOf(request, "guest");
    const std::string tokenHash = token.size() >= SHORTEST_TOKEN ? Digest::sha256Hex(token) : "";
    if (credentialsIn(call, request) == Credentials::Unknown) {
        if (const std::optional<std::string> lost = userToRecover(call, tokenHash)) {
            userId = *lost;
            replaceSecret(call, userId, secret);
        } else {
            requireRoom(call);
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
        // The newest last, as a replaced row takes a new rowid after the others.
        call.db.run("INSERT OR REPLACE INTO recoveries (token_hash, user) VALUES (?, ?)", tokenHash, userId);
        call.db.run(R"(DELETE FROM recoveries WHERE rowid IN (
                           SELECT rowid FROM recoveries WHERE user = ? ORDER BY rowid DESC LIMIT -1 OFFSET ?))",
                    userId, RECOVERY_TOKENS_KEPT);
    }

    setName(call, userId, name);
    joinGuest(call, guest, userId);
    return Value::Object{{"user", userObject(call, userId)}};
}

// Needs no account, as the leaderboards that it puts names to do not.
Value lookUpUsers(Call& call, const Value& request) {
    const Value::Array& ids = listOf(request, "ids");
    if (std::ssize(ids) > MOST_USERS_IN_AN_ANSWER) refuse("Too many users were asked for.");
    Value::Array users;
    for (const Value& id : ids) {
        if (Value user = userObject(call, textOf(id)); user.isSet()) users.push_back(std::move(user));
    }
    return Value::Object{{"users", std::move(users)}};
}

// A page at a time, in the order of the ids, each page naming the id that the next one follows. The named users lead,
// by their own index from that id on, so that a page reads its own users and no guest: most players never take a
// name. A client that asks for no page gets the first one.
Value listFriends(Call& call, const Value& request) {
    requireUser(call, request);
    Value::Array friends;
    std::string last;
    bool more = false;
    for (auto row = call.db.query(R"(SELECT users.id FROM users CROSS JOIN accounts ON users.id = user
                                     WHERE name != '' AND users.id > ?3 AND users.id != ?1
                                     AND EXISTS (SELECT 1 FROM users WHERE id = ?1 AND NOT guest)
                                     ORDER BY users.id LIMIT ?2)",
                                  textOf(request, "id"), MOST_USERS_IN_AN_ANSWER + 1, textOf(request, "after"));
         row.executeStep();) {
        if (std::ssize(friends) == MOST_USERS_IN_AN_ANSWER) {
            more = true;
            break;
        }
        last = row.getColumn(0).getString();
        friends.push_back(userObject(call, last));
    }
    Value answer = Value::Object{{"friends", std::move(friends)}};
    if (more) answer.set("next", last);
    return answer;
}

} // namespace

void addSocial(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS recoveries (token_hash TEXT PRIMARY KEY, user TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS recoveries_by_user ON recoveries (user);
        CREATE TABLE IF NOT EXISTS name_keys (user TEXT PRIMARY KEY, key TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS name_keys_by_key ON name_keys (key);
        CREATE TABLE IF NOT EXISTS name_looks (user TEXT PRIMARY KEY, name TEXT NOT NULL, look TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS name_looks_by_look ON name_looks (look);
        CREATE TABLE IF NOT EXISTS name_sights (
            user TEXT PRIMARY KEY, name TEXT NOT NULL, typed TEXT NOT NULL, folded TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS name_sights_by_typed ON name_sights (typed);
        CREATE INDEX IF NOT EXISTS name_sights_by_folded ON name_sights (folded);
        CREATE TABLE IF NOT EXISTS name_readings (user TEXT PRIMARY KEY, name TEXT NOT NULL, typed TEXT NOT NULL,
            folded TEXT NOT NULL, capitals TEXT NOT NULL, raised TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS name_readings_by_typed ON name_readings (typed);
        CREATE INDEX IF NOT EXISTS name_readings_by_folded ON name_readings (folded);
        CREATE INDEX IF NOT EXISTS name_readings_by_capitals ON name_readings (capitals);
        CREATE INDEX IF NOT EXISTS name_readings_by_raised ON name_readings (raised);
        CREATE INDEX IF NOT EXISTS users_named ON users (id) WHERE name != '')");
    registry.onStart.add(addMissingKeys);
    registry.social["register"] = registerUser;
    registry.social["users"] = lookUpUsers;
    registry.social["friends"] = listFriends;
}

} // namespace server
