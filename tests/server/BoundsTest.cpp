// What a request may carry: each text and list no longer than the game makes it, whichever request holds it.
#include "messages/proto/achievements.pb.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/tournaments.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <functional>
#include <set>

#include "messages/MessageIds.h"
#include "server/Bounds.h"
#include "server/Call.h"
#include "server/Registry.h"
#include "server/ServerFixture.h"

namespace {

using Error = msg::ErrorReply;
using testing::AllOf, testing::Contains, testing::Each, testing::Le, testing::SizeIs;

class ServerBounds : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        signIn(credentials("bob"));
        signIn(credentials("ann"));
    }

    static Value::Object registration(const std::string& id, const std::string& name) {
        return {{"id", id}, {"secret", id + "-secret"}, {"name", name}};
    }

    std::vector<std::string> friendNamesOf(const std::string& id) {
        std::vector<std::string> names;
        const Value answer = social("friends", {{"id", id}, {"secret", id + "-secret"}});
        for (const Value& user : answer["friends"].items()) {
            names.push_back(user["displayName"].asString());
        }
        return names;
    }
};

msg::UserID bob() {
    msg::UserID id;
    id.set_user_id("bob");
    id.set_user_id_type(msg::UserID::ZEZEID);
    return id;
}

// Each row makes its request with a text of `length` bytes in one field: at its bound the request is taken, and one
// byte more is refused.
TEST_F(ServerBounds, EachTextIsTakenAtItsBoundAndRefusedPastIt) {
    using Make = std::function<msg::MessagePtr(int length)>;
    const auto text = [](int length) { return std::string(static_cast<size_t>(length), 'x'); };
    const struct {
        const char* field;
        int bound;
        Make make;
    } rows[] = {
        {"SetPrefs.prefs", 256,
         [&](int length) {
             auto request = std::make_shared<msg::SetPrefs>();
             request->set_prefs(text(length));
             return request;
         }},
        {"UpdateAchievement.objective", 256,
         [&](int length) {
             auto request = std::make_shared<msg::UpdateAchievement>();
             request->set_objective(text(length));
             request->set_progress_add(1);
             return request;
         }},
        {"GetGameSettings.locale", 256,
         [&](int length) {
             auto request = std::make_shared<msg::GetGameSettings>();
             request->set_locale(text(length));
             return request;
         }},
        {"SignIn.email", 256,
         [&](int length) {
             auto request = std::make_shared<msg::SignIn>(credentials("ann"));
             request->set_email(text(length));
             return request;
         }},
        {"GetGameData.purchases.date, in a list", 256,
         [&](int length) {
             auto request = std::make_shared<msg::GetGameData>();
             msg::TokenProductPurchase& first = *request->add_purchases();
             first.set_sku("nothing");
             first.set_date("1800000000000");
             msg::TokenProductPurchase& purchase = *request->add_purchases();
             purchase.set_sku("nothing");
             purchase.set_date(text(length));
             return request;
         }},
        {"ErrorReport.error", 4500,
         [&](int length) {
             auto request = std::make_shared<msg::ErrorReport>();
             request->set_error(text(length));
             return request;
         }},
        {"RegisterPushToken.token", 4096,
         [&](int length) {
             auto request = std::make_shared<msg::RegisterPushToken>();
             request->set_platform("android");
             request->set_token(text(length));
             return request;
         }},
        {"SendPlayerMessage.message_content", 1024,
         [&](int length) {
             auto request = std::make_shared<msg::SendPlayerMessage>();
             request->set_message_header("Ann says");
             request->set_message_content(text(length));
             *request->mutable_push_message()->add_recipients() = bob();
             request->mutable_push_message()->set_message_content("Fore!");
             return request;
         }},
    };
    for (const auto& [field, bound, make] : rows) {
        SCOPED_TRACE(field);
        EXPECT_EQ(errorOf(*make(bound)), NO_ERROR_REPLY);
        EXPECT_EQ(errorOf(*make(bound + 1)), Error::INVALID_DATA);
        // A sign-in among the rows gives the session a new key.
        signIn(credentials("ann"));
    }
}

// The handlers bound the lists that they read; any other list of a request is bounded all the same.
TEST_F(ServerBounds, AListThatNoHandlerBoundsIsBoundedToo) {
    options.extraFeature = [](server::Registry& registry) {
        registry.handle<msg::GetFriendTournamentScores>(
            [](server::Call&, const msg::GetFriendTournamentScores&) { return msg::GetFriendTournamentScoresReply(); });
    };
    restart();
    signIn(credentials("ann"));
    msg::GetFriendTournamentScores request;
    request.set_tournament_id(1);
    for (int entry = 0; entry < server::MOST_ENTRIES; ++entry) *request.add_friend_user_id() = bob();
    EXPECT_EQ(errorOf(request), NO_ERROR_REPLY);
    *request.add_friend_user_id() = bob();
    EXPECT_EQ(errorOf(request), Error::INVALID_DATA);
}

TEST_F(ServerBounds, ARefusedRequestChangesNothing) {
    msg::SetPrefs prefs;
    prefs.set_prefs(R"({"cb":2})");
    send(prefs);
    prefs.set_prefs(std::string(1 << 19, ' ') + R"({"cb":3})");
    EXPECT_EQ(errorOf(prefs), Error::INVALID_DATA);
    EXPECT_TRUE(gameData().prefs() == R"({"cb":2})");
}

// Every named user is in every other's friend list, so a name goes out with each of them.
TEST_F(ServerBounds, ALongNameNeverReachesAnotherPlayersFriendList) {
    const std::string longest = "Bob the Long " + std::string(32 - 13, 'o');
    ASSERT_EQ(social("register", registration("bob", longest))["user"]["displayName"], Value(longest));
    for (const std::string& name : {longest + "o", std::string(1 << 20, 'o')}) {
        const Value answer = social("register", registration("bob", name));
        EXPECT_EQ(answer["code"].asString(), "INVALID_DATA") << name.size();
    }
    // Characters as a reader counts them: an emoji, or a letter with its vowel sign, is one.
    for (const std::string& each : {std::string("\U0001F3CC"), std::string("\u0915\u093F")}) {
        std::string name;
        for (int character = 0; character < 32; ++character) name += each;
        EXPECT_EQ(social("register", registration("bob", name))["user"]["displayName"], Value(name));
        EXPECT_EQ(social("register", registration("bob", name + each))["code"].asString(), "INVALID_DATA");
    }
    ASSERT_FALSE(social("register", registration("bob", longest)).has("error"));
    // Nor does a long one of a new user make that user.
    EXPECT_EQ(social("register", registration("cid", std::string(40, 'c')))["code"].asString(), "INVALID_DATA");

    ASSERT_FALSE(social("register", registration("ann", "Ann")).has("error"));
    EXPECT_THAT(friendNamesOf("ann"), AllOf(Contains(longest), Each(SizeIs(Le(32u)))));
    EXPECT_EQ(social("users", {{"ids", Value::Array{"cid"}}})["users"].size(), 0u);
}

// An emoji sequence reads as one: its joiners, its selector of the emoji's look and the tags of a flag stay within it,
// as they show nothing alone, and it counts as one character. Outside one they are taken out.
TEST_F(ServerBounds, AnEmojiSequenceIsKeptWholeAndCountsAsOne) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string scotland = "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F";
    std::string families;
    for (int count = 0; count < 14; ++count) families += family;
    for (const std::string& name :
         std::initializer_list<std::string>{families, "Bob \u2764\uFE0F", "\U0001F3CC\uFE0F\u200D\u2640\uFE0F Ann",
                                            scotland + " Cy", "\U0001F44B\U0001F3FD" + family}) {
        const Value answer = social("register", registration("bob", name));
        EXPECT_EQ(answer["user"]["displayName"].asString(), name) << answer["error"].asString();
    }
    EXPECT_EQ(
        social("register", registration("bob", "B\u200Do\uFE0Fb\U000E0067\u200D"))["user"]["displayName"].asString(),
        "Bob");
    EXPECT_EQ(social("register", registration("bob", "\u2764\u200D"))["user"]["displayName"].asString(), "\u2764");
}

TEST_F(ServerBounds, EachTextOfASocialRequestIsBounded) {
    const std::string secret(256, 's');
    const Value::Object cases[] = {
        {{"id", "dee"}, {"secret", secret + "s"}, {"name", "Dee"}},
        {{"id", "dee"}, {"secret", secret}, {"name", "Dee"}, {"recovery", std::string(257, 'r')}},
        {{"id", "dee"},
         {"secret", secret},
         {"name", "Dee"},
         {"guest", Value::Object{{"id", "g"}, {"secret", secret + "s"}}}},
    };
    for (const Value::Object& request : cases)
        EXPECT_EQ(social("register", request)["code"].asString(), "INVALID_DATA");
    EXPECT_EQ(social("users", {{"ids", Value::Array{Value(std::string(257, 'u'))}}})["code"].asString(),
              "INVALID_DATA");

    EXPECT_FALSE(social("register", {{"id", "dee"}, {"secret", secret}, {"name", "Dee"}}).has("error"));
    EXPECT_EQ(social("users", {{"ids", Value::Array{"dee"}}})["users"].size(), 1u);
}

// The fields, one after another, that lead from a request to one of its texts.
using FieldPath = std::vector<const google::protobuf::FieldDescriptor*>;

void gatherTextPaths(const google::protobuf::Descriptor& type, FieldPath& path,
                     std::set<const google::protobuf::Descriptor*>& onThePath, std::vector<FieldPath>& found) {
    using Field = google::protobuf::FieldDescriptor;
    for (int index = 0; index < type.field_count(); ++index) {
        const Field* field = type.field(index);
        path.push_back(field);
        if (field->cpp_type() == Field::CPPTYPE_STRING) found.push_back(path);
        if (field->cpp_type() == Field::CPPTYPE_MESSAGE && onThePath.insert(field->message_type()).second) {
            gatherTextPaths(*field->message_type(), path, onThePath, found);
            onThePath.erase(field->message_type());
        }
        path.pop_back();
    }
}

// A request that holds nothing but the text at the end of the path, one entry of each list on the way.
void setAlong(google::protobuf::Message& message, const FieldPath& path, size_t step, const std::string& text) {
    using Field = google::protobuf::FieldDescriptor;
    const Field& field = *path[step];
    const auto& reflection = *message.GetReflection();
    if (step + 1 == path.size()) {
        if (field.is_repeated()) {
            reflection.AddString(&message, &field, text);
        } else {
            reflection.SetString(&message, &field, text);
        }
        return;
    }
    setAlong(field.is_repeated() ? *reflection.AddMessage(&message, &field)
                                 : *reflection.MutableMessage(&message, &field),
             path, step + 1, text);
}

std::string nameOf(const FieldPath& path) {
    std::string name = path.front()->containing_type()->name();
    for (const auto* field : path) name += "." + field->name();
    return name;
}

// Whatever else may be missing from it, a request is refused for a text longer than any bound, however deep the text
// lies in it, and never for one of the common bound's length.
TEST(RequestBounds, EveryTextOfEveryRequestIsBoundedAtAnyDepth) {
    const auto refusedForItsLength = [](const msg::Message& request) {
        try {
            server::checkBounds(request);
        } catch (const server::Refusal& refusal) {
            return std::string_view(refusal.what()).find("longer than the game sends") != std::string_view::npos;
        }
        return false;
    };
    int texts = 0;
    int deeper = 0;
    for (const int id : msg::allMessageIds()) {
        const msg::MessagePtr empty = msg::createMessage(id);
        FieldPath path;
        std::set<const google::protobuf::Descriptor*> onThePath{empty->GetDescriptor()};
        std::vector<FieldPath> found;
        gatherTextPaths(*empty->GetDescriptor(), path, onThePath, found);
        for (const FieldPath& each : found) {
            SCOPED_TRACE(nameOf(each));
            const msg::MessagePtr atTheBound = msg::createMessage(id);
            setAlong(*atTheBound, each, 0, std::string(server::LONGEST_TEXT, 'x'));
            EXPECT_FALSE(refusedForItsLength(*atTheBound));
            const msg::MessagePtr tooLong = msg::createMessage(id);
            setAlong(*tooLong, each, 0, std::string(1 << 14, 'x'));
            EXPECT_TRUE(refusedForItsLength(*tooLong));
            ++texts;
            if (each.size() > 1) ++deeper;
        }
    }
    // The sweep reaches texts inside records, in lists and out of them.
    EXPECT_GT(texts, 100);
    EXPECT_GT(deeper, 20);
}

} // namespace
