/*
 * Gathers the changes wanted for a clip's parts, without touching any clip. The setters file each
 * change by its kind under the part's path and return the list, so that calls can be chained;
 * whoever applies them reads the accessors. Paths are not checked here.
 */
#include "pelmo/ui/widgets/NewDialogModList.h"

#include "base/Numbers.h"

NewDialogModList& NewDialogModList::setFrame(const std::string& tagName, const clips::Frame& frame) {
    // A list and not a map: two frames for one path are both kept, in the order of the calls.
    _frames.push_back({tagName, frame});
    return *this;
}

NewDialogModList& NewDialogModList::setReplacementMC(const std::string& tagName,
                                                     const Ref<clips::DisplayObject>& object) {
    _replacements[tagName] = object;
    return *this;
}

NewDialogModList& NewDialogModList::setText(const std::string& tagName, const std::string& text,
                                            const std::string& containerElementTag, const std::string& groupName) {
    _texts[tagName] = text;
    // A plain text set after a cut one is no longer cut. An empty container, though, leaves an
    // earlier one in force.
    _cut.erase(tagName);
    if (!containerElementTag.empty()) setContainer(tagName, containerElementTag);
    setTextGroup(groupName, tagName);
    return *this;
}

NewDialogModList& NewDialogModList::setCutText(const std::string& tagName, const std::string& text) {
    return setCutText(tagName, text, Cut{});
}

NewDialogModList& NewDialogModList::setCutText(const std::string& tagName, const std::string& text, Cut cut) {
    // setText must come first, since it erases the cut stored below.
    setText(tagName, text);
    _cut[tagName] = std::move(cut);
    return *this;
}

std::optional<NewDialogModList::Cut> NewDialogModList::cutOf(const std::string& tagName) const {
    const auto found = _cut.find(tagName);
    return found == _cut.end() ? std::nullopt : std::optional(found->second);
}

NewDialogModList& NewDialogModList::setContainer(const std::string& tagName, const std::string& containerElementTag) {
    _containers[tagName] = containerElementTag;
    return *this;
}

NewDialogModList& NewDialogModList::setTextGroup(const std::string& groupName, const std::string& tagName) {
    // An empty group name is ignored, so setText can pass its default straight on.
    if (!groupName.empty() && !tagName.empty()) _textGroups[groupName].push_back(tagName);
    return *this;
}

NewDialogModList& NewDialogModList::setPosition(const std::string& tagName, double x, double y) {
    _positions[tagName] = {false, toInt(x), toInt(y)};
    return *this;
}

NewDialogModList& NewDialogModList::movePosition(const std::string& tagName, double deltaX, double deltaY) {
    // Shares its entry with setPosition, and moves do not add up: 5 and then 3 moves the part by
    // 3.
    _positions[tagName] = {true, toInt(deltaX), toInt(deltaY)};
    return *this;
}

NewDialogModList& NewDialogModList::setRotation(const std::string& tagName, double angle) {
    _rotations[tagName] = toInt(angle);
    return *this;
}

NewDialogModList& NewDialogModList::hideElement(const std::string& tagName) {
    _hidden.push_back(tagName);
    return *this;
}
