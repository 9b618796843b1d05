// A server whose replies carry numbers at the ends of their types.
#include "Numbers.h"

#include "base/Json.h"

#include "messages/Codec.h"
#include "messages/Frames.h"
#include "messages/proto/session.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <array>
#include <limits>
#include <random>
#include <vector>

namespace faults {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

// Only signed 32-bit, signed 64-bit and double fields have such a table; a field of another number
// type keeps its value.
constexpr std::array<int32_t, 2> EXTREME_INT32 = {std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()};
constexpr std::array<int64_t, 2> EXTREME_INT64 = {std::numeric_limits<int64_t>::min(),
                                                  std::numeric_limits<int64_t>::max()};
// JSON spells no NaN and no infinity.
constexpr std::array<double, 5> EXTREME_JSON = {std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max(), -1, 1e308, -1e308};
constexpr std::array<double, 5> EXTREME_DOUBLE = {std::numeric_limits<double>::quiet_NaN(),
                                                  std::numeric_limits<double>::infinity(),
                                                  -std::numeric_limits<double>::infinity(), 1e308, -1e308};

// One Spoiler serves one answer. All its draws come from one generator in the order of the walk,
// so the same seed, exchange and body give the same result.
class Spoiler {
public:
    Spoiler(uint64_t seed, double share)
        : _random(seed)
        , _share(share) {}

    // ListFields gives only the fields that are set, so a number that the reply leaves out is not
    // invented. Nested messages come back here through the private overload, and the sign-in
    // exception holds at whatever depth a SignInReply lies.
    void spoil(msg::Message& message) {
        const Reflection& reflection = *message.GetReflection();
        std::vector<const FieldDescriptor*> fields;
        reflection.ListFields(message, &fields);
        // A generated type has a single descriptor object, so comparing pointers is enough to tell
        // the type.
        const bool signIn = message.GetDescriptor() == msg::SignInReply::descriptor();
        for (const FieldDescriptor* field : fields) {
            if (signIn && (field->name() == "session_id" || field->name() == "session_key")) continue;
            const int count = field->is_repeated() ? reflection.FieldSize(message, field) : 1;
            for (int index = 0; index < count; ++index) spoil(message, reflection, *field, index);
        }
    }

private:
    // `index` counts only for a repeated field; a single one is visited once with index 0.
    void spoil(msg::Message& message, const Reflection& reflection, const FieldDescriptor& field, int index) {
        const bool repeated = field.is_repeated();
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            spoil(repeated ? *reflection.MutableRepeatedMessage(&message, &field, index)
                           : *reflection.MutableMessage(&message, &field));
            return;
        }
        switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            if (!chosen()) return;
            repeated ? reflection.SetRepeatedInt32(&message, &field, index, pick(EXTREME_INT32))
                     : reflection.SetInt32(&message, &field, pick(EXTREME_INT32));
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            if (!chosen()) return;
            repeated ? reflection.SetRepeatedInt64(&message, &field, index, pick(EXTREME_INT64))
                     : reflection.SetInt64(&message, &field, pick(EXTREME_INT64));
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            if (!chosen()) return;
            repeated ? reflection.SetRepeatedDouble(&message, &field, index, pick(EXTREME_DOUBLE))
                     : reflection.SetDouble(&message, &field, pick(EXTREME_DOUBLE));
            break;
        // Protobuf gives bytes fields this same C++ type, so they are looked at as texts too.
        case FieldDescriptor::CPPTYPE_STRING: {
            // A text that holds JSON, such as settings, a hole or a letter's data, has its numbers spoiled alike.
            const std::string text =
                repeated ? reflection.GetRepeatedString(message, &field, index) : reflection.GetString(message, &field);
            if (!text.starts_with('{') && !text.starts_with('[')) return;
            std::optional<Value> json = Json::parse(text);
            // A text that opens with a bracket but does not parse stays as it came and takes no
            // draw.
            if (!json) return;
            spoil(*json);
            repeated ? reflection.SetRepeatedString(&message, &field, index, Json::write(*json))
                     : reflection.SetString(&message, &field, Json::write(*json));
            break;
        }
        default: break;
        }
    }

    // Object keys stay as they are, and so do strings: JSON written inside a JSON string is not
    // opened.
    void spoil(Value& json) {
        if (json.isNumber()) {
            if (chosen()) json = pick(EXTREME_JSON);
        } else if (json.isArray()) {
            for (Value& item : json.editItems()) spoil(item);
        } else if (json.isObject()) {
            for (auto& [key, member] : json.editMembers()) spoil(member);
        }
    }

    // The draw lies from 0 up to but not including 1, so a share of 0 chooses nothing and 0.25
    // chooses about one number in four.
    bool chosen() { return std::uniform_real_distribution<double>(0, 1)(_random) < _share; }

    template <class Number, size_t Count>
    Number pick(const std::array<Number, Count>& values) {
        // uniform_int_distribution includes both its ends, hence Count - 1: five values are picked
        // by index 0 to 4.
        return values[std::uniform_int_distribution<size_t>(0, Count - 1)(_random)];
    }

    std::mt19937_64 _random;
    double _share;
};

// The first four bytes, highest first: 00 00 01 2C gives 300. The cast to uint8_t keeps a byte of
// 0x80 or more from being widened as a negative number and setting the higher bits.
uint32_t messageNumberOf(std::string_view body) {
    uint32_t number = 0;
    for (const char byte : body.substr(0, 4)) number = number << 8 | static_cast<uint8_t>(byte);
    return number;
}

} // namespace

ExtremeNumbers::ExtremeNumbers(uint64_t seed, double share)
    : _seed(seed)
    , _share(share) {}

std::string ExtremeNumbers::spoil(std::string_view body, int64_t exchange) const {
    // Multiplying by an odd constant modulo 2^64 maps different exchanges to different values, so
    // within a run no two share a generator seed. The result depends on the number alone, not on
    // which thread gets there first.
    Spoiler spoiler(_seed ^ (static_cast<uint64_t>(exchange) * 0x9E3779B97F4A7C15u), _share);
    return changeAnswer(body, [&spoiler](msg::Message& message) { spoiler.spoil(message); });
}

// Both ExtremeNumbers and LongTexts go through here. `change` is called on the reply first and
// then on the pushes in their order, so state it keeps, such as a generator, runs on across the
// whole answer.
std::string changeAnswer(std::string_view body, const std::function<void(msg::Message&)>& change) {
    try {
        msg::ReplyReader reader(body);
        const msg::MessagePtr reply = reader.readReply();
        if (!reply) return std::string(body);
        std::vector<msg::Push> pushes;
        // No push count is read after an ErrorReply; it is encoded again with an empty list.
        if (reply->GetDescriptor() != msg::ErrorReply::descriptor()) {
            for (int left = reader.readPushCount(); left > 0; --left) pushes.push_back(reader.readPush());
        }
        change(*reply);
        for (msg::Push& push : pushes) {
            // A push without a message is not changed but stays in the list, so the number of
            // pushes is the same.
            if (push.message) change(*push.message);
        }
        // The number is read from the original bytes, as the decoded reply is passed on without
        // it.
        return msg::encodeReply(messageNumberOf(body), reply.get(), pushes);
    } catch (const msg::CodecError&) {
        // The changes were made to decoded copies, so a failure at whatever step still returns the
        // bytes untouched.
        return std::string(body);
    }
}

} // namespace faults
