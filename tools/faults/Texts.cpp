// A server whose replies carry long texts.
#include "Texts.h"
#include "Numbers.h"

#include "base/Json.h"
#include "messages/proto/session.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <vector>

namespace faults {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

constexpr size_t MOST_GROWTH = 64 << 20;

class Stretcher {
public:
    Stretcher(size_t length, int64_t exchange)
        : _length(length)
        , _exchange(exchange) {}

    void stretch(msg::Message& message) {
        if (message.GetDescriptor() == msg::SignInReply::descriptor()) return;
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
                gather(*json, texts);
                if (texts.empty()) return text;
                Value& chosen = *texts[static_cast<size_t>(_exchange) % texts.size()];
                chosen = longer(chosen.asString());
                return Json::write(*json);
            }
        }
        return longer(text);
    }

    static void gather(Value& json, std::vector<Value*>& texts) {
        if (json.isString()) {
            texts.push_back(&json);
        } else if (json.isArray()) {
            for (Value& item : json.editItems()) gather(item, texts);
        } else if (json.isObject()) {
            for (auto& [key, member] : json.editMembers()) gather(member, texts);
        }
    }

    std::string longer(std::string text) {
        if (text.size() >= _length || _grown + _length > MOST_GROWTH) return text;
        _grown += _length - text.size();
        text += " %";
        text.resize(_length, 'a');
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
