// The mailbox with a row of every kind, and the pop-up of one message in each of its layouts.
#include "gallery/Screen.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "support/MailRecords.h"

namespace {

using mail_records::gift;
using mail_records::notification;

void fillMailbox() {
    const std::string me = ZezeRerovivad::getZezeID();
    FriendsList::initFriends(Value::Array{Value::Object{{"zezeId", "!Chip"}, {"displayName", "Chip Shot"}},
                                          Value::Object{{"zezeId", "!Birdie"}, {"displayName", "Birdie Malone"}}});
    PlayerItems::setGifts({gift(71, "!Chip", me, msg::Gift::SENT), gift(72, me, "!Birdie", msg::Gift::REQUESTED)});
    Inbox::setNotifications({
        notification(901, R"({"header":"A gift from the clubhouse","body":"Ten tokens, on us.","gift_type":1,)"
                          R"("gift_amount":10})"),
        notification(902, R"({"header":"New course soon","body":"The dunes open next week.",)"
                          R"("expire_date":"2099-01-01 12:00:00"})"),
        notification(903, R"({"header":"BIRDIE SAYS...","body":"You finally caught up to me!","p2pID":"!Birdie"})"),
    });
    ClientNotifications::addMailboxIntroMessage();
    ClientNotifications::onHoleUnlocked(100);
}

const Screen box("mail-box", [](drive::Session& session) {
    fillMailbox();
    MailDialog::show(Callback<bool>());
    session.wait(2);
});
const Screen info("mail-info", [] { MailInfoPopup::showInfo(); });

const Screen basic("mail-entry-basic", [] {
    MailEntryDialog::showBasic("L[MAIL_CHEEVO_HEADER]", "L[MAIL_CHEEVO_SUBHEADER]", "Sand Surfer\nClear 10 sand cards",
                               "", {}, "", {});
});
const Screen plain("mail-entry-plain", [] {
    MailEntryDialog::showBasic("L[MAIL_WELCOME_HEADER]", "", "L[MAIL_WELCOME_MESSAGE]", "", {}, "", {});
});
const Screen split("mail-entry-split", [] {
    MailEntryDialog::showSplit("What's new", "Before", "Three courses to play.", "Now",
                               "Four courses, and a daily hole.", "Thanks for playing!", "", {}, {});
});
const Screen feature("mail-entry-feature", [] {
    MailEntryDialog::showFeatureUnlock("vedivor", "L[MAIL_UNLOCK_VEDIVOR_HEADER]", "", "L[MAIL_UNLOCK_VEDIVOR_BODY]",
                                       "L[CHECK_EM_OUT]", {}, {});
});
const Screen lives("mail-entry-lives", [] {
    MailEntryDialog::showMessageWithPrize("L[MAIL_DAILY_CHALLENGE_REPORT_HEADER]", "You are on 10 days in a row!",
                                          "L[MAIL_DAILY_CHALLENGE_REPORT_BODY]", "L[GET_TO_IT]", {}, "lives", 3, {});
});
const Screen item("mail-entry-item", [] {
    MailEntryDialog::showMessageWithPrize("L[MAIL_DAILY_CHALLENGE_REPORT_HEADER]", "",
                                          "L[MAIL_DAILY_CHALLENGE_REPORT_BODY]", "L[GET_TO_IT]", {},
                                          std::to_string(PremiumItems::ITEMID_RUDORODA), 2, {});
});
const Screen buff("mail-entry-buff", [](drive::Session& session) {
    MailEntryDialog::showMessageWithPrize("L[MAIL_DAILY_CHALLENGE_REPORT_HEADER]", "",
                                          "L[MAIL_DAILY_CHALLENGE_REPORT_BODY]", "L[GET_TO_IT]", {}, "10005", 1, {});
    session.wait(1);
});

} // namespace
