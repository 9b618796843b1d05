// Who is playing: the users of the social-login service, their game accounts and their sessions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Guard.h"

namespace msg {
class UserID;
}

namespace server {

class Call;

// A player is known to other players by `userId`, and to this server's tables by the account's id.
struct Identity {
    std::string userId;
    std::string name; // Empty until the player has logged in.
    std::string tag;  // The public name of a guest.
    bool guest = true;
    bool computer = false;
};

Identity identityOf(Call& call, int playerId);
// The account's tag as stored, or, where a damage that the database did not see has left one longer than any tag that
// is made, that one set aside and the account's own made again.
std::string servableTag(Call& call, int playerId, std::string stored);
// As other players may see it: a guest's tag, or else the user id.
msg::UserID publicId(Call& call, int playerId);
std::optional<int> findPlayer(Call& call, const std::string& userId);
// The player of a stored account's id, or none for one past what a session carries, which is then set aside.
std::optional<int> playerOfAccount(Call& call, int64_t id, const std::string& userId);
// Whether the column of a stored record's player names an account, as a term of the statement that reads the record,
// which finds it by the accounts' index: one that names none, as a damage may leave it, is set aside by its reader
// rather than listed, summed or paid.
std::string namesAccount(std::string_view player);
// Whether the column of a stored record's player lies past the ids of players, a whole number from 1 to the largest
// int, as a damage may leave it though it names an account, whose id a damage may have left there too: for a partial
// index by which a board finds such rows wherever they sort, to set them aside by the player as stored.
std::string pastThePlayers(std::string_view player);
// The tables, index and triggers by which a board's table finds its own damaged rows wherever they sort, without
// reading the rest of it: rows whose players are no accounts, as a tool beside the server or a damage may write them,
// noted in `TABLE_unnamed` as they are written (and once, as an older database opens, for those written before), and
// rows that `unsound` holds, by the partial index `index` on `key`. `who` names the player in the triggers.
std::string notesOfDamagedRows(std::string_view table, std::string_view key, std::string_view who,
                               std::string_view index, std::string_view unsound);
// Why a stored name or tag is not served: a control character (a NUL, a new line) or bytes that are not UTF-8, which
// no name that the server takes holds; none for one that may be served.
std::optional<std::string> faultOfName(const std::string& name);

// A user and account that nobody can sign in to; returns the account, which may exist already.
// `picture` is the name of a file that is served under /assets/.
int addComputerPlayer(Call& call, const std::string& userId, const std::string& name, const std::string& picture);

enum class Credentials { Valid, Unknown, Wrong };

// Ids and secrets that no user could have are Wrong.
Credentials checkCredentials(Call& call, const std::string& userId, const std::string& secret);
void addUser(Call& call, const std::string& userId, const std::string& secret, bool guest);
// The old secret stops working.
void replaceSecret(Call& call, const std::string& userId, const std::string& secret);

// Whether the key is the session's, or no account has that number: found out the same way, in the same time.
KeyFound checkSessionKey(Call& call, uint32_t sessionId, uint32_t sessionKey);

// The other accounts of the devices that this account's user has belonged to. A device is its guest: the id and
// secret that it made on its first run. A named user belongs to the guest whose secret it showed when it last logged
// in, and stays kin to each guest that it showed before; one that never showed a guest stands alone. What a device was
// paid for under one account is not paid again under another, nor on a device that the user is handed on to.
std::vector<int> accountsOfSameDevice(Call& call, int playerId);

// The named user now belongs to the device of this guest, and stays kin to it.
void joinDevice(Call& call, const std::string& userId, const std::string& guestId);

struct Game;
// The most stars that the device held on the game's hole before it ended, under this account or another: what was
// paid or counted for those is not paid or counted again.
int starsOfDeviceBefore(Call& call, const Game& game);

} // namespace server
