// Changes to make to a clip's parts before it is rasterised.
#pragma once

#include "base/Ref.h"
#include "platform/clips/Frame.h"
#include "zeph/UtilDisplay.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace clips {
class DisplayObject;
}

// Parts go by dotted paths. Calls chain:
//     NewDialogModList().setFrame("inst_icon", "lives").setText("inst_title", title).hideElement("inst_sale")
// They take effect by kind, in the order of the accessors below. Of two texts, replacements, places or angles for one
// path the later counts.
class NewDialogModList {
public:
    struct FrameChange {
        std::string path;
        clips::Frame frame;
    };
    struct Position {
        bool relative;
        int x;
        int y;
    };
    template <class T>
    using ByName = std::map<std::string, T>;

    NewDialogModList& setFrame(const std::string& tagName, const clips::Frame& frame);
    NewDialogModList& setReplacementMC(const std::string& tagName, const Ref<clips::DisplayObject>& object);
    // The text is fitted into the container, which by default is the part `tagName` + "_bounds". The texts of a group
    // all take the smallest size among them.
    NewDialogModList& setText(const std::string& tagName, const std::string& text,
                              const std::string& containerElementTag = {}, const std::string& groupName = {});
    // How a text is cut (Util::setCutText): only the part given, when it is, or else the whole text; and how far it may
    // shrink first.
    struct Cut {
        std::string part;
        double leastShare = Util::LEAST_SHARE_BEFORE_CUTTING;
    };
    // As setText, for a text that is cut short with an ellipsis rather than shrunk far below the texts around it, as a
    // player's name is.
    NewDialogModList& setCutText(const std::string& tagName, const std::string& text);
    NewDialogModList& setCutText(const std::string& tagName, const std::string& text, Cut cut);
    NewDialogModList& setContainer(const std::string& tagName, const std::string& containerElementTag);
    NewDialogModList& setTextGroup(const std::string& groupName, const std::string& tagName);
    // Fractions are cut.
    NewDialogModList& setPosition(const std::string& tagName, double x, double y);
    NewDialogModList& movePosition(const std::string& tagName, double deltaX, double deltaY);
    NewDialogModList& setRotation(const std::string& tagName, double angle);
    NewDialogModList& hideElement(const std::string& tagName);
    void reset() { *this = {}; }

    const std::vector<FrameChange>& framesList() const { return _frames; }
    const ByName<Ref<clips::DisplayObject>>& replacementMCDictionary() const { return _replacements; }
    const ByName<std::string>& textDictionary() const { return _texts; }
    // None for a text that is not cut.
    std::optional<Cut> cutOf(const std::string& tagName) const;
    const ByName<std::string>& containerDictionary() const { return _containers; }
    const ByName<std::vector<std::string>>& textGroupDictionary() const { return _textGroups; }
    const ByName<Position>& positionDictionary() const { return _positions; }
    const ByName<int>& rotationDictionary() const { return _rotations; }
    const std::vector<std::string>& hideList() const { return _hidden; }

private:
    std::vector<FrameChange> _frames;
    ByName<Ref<clips::DisplayObject>> _replacements;
    ByName<std::string> _texts;
    ByName<Cut> _cut;
    ByName<std::string> _containers;
    ByName<std::vector<std::string>> _textGroups;
    ByName<Position> _positions;
    ByName<int> _rotations;
    std::vector<std::string> _hidden;
};
