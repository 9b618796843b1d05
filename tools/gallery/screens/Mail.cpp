// The mailbox with a row of every kind, and the pop-up of one message in each of its layouts.
#include "gallery/Screen.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "support/MailRecords.h"

#include <fmt/format.h>

namespace {

using mail_records::gift;
using mail_records::notification;

// What the server and the game's own messages would write in the player's language, where the tables do not.
struct Samples {
    // Compared with LocalizedStrings::Language() to choose the row. The rows are filled by
    // position, so a new field needs its text at the same place in every row.
    const char* language;
    const char* giftHeader;
    const char* giftBody;
    const char* soonHeader;
    const char* soonBody;
    const char* friendHeader;
    const char* friendBody;
    // Title and description in one string, parted by a line break.
    const char* achievement;
    const char* newsHeader;
    // The next four fields are the two halves of the split message, each a heading followed by its
    // text.
    const char* before;
    const char* beforeBody;
    const char* now;
    const char* nowBody;
    const char* thanks;
    const char* streak;
};

constexpr Samples SAMPLES[] = {
    {"en", "A gift from the clubhouse", "Ten tokens, on us.", "New course soon", "The dunes open next week.",
     "BIRDIE SAYS...", "You finally caught up to me!", "Sand Surfer\nClear 10 sand cards", "What's new", "Before",
     "Three courses to play.", "Now", "Four courses, and a daily hole.", "Thanks for playing!",
     "You are on 10 days in a row!"},
    {"de", "Ein Geschenk vom Clubhaus", "Zehn Jetons, von uns.", "Bald ein neuer Platz",
     "Die Dünen öffnen nächste Woche.", "BIRDIE SAGT...", "Endlich hast du mich eingeholt!",
     "Sandmännchen\nRäume 10 Bunker", "Was ist neu", "Vorher", "Drei Plätze zum Spielen.", "Jetzt",
     "Vier Plätze und ein tägliches Loch.", "Danke fürs Spielen!", "Schon 10 Tage in Folge!"},
    {"es", "Un regalo del club", "Diez fichas, invita la casa.", "Pronto, un recorrido nuevo",
     "Las dunas abren la semana que viene.", "BIRDIE DICE...", "¡Por fin me has alcanzado!",
     "Rey de la playa\nQuita 10 búnkeres", "Novedades", "Antes", "Tres recorridos para jugar.", "Ahora",
     "Cuatro recorridos y un hoyo diario.", "¡Gracias por jugar!", "¡Llevas 10 días seguidos!"},
    {"fr", "Un cadeau du club-house", "Dix jetons, offerts par la maison.", "Bientôt un nouveau parcours",
     "Les dunes ouvrent la semaine prochaine.", "BIRDIE DIT...", "Tu m’as enfin rattrapé\u00A0!",
     "Marchand de sable\nLève 10 bunkers", "Nouveautés", "Avant", "Trois parcours à jouer.", "Maintenant",
     "Quatre parcours, et un trou par jour.", "Merci d’avoir joué\u00A0!", "Déjà 10 jours d’affilée\u00A0!"},
    {"it", "Un regalo dalla club house", "Dieci gettoni, offre la casa.", "Presto un nuovo percorso",
     "Le dune aprono la prossima settimana.", "BIRDIE DICE...", "Finalmente mi hai raggiunto!",
     "Tipo da spiaggia\nTogli 10 bunker", "Novità", "Prima", "Tre percorsi da giocare.", "Ora",
     "Quattro percorsi e una buca al giorno.", "Grazie per aver giocato!", "Sei a 10 giorni di fila!"},
};

// The player's language, or English.
const Samples& samples() {
    // The first row whose code equals the current language wins.
    for (const Samples& each : SAMPLES) {
        if (LocalizedStrings::Language() == each.language) return each;
    }
    // The fallback is whatever row stands first, so English has to stay at the top of the table.
    return SAMPLES[0];
}

// Sets up friends, gifts and notifications before the mailbox is opened. The ids tie them
// together: "!Chip" and "!Birdie" in the friends list are the same ones used by the two gifts and
// by the p2pID of notification 903, so a change to one must be made in the others.
void fillMailbox() {
    const Samples& text = samples();
    // The player's own id stands on opposite sides of the two gift records below: gift 71 pairs
    // "!Chip" with the player, gift 72 the player with "!Birdie".
    const std::string me = ZezeRerovivad::getZezeID();
    FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", "!Chip"}, {"displayName", "Chip Shot"}},
                                          Value::Object{{"zezeId", "!Birdie"}, {"displayName", "Birdie Malone"}}});
    PlayerItems::setGifts({gift(71, "!Chip", me, msg::Gift::SENT), gift(72, me, "!Birdie", msg::Gift::REQUESTED)});
    // None of the samples holds a quote or a backslash.
    const auto message = [](const char* header, const char* body, const char* more) {
        // Doubled braces print as single ones. The last argument is pasted in as raw JSON members
        // after a comma, so it must not be empty: for 901 the text ends in
        // "gift_type":1,"gift_amount":10}. Header and body are not escaped, and a raw line break,
        // as in the achievement sample, would make the JSON invalid.
        return fmt::format(R"({{"header":"{}","body":"{}",{}}})", header, body, more);
    };
    Inbox::setNotifications({
        notification(901, message(text.giftHeader, text.giftBody, R"("gift_type":1,"gift_amount":10)")),
        notification(902, message(text.soonHeader, text.soonBody, R"("expire_date":"2099-01-01 12:00:00")")),
        notification(903, message(text.friendHeader, text.friendBody, R"("p2pID":"!Birdie")")),
    });
    // These two entries are made by the game's own code, so they need no text from the samples.
    ClientNotifications::addMailboxIntroMessage();
    ClientNotifications::onHoleUnlocked(100);
}

// The mailbox is filled before the dialog is made to show it, and the two seconds give it time to
// settle. The callback is left empty because nothing here waits for an answer.
const Screen box("mail-box", [](drive::Session& session) {
    fillMailbox();
    MailDialog::show(Callback<bool>());
    session.wait(2);
});
const Screen info("mail-info", [] { MailInfoPopup::showInfo(); });

const Screen basic("mail-entry-basic", [] {
    // Keys in the form L[...] are passed as plain text and not looked up here, unlike the L["..."]
    // calls of other screens. The achievement text comes from the samples, already in the player's
    // language, so both kinds stand side by side in one message.
    MailEntryDialog::showBasic("L[MAIL_CHEEVO_HEADER]", "L[MAIL_CHEEVO_SUBHEADER]", samples().achievement, "", {}, "",
                               {});
});
const Screen plain("mail-entry-plain", [] {
    MailEntryDialog::showBasic("L[MAIL_WELCOME_HEADER]", "", "L[MAIL_WELCOME_MESSAGE]", "", {}, "", {});
});
const Screen split("mail-entry-split", [] {
    // A reference is enough, as the table is constant and lives as long as the program.
    const Samples& text = samples();
    MailEntryDialog::showSplit(text.newsHeader, text.before, text.beforeBody, text.now, text.nowBody, text.thanks, "",
                               {}, {});
});
const Screen feature("mail-entry-feature", [] {
    MailEntryDialog::showFeatureUnlock("vedivor", "L[MAIL_UNLOCK_VEDIVOR_HEADER]", "", "L[MAIL_UNLOCK_VEDIVOR_BODY]",
                                       "L[CHECK_EM_OUT]", {}, {});
});
const Screen lives("mail-entry-lives", [] {
    // The prize is named by a string, here the word "lives" with a quantity of 3. The streak line
    // comes from the samples and names 10 days.
    MailEntryDialog::showMessageWithPrize("L[MAIL_DAILY_CHALLENGE_REPORT_HEADER]", samples().streak,
                                          "L[MAIL_DAILY_CHALLENGE_REPORT_BODY]", "L[GET_TO_IT]", {}, "lives", 3, {});
});
const Screen item("mail-entry-item", [] {
    // An item prize uses the same string parameter, so the numeric id is turned into text. The
    // subheader is empty here, which shows the layout without the streak line.
    MailEntryDialog::showMessageWithPrize("L[MAIL_DAILY_CHALLENGE_REPORT_HEADER]", "",
                                          "L[MAIL_DAILY_CHALLENGE_REPORT_BODY]", "L[GET_TO_IT]", {},
                                          std::to_string(PremiumItems::ITEMID_RUDORODA), 2, {});
});
const Screen buff("mail-entry-buff", [](drive::Session& session) {
    // The id is written directly as text, with a quantity of 1.
    MailEntryDialog::showMessageWithPrize("L[MAIL_DAILY_CHALLENGE_REPORT_HEADER]", "",
                                          "L[MAIL_DAILY_CHALLENGE_REPORT_BODY]", "L[GET_TO_IT]", {}, "10005", 1, {});
    session.wait(1);
});

} // namespace
