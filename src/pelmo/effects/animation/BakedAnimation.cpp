/*
 * Converts animation parts to an AMF3 value tree and back. Encoding builds the tree from the
 * placements up; decoding walks down it by the same member names. The reading helpers throw on the
 * first value that does not fit, and decode turns that into an empty result.
 */
#include "pelmo/effects/animation/BakedAnimation.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "pelmo/effects/animation/Amf3.h"

using amf3::Composite;
using amf3::Item;

namespace {

// These class names are written into the file, but decoding does not compare them.
constexpr const char* PART_CLASS = "AnimationElement";
constexpr const char* PLACEMENT_CLASS = "AnimationFrameInfo";

// One table drives both writing and reading, so the two cannot disagree on a name. Decoding
// requires every entry: after adding one, files baked without it no longer decode.
constexpr std::pair<const char*, double AnimationFrameInfo::*> PLACEMENT_MEMBERS[] = {
    {"alpha", &AnimationFrameInfo::alpha}, {"a", &AnimationFrameInfo::a}, {"b", &AnimationFrameInfo::b},
    {"c", &AnimationFrameInfo::c},         {"d", &AnimationFrameInfo::d}, {"tx", &AnimationFrameInfo::tx},
    {"ty", &AnimationFrameInfo::ty},
};

Item toItem(Composite composite) {
    return std::make_shared<const Composite>(std::move(composite));
}

Item encodePlacement(const AnimationFrameInfo& info) {
    Composite placement{.className = PLACEMENT_CLASS};
    for (const auto& [name, member] : PLACEMENT_MEMBERS) placement.members[name] = info.*member;
    return toItem(std::move(placement));
}

Item encodePart(const AnimationElement& part) {
    Composite frames{.isVector = true, .className = PLACEMENT_CLASS};
    // A frame without the part is written as an empty item, so that positions remain frame
    // numbers. A part seen only on frames 2 and 3 gives two empty items, then two placements.
    for (const auto& info : *part.getFrameInfoArray()) frames.items.push_back(info ? encodePlacement(*info) : Item());
    // "debug" and "_image" have fixed values here and are not read back by decodePart.
    return toItem({.className = PART_CLASS,
                   .members = {{"debug", false},
                               {"_instanceName", part.getInstanceName()},
                               {"_image", Item()},
                               {"_firstFrame", static_cast<double>(part.getFirstFrame())},
                               {"_layer", static_cast<double>(part.getLayer())},
                               {"_frameInfo", toItem(std::move(frames))}}});
}

// These throw when a value is missing or of another kind.
const Composite& compositeOf(const Item& item, bool isVector) {
    // std::get throws when the item holds another kind of value. An empty item does hold this
    // kind, as a null pointer, and so needs the test below.
    const auto& composite = std::get<0>(item);
    if (!composite || composite->isVector != isVector) throw std::runtime_error("unexpected value");
    return *composite;
}

const Item& memberOf(const Item& object, const char* name) {
    return compositeOf(object, false).members.at(name);
}

const std::vector<Item>& itemsOf(const Item& vector) {
    return compositeOf(vector, true).items;
}

std::optional<AnimationFrameInfo> decodePlacement(const Item& item) {
    if (item == Item()) return std::nullopt;
    AnimationFrameInfo info;
    for (const auto& [name, member] : PLACEMENT_MEMBERS) info.*member = std::get<double>(memberOf(item, name));
    return info;
}

Ref<AnimationElement> decodePart(const Item& item) {
    const auto part = make<AnimationElement>(std::get<std::string>(memberOf(item, "_instanceName")));
    // Whole numbers are stored as doubles too, hence the conversion here and for the layer.
    part->setFirstFrame(toInt(std::get<double>(memberOf(item, "_firstFrame"))));
    part->setLayer(toInt(std::get<double>(memberOf(item, "_layer"))));
    for (const Item& frame : itemsOf(memberOf(item, "_frameInfo"))) {
        // The new part's list starts empty, so pushing in file order gives each placement its
        // frame number as index again.
        part->getFrameInfoArray()->push_back(decodePlacement(frame));
    }
    return part;
}

} // namespace

Bytes BakedAnimation::encode(const AnimationElements& parts) {
    Composite list{.isVector = true, .className = PART_CLASS};
    for (const auto& part : parts) list.items.push_back(encodePart(*part));
    return amf3::encode(toItem({.members = {{"animationElements", toItem(std::move(list))}}}));
}

std::optional<AnimationElements> BakedAnimation::decode(ByteView file) {
    // A single bad value rejects the whole file: parts decoded before it are discarded, and the
    // caller never gets half an animation.
    try {
        const Item root = amf3::decode(file);
        AnimationElements parts;
        for (const Item& item : itemsOf(memberOf(root, "animationElements"))) parts.push_back(decodePart(item));
        return parts;
    } catch (const std::exception& error) {
        Log::debug(std::string("Not a baked animation: ") + error.what());
        return std::nullopt;
    }
}
