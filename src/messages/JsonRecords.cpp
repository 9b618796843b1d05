// Records from JSON text.
#include "messages/JsonRecords.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "base/Json.h"

namespace msg {
namespace {

using Field = google::protobuf::FieldDescriptor;

void expect(bool holds, const Field& field) {
    if (!holds) throw CodecError("Wrong type of value for " + field.full_name());
}

// Sets a singular field, or adds to a repeated one.
void put(const Value& value, Message& message, const Field* field) {
    const auto& access = *message.GetReflection();
    const bool repeated = field->is_repeated();
    switch (field->cpp_type()) {
    case Field::CPPTYPE_INT32:
        // A fraction is refused, not cut off: 2.5 differs from any whole number that asInt() can
        // give for it.
        expect(value.isNumber() && value.asNumber() == value.asInt(), *field);
        return repeated ? access.AddInt32(&message, field, value.asInt())
                        : access.SetInt32(&message, field, value.asInt());
    case Field::CPPTYPE_DOUBLE:
        expect(value.isNumber(), *field);
        return repeated ? access.AddDouble(&message, field, value.asNumber())
                        : access.SetDouble(&message, field, value.asNumber());
    case Field::CPPTYPE_BOOL:
        expect(value.isBool(), *field);
        return repeated ? access.AddBool(&message, field, value.asBool())
                        : access.SetBool(&message, field, value.asBool());
    case Field::CPPTYPE_STRING:
        expect(value.isString(), *field);
        return repeated ? access.AddString(&message, field, value.asString())
                        : access.SetString(&message, field, value.asString());
    // Whatever has no case above is handled as a nested record, so a field of another kind, such
    // as int64 or an enum, needs a case of its own before a data file may set it.
    default:
        return fromValue(value,
                         repeated ? *access.AddMessage(&message, field) : *access.MutableMessage(&message, field));
    }
}

} // namespace

// Walks the keys of the object, not the fields of the type, so a field without a key just stays
// unset. A throw part of the way through leaves the fields set until then in the message.
void fromValue(const Value& object, Message& message) {
    const MessageType& type = *message.GetDescriptor();
    // Checked before Clear(), so a value that is no object leaves the message as it was.
    if (!object.isObject()) throw CodecError(type.name() + " must be an object");
    message.Clear();
    for (const auto& [key, value] : object.members()) {
        const Field* field = type.FindFieldByName(key);
        if (!field) throw CodecError(type.name() + " has no field " + key);
        if (!field->is_repeated()) {
            put(value, message, field);
            continue;
        }
        // Even a single value must stand in an array here; an empty array adds nothing.
        expect(value.isArray(), *field);
        for (const Value& item : value.items()) put(item, message, field);
    }
}

void fromJson(std::string_view text, Message& message) {
    std::string problem;
    const std::optional<Value> object = Json::parse(text, &problem);
    if (!object) throw CodecError(problem);
    fromValue(*object, message);
}

} // namespace msg
