// Signing in. A device makes up its user's id and secret; the first to present an id owns it.
#include "server/features/Accounts.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/Digest.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/player.pb.h"
#include "server/Call.h"
#include "server/Database.h"
#include "server/features/Features.h"
#include "server/features/Results.h"

namespace server {
namespace {

constexpr size_t LONGEST_USER_ID = 64;
constexpr const char* NO_USER_ID = "0"; // What a client without any user calls itself.

bool isUserId(const std::string& text) {
    const auto allowed = [](unsigned char letter) { return std::isalnum(letter) || letter == '-' || letter == '_'; };
    return !text.empty() && text.size() <= LONGEST_USER_ID && text != NO_USER_ID && std::ranges::all_of(text, allowed);
}

// Secrets are random, never chosen by a person, so a fast hash is enough.
std::string hashOf(const std::string& owner, const std::string& secret) {
    return Digest::sha256Hex(owner + ":" + secret);
}

std::string hashOfKey(uint32_t sessionId, uint32_t sessionKey) {
    return hashOf(std::to_string(sessionId), std::to_string(sessionKey));
}

bool isSameHash(const std::string& stored, const std::string& given) {
    return stored.size() == given.size() && CRYPTO_memcmp(stored.data(), given.data(), given.size()) == 0;
}

// The account's number keeps it unique.
// The words that tags are made of, two of which and the account's number make one.
constexpr const char* TAG_WORDS = "tags.json";
// Longer than any tag that the words make.
constexpr size_t LONGEST_TAG = 64;

std::string makeTag(const Value& words, int playerId) {
    const auto pick = [playerId](const Value& list) {
        return list.at(static_cast<size_t>(playerId) % list.size()).asString();
    };
    return pick(words["first"]) + pick(words["second"]) + std::to_string(playerId);
}

int addAccount(Call& call, const std::string& userId) {
    return static_cast<int>(call.db.insert("INSERT INTO accounts (id, user, created) VALUES (?, ?, ?)",
                                           idToMake(call.db, "accounts"), userId, call.now));
}

// An account's id is also its session's, which the client sends back in 32 bits without a sign; 0 is no session.
bool isSessionId(int64_t id) {
    return id >= 1 && id <= MOST_CARRIED_ID;
}

// An account whose id a damage left past what a session carries: read in 32 bits, it would be another player's. Its
// user, once it is gone, signs in to a new account.
void setAsideAccount(Call& call, int64_t id, const std::string& userId) {
    setAside(call, "accounts", id, 0, userId, fmt::format("account {} of user {}", id, Text::left(userId, 64)),
             fmt::format("its id {} is past what a session carries", id),
             [id](Call& in) { in.db.run("DELETE FROM accounts WHERE id = ?", id); });
}

// Only a guest whose secret the user has shown, when registering, is handed over.
std::optional<int> inheritAccount(Call& call, const std::string& userId, const std::string& oldUserId) {
    call.db.run(R"(UPDATE accounts SET user = ?1 WHERE user = ?2
                   AND EXISTS (SELECT 1 FROM users WHERE id = ?1 AND former_guest = ?2)
                   AND EXISTS (SELECT 1 FROM users WHERE id = ?2 AND guest))",
                userId, oldUserId);
    return findPlayer(call, userId);
}

msg::SignInReply refuse(const char* reason) {
    msg::SignInReply reply;
    reply.set_reason(reason);
    return reply;
}

// Which server this is: the same for as long as its data folder lasts, a database made anew after damage included,
// so that a device knows its own server again behind another address.
std::optional<std::string> identityOfServer(Call& call);

msg::SignInReply openSession(Call& call, int playerId) {
    const Bytes random = Digest::secretBytes(sizeof(uint32_t));
    const uint32_t key = ByteReader(random, Endian::Big).readUint32();
    call.db.run("UPDATE accounts SET key_hash = ? WHERE id = ?", hashOfKey(static_cast<uint32_t>(playerId), key),
                playerId);
    call.actAs(playerId);
    call.registry.onSignIn(call);

    msg::SignInReply reply;
    reply.set_success(true);
    reply.set_session_id(playerId);
    reply.set_session_key(static_cast<int32_t>(key));
    if (const std::optional<std::string> identity = identityOfServer(call)) reply.set_server(*identity);
    return reply;
}

// The server's name for itself is kept in a file beside its database as well, which outlives a database that is
// damaged together with its copy: the one made anew takes the name again.
constexpr const char* IDENTITY_FILE = "server.identity";
constexpr size_t IDENTITY_LENGTH = 32;

bool isIdentity(const std::string& text) {
    return text.size() == IDENTITY_LENGTH && std::ranges::all_of(text, [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

constexpr const char* NAMED = "SELECT id FROM server_identity WHERE only = 1";

// Read by what it is: a name that a damage left as anything else is none.
std::optional<std::string> identityOfServer(Call& call) {
    std::optional<std::string> named = call.db.text(NAMED);
    return named && isIdentity(*named) ? named : std::nullopt;
}

void keepIdentity(Call& call, const std::filesystem::path& folder) {
    std::string kept;
    if (!folder.empty()) {
        // Its first line, of no more than a name and its end: a damaged file may be of any length.
        std::ifstream file(folder / IDENTITY_FILE, std::ios::binary);
        std::string head(IDENTITY_LENGTH + 1, '\0');
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        if (head.size() == IDENTITY_LENGTH + 1 && head.back() == '\n') head.pop_back();
        if (isIdentity(head)) kept = head;
    }
    // One that a damage left as something else is set aside, and made anew as a lost one is.
    if (const std::optional<std::string> named = call.db.text(NAMED); named && !isIdentity(*named)) {
        setAside(
            call, "server_identity", 1, 0, *named, "the server's name",
            fmt::format("it is {} bytes long, not a name of {} hexadecimal digits", named->size(), IDENTITY_LENGTH),
            [](Call& in) { in.db.run("DELETE FROM server_identity WHERE only = 1"); });
    }
    if (!call.db.text(NAMED)) {
        call.db.run("INSERT INTO server_identity (only, id) VALUES (1, coalesce(?, lower(hex(randomblob(16)))))",
                    kept.empty() ? std::optional<std::string>() : std::optional<std::string>(kept));
    }
    const std::string identity = call.db.text(NAMED).value_or("");
    if (folder.empty() || identity == kept) return;
    // On the disk before it takes its place: a crash of the machine leaves the name, never an empty file.
    if (!replaceFile(folder / IDENTITY_FILE, identity + '\n', true)) {
        Log::warning("The server's name cannot be kept beside its database; a database made anew would take another");
    }
}

msg::SignInReply signIn(Call& call, const msg::SignIn& request) {
    if (request.method() != msg::SignIn::ZEZE) return refuse("This server offers no such way to sign in.");
    const std::string& userId = request.fbuid();
    const Credentials credentials = checkCredentials(call, userId, request.auth_key());
    if (credentials == Credentials::Wrong) return refuse("The account's details were not accepted.");

    std::optional<int> playerId = findPlayer(call, userId);
    if (!playerId) playerId = inheritAccount(call, userId, request.old_zeze_id());
    if (!playerId) {
        if (request.guest() && !request.create_guest_account()) return refuse("This guest has no account yet.");
        if (!call.mayAddAccount()) return refuse(Call::TOO_MANY_NEW);
        if (credentials == Credentials::Unknown) addUser(call, userId, request.auth_key(), request.guest());
        playerId = addAccount(call, userId);
        call.actAs(*playerId);
        call.registry.onNewAccount(call);
    }
    return openSession(call, *playerId);
}

} // namespace

Identity identityOf(Call& call, int playerId) {
    // The flag as the boards' and friend lists' statements take it, a number past 32 bits or a fraction for a guest.
    auto row = call.db.query(R"(SELECT user, name, tag, NOT guest, secret_hash IS NULL
                                FROM accounts JOIN users ON users.id = user WHERE accounts.id = ?)",
                             playerId);
    if (!row.executeStep()) return {};
    Identity identity{row.getColumn(0).getString(), row.getColumn(1).getString(), row.getColumn(2).getString(),
                      row.getColumn(3).getInt() == 0, row.getColumn(4).getInt() != 0};
    identity.tag = servableTag(call, playerId, std::move(identity.tag));
    return identity;
}

std::string servableTag(Call& call, int playerId, std::string stored) {
    std::optional<std::string> fault = faultOfName(stored);
    if (stored.size() > LONGEST_TAG) {
        fault = fmt::format("it is {} bytes long, beyond the {} of a tag", stored.size(), LONGEST_TAG);
    }
    if (!fault) return stored;
    const std::string made = makeTag(call.registry.readData(TAG_WORDS), playerId);
    setAside(call, "accounts", playerId, playerId, stored, fmt::format("the tag of account {}", playerId), *fault,
             [playerId, made](Call& in) { in.db.run("UPDATE accounts SET tag = ? WHERE id = ?", made, playerId); });
    return made;
}

std::optional<std::string> faultOfName(const std::string& name) {
    if (Text::encode(Text::decode(name)) != name) return "it holds bytes that are not UTF-8";
    for (const char32_t character : Text::decode(name)) {
        if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
            return fmt::format("it holds the control character U+{:04X}", static_cast<uint32_t>(character));
        }
    }
    return std::nullopt;
}

msg::UserID publicId(Call& call, int playerId) {
    const Identity identity = identityOf(call, playerId);
    msg::UserID id;
    id.set_user_id(identity.guest ? identity.tag : identity.userId);
    id.set_user_id_type(identity.guest ? msg::UserID::WIZZLETAG : msg::UserID::ZEZEID);
    return id;
}

std::optional<int> findPlayer(Call& call, const std::string& userId) {
    const std::optional<int64_t> id = call.db.number("SELECT id FROM accounts WHERE user = ?", userId);
    if (!id) return std::nullopt;
    if (isSessionId(*id)) return static_cast<int>(*id);
    setAsideAccount(call, *id, userId);
    return std::nullopt;
}

std::optional<int> playerOfAccount(Call& call, int64_t id, const std::string& userId) {
    if (isSessionId(id)) return static_cast<int>(id);
    setAsideAccount(call, id, userId);
    return std::nullopt;
}

std::string namesAccount(std::string_view player) {
    return fmt::format("EXISTS (SELECT 1 FROM accounts WHERE accounts.id = {})", player);
}

std::string pastThePlayers(std::string_view player) {
    return fmt::format("NOT (typeof({0}) = 'integer' AND {0} BETWEEN 1 AND {1})", player, MOST_CARRIED_ID);
}

std::string notesOfDamagedRows(std::string_view table, std::string_view key, std::string_view who,
                               std::string_view index, std::string_view unsound) {
    return fmt::format(R"(
        CREATE INDEX IF NOT EXISTS {6} ON {0} ({1}) WHERE {3};
        CREATE TABLE IF NOT EXISTS {0}_unnamed (
            {1} INTEGER, player, PRIMARY KEY ({1}, player)) WITHOUT ROWID;
        INSERT OR IGNORE INTO {0}_unnamed
            SELECT {1}, player
            FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema
                                             WHERE type = 'trigger' AND name = '{0}_of_unnamed_{2}'))
            CROSS JOIN {0} WHERE NOT {4};
        CREATE TRIGGER IF NOT EXISTS {0}_of_unnamed_{2} AFTER INSERT ON {0}
        WHEN NOT {5} BEGIN
            INSERT OR IGNORE INTO {0}_unnamed VALUES (NEW.{1}, NEW.player);
        END;
        CREATE TRIGGER IF NOT EXISTS {0}_of_renamed_{2} AFTER UPDATE OF {1}, player ON {0}
        WHEN NOT {5} BEGIN
            INSERT OR IGNORE INTO {0}_unnamed VALUES (NEW.{1}, NEW.player);
        END)",
                       table, key, who, unsound, namesAccount(fmt::format("{}.player", table)),
                       namesAccount("NEW.player"), index);
}

int addComputerPlayer(Call& call, const std::string& userId, const std::string& name, const std::string& picture) {
    call.db.run("REPLACE INTO users (id, name, picture, guest) VALUES (?, ?, ?, 0)", userId, name, picture);
    const std::optional<int> known = findPlayer(call, userId);
    return known ? *known : addAccount(call, userId);
}

Credentials checkCredentials(Call& call, const std::string& userId, const std::string& secret) {
    if (!isUserId(userId) || secret.empty()) return Credentials::Wrong;
    const auto stored = call.db.text("SELECT coalesce(secret_hash, '') FROM users WHERE id = ?", userId);
    if (!stored) return Credentials::Unknown;
    return isSameHash(*stored, hashOf(userId, secret)) ? Credentials::Valid : Credentials::Wrong;
}

void addUser(Call& call, const std::string& userId, const std::string& secret, bool guest) {
    call.db.run("INSERT INTO users (id, secret_hash, guest) VALUES (?, ?, ?)", userId, hashOf(userId, secret), guest);
}

void replaceSecret(Call& call, const std::string& userId, const std::string& secret) {
    call.db.run("UPDATE users SET secret_hash = ? WHERE id = ?", hashOf(userId, secret), userId);
}

KeyFound checkSessionKey(Call& call, uint32_t sessionId, uint32_t sessionKey) {
    const std::string given = hashOfKey(sessionId, sessionKey);
    const auto stored = call.db.text("SELECT coalesce(key_hash, '') FROM accounts WHERE id = ?", sessionId);
    const bool right = isSameHash(stored.value_or(std::string(given.size(), ' ')), given);
    return !stored ? KeyFound::NoSession : right ? KeyFound::Right : KeyFound::Wrong;
}

std::vector<int> accountsOfSameDevice(Call& call, int playerId) {
    // The devices of a guest are itself; those of a named user, every one that it was ever registered from, so that
    // handing it on to another device takes along what the device before was paid. A named user that never showed a
    // guest stands alone.
    std::vector<std::pair<int64_t, std::string>> found;
    std::vector<int> others;
    for (auto row = call.db.query(R"(WITH me AS (SELECT users.id AS user, users.guest AS guest
                                                 FROM accounts JOIN users ON users.id = user WHERE accounts.id = ?1),
                                     devices AS (SELECT user AS id FROM me
                                                 WHERE guest OR NOT EXISTS (SELECT 1 FROM device_users, me
                                                                            WHERE device_users.user = me.user)
                                                 UNION SELECT device FROM device_users, me
                                                 WHERE NOT me.guest AND device_users.user = me.user),
                                     kin AS (SELECT id FROM devices
                                             UNION SELECT user FROM device_users WHERE device IN devices)
                                     SELECT accounts.id, user FROM accounts WHERE user IN kin AND accounts.id != ?1)",
                                  playerId);
         row.executeStep();) {
        found.emplace_back(row.getColumn(0).getInt64(), row.getColumn(1).getString());
    }
    for (const auto& [id, userId] : found) {
        if (const std::optional<int> other = playerOfAccount(call, id, userId)) others.push_back(*other);
    }
    return others;
}

void joinDevice(Call& call, const std::string& userId, const std::string& guestId) {
    call.db.run("UPDATE users SET former_guest = ?1 WHERE id = ?2", guestId, userId);
    call.db.run("INSERT OR IGNORE INTO device_users (device, user) VALUES (?1, ?2)", guestId, userId);
}

int starsOfDeviceBefore(Call& call, const Game& game) {
    int best = game.starsBefore;
    for (const int other : accountsOfSameDevice(call, call.player().id)) {
        best = std::max(best, bestResult(call, other, game.holeId, game.time).stars);
    }
    return best;
}

void addAccounts(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS users (
            id TEXT PRIMARY KEY, secret_hash TEXT, guest INTEGER NOT NULL, name TEXT NOT NULL DEFAULT '',
            picture TEXT NOT NULL DEFAULT '', former_guest TEXT);
        CREATE TABLE IF NOT EXISTS accounts (
            id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT NOT NULL UNIQUE, created INTEGER NOT NULL,
            tag TEXT NOT NULL DEFAULT '', key_hash TEXT);
        CREATE INDEX IF NOT EXISTS users_by_former_guest ON users (former_guest);
        CREATE INDEX IF NOT EXISTS users_by_name ON users (lower(name));
        CREATE TABLE IF NOT EXISTS device_users (
            device TEXT NOT NULL, user TEXT NOT NULL, PRIMARY KEY (device, user)) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS device_users_by_user ON device_users (user);
        INSERT OR IGNORE INTO device_users (device, user)
            SELECT former_guest, id FROM users WHERE former_guest IS NOT NULL AND NOT guest;
        CREATE TABLE IF NOT EXISTS server_identity (only INTEGER PRIMARY KEY CHECK (only = 1), id TEXT NOT NULL))");

    registry.onStart.add([folder = registry.options.dataFolder](Call& call) { keepIdentity(call, folder); });
    registry.handle<msg::SignIn>(signIn, Access::Anyone);
    registry.handle<msg::GetServerIdentity>(
        [](Call& call, const msg::GetServerIdentity&) {
            msg::GetServerIdentityReply reply;
            if (const std::optional<std::string> identity = identityOfServer(call)) reply.set_server(*identity);
            return reply;
        },
        Access::Anyone);
    registry.onNewAccount.add([words = registry.readData(TAG_WORDS)](Call& call) {
        const int id = call.player().id;
        call.db.run("UPDATE accounts SET tag = ? WHERE id = ?", makeTag(words, id), id);
    });
    registry.onPlayerInfo.add(
        [](Call& call, msg::PlayerInfo& info) { info.set_wizzle_tag(identityOf(call, call.player().id).tag); });
}

} // namespace server
