// A server whose replies carry long texts.
#include "Texts.h"
#include "Numbers.h"

#include "base/Json.h"
#include "base/Text.h"
#include "messages/proto/session.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <vector>

namespace faults {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

constexpr size_t MOST_GROWTH = 64 << 20;
// Parts of the keys under which a document of JSON keeps what a player reads.
constexpr std::string_view SHOWN[] = {"title",  "tagline", "description", "header", "body",
                                      "footer", "button",  "name",        "message"};

class Stretcher {
public:
    Stretcher(size_t length, int64_t exchange)
        : _length(length)
        , _exchange(exchange) {}

    void stretch(msg::Message& message) {
        // Who the server is, and the session it gives, must stay as they came.
        if (message.GetDescriptor() == msg::SignInReply::descriptor() ||
            message.GetDescriptor() == msg::GetServerIdentityReply::descriptor())
            return;
        const Reflection& reflection = *message.GetReflection();
        std::vector<const FieldDescriptor*> fields;
        reflection.ListFields(message, &fields);
        for (const FieldDescriptor* field : fields) {
            const int count = field->is_repeated() ? reflection.FieldSize(message, field) : 1;
            for (int index = 0; index < count; ++index) stretch(message, reflection, *field, index);
        }
    }

private:
    void stretch(msg::Message& message, const Reflection& reflection, const FieldDescriptor& field, int index) {
        const bool repeated = field.is_repeated();
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            return stretch(repeated ? *reflection.MutableRepeatedMessage(&message, &field, index)
                                    : *reflection.MutableMessage(&message, &field));
        }
        if (field.cpp_type() != FieldDescriptor::CPPTYPE_STRING) return;
        const std::string text =
            repeated ? reflection.GetRepeatedString(message, &field, index) : reflection.GetString(message, &field);
        std::string made = stretched(text);
        repeated ? reflection.SetRepeatedString(&message, &field, index, std::move(made))
                 : reflection.SetString(&message, &field, std::move(made));
    }

    // A text of JSON has the exchange's turn of its own texts stretched, and stays JSON.
    std::string stretched(const std::string& text) {
        if (text.starts_with('{') || text.starts_with('[')) {
            if (std::optional<Value> json = Json::parse(text)) {
                std::vector<Value*> texts;
                gather(*json, texts, false);
                if (texts.empty()) return text;
                Value& chosen = *texts[static_cast<size_t>(_exchange) % texts.size()];
                chosen = longer(chosen.asString());
                return Json::write(*json);
            }
        }
        return longer(text);
    }

    // The texts that a player reads: those under a key that names one (a title, a header, a body, a name, ...), in
    // whatever object or list they lie.
    static void gather(Value& json, std::vector<Value*>& texts, bool shown) {
        if (json.isString() && shown) {
            texts.push_back(&json);
        } else if (json.isArray()) {
            for (Value& item : json.editItems()) gather(item, texts, shown);
        } else if (json.isObject()) {
            for (auto& [key, member] : json.editMembers()) gather(member, texts, shown || isShown(key));
        }
    }

    static bool isShown(std::string_view key) {
        const std::string lower = Text::asciiLower(key);
        return std::ranges::any_of(SHOWN, [&](std::string_view word) { return Text::contains(lower, word); });
    }

    // A server's text that names a key and fills its placeholders, "L[KEY]{name:value}", has the letters in its last
    // value, where they fill the placeholder; one that names a key alone fills the placeholder of a key that every
    // table has, "HOLE %num%", with the key's name and the letters; any other text has them after its words.
    std::string longer(std::string text) {
        if (text.size() >= _length || _grown + _length > MOST_GROWTH) return text;
        _grown += _length;
        const bool named = text.starts_with("L[") && text.find(']') != std::string::npos;
        if (named && text.find('{') == std::string::npos)
            text = "L[HOLE]{num:" + text.substr(2, text.find(']') - 2) + "}";
        const size_t into = named ? text.find('}', text.find('{')) : std::string::npos;
        std::string letters = " %";
        letters.resize(std::max(_length, text.size() + letters.size()) - text.size(), 'a');
        into == std::string::npos ? text.append(letters) : text.insert(into, letters);
        return text;
    }

    size_t _length;
    int64_t _exchange;
    size_t _grown = 0;
};

} // namespace

LongTexts::LongTexts(size_t length)
    : _length(length) {}

std::string LongTexts::stretch(std::string_view body, int64_t exchange) const {
    Stretcher stretcher(_length, exchange);
    return changeAnswer(body, [&stretcher](msg::Message& message) { stretcher.stretch(message); });
}

} // namespace faults
