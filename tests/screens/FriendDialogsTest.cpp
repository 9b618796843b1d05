// Asking for lives, answering a request and sending a message, by real taps.
#include "base/Log.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/FriendListEntry.h"
#include "pelmo/screens/mail/GiftFriendDialog.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"

#include "support/SignedInFixture.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

class FriendDialogs : public WithUi<SignedInFixture> {
protected:
    Ref<FriendData> daisy = make<FriendData>(Value::Object{{"zezeId", "gopher.daisy"}, {"displayName", "Daisy"}});
};

bool showsText(const GlimElement& element, const std::string& text) {
    if (!element.visible()) return false;
    if (element.label() == text) return true;
    const auto* container = dynamic_cast<const GlimElementContainer*>(&element);
    return container &&
           std::ranges::any_of(container->children(), [&](const auto& child) { return showsText(*child, text); });
}

// A friend too new for achievements has none to ask for; one who has earned none hears so from the server.
TEST_F(FriendDialogs, AProfileWithoutAchievementsSaysSoInWords) {
    for (const int lastWon : {0, GameSettings::AchievementsUnlockHole}) {
        SCOPED_TRACE(lastWon);
        msg::PlayerProgress progress;
        for (int hole = 1; hole <= lastWon; ++hole) {
            auto* played = progress.add_holes_played();
            played->set_hole_id(hole);
            played->set_score(100);
            played->set_stars(1);
        }
        daisy->updateProgress(progress);
        NewPlayerProfileDialog::Show({daisy}, NewPlayerProfileDialog::Mode::FromMap);
        advanceSeconds(2);
        EXPECT_TRUE(showsText(*stage, "No Vedivor yet"));
        NewPlayerProfileDialog::CloseAllInstances();
        advanceSeconds(1);
        EXPECT_FALSE(showsText(*stage, "No Vedivor yet"));
    }
}

size_t cardsIn(const GlimElement& element) {
    if (dynamic_cast<const NewPlayerProfileDialog*>(&element)) return 1;
    const auto* container = dynamic_cast<const GlimElementContainer*>(&element);
    if (!container) return 0;
    size_t count = 0;
    for (const auto& child : container->children()) count += cardsIn(*child);
    return count;
}

// A pin where hundreds of friends stand shows the cards of the first of them, as many as a leaderboard shows, and
// builds no more.
TEST_F(FriendDialogs, APinOfManyFriendsShowsTheCardsOfTheFirst) {
    const size_t most = NewPlayerProfileDialog::MOST_CARDS;
    for (const size_t friends : {most, most + 1, size_t{300}}) {
        SCOPED_TRACE(friends);
        std::vector<Ref<FriendData>> standing;
        for (size_t index = 0; index < friends; ++index) {
            standing.push_back(make<FriendData>(Value::Object{{"zezeId", fmt::format("u{:04d}", index)},
                                                              {"displayName", fmt::format("Friend {}", index)}}));
        }
        NewPlayerProfileDialog::Show(standing, NewPlayerProfileDialog::Mode::FromMap, 15);
        advanceSeconds(2);
        EXPECT_EQ(cardsIn(*stage), most);
        EXPECT_TRUE(showsText(*stage, fmt::format("FRIEND {}", most - 1)));
        NewPlayerProfileDialog::CloseAllInstances();
        advanceSeconds(1);
        EXPECT_EQ(cardsIn(*stage), 0u);
    }
}

TEST_F(FriendDialogs, AMessageThatWaitsForPushRegistrationIsSentOnce) {
    int sent = 0;
    const auto counting =
        Log::subscribe([&](Log::Level, const std::string& line) { sent += line.starts_with("SENDING MESSAGE"); });
    MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_SAME, daisy, 0);
    advanceSeconds(1);
    const Point row = stage->findChildByName("inst_message_0")->localToGlobal({100, 30});
    tap(row.x, row.y);
    for (int tap = 0; tap < 2; ++tap) {
        advanceSeconds(1);
        tapElement("inst_button");
    }
    advanceSeconds(1);
    EXPECT_EQ(sent, 0);
    advanceSeconds(12);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(FriendsList::canSendBrag(*daisy));
    EXPECT_FALSE(DialogBase::isActive());
}

// A life sent from a friend's card shows as sent once the server takes it; one that the server refuses, here for a
// player it does not know, is told in words, and the card offers it again.
TEST_F(FriendDialogs, ALifeSentFromACardShowsAsSentOnlyOnceTheServerTakesIt) {
    struct Told : Alerts {
        Told() { plug(*this); }
        void tell(const std::string& title, const std::string&) override { titles.push_back(title); }
        std::vector<std::string> titles;
    } told;
    FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", "gopher.daisy"}, {"displayName", "Daisy"}}});
    const auto nobody = make<FriendData>(Value::Object{{"zezeId", "unlisted"}, {"displayName", "Nobody"}});
    for (const auto& [friendOf, taken] :
         {std::pair{FriendsList::getFriendByZezeID("gopher.daisy"), true}, std::pair{nobody, false}}) {
        SCOPED_TRACE(friendOf->name());
        told.titles.clear();
        ASSERT_TRUE(friendOf->canSendLife());
        NewPlayerProfileDialog::Show({friendOf}, NewPlayerProfileDialog::Mode::FromMap);
        advanceSeconds(2);
        tapElement("inst_lifeRequest");
        advanceSeconds(3);
        const auto check = DialogBase::currentDialog()->findChildByName("inst_green_check");
        ASSERT_TRUE(check);
        EXPECT_EQ(check->visible(), taken);
        EXPECT_EQ(friendOf->canSendLife(), !taken);
        EXPECT_EQ(told.titles, taken ? std::vector<std::string>{} : std::vector<std::string>{"LIFE NOT SENT"});
        NewPlayerProfileDialog::CloseAllInstances();
        advanceSeconds(1);
    }
}

TEST_F(FriendDialogs, ARequestIsAnsweredOnlyByItsButtonAndOnlyOnce) {
    msg::Gift request;
    request.set_type(msg::Gift::LIVES);
    request.set_quantity(1);
    int answers = 0;
    GiftFriendDialog::show(false, daisy, request, [&] { ++answers; })->close();
    advanceSeconds(2);
    EXPECT_EQ(answers, 0);

    GiftFriendDialog::show(false, daisy, request, [&] { ++answers; });
    advanceSeconds(1);
    tapElement("inst_button");
    tapElement("inst_button");
    advanceSeconds(3);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(GiftFriendDialog::instance());
}

TEST_F(FriendDialogs, AskingNeedsATickAndClosesAfterTheLastAnswer) {
    FriendsList::initFriends({});
    AskForLivesDialog::showUnique(true);
    advanceSeconds(2);
    tapElement("inst_selectAll");
    tapElement("inst_button");
    advanceSeconds(1);
    ASSERT_TRUE(AskForLivesDialog::instance());
    tapElement("inst_selectAll");
    tapElement("inst_button");
    advanceSeconds(1);
    EXPECT_FALSE(AskForLivesDialog::instance());
}

// Right after a login the friends come from the social-login service without their progress, which the game data
// brings later: the list waits for it, rather than saying that every request of the day is used up.
TEST_F(FriendDialogs, AFriendWhoseProgressHasNotComeIsListedOnceItHas) {
    FriendsList::clearFriends();
    FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", "gopher.daisy"}, {"displayName", "Daisy Bot"}}});
    ASSERT_FALSE(FriendsList::getGameFriendsWithProgress().contains("gopher.daisy"));
    AskForLivesDialog::showUnique();
    advanceSeconds(2);
    std::vector<std::string> listed;
    const std::function<void(const GlimElement&)> collect = [&](const GlimElement& element) {
        if (dynamic_cast<const FriendListEntry*>(&element)) listed.push_back(element.label());
        if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
            for (const auto& child : container->children()) collect(*child);
        }
    };
    collect(*stage);
    EXPECT_THAT(listed, testing::Contains("Daisy Bot"));
}

TEST_F(FriendDialogs, LastPlayedIsToldForTwoWeeks) {
    for (const auto& [hours, text] : {std::pair{-3, "Playing now"},
                                      {1, "Played 1 hour ago"},
                                      {23, "Played 23 hours ago"},
                                      {47, "Played yesterday"},
                                      {48, "Played 2 days ago"},
                                      {336, ""}}) {
        EXPECT_EQ(FriendListEntry::lastPlayedText(hours), text);
    }
}

// Each row of a friend list says when that friend last played, beneath the name: in every language, at the 4:3 and the
// wide screen, both lines stand at a label's size in the units of a screen 768 high, whatever shrinking the text
// needed to fit.
TEST_F(FriendDialogs, AFriendsRowReadsAtALabelsSize) {
    // The longest waits that a row tells in hours and in days, in milliseconds.
    constexpr double HOURS_23 = 23 * 3600e3, DAYS_13 = 13 * 24 * 3600e3;
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        FriendsList::clearFriends();
        FriendsList::initFriends(
            Value::Array{Value::Object{{"zezeId", "gopher.daisy"}, {"displayName", "Daisy Bot"}},
                         Value::Object{{"zezeId", "gopher.wilhelmina"}, {"displayName", "Wilhelmina Wedge"}}});
        for (const auto& [id, person] : FriendsList::getFriends()) {
            msg::PlayerProgress progress;
            progress.set_time_since_played(id == "gopher.daisy" ? HOURS_23 : DAYS_13);
            person->updateProgress(progress);
        }
        AskForLivesDialog::showUnique();
        advanceSeconds(2);
        int lines = 0;
        const std::function<void(const Ref<GlimElement>&)> measure = [&](const Ref<GlimElement>& element) {
            const auto entry = element.as<FriendListEntry>();
            if (entry && (entry->label() == "Daisy Bot" || entry->label() == "Wilhelmina Wedge")) {
                const auto texts = drawnTexts(entry);
                lines += static_cast<int>(texts.size());
                return expectTextsAtLeast(texts, LEAST_LABEL_SIZE, where);
            }
            if (const auto container = element.as<GlimElementContainer>()) {
                for (const auto& child : container->children()) measure(child);
            }
        };
        measure(stage);
        EXPECT_EQ(lines, 4) << where << ": a name and a time in each row";
        AskForLivesDialog::instance()->close();
        advanceSeconds(1);
    });
}

} // namespace

// The longest names of the gophers and of the gallery's friends stand at one size, beside the gophers that the
// server lists too.
TEST_F(FriendDialogs, EveryNameOfTheListSitsAtOneSize) {
    const char* const names[] = {"Niblick Bot", "Duchess Bot", "Birdie Malone", "Wilhelmina Wedge"};
    Value::Array users;
    for (const std::string name : names) {
        users.emplace_back(Value::Object{{"zezeId", "!" + name}, {"displayName", name}});
    }
    FriendsList::initFriends(users);
    for (const auto& [id, person] : FriendsList::getFriends()) person->updateProgress(msg::PlayerProgress());
    AskForLivesDialog::showUnique();
    advanceSeconds(2);
    std::map<std::string, double> sizes;
    const std::function<void(const GlimElement&)> measure = [&](const GlimElement& element) {
        const auto* container = dynamic_cast<const GlimElementContainer*>(&element);
        if (!container) return;
        const auto* entry = dynamic_cast<const FriendListEntry*>(&element);
        for (const auto& child : container->children()) {
            const auto text = child.as<GlimTextRendered>();
            if (entry && text && text->text() == entry->label()) {
                sizes[text->text()] = text->box().layOut(text->text())->textFormat().size;
            } else {
                measure(*child);
            }
        }
    };
    measure(*stage);
    for (const char* name : names) ASSERT_TRUE(sizes.contains(name)) << name;
    for (const auto& [name, size] : sizes) EXPECT_EQ(size, sizes.begin()->second) << name;
}
