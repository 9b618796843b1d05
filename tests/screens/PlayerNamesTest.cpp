// Every list and row that names a player, with the longest name that a player may take.
#include "base/Text.h"
#include "messages/JsonRecords.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "model/PlayerFixture.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/FriendScreensPort.h"
#include "pelmo/screens/mail/GiftFriendDialog.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/screens/seasons/SeasonTierPanel.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "support/MailRecords.h"
#include "support/SignedInFixture.h"
#include "support/UiFixture.h"

#include <cctype>

namespace {

// As long as a name may be, in the widest letters.
const std::string LONGEST = "WMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWM";
const std::string SHORT = "Chip";
// nameEveryone gives its one friend this id, and the rows below look the friend up by it, so the
// two must stay the same.
constexpr char FRIEND[] = "gopher.named";
// How much smaller than a short name in its place a long one may be drawn, and still read as its neighbours do.
constexpr double FAR_BELOW = 0.8;

// Sets up once what the rows need: events, a season, the mail screens and the inbox. Names are no
// part of it, since nameEveryone swaps them between two openings of the same screen.
class PlayerNames : public WithPlayer<WithUi<SignedInFixture>> {
protected:
    PlayerNames() {
        // The events come as a JSON text inside the reply, so they are parsed a second time here.
        // The standings row needs a current event from them.
        TournamentEvent::init(Json::parseOrThrow(ask(msg::GetTournamentData()).reply->event_json())["events"]);
        Seasons::syncWithServer();
        // The season's row uses getCurrentSeason(), so the set-up waits until there is one.
        runUntil(&Seasons::hasCurrentSeason);
        // The rows measure whichever dialog is current, so both tutorials count as seen before
        // anything opens.
        Settings::setSeen(Settings::TUTORIAL_MEGA);
        Settings::setSeen(Settings::TUTORIAL_MAIL);
        MailScreens::plug(screens);
        Inbox::listenToServer();
        ClientNotifications::initClientNotifications();
        PlayerItems::setLives(PlayerItems::getNumLivesCanEarn());
        NewDialogQueue::unsuspendQueue();
    }

    // A friend, and the player, both of that name.
    static void nameEveryone(const std::string& name) {
        // The list is emptied first because each call uses the same id: only the friend with the
        // new name is to be found under it.
        FriendsList::clearFriends();
        FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", FRIEND}, {"displayName", name}}});
        for (const auto& [id, person] : FriendsList::getFriends()) {
            msg::PlayerProgress progress;
            progress.set_time_since_played(3 * 3600e3);
            person->updateProgress(progress);
        }
        // With the friend and the player named alike, a screen may draw either of them and
        // shownName still finds the name.
        FriendsList::getSelfData()->setName(name);
    }

    // A member, so that it exists before the constructor's body plugs it in and lasts as long as
    // the test.
    FriendScreensPort screens;
};

// The drawn text that shows the name, whole or cut short before an ellipsis, alone or at the end of its line.
std::optional<DrawnText> shownName(const Ref<GlimElement>& element, const std::string& name) {
    // Compares without regard to case, as a screen may draw a name in capitals. The letter is an
    // unsigned char because tolower is undefined for negative values, which the bytes of an
    // ellipsis can be in a plain char.
    const auto folded = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
        return text;
    };
    // Three bytes in UTF-8, so the cut below goes by its size and not by one character.
    constexpr std::string_view ELLIPSIS = "\u2026";
    const std::string sought = folded(name);
    for (const DrawnText& drawn : drawnTexts(element)) {
        std::string text = folded(drawn.text);
        if (text.ends_with(ELLIPSIS)) {
            text.resize(text.size() - ELLIPSIS.size());
            // Tries the rest of the text from each word on: "from wmwm" fails at 0, then "wmwm" at
            // 5 is a beginning of the name. A text that was nothing but an ellipsis is empty by
            // now and matches nothing.
            for (size_t word = 0; word < text.size(); word = text.find(' ', word) + 1) {
                if (sought.starts_with(std::string_view(text).substr(word))) return drawn;
                // Without this the loop would not end: after the last word find gives npos, and
                // npos + 1 wraps round to 0, the first word again.
                if (text.find(' ', word) == std::string::npos) break;
            }
        } else if (text == sought || text.starts_with(sought + " ") || text.ends_with(" " + sought) ||
                   text.find(" " + sought + " ") != std::string::npos) {
            // The whole name counts at the start, middle or end of a text, but only between spaces
            // or the text's ends, so "chipper" is not taken for "chip".
            return drawn;
        }
    }
    return {};
}

// A name too long for its row is cut short, its end an ellipsis, and stands about as large as a short name in its
// place, at a label's size at least: in each list and row that names a player, in every language, at the 4:3 and the
// wide screen.
TEST_F(PlayerNames, ALongNameIsCutShortRatherThanShrunkFarBelowItsNeighbours) {
    // Each opens the screen, and hands back what draws the name and a way to close it.
    using Open = std::function<std::pair<Ref<GlimElement>, std::function<void()>>()>;
    // Turns a function that shows a dialog into an Open. The inner lambda copies show, since the
    // reference is gone by the time the row is opened. The current dialog is read only after the
    // three seconds; if none has come, the null fails the test's first assertion.
    const auto dialog = [](const std::function<void()>& show) {
        return [show] {
            show();
            advanceSeconds(3);
            return std::pair<Ref<GlimElement>, std::function<void()>>(DialogBase::currentDialog(),
                                                                      &DialogBase::closeAll);
        };
    };
    // Nothing here opens yet. Each lambda runs anew for each name and looks the friend up then,
    // which it must, because nameEveryone has replaced the friend in between.
    const std::pair<const char*, Open> rows[] = {
        {"asking for lives", dialog([] { AskForLivesDialog::showUnique(); })},
        {"the hole's leaderboard", dialog([] {
             const auto strip = make<NewHoleLeaderboard>(
                 MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{FriendsList::getFriendByZezeID(FRIEND)});
             strip->show();
         })},
        {"the tournament's leaderboard", dialog([] { make<NewTournamentLeaderboard>()->show(); })},
        {"the tournament's standings",
         dialog([] { make<NewTournamentDashboard>(TournamentEvent::getCurrentEvent()->course())->show(); })},
        {"the mailbox",
         [&dialog] {
             // The mailbox needs a gift from the friend to have a row with the name, so it is set
             // before the dialog opens.
             PlayerItems::setGifts({mail_records::gift(1, FRIEND, ZezeRerovivad::getZezeID(), msg::Gift::SENT)});
             auto [mailbox, close] = dialog([] { MailDialog::show(Callback<bool>()); })();
             // Closing also takes the gift away, so that the next opening starts without it. The
             // init-capture keeps a copy of close, which outlives this lambda's own binding.
             return std::pair<Ref<GlimElement>, std::function<void()>>(mailbox, [close = close] {
                 close();
                 PlayerItems::setGifts({});
             });
         }},
        {"a friend's request for a life", dialog([] {
             msg::Gift request;
             request.set_type(msg::Gift::LIVES);
             request.set_quantity(1);
             GiftFriendDialog::show(false, FriendsList::getFriendByZezeID(FRIEND), request);
         })},
        {"a friend's gift of a life", dialog([] {
             // The reward screen is given the name as a plain title and not the person, so it is
             // read from the friend at each opening.
             const auto person = FriendsList::getFriendByZezeID(FRIEND);
             make<RewardScreen_v2>(RewardClaim{RewardClaim::FRIEND_GIFT, 0, 1, person->name(), L["HAS_SENT_LIFE"]})
                 ->show();
         })},
        {"a friend's profile", dialog([] {
             NewPlayerProfileDialog::Show({FriendsList::getFriendByZezeID(FRIEND)},
                                          NewPlayerProfileDialog::Mode::FromMap);
         })},
        {"a message to a friend", dialog([] {
             MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_BEHIND,
                                       FriendsList::getFriendByZezeID(FRIEND), 0);
         })},
        {"a season's tier",
         [this] {
             // Neither name in this reply is the one sought, so a match in the panel has to come
             // from the names that nameEveryone set.
             auto reply = msg::fromJson<msg::GetSeasonScoresReply>(R"({"rank_scores": [{"rank": 3}],
                "player_score": {"place": 15, "score": 900, "accountid": 7, "name": "-", "name_type": 6},
                "neighbor_scores": [{"score": 1000, "name": "Nibbles", "name_type": 6}]})");
             const auto leaderboard = make<SeasonLeaderboard>();
             leaderboard->onScoreDataReceived(reply);
             const auto panel =
                 stage->getLayerTop()->addChild(make<SeasonTierPanel>(Seasons::getCurrentSeason(), leaderboard));
             // Tier 3 is the one rank that the reply's rank_scores lists.
             panel->showTier(3);
             advanceSeconds(1);
             // The panel was put on the top layer directly and not shown as a dialog, so it has
             // its own way to close.
             return std::pair<Ref<GlimElement>, std::function<void()>>(panel, [panel] {
                 panel->cleanup();
                 panel->removeFromParent();
             });
         }},
    };
    // A failed ASSERT leaves just this lambda call, and with it the remaining rows of the same
    // screen and language.
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        for (const auto& [row, open] : rows) {
            SCOPED_TRACE(std::string(row) + ", " + where);
            std::map<std::string, DrawnText> shown;
            for (const std::string& name : {SHORT, LONGEST}) {
                // Comes before open(), since the rows read the names while they open.
                nameEveryone(name);
                const auto [drawing, close] = open();
                ASSERT_TRUE(drawing);
                // Measured while the screen is still up. The result is checked only after close(),
                // so a name that is not found leaves no screen open behind it.
                const auto found = shownName(drawing, name);
                close();
                advanceSeconds(1);
                ASSERT_TRUE(found) << name;
                shown[name] = *found;
            }
            const DrawnText& longName = shown[LONGEST];
            // Relative to the same row: if the short name is drawn at 20, the long one needs at
            // least 16. The next check is a floor that holds however small the short name is.
            EXPECT_GE(longName.size, FAR_BELOW * shown[SHORT].size) << longName.text;
            EXPECT_GE(longName.size, LEAST_LABEL_SIZE) << longName.text;
            EXPECT_TRUE(longName.text.ends_with("\u2026") || longName.text.find(LONGEST) != std::string::npos)
                << longName.text;
        }
    });
}

} // namespace
