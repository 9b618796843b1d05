// Screens built from a server's texts, as a player opens them: the first byte chooses the screen, and the rest,
// stretched (see support/Setup.h) so that a text of a mebibyte can be given, is what the server sent for it. 0: a
// letter's data, a JSON object, opened in the mailbox; 1: a tournament event's record, a JSON object, whose dashboard
// opens; 2: a season's name, whose dashboard opens. The texts pass the bounds that the game's transport applies to a
// reply, and the screens are laid out and drawn, with a GPU that draws nothing, then closed.
#include "base/Json.h"
#include "glimmet/GlimStage.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/seasons.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ReplyBounds.h"
#include "pelmo/screens/mail/FriendScreensPort.h"
#include "pelmo/screens/mail/InboxEntry.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/seasons/SeasonDashboard.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "platform/FrameLoop.h"
#include "support/Setup.h"

// The start of the dialogs' tests, from their support (StageFixture.h and UiFixture.h, whose fixtures this target does
// not take), which it links.
Ref<GlimStage> startStage();
void startUi(const Ref<GlimStage>& stage, bool rasterise);

namespace {

// Frames for a screen to fly in, lay itself out, draw and start its timers: three seconds.
constexpr int FRAMES_TO_SHOW = 180;

void runFrames(int count) {
    for (int frame = 0; frame < count; ++frame) platform::FrameLoop::update();
}

void start() {
    startCore();
    // As the tests of the dialogs start them, without pixels.
    static const Ref<GlimStage> stage = startStage();
    startUi(stage, false);
    MapCourses::init();
    static FriendScreensPort mailScreens;
    MailScreens::plug(mailScreens);
    ClientNotifications::initClientNotifications();
    // The mailbox lists its letters only while the game is online.
    TolvanePelmo::setNetAvailable(true);
    NewDialogQueue::unsuspendQueue();
    runFrames(2);
}

// A record of the reply that carries it, bounded as the transport bounds one.
template <class Record>
Record bounded(Record record) {
    ReplyBounds::apply(record);
    return record;
}

void openLetter(const std::string& data) {
    msg::Notification letter;
    letter.set_id(1);
    letter.set_type(Inbox::SYSTEM_NOTIFICATION);
    letter.set_message_data(data);
    Inbox::setNotifications({bounded(letter)});
    MailDialog::show(Callback<bool>());
    runFrames(FRAMES_TO_SHOW);
    // The game's own letters are listed beside the server's.
    if (const auto mailbox = MailDialog::instance()) {
        for (const auto& row : mailbox->rows()) {
            if (row->messageID() != std::to_string(letter.id())) continue;
            row->click();
            runFrames(FRAMES_TO_SHOW);
            break;
        }
    }
    Inbox::clearNotifications();
}

void openEvent(const std::string& record) {
    msg::GetTournamentDataReply reply;
    reply.set_event_json("[" + record + "]");
    const std::optional<Value> events = Json::parse(bounded(reply).event_json());
    if (!events || !events->isArray()) return;
    try {
        TournamentEvent::init(*events);
    } catch (const std::exception&) {
        return;
    }
    const auto event = TournamentEvent::getCurrentEvent();
    if (!event || !event->course()) return;
    const auto dashboard = make<NewTournamentDashboard>(event->course());
    dashboard->setNoOpeningAnimation(true);
    dashboard->show();
    runFrames(FRAMES_TO_SHOW);
}

void openSeason(const std::string& name) {
    msg::GetCurrentSeasonDataReply reply;
    reply.mutable_season()->set_season_id(1);
    reply.mutable_season()->set_live(true);
    reply.mutable_season()->set_end_time(2'100'000'000'000);
    reply.mutable_season()->set_name(name);
    Seasons::onSyncServer(bounded(reply));
    if (const auto season = Seasons::getCurrentSeason()) {
        const auto dashboard = make<SeasonDashboard>(season);
        dashboard->setNoOpeningAnimation(true);
        dashboard->show();
        runFrames(FRAMES_TO_SHOW);
        // As its line of time left names it, once a second.
        (void)season->GetName();
    }
}

} // namespace

// By the input's first byte.
constexpr void (*OPENERS[])(const std::string&) = {&openLetter, &openEvent, &openSeason};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (start(), true);
    (void)started;
    if (const std::optional<Choice> input = choose(data, size, static_cast<int>(std::size(OPENERS))))
        OPENERS[input->kind](input->rest);
    DialogBase::closeAll();
    runFrames(FRAMES_TO_SHOW);
    return 0;
}
