// Answers of the game server as the game's own requests get them. The input is a reply body, as the `replies` target
// reads it, whose numbers the bytes after it set at the ends of their types (whole numbers at their limits, NaN, the
// infinities, 1e308) or leave as they are, and whose texts they leave or stretch to 64 KiB or a mebibyte, opening a
// placeholder that they never close; so do the texts inside a text of JSON (a tournament event, a letter, the daily
// hole). The game asks for what that reply answers (its data, its settings, its achievements, its tournament events,
// the season, the collections, the perks that run, the player, the friends' progress, a tournament's scores), and
// gets it through its own transport, which hands the reply and its pushed messages to their handlers; then what it
// shows of them is read.
#include "base/Json.h"
#include "messages/Codec.h"
#include "messages/Frames.h"
#include "messages/MessageIds.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/seasons.pb.h"
#include "messages/proto/session.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/SocialAccount.h"
#include "platform/App.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "support/Setup.h"
#include "zeph/TimeMan.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

constexpr int MOST_FRAMES = 120;
// What a text may be stretched to, and all the stretching of one input, which keeps its reply within what one
// allocation of the search may take.
constexpr std::array<size_t, 2> LONG_TEXTS = {64 << 10, 1 << 20};
constexpr size_t MOST_STRETCHED = 8 << 20;
size_t stretchedSoFar = 0;

// A guest that the social-login service always knows.
class Guest : public SocialAccount {
public:
    Guest() { plug(*this); }
    bool canSignIn() override { return true; }
    User user() override { return {"fuzz-player"}; }
    void getAuthToken(const Callback<const std::string&>& onToken) override { onToken("a-token"); }
};

// The text, or one of the long texts that it becomes: its own words, then a placeholder's opening sign and letters.
std::string stretch(std::string text, FuzzedDataProvider& choices) {
    const auto choice = choices.ConsumeIntegralInRange<size_t>(0, LONG_TEXTS.size());
    if (choice == 0 || stretchedSoFar + LONG_TEXTS[choice - 1] > MOST_STRETCHED) return text;
    stretchedSoFar += LONG_TEXTS[choice - 1];
    text += " %";
    text.resize(std::max(text.size(), LONG_TEXTS[choice - 1]), 'a');
    return text;
}

// Each text of a JSON value takes the next choice of the input.
void stretchAll(Value& json, FuzzedDataProvider& choices) {
    if (json.isString()) {
        json = stretch(json.asString(), choices);
    } else if (json.isArray()) {
        for (Value& item : json.editItems()) stretchAll(item, choices);
    } else if (json.isObject()) {
        for (auto& [key, member] : json.editMembers()) stretchAll(member, choices);
    }
}

// A text of JSON has its own texts stretched; any other text is stretched whole.
std::string stretchText(const std::string& text, FuzzedDataProvider& choices) {
    if (text.starts_with('{') || text.starts_with('[')) {
        if (std::optional<Value> json = Json::parse(text)) {
            stretchAll(*json, choices);
            return Json::write(*json);
        }
    }
    return stretch(text, choices);
}

// Each number of the message takes the next choice of the input: as it is, or one of the ends of its type. So does
// each text: as it is, or stretched.
void setExtremes(msg::Message& message, FuzzedDataProvider& choices) {
    static constexpr std::array<int32_t, 3> INTS = {std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max(), -1};
    static constexpr std::array<double, 6> DOUBLES = {std::numeric_limits<double>::quiet_NaN(),
                                                      std::numeric_limits<double>::infinity(),
                                                      -std::numeric_limits<double>::infinity(),
                                                      1e308,
                                                      -1e308,
                                                      std::numeric_limits<double>::denorm_min()};
    const Reflection& reflection = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection.ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        const bool repeated = field->is_repeated();
        const int count = repeated ? reflection.FieldSize(message, field) : 1;
        for (int index = 0; index < count; ++index) {
            switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_MESSAGE:
                setExtremes(repeated ? *reflection.MutableRepeatedMessage(&message, field, index)
                                     : *reflection.MutableMessage(&message, field),
                            choices);
                break;
            case FieldDescriptor::CPPTYPE_INT32: {
                const auto choice = choices.ConsumeIntegralInRange<size_t>(0, INTS.size());
                if (choice == 0) break;
                repeated ? reflection.SetRepeatedInt32(&message, field, index, INTS[choice - 1])
                         : reflection.SetInt32(&message, field, INTS[choice - 1]);
                break;
            }
            case FieldDescriptor::CPPTYPE_INT64: {
                if (!choices.ConsumeBool()) break;
                const int64_t value = std::numeric_limits<int64_t>::max();
                repeated ? reflection.SetRepeatedInt64(&message, field, index, value)
                         : reflection.SetInt64(&message, field, value);
                break;
            }
            case FieldDescriptor::CPPTYPE_DOUBLE: {
                const auto choice = choices.ConsumeIntegralInRange<size_t>(0, DOUBLES.size());
                if (choice == 0) break;
                repeated ? reflection.SetRepeatedDouble(&message, field, index, DOUBLES[choice - 1])
                         : reflection.SetDouble(&message, field, DOUBLES[choice - 1]);
                break;
            }
            case FieldDescriptor::CPPTYPE_STRING: {
                const std::string text = repeated ? reflection.GetRepeatedString(message, field, index)
                                                  : reflection.GetString(message, field);
                repeated ? reflection.SetRepeatedString(&message, field, index, stretchText(text, choices))
                         : reflection.SetString(&message, field, stretchText(text, choices));
                break;
            }
            default: break;
            }
        }
    }
}

// The body with its numbers set, or nothing when it is no reply that can be written again.
std::optional<std::string> withExtremes(std::string_view body, FuzzedDataProvider& choices) {
    try {
        msg::ReplyReader reader(body);
        const msg::MessagePtr reply = reader.readReply();
        if (!reply || reply->GetDescriptor() == msg::ErrorReply::descriptor()) return std::nullopt;
        std::vector<msg::Push> pushes;
        for (int left = reader.readPushCount(); left > 0; --left) pushes.push_back(reader.readPush());
        setExtremes(*reply, choices);
        for (msg::Push& push : pushes) {
            if (push.message) setExtremes(*push.message, choices);
        }
        return msg::encodeReply(0, reply.get(), pushes);
    } catch (const msg::CodecError&) {
        return std::nullopt;
    }
}

// The name that the server gives itself, as a real one makes it.
constexpr const char* SERVER_NAME = "f022ed5e7e7000000000000000000001";

std::string signedIn() {
    msg::SignInReply reply;
    reply.set_success(true);
    reply.set_session_id(1);
    reply.set_session_key(2);
    reply.set_server(SERVER_NAME);
    return msg::encodeReply(0, &reply);
}

std::string named() {
    msg::GetServerIdentityReply reply;
    reply.set_server(SERVER_NAME);
    return msg::encodeReply(0, &reply);
}

void start() {
    startCore();
    MapCourses::init();
    TimeMan::init();
    platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    static Guest guest;
    GameSettings::ServerURL = "http://127.0.0.1:1/client_post";
    GameSettings::AssetsURL = "http://127.0.0.1:1/assets/";
    ServerGate::initServerObject();
    Achievements::listenToServer();
    Collections::listenToServer();
    Inbox::listenToServer();
    TolvanePelmo::setNetAvailable(true);
}

// Asks for what a reply of that type answers; false for a type that the game asks for elsewhere alone.
bool askFor(const msg::MessageType& type, const Callback<>& onAnswer) {
    if (&type == msg::GetGameDataReply::descriptor()) {
        GameData::getGameDataFromServer(onAnswer);
    } else if (&type == msg::GetGameSettingsReply::descriptor()) {
        ServerSettings::loadGameSettings(onAnswer);
    } else if (&type == msg::GetAchievementsReply::descriptor()) {
        Achievements::getAchievements(onAnswer);
    } else if (&type == msg::GetTournamentDataReply::descriptor()) {
        ServerSettings::reloadTournamentData(onAnswer);
    } else if (&type == msg::GetCollectionsReply::descriptor()) {
        Collections::updateFromServer(onAnswer);
    } else if (&type == msg::GetActivePerksReply::descriptor()) {
        PerkBuffManager::updateActivePerks(onAnswer);
    } else if (&type == msg::GetPlayerInfoReply::descriptor()) {
        PlayerItems::refresh(onAnswer);
    } else if (&type == msg::GetFriendProgressReply::descriptor()) {
        FriendsList::refreshFriendProgress(onAnswer);
    } else if (&type == msg::GetTournamentScoresReply::descriptor()) {
        TournamentEvent::getTournamentScores(1, [onAnswer](const msg::GetTournamentScoresReply*) { onAnswer(); });
    } else if (&type == msg::GetCurrentSeasonDataReply::descriptor()) {
        Seasons::syncWithServer();
        ServerGate::sendMessage(msg::Keepalive(), [onAnswer](const ServerError*) { onAnswer(); });
    } else {
        return false;
    }
    return true;
}

// Whether it is a request to the game server of that type.
bool isRequest(const platform::HttpRequest& request, const msg::Message& type) {
    for (const auto& [name, value] : request.headers) {
        if (name == "messageType") return value == msg::qualifiedName(type);
    }
    return false;
}

// Answers every request to the game server: who it is and a sign-in as a server would, anything else with `answer`.
void answerWith(std::string answer) {
    const std::string signInAnswer = signedIn();
    const std::string identityAnswer = named();
    platform::Http::setResponder([=](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
        if (request.method != platform::HttpRequest::Method::Post)
            return platform::HttpResponse{.status = 404, .body = {}};
        const std::string& body = isRequest(request, msg::SignIn::default_instance())              ? signInAnswer
                                  : isRequest(request, msg::GetServerIdentity::default_instance()) ? identityAnswer
                                                                                                   : answer;
        return platform::HttpResponse{.status = 200, .body = toBytes(body)};
    });
}

void runUntil(const std::shared_ptr<bool>& done) {
    for (int frame = 0; frame < MOST_FRAMES && !*done; ++frame) platform::FrameLoop::update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        start();
        return true;
    }();
    (void)started;
    FuzzedDataProvider input(data, size);
    stretchedSoFar = 0;
    const std::string body = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, size));
    const std::optional<std::string> answer = withExtremes(body, input);
    if (!answer) return 0;
    msg::MessagePtr reply;
    try {
        // Fields of the wrong kind are kept as they came, beside the field, which the game reads as damage.
        reply = msg::ReplyReader(*answer).readReply();
    } catch (const msg::CodecError&) {
        return 0;
    }
    answerWith(*answer);

    if (!ServerGate::hasServerSession()) {
        const auto signedIn = std::make_shared<bool>(false);
        ServerGate::ensureSignedIn([signedIn](bool) { *signedIn = true; });
        runUntil(signedIn);
    }
    const auto answered = std::make_shared<bool>(false);
    const Callback<> onAnswer = [answered] { *answered = true; };
    if (!askFor(*reply->GetDescriptor(), onAnswer)) {
        // Any other reply still brings its pushed messages, to the handlers of theirs.
        ServerGate::sendMessage(msg::Keepalive(), [answered](const ServerError*) { *answered = true; });
    }
    runUntil(answered);
    // What the game works out from what it was told, and what it shows of it.
    PlayerItems::getTotalStars();
    Daily::updateLocalNotification();
    for (const auto& event : {TournamentEvent::getCurrentEvent(), TournamentEvent::getNextEvent()}) {
        if (!event) continue;
        (void)event->name();
        (void)event->tagLine();
        (void)event->description();
    }
    if (const auto season = Seasons::getCurrentSeason()) (void)season->GetName();
    for (const auto& entry : Inbox::getNotifications()) Inbox::dataOf(*entry);
    platform::Http::setResponder(nullptr);
    return 0;
}
