// The mailbox against a local server: what waits at map entry, the order of rows, stepping, and a friend's life.
#include "base/Json.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/inbox/MailCount.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ReplyBounds.h"
#include "pelmo/screens/mail/FriendScreensPort.h"
#include "pelmo/screens/mail/InboxEntry.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "pelmo/screens/mail/MailRows.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/ButtonBase.h"
#include "platform/Clock.h"
#include "zeph/TimeSync.h"

#include "support/LogCapture.h"
#include "support/MailRecords.h"
#include "support/SignedInFixture.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

using mail_records::gift;
using mail_records::idOf;
using mail_records::notification;

class Mailbox : public WithUi<SignedInFixture> {
protected:
    Mailbox() {
        MailScreens::plug(screens);
        MapCourses::MaxHoleID = 1980;
        Inbox::listenToServer();
        PlayerItems::setLives(PlayerItems::getNumLivesCanEarn());
        FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", "gopher.daisy"}, {"displayName", "Daisy"}},
                                              Value::Object{{"zezeId", "gopher.divot"}, {"displayName", "Divot"}}});
        ClientNotifications::initClientNotifications();
        NewDialogQueue::unsuspendQueue();
    }

    // Asks a gopher for a life, which it answers at once, and hands the player the gift list.
    void takeALifeFromDaisy() {
        msg::RequestGift request;
        *request.mutable_player_to() = idOf("gopher.daisy");
        request.set_type(msg::Gift::LIVES);
        ASSERT_FALSE(ask(request).error);
        const auto gifts = ask(msg::GetGiftRequests());
        ASSERT_TRUE(gifts.reply);
        std::vector<msg::Gift> list(gifts.reply->gifts().begin(), gifts.reply->gifts().end());
        // The gift list knows the player by the social-login id, which this client has none of.
        for (msg::Gift& each : list) each.mutable_player_to()->set_user_id(me());
        PlayerItems::setGifts(list);
    }

    // The player as the gift list knows it.
    static std::string me() { return ZezeRerovivad::getZezeID(); }

    Ref<MailDialog> open() {
        MailDialog::show(Callback<bool>([this](bool byCloseButton) { closedByButton = byCloseButton; }));
        advanceSeconds(2);
        return MailDialog::instance();
    }

    static std::vector<std::string> headers(const MailDialog& mailbox) {
        std::vector<std::string> found;
        for (const auto& row : mailbox.rows()) found.push_back(row->headerText());
        return found;
    }

    // Taps a part of the topmost dialog of that kind.
    template <class Dialog>
    static void tapIn(const std::string& name) {
        const auto dialog = DialogBase::findOpen<Dialog>();
        ASSERT_TRUE(dialog);
        const auto element = dialog->findChildByName(name);
        ASSERT_TRUE(element) << "nothing is named " << name;
        const Point middle = element->localToGlobal({10, 10});
        tap(middle.x, middle.y);
        advanceSeconds(0.5);
    }

    FriendScreensPort screens;
    std::optional<bool> closedByButton;
};

// What a letter gives and names is read within what it can mean, whatever numbers its data holds.
TEST_F(Mailbox, ALettersNumbersAreReadWithinWhatTheyMean) {
    const Value data = Inbox::dataOf(notification(
        17, R"({"gift_type": 1e308, "gift_amount": 2147483648, "id": -1e308, "from": 7, "header": 1e308})"));
    EXPECT_EQ(data["gift_type"], Value(1e9));
    EXPECT_EQ(data["gift_amount"], Value(9'999'999));
    EXPECT_EQ(data["id"], Value(-1e9));
    EXPECT_EQ(data["from"], Value(7));
    EXPECT_EQ(data["header"], Value(1e308)) << "a text is no number to bound";
    // A number written as a text is read as the number that it is; a text that is no number, as none.
    const Value written = Inbox::dataOf(
        notification(18, R"({"gift_type": "1", "gift_amount": "2147483648", "id": "-1e300", "from": "seven"})"));
    EXPECT_EQ(written["gift_type"], Value(1));
    EXPECT_EQ(written["gift_amount"], Value(9'999'999));
    EXPECT_EQ(written["id"], Value(-1e9));
    EXPECT_EQ(written["from"], Value(0));
}

// A letter's texts are read within what they mean: its bodies a letter's, its header, footer, button and picture a
// title's, each cut before the character that would cross it. A letter of a mebibyte comes as none, and is left out of
// the mailbox, as is one whose only text is a header that no longer reads once cut; the mailbox lists and opens the
// rest, a header that fills a value of a percent sign and thousands of letters among them.
TEST_F(Mailbox, ALettersTextsAreReadWithinWhatTheyMeanAndShown) {
    const LogCapture log;
    std::string mebibyte;
    while (mebibyte.size() < (1 << 20)) mebibyte += "é";
    Value letter =
        Value::Object{{"header", mebibyte}, {"subheader", mebibyte}, {"body", mebibyte},   {"subheader2", mebibyte},
                      {"body2", mebibyte},  {"footer", mebibyte},    {"button", mebibyte}, {"image", mebibyte}};
    const Value data = Inbox::dataOf(notification(31, Json::write(letter)));
    for (const auto& [key, text] : data.members()) {
        const size_t most = key.starts_with("body") ? TextMeaning::LETTER : TextMeaning::TITLE;
        EXPECT_EQ(text.asString().size(), most) << key;
        EXPECT_TRUE(mebibyte.starts_with(text.asString())) << key;
    }

    msg::GetNotificationsReply reply;
    *reply.add_messages() = notification(32, Json::write(letter));
    const std::string filled = "%" + std::string(4000, 'a');
    letter = Value::Object{{"header", "L[HOLE]{num:" + filled + "}"},
                           {"body", std::string(60'000, 'b')},
                           {"body2", mebibyte.substr(0, 100'000)},
                           {"footer", filled},
                           {"button", filled}};
    *reply.add_messages() = notification(33, Json::write(letter));
    // A header that a regex would recurse through once a letter: too long for a title, it reads as none.
    letter.set("header", "L[HOLE]{num:%" + std::string(45'000, 'a') + "}");
    *reply.add_messages() = notification(34, Json::write(letter));
    *reply.add_messages() =
        notification(35, Json::write(Value::Object{{"header", letter["header"]}, {"button", "OK"}}));
    // As the transport hands it on.
    ReplyBounds::apply(reply);
    EXPECT_EQ(reply.messages(0).message_data(), "") << "a letter of a mebibyte is none";
    Inbox::setNotifications({reply.messages().begin(), reply.messages().end()});
    EXPECT_EQ(MailCount::tally().entries, 2);
    const auto mailbox = open();
    ASSERT_EQ(mailbox->rows().size(), 2U);
    for (const auto& row : mailbox->rows()) {
        EXPECT_FALSE(row->headerText().empty() && row->messageText().empty()) << "an empty row";
    }
    mailbox->rows()[1]->click();
    advanceSeconds(1);
    ASSERT_TRUE(DialogBase::findOpen<MailEntryDialog>());
    tapIn<MailEntryDialog>("close");
    advanceSeconds(1);
    mailbox->rows()[0]->click();
    advanceSeconds(1);
    const auto opened = DialogBase::findOpen<MailEntryDialog>();
    ASSERT_TRUE(opened);
    const auto shown = drawnTexts(opened);
    EXPECT_TRUE(std::ranges::any_of(shown, [&](const DrawnText& text) { return text.text.starts_with("HOLE"); }));
    EXPECT_TRUE(std::ranges::any_of(shown, [&](const DrawnText& text) { return text.text.starts_with("bbb"); }));
    tapIn<MailEntryDialog>("close");
    advanceSeconds(1);
    // The log quotes a short head of what it could not read.
    EXPECT_TRUE(log.contains("Failure to parse Remote Localized String L[HOLE]{num:%aaa"));
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 400U) << line.substr(0, 100);
}

// A row shows the first of a letter's title and header, and of its subject and body, that still reads: a title or a
// subject that no longer does once cut gives way to the header or the body beside it, as the mailbox's choice of
// what it lists counts them, so that neither row is empty.
TEST_F(Mailbox, ATextThatNoLongerReadsGivesWayToTheOneBesideIt) {
    const std::string cut = "L[HOLE]{num:%" + std::string(45'000, 'a') + "}";
    msg::GetNotificationsReply reply;
    *reply.add_messages() = notification(41, Json::write(Value::Object{{"title", cut}, {"header", "WELCOME"}}));
    *reply.add_messages() = notification(42, Json::write(Value::Object{{"subject", cut}, {"body", "A NOTE"}}));
    ReplyBounds::apply(reply);
    Inbox::setNotifications({reply.messages().begin(), reply.messages().end()});
    const auto mailbox = open();
    std::vector<std::string> shown;
    for (const auto& row : mailbox->rows()) shown.push_back(row->headerText() + "|" + row->messageText());
    EXPECT_THAT(shown, testing::UnorderedElementsAre("WELCOME|", "|A NOTE"));
}

TEST_F(Mailbox, OnlyAPrizeOrALifeWithRoomForItWaitsAtMapEntryAndOddDataHoldsNone) {
    Inbox::setNotifications({notification(11, "not json"), notification(12, "[1, 2]"), notification(13, "null"),
                             notification(14, R"({"gift_type": null})"), notification(15, "")});
    EXPECT_FALSE(MailDialog::hasUnclaimedGifts());

    PlayerItems::setGifts({gift(1, "gopher.daisy", me(), msg::Gift::SENT)});
    EXPECT_FALSE(MailDialog::hasUnclaimedGifts());
    PlayerItems::setLives(PlayerItems::getNumLivesCanEarn() - 1);
    EXPECT_TRUE(MailDialog::hasUnclaimedGifts());

    PlayerItems::setGifts({});
    Inbox::addNotification(notification(16, R"({"gift_type": 1, "gift_amount": 10, "claimed": 1})"));
    EXPECT_TRUE(MailDialog::hasUnclaimedGifts());
}

// The badge on the mail icon and the mailbox count one list: a life from someone who is no friend, which has no row,
// counts for nothing, and a message that comes due as the mailbox opens is listed, not told of as no mail.
TEST_F(Mailbox, TheBadgeCountsWhatTheMailboxLists) {
    const auto notice = [](const MailDialog& mailbox) {
        const auto found = mailbox.findChildByName("inst_noEntriesText");
        const auto text = found ? found.as<GlimTextRendered>() : Ref<GlimTextRendered>();
        return text ? text->text() : "";
    };
    PlayerItems::setGifts({gift(1, "gopher.stranger", me(), msg::Gift::SENT)});
    EXPECT_EQ(MailCount::tally().entries, 0);
    EXPECT_EQ(MailCount::tally().unread, 0);

    // The third day's message, scheduled at the launch, comes due.
    const int64_t now = TolvanePelmo::ServerTime().getCurrentDate().milliseconds;
    TolvanePelmo::ServerTime().syncTimeWithDate(Date{now + 4 * 86'400'000LL});
    const auto mailbox = open();
    ASSERT_TRUE(mailbox);
    EXPECT_EQ(notice(*mailbox), "");
    ASSERT_EQ(mailbox->rows().size(), 1U);
    const MailCount::Tally tally = MailCount::tally();
    EXPECT_EQ(tally.entries, 1);
    EXPECT_EQ(tally.unread, 1);
}

TEST_F(Mailbox, RowsComeByPriorityAndStayInOrderWithinOne) {
    PlayerItems::setGifts({gift(1, me(), "gopher.divot", msg::Gift::REQUESTED),
                           gift(2, "gopher.daisy", me(), msg::Gift::SENT), gift(3, "stranger", me(), msg::Gift::SENT)});
    Inbox::addNotification(notification(21, R"({"header": "Read news", "body": "Old"})"));
    Inbox::addNotificationViewed(21);
    Inbox::addNotification(notification(22, "not json"));
    Inbox::addNotification(notification(23, R"({"title": "Tokens!", "body": "For you", "gift_type": 1,)"
                                            R"("gift_amount": 10})"));
    ClientNotifications::addMailboxIntroMessage();
    ClientNotifications::onHoleUnlocked(100);

    const auto mailbox = open();
    ASSERT_TRUE(mailbox);
    EXPECT_THAT(headers(*mailbox), ElementsAre("Tokens!", "Daisy", "Divot", "Welcome!", "Hole Unlocked", "Read news"))
        << "a letter whose data is no JSON has no row";
    EXPECT_THAT(mailbox->rows()[0]->sortPriority(), InboxEntry::SORT_PRIORITY_PRIZE_HIGH);

    // Opening a second one changes nothing.
    MailDialog::show(Callback<bool>());
    advanceSeconds(1);
    EXPECT_EQ(MailDialog::instance(), mailbox);
    mailbox->onClickClose();
    advanceSeconds(1);
    EXPECT_EQ(closedByButton, true);
    EXPECT_FALSE(MailDialog::instance());
}

TEST_F(Mailbox, AnExpiryIsShownInFullAndAnyOtherLongLineShortened) {
    const std::time_t seconds = platform::Clock::epochMilliseconds() / 1000 + 12 * 24 * 3600 - 3600;
    std::tm local{};
    localtime_r(&seconds, &local);
    char expiry[32];
    std::strftime(expiry, sizeof expiry, "%Y-%m-%d %H:%M:%S", &local);
    Inbox::addNotification(notification(31, R"({"header": "Sale", "body": "Everything must go", "expire_date": ")" +
                                                std::string(expiry) + R"("})"));
    Inbox::addNotification(notification(32, R"({"header": "News", "body": "Three new courses are open"})"));

    const auto mailbox = open();
    ASSERT_TRUE(mailbox);
    std::map<std::string, std::string> shown;
    for (const auto& row : mailbox->rows()) shown[row->headerText()] = row->shownMessageText();
    EXPECT_EQ(shown["Sale"], "Expires in 12 days!");
    EXPECT_EQ(shown["News"], "Three new courses are...");
}

TEST_F(Mailbox, TenClientMessagesComeFirstAndTheRestAsTheListNearsItsEnd) {
    Value states = Value::Object{};
    for (int number = 10; number < 22; ++number) states.set("purchase_successful_" + std::to_string(number), 0);
    LocalStorage::Data().set("clientNotifications", states);
    ClientNotifications::initClientNotifications();

    const auto mailbox = open();
    ASSERT_EQ(mailbox->rows().size(), 10U);
    Ref<NewDialogScrollComponent> list;
    for (int index = 0; index < mailbox->numChildren() && !list; ++index) {
        list = mailbox->getChildAt(index).as<NewDialogScrollComponent>();
    }
    ASSERT_TRUE(list);
    list->scrollToElementByIndex(9, 0.3);
    advanceSeconds(1);
    EXPECT_EQ(mailbox->rows().size(), 12U);
}

TEST_F(Mailbox, StepsGoThroughTheRowsAndTheChainSettlesTheMessagesWhenItEnds) {
    ClientNotifications::addMailboxIntroMessage();
    ClientNotifications::onHoleUnlocked(250);
    LocalStorage::Data().edit("clientNotifications").set("feature_unlock_vedivor", 0);
    ClientNotifications::initClientNotifications();
    const auto mailbox = open();
    ASSERT_EQ(mailbox->rows().size(), 3U);
    EXPECT_FALSE(mailbox->previousMessageAvailable());
    EXPECT_FALSE(mailbox->nextMessageAvailable());

    mailbox->rows()[0]->click();
    advanceSeconds(1);
    EXPECT_FALSE(mailbox->previousMessageAvailable());
    EXPECT_TRUE(mailbox->nextMessageAvailable());
    tapIn<MailEntryDialog>("inst_next_button");
    advanceSeconds(1);
    tapIn<MailEntryDialog>("inst_next_button");
    advanceSeconds(1);
    EXPECT_TRUE(mailbox->previousMessageAvailable());
    EXPECT_FALSE(mailbox->nextMessageAvailable());
    // The step is over once its letter has come in, so that closing it drops it out as usual.
    EXPECT_FALSE(MailEntryDialog::isChaining());
    // Nothing is settled while the chain goes on.
    EXPECT_FALSE(ClientNotifications::hasViewed("new_mail"));

    tapIn<MailEntryDialog>("close");
    advanceSeconds(1);
    EXPECT_FALSE(MailEntryDialog::isChaining());
    // The welcome and the hole go once seen; the feature's message stays, read.
    EXPECT_THAT(ClientNotifications::getClientNotifications(), ElementsAre("feature_unlock_vedivor"));
    EXPECT_TRUE(ClientNotifications::hasViewed("feature_unlock_vedivor"));
    EXPECT_THAT(headers(*mailbox), ElementsAre("You unlocked Vedivor!"));
}

// Its list was built anew under it, so the step finds no neighbour.
TEST_F(Mailbox, AStepThatOpensNothingLeavesNoBackdropBehind) {
    ClientNotifications::addMailboxIntroMessage();
    ClientNotifications::onHoleUnlocked(250);
    ClientNotifications::initClientNotifications();
    const auto mailbox = open();
    mailbox->rows()[0]->click();
    advanceSeconds(1);
    mailbox->rebuildMesssageList();
    tapIn<MailEntryDialog>("inst_next_button");
    advanceSeconds(1);
    EXPECT_FALSE(DialogBase::findOpen<MailEntryDialog>());
    EXPECT_FALSE(MailEntryDialog::isChaining());
    DialogBase::closeAll();
    advanceSeconds(1);
    EXPECT_EQ(BlurOverlays::useCount(), 0);
    EXPECT_EQ(BlurOverlays::popupCount(), 0);
}

TEST_F(Mailbox, AFriendsLifeIsAcceptedOnceAndFullLivesUseItUp) {
    ASSERT_NO_FATAL_FAILURE(takeALifeFromDaisy());

    const auto mailbox = open();
    const auto daisy = std::ranges::find(mailbox->rows(), "Daisy", &InboxEntry::headerText);
    ASSERT_NE(daisy, mailbox->rows().end());
    const Ref<InboxEntry> row = *daisy;
    row->click();
    waitFor([&] { return row->messageText() != L["HAS_SENT_LIFE"]; });
    EXPECT_EQ(row->messageText(), L["LIVES_FULL"]);
    EXPECT_EQ(PlayerItems::getGiftsSentToMe().size(), 0U);
    advanceSeconds(2);

    mailbox->onClickClose();
    advanceSeconds(1);
    const auto again = open();
    EXPECT_EQ(std::ranges::count(again->rows(), "Daisy", &InboxEntry::headerText), 0);
}

// Every CLAIMED in one mailbox looks alike, the claimed prize's, which still opens its message, and the life's.
TEST_F(Mailbox, ClaimedButtonsLookAlike) {
    Inbox::addNotification(notification(16, R"({"gift_type": 1, "gift_amount": 10, "claimed": 1})"));
    ASSERT_NO_FATAL_FAILURE(takeALifeFromDaisy());

    const auto mailbox = open();
    const auto daisy = std::ranges::find(mailbox->rows(), "Daisy", &InboxEntry::headerText);
    ASSERT_NE(daisy, mailbox->rows().end());
    const Ref<InboxEntry> life = *daisy;
    life->click();
    waitFor([&] { return life->messageText() != L["HAS_SENT_LIFE"]; });
    const auto buttonOf = [](const InboxEntry& row) { return row.getChildByName("inst_button").as<ButtonBase>(); };
    const auto claimed = std::ranges::find_if(mailbox->rows(), [&](const Ref<InboxEntry>& row) {
        return row != life && buttonOf(*row) && buttonOf(*row)->label() == L["PRIZE_CLAIMED"];
    });
    ASSERT_NE(claimed, mailbox->rows().end());
    ASSERT_EQ(buttonOf(*life)->label(), L["PRIZE_CLAIMED"]);
    const auto tintOf = [&](const InboxEntry& row) {
        const auto& face = buttonOf(row)->getChildAt(0);
        return std::array{face->TintMultRed, face->TintMultGreen, face->TintMultBlue};
    };
    EXPECT_EQ(tintOf(**claimed), tintOf(*life));
    EXPECT_TRUE(buttonOf(**claimed)->interactive()) << "a claimed prize still opens its message";
}

} // namespace

namespace {

using Letters = Mailbox;

TEST_F(Letters, EachKindOfLetterHasItsLayoutAndOnlyActionsHaveAButton) {
    using L_ = MailEntryDialog;
    struct Case {
        Ref<MailEntryDialog> letter;
        MailEntryDialog::Layout layout;
        bool button;
    };
    const std::vector<Case> cases{
        {L_::showBasic("Hi", "", "Body", "OKAY", {}, "news.png", {}), L_::BasicWithImageLayout, false},
        {L_::showBasic("Hi", "", "Body", "OKAY", {}, "", {}), L_::BasicWithNoHeaderLayout, false},
        {L_::showBasic("Hi", "Sub", "Body", "OKAY", {}, "", {}), L_::BasicLayout, false},
        {L_::showSplit("Hi", "A", "Left", "", "Right", "Foot", "OKAY", {}, {}), L_::SplitWithFooter, false},
        {L_::showFeatureUnlock("daily", "Hi", "", "Body", "Go", {}, {}), L_::FeatureLayout, true},
        {L_::showMessageWithPrize("Hi", "", "Body", "Go", {}, "", 0, {}), L_::PrizeLayout, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.layout));
        EXPECT_EQ(test.letter->layout(), test.layout);
        EXPECT_EQ(static_cast<bool>(test.letter->findChildByName("inst_button")), test.button);
        // Without a mailbox there is nowhere to step to.
        EXPECT_FALSE(test.letter->findChildByName("inst_next_button"));
    }

    int closings = 0;
    const auto letter =
        L_::showBasic("L[MAIL_WELCOME_HEADER]", "", "L[MAIL_WELCOME_MESSAGE]", "", {}, "", [&] { ++closings; });
    advanceSeconds(1);
    letter->onClickClose();
    letter->close();
    advanceSeconds(1);
    EXPECT_EQ(closings, 1);
}

TEST_F(Letters, TheReadEventNamesTheHeaderAndTheExpiryCountsWholeDays) {
    EXPECT_EQ(InboxEntry::eventName("Zoé's big day: 2 holes-left_now!"), "Zo__s_big_day__2_holes-left_now_");
    EXPECT_EQ(InboxEntry::eventName(std::string(60, 'a')).size(), 50U);

    const int64_t now = 1'767'268'800'000;
    std::tm local{};
    const std::time_t seconds = now / 1000;
    localtime_r(&seconds, &local);
    const auto inDays = [&](int days) {
        std::tm when = local;
        when.tm_mday += days;
        std::mktime(&when);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &when);
        return NotificationEntry::expiryText(text, now);
    };
    EXPECT_EQ(inDays(5), "Expires in 5 days!");
    EXPECT_EQ(inDays(1), "Expires today!");
    EXPECT_EQ(inDays(-2), "Expires today!");
    EXPECT_EQ(NotificationEntry::expiryText("next week", now), "");
}

} // namespace
