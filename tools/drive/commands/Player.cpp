// Commands about who is playing.
#include "base/Numbers.h"
#include "base/Text.h"
#include "drive/Script.h"
#include "drive/session/Scene.h"
#include "drive/session/SignedIn.h"
#include "messages/Meanings.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Files.h"
#include "server/Database.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iostream>
#include <map>
#include <set>

namespace drive {
namespace {

// The items that a store sells, by id.
constexpr int FIRST_PREMIUM_ITEM = 1001;
constexpr int LAST_PREMIUM_ITEM = 1016;

void giveItem(Session& session, const Arguments& arguments) {
    server::Database(platform::Files::dataDir() / "server")
        .run("REPLACE INTO inventory SELECT id, ?, ? FROM accounts", arguments.whole(0, Meaning::ID),
             arguments.whole(1, Meaning::TOKENS));
    const auto arrived = std::make_shared<bool>(false);
    ServerGate::sendMessage(msg::GetPlayerInfo(), [arrived](const ServerError*, const msg::GetPlayerInfoReply* reply) {
        if (reply) PlayerItems::updateFromPlayerInfo(reply->player_info());
        *arrived = reply != nullptr;
    });
    if (!session.waitUntil([arrived] { return *arrived; }, 10))
        throw Failure("the player has no account on the server");
}

void forgetLessons(Session&, const Arguments&) {
    using namespace Settings;
    for (const int bit : {TUTORIAL_SAND, TUTORIAL_WATER, TUTORIAL_ROUGH, TUTORIAL_CRABGRASS, TUTORIAL_GREATSHOT,
                          TUTORIAL_STORE, TUTORIAL_FREE_POWERUP, TUTORIAL_FREE_POWERUP_OVERFLOW}) {
        TutorialBits &= ~(1u << bit);
    }
}

// Tokens, lives, tickets and the tournament's free hole, then every item that either side holds: the server's list,
// and the power-ups, which the player may hold without the server's knowing. What was bought and not yet reported
// stays on the device beside the server's word: the tokens that paid in escrow, a refill's tickets until its report.
std::vector<int> balances(const msg::PlayerInfo& info) {
    std::set<int> items;
    for (const auto& item : info.inventory()) items.insert(item.item_id());
    for (int item = PremiumItems::ITEMID_RUDORODA; item <= PremiumItems::ITEMID_BULLSEYE; ++item) items.insert(item);
    std::vector<int> counts{PlayerItems::getTokens(), PlayerItems::getLives(), PlayerItems::getTickets(),
                            PlayerItems::getFreeHoleID()};
    for (const int item : items) counts.push_back(PlayerItems::getInventoryItemCount(item));
    return counts;
}

std::optional<double> shownNumber(const Scene& scene, const char* counter);

// The tokens and lives that the top bar shows, once its counters have come to rest, are those that the game holds:
// what the server answers below is the game's own, and the player sees only the counters.
void expectCountersShowBalances(Session& session) {
    const auto shownAsHeld = [](std::string* told) {
        const Scene scene;
        const std::optional<double> tokens = shownNumber(scene, "tokensCount");
        const std::optional<double> lives = shownNumber(scene, "livesCount");
        const std::optional<double> stars = shownNumber(scene, "starsCount");
        const bool agree = (!tokens || *tokens == PlayerItems::getTokens()) &&
                           (!lives || *lives == PlayerItems::getLives()) &&
                           (!stars || *stars == PlayerItems::getTotalStars());
        const auto shown = [](const std::optional<double>& count) {
            return count ? fmt::format("{}", *count) : std::string("no");
        };
        if (told && !agree) {
            *told = fmt::format("the top bar shows {} tokens, {} lives and {} stars, the game holds {}, {} and {}",
                                shown(tokens), shown(lives), shown(stars), PlayerItems::getTokens(),
                                PlayerItems::getLives(), PlayerItems::getTotalStars());
        }
        return agree;
    };
    if (session.waitUntil([&] { return shownAsHeld(nullptr); }, 10)) return;
    std::string told;
    shownAsHeld(&told);
    throw Failure(told);
}

void expectBalances(Session& session, const Arguments&) {
    expectCountersShowBalances(session);
    const auto agreed = std::make_shared<std::optional<bool>>();
    const auto told = std::make_shared<std::string>("no answer from the server");
    ServerGate::sendMessage(
        msg::GetPlayerInfo(), [agreed, told](const ServerError* error, const msg::GetPlayerInfoReply* reply) {
            if (!reply) {
                if (error) *told = fmt::format("the request failed: {} {}", error->type, error->text);
                return;
            }
            const std::vector<int> own = balances(reply->player_info());
            PlayerItems::updateFromPlayerInfo(reply->player_info());
            const std::vector<int> server = balances(reply->player_info());
            *agreed = own == server;
            *told = fmt::format("the player has {}, the server {}", fmt::join(own, " "), fmt::join(server, " "));
        });
    if (!session.waitUntil([agreed] { return agreed->has_value(); }, 10) || !agreed->value_or(false))
        throw Failure("the server has other balances: " + *told);
}

// Once the uploads that are due have gone, every hole of the map that the player has stars for, and only those, with
// as many. The server's data folder is the game's own, unless given for a server that runs apart.
// The player is the one account that has signed in; the server's own players never do.
void expectResults(Session& session, const Arguments& arguments) {
    session.waitUntil([] { return !TolvanePelmo::SyncOfflinePlaySent; }, 10);
    std::map<int, int> server;
    server::Database database(arguments.size() > 0 ? platform::Path(arguments.text(0))
                                                   : platform::Files::dataDir() / "server");
    // Players who took turns on this computer each keep their own results: only the signed-in one's count.
    const int64_t player = signedInPlayer(session);
    SQLite::Statement rows(database.connection(),
                           "SELECT hole, max(stars) FROM results WHERE player = ? AND stars > 0 AND hole <= ? "
                           "GROUP BY hole");
    rows.bind(1, player);
    rows.bind(2, MapCourses::MaxHoleID);
    while (rows.executeStep()) server[rows.getColumn(0).getInt()] = rows.getColumn(1).getInt();
    std::map<int, int> own;
    for (int hole = 1; hole <= PlayerItems::getCurrentHoleID(); ++hole) {
        if (const int stars = PlayerItems::getHoleStars(hole); stars > 0) own[hole] = stars;
    }
    if (own.empty() || server != own) {
        throw Failure(fmt::format("the server holds stars for {} holes, the player for {}", server.size(), own.size()));
    }
}

// One line that a harness can compare between runs: what the player owns and keeps and has won, then what the top bar
// shows ("-" while it is hidden).
void printState(Session&, const Arguments&) {
    int stars = 0;
    int holes = 0;
    for (int hole = 1; hole <= PlayerItems::getCurrentHoleID(); ++hole) {
        const int won = PlayerItems::getHoleStars(hole);
        stars += won;
        holes += won > 0 ? 1 : 0;
    }
    std::vector<std::string> items;
    for (int item = FIRST_PREMIUM_ITEM; item <= LAST_PREMIUM_ITEM; ++item) {
        // The free units that a hole hands out are its own, and no store keeps them.
        if (const int count = PlayerItems::getInventoryItemPurchasedCount(item); count != 0)
            items.push_back(fmt::format("{}:{}", item, count));
    }
    const Scene scene;
    const auto shown = [&scene](const char* counter) {
        const Element* element = scene.find(counter);
        return element && !element->text.empty() ? element->text : std::string("-");
    };
    std::cout << fmt::format("state tokens={} lives={} stars={} holes={} items={} shown={}/{}\n",
                             PlayerItems::getTokens(), PlayerItems::getLives(), stars, holes,
                             items.empty() ? "-" : fmt::format("{}", fmt::join(items, ",")), shown("tokensCount"),
                             shown("livesCount"))
              << std::flush;
}

// The whole number that a counter of the top bar shows, without its separators; nothing while it is hidden or shows
// words.
std::optional<double> shownNumber(const Scene& scene, const char* counter) {
    const Element* element = scene.find(counter);
    if (!element) return std::nullopt;
    std::string digits;
    for (const char letter : element->text) {
        if (letter != ',' && letter != '.' && letter != ' ') digits += letter;
    }
    return parseNumber(digits);
}

// The name of the nearest element above that has one, to say where a text shows.
std::string parentName(const Scene& scene, const Element& element) {
    for (auto at = element.parent; at; at = scene.elements()[*at].parent) {
        if (!scene.elements()[*at].name.empty()) return scene.elements()[*at].name;
    }
    return "the stage";
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isWordCharacter(char character) {
    return isDigit(character) || (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           character == '_';
}

// Whether the text holds the word at that place, in any case when `anyCase`, ending there.
bool wordAt(std::string_view text, size_t at, std::string_view word, bool anyCase) {
    if (text.size() - at < word.size()) return false;
    for (size_t index = 0; index < word.size(); ++index) {
        const char given = text[at + index];
        const char lower = given >= 'A' && given <= 'Z' ? static_cast<char>(given - 'A' + 'a') : given;
        if (given != word[index] && (!anyCase || lower != word[index])) return false;
    }
    return at + word.size() == text.size() || !isWordCharacter(text[at + word.size()]);
}

// What a text on the screen says that no number from outside can mean: a count, a place, a score or a time below
// none, or a countdown longer than the year that any of them spans. The words are those of the English strings. One
// pass over the text, however long.
std::optional<std::string> meaninglessIn(const std::string& text) {
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        const bool afterWord = at > 0 && (isWordCharacter(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == ':' ||
                                          text[at - 1] == '-');
        if (text[at] == '-' && isDigit(text[at + 1]) && !afterWord) return "below none";
    }
    for (size_t at = 0; at < text.size();) {
        if (!isDigit(text[at])) {
            ++at;
            continue;
        }
        while (at < text.size() && isDigit(text[at])) ++at;
        if (at < text.size() && text[at] == ' ' &&
            (wordAt(text, at + 1, "YEARS", false) || wordAt(text, at + 1, "YEAR", false)))
            return "a countdown of years";
    }
    // Only the first count of days, as it is written, with its commas.
    for (size_t at = 0; at < text.size();) {
        if (!isDigit(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && (isDigit(text[end]) || text[end] == ',')) ++end;
        if (end < text.size() && text[end] == ' ' && wordAt(text, end + 1, "days", true)) {
            const double days = parseNumber(Text::replaceAll(text.substr(at, end - at), ",", "")).value_or(0);
            if (days > 366) return "a countdown of more than a year";
            return std::nullopt;
        }
        at = end;
    }
    return std::nullopt;
}

// What the screens show of the player, each within what it can mean there, whatever a server has said: tokens and
// lives on the top bar, stars on the map, the day of every daily label from the first, and no text that shows what no
// number can mean.
void expectShownInRange(Session&, const Arguments&) {
    const Scene scene;
    std::vector<std::string> faults;
    const auto within = [&](const char* what, std::optional<double> value, Meaning::Range range) {
        if (value && !range.holds(*value)) faults.push_back(fmt::format("{} {}", what, *value));
    };
    // What the player has bought or won here and not yet reported lies on top of what the server counts.
    const double tokensHere = std::max(PlayerItems::getEscrowTokens(), 0);
    const double livesHere = std::max(PlayerItems::getLivesEscrow(), 0);
    const Meaning::Range tokens = {0, Meaning::TOKENS.highest + tokensHere};
    const Meaning::Range lives = {0, Meaning::LIVES.highest + livesHere};
    const Meaning::Range stars = {0, Meaning::STARS_OF_A_HOLE * static_cast<double>(MapCourses::MaxHoleID)};
    within("tokens", PlayerItems::getTokens(), tokens);
    within("shown tokens", shownNumber(scene, "tokensCount"), tokens);
    within("lives", PlayerItems::getLives(), lives);
    within("shown lives", shownNumber(scene, "livesCount"), lives);
    within("stars", PlayerItems::getTotalStars(), stars);
    within("shown stars", shownNumber(scene, "starsCount"), stars);
    within("day", Daily::dailyTally + 1.0, Meaning::DAY);
    for (const Element& element : scene.elements()) {
        for (const std::string_view label : {"DAY ", "DAILY - DAY "}) {
            if (!element.text.starts_with(label)) continue;
            within("shown day", parseNumber(element.text.substr(label.size())), Meaning::DAY);
        }
        if (const auto fault = meaninglessIn(element.text))
            faults.push_back(
                fmt::format("{} \"{}\" under {}, {}", element.name, element.text, parentName(scene, element), *fault));
    }
    if (!faults.empty())
        throw Failure("the screens show what cannot be: " + fmt::format("{}", fmt::join(faults, ", ")));
    std::cout << fmt::format("shown tokens={} lives={} stars={} day={}\n", PlayerItems::getTokens(),
                             PlayerItems::getLives(), PlayerItems::getTotalStars(), Daily::dailyTally + 1)
              << std::flush;
}

void expectAvatar(Session& session, const Arguments& arguments) {
    const int hole = arguments.whole(0, Meaning::PROGRESSION_HOLE);
    const auto there = [hole] {
        return NewMapManager::instance() && NewMapManager::instance()->holeidPlayer() == hole;
    };
    if (!session.waitUntil(there, 10)) throw Failure("the avatar stands elsewhere");
}

const Command balancesAgree("expect-balances",
                            "Fails unless tokens, lives, tickets, the free hole and items are as the server has them",
                            &expectBalances);
const Command resultsAgree("expect-results [SERVER_DATA_DIR]",
                           "Fails unless the server holds the stars of every hole the player has won", &expectResults);
const Command state("state", "Prints what the player owns and has won, and what the top bar shows", &printState);
const Command
    shownInRange("expect-shown-in-range",
                 "Fails unless the tokens, lives, stars and days that the screens show are ones they can mean",
                 &expectShownInRange);
const Command avatarAt("expect-avatar HOLE", "Fails unless the map's avatar stands at that hole", &expectAvatar);
const Command reach("reach HOLE [STARS]",
                    "Starts on the map, as a player who has come that far, with STARS (3) on every earlier hole; "
                    "`reach all` has finished all",
                    [](Session& session, const Arguments& arguments) {
                        session.reach(arguments.text(0) == "all" ? Session::ALL_HOLES
                                                                 : arguments.whole(0, Meaning::PROGRESSION_HOLE),
                                      arguments.whole(1, Meaning::HOLE_STARS, 3));
                    });
const Command give("give ITEM COUNT", "Puts items into the player's account on the game's own server", &giveItem);
const Command forget("forget-lessons", "Makes the table's tutorials new to the player again", &forgetLessons);

} // namespace
} // namespace drive
