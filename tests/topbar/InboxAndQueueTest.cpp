// Reading the inbox, and the order of the map's dialogs.
#include "messages/proto/mail.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "pelmo/topbar/NotificationDisplay.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Plugs one recording object in place of the map, store, achievement and mail screens, so that a
// test can start the inbox or the map's dialog run, read from the record what was opened and in
// which order, and end the open dialog by hand.
class InboxAndQueueTest : public UiFixture {
protected:
    // One object serves four ports, so what they open lands in a single list in the order it
    // happened. Nothing closes by itself: a dialog stays open until the test calls the callback
    // kept here.
    struct Screens : MapView, StoreScreens, AchievementScreens, MailScreens {
        void open(const std::string& name, const Callback<>& onClose) {
            opened.push_back(name);
            // Only the latest dialog's callback is kept, so a test has to close one dialog before
            // it can close the next.
            close = onClose;
        }
        void queueOfflineTokens(int tokens, const Callback<>& onClose) override {
            open("tokens " + std::to_string(tokens), onClose);
        }
        void queueIntroduction(const Callback<>& onClose) override { open("achievements", onClose); }
        bool canShowCoursePickerTutorial() override { return coursePickerDue; }
        // Recorded without a callback: a hole's summary is the end of a run here, and close still
        // holds that of the dialog before it.
        void showHoleSummary(int holeID) override { opened.push_back("hole " + std::to_string(holeID)); }
        void showLetter(const Letter& letter, const Callback<>& onRead) override { open(letter.body, onRead); }

        std::vector<std::string> opened;
        Callback<> close;
        bool coursePickerDue = false;
    };

    InboxAndQueueTest() {
        MapView::plug(screens);
        StoreScreens::plug(screens);
        AchievementScreens::plug(screens);
        MailScreens::plug(screens);
        PlayerItems::init();
        TolvanePelmo::TailoredEntryComplete = true;
    }

    static msg::Notification note(int id, const std::string& data) {
        msg::Notification notification;
        notification.set_id(id);
        notification.set_message_data(data);
        return notification;
    }
    // Ends the dialog opened last, then gives the queue twenty frames to bring up what follows.
    void closeDialog() {
        screens.close.callOnce();
        stepFrames(20);
    }

    Screens screens;
};

TEST_F(InboxAndQueueTest, AMessageIsReadOnceAndStaysReadWhenItComesBack) {
    // Two of the three notes share the id 5. They count as one unread message, and the later one's
    // text is what opens below. In the raw string both backslashes reach the JSON parser, which
    // makes them one, so the letter é appears only if the escape left in the text is resolved as
    // well.
    Inbox::setNotifications(
        {note(5, R"({"body":"old"})"), note(6, R"({"body":"news"})"), note(5, R"({"body":"caf\\u00e9"})")});
    EXPECT_EQ(Inbox::getNumUnreadNotifications(), 2);
    int done = 0;
    NotificationDisplay::displayNotification(Inbox::getNotifications().back(), [&] { ++done; });
    screens.close();
    // A second close of the same letter must not report it read again, hence done stays at 1.
    screens.close();
    EXPECT_THAT(screens.opened, ElementsAre("café"));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Inbox::getNotificationByReplyId(5));

    // Setting the list merges it with what is held: note 6 is still there and unread, while note 5
    // is listed again but remembered as read, so there are two entries and one unread.
    Inbox::setNotifications({note(5, R"({"body":"again"})")});
    EXPECT_EQ(Inbox::getNotifications().size(), 2u);
    EXPECT_EQ(Inbox::getNumUnreadNotifications(), 1);
}

// Data that is no object, or says nothing, makes no entry; shown all the same, it opens an empty message.
TEST_F(InboxAndQueueTest, DropsClaimedPrizesAndSurvivesDataThatIsNoObject) {
    // Of the four only the gift, note 2, makes an entry. Note 3 does not parse, note 4 is an
    // array, and note 6 has only empty texts.
    Inbox::setNotifications({note(2, R"({"gift_type":1,"gift_amount":5})"), note(3, "{broken"), note(4, "[1]"),
                             note(6, R"({"header":"","body":""})")});
    ASSERT_EQ(Inbox::getNotifications().size(), 1u);
    // Claiming only marks the entry; it leaves the list with the removal that follows.
    Inbox::markClaimed(*Inbox::getNotificationByReplyId(2));
    Inbox::removeClaimedNotifications();
    EXPECT_FALSE(Inbox::hasNotifications());
    // Handed straight to the display, past the inbox that would have dropped it.
    NotificationDisplay::displayNotification(std::make_shared<msg::Notification>(note(3, "{broken")));
    EXPECT_THAT(screens.opened, ElementsAre(""));

    int done = 0;
    // A gift of nothing has nothing to show: its callback comes at once, without a close, and the
    // list of opened letters does not grow.
    Inbox::addNotification(note(5, R"({"gift_type":1,"gift_amount":0})"));
    NotificationDisplay::displayNotification(Inbox::getNotificationByReplyId(5), [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_THAT(screens.opened, ElementsAre(""));
}

TEST_F(InboxAndQueueTest, PlaysOffersThenOneIntroductionThenTheNextHole) {
    // Tokens gained while away bring the offer. The achievements and the course picker are both
    // due for an introduction, but a run plays just one of them.
    PlayerItems::deltaTokens = 40;
    LocalStorage::GameData().set("vedivorTutorialFlag", true);
    screens.coursePickerDue = true;
    int done = 0;
    EXPECT_EQ(MapDialogManager::showMapDialogs([&] { ++done; }), 3);
    stepFrames(20);
    EXPECT_THAT(screens.opened, ElementsAre("tokens 40"));
    closeDialog();
    // The offer is closed and the introduction is now open, so the run is still under way. The
    // next close brings the hole's summary and the end of the run.
    EXPECT_TRUE(MapDialogManager::isQueueProcessing());
    closeDialog();
    EXPECT_THAT(screens.opened, ElementsAre("tokens 40", "achievements", "hole 1"));
    EXPECT_EQ(done, 1);
    // The run uses up the 40 tokens it has told the player of.
    EXPECT_EQ(PlayerItems::deltaTokens, 0);
}

TEST_F(InboxAndQueueTest, AStepOfAReplacedRunMayEndAfterItsSuccessor) {
    PlayerItems::deltaTokens = 40;
    int first = 0;
    int second = 0;
    MapDialogManager::showMapDialogs([&] { ++first; });
    stepFrames(20);
    // Starts a second run while the first one's offer is still open. It opens no offer of its own,
    // so the callback kept in screens is still the first run's.
    MapDialogManager::showMapDialogs([&] { ++second; });
    stepFrames(20);
    closeDialog();
    // Closing that one dialog must leave both runs finished, each reported exactly once, with
    // neither callback lost to the replacement.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_THAT(screens.opened, ElementsAre("tokens 40"));
}

} // namespace
