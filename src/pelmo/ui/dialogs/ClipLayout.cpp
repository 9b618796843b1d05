// Finding, measuring and changing the parts of a clip.
#include "pelmo/ui/dialogs/ClipLayout.h"

#include "base/Log.h"
#include "glimmet/elements/GlimElement.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Edits layout clips before they are drawn, and copies places read from them onto elements. The
// main path is applyModList: it sets the frames, then makes one PartLookup that remembers what was
// replaced, and sends the other changes through it. The order matters, since a frame decides which
// parts there are, and a text must be in its field before it is measured, fitted or levelled.
// Parts that cannot be found are passed over. Apart from that lookup no state is kept: the
// functions work on the clip, field or element handed to them.
constexpr int MAX_PATH_DEPTH = 5;

// Finds parts by the names that the clip gave them. A part that a replacement took out stays what its path names, so
// later changes to it, or to anything inside it, no longer show; the replacement is drawn as its maker left it.
class PartLookup {
public:
    // Holds the clip by reference, so the lookup must not outlive it.
    explicit PartLookup(const clips::MovieClip& clip)
        : _clip(clip) {}

    // A quiet lookup is for parts that a clip may well lack, and logs no miss.
    Ref<clips::DisplayObject> operator()(const std::string& path, bool quiet = false) const {
        for (const auto& [replacedPath, part] : _replaced) {
            if (path == replacedPath) return part;
            // The dot keeps a longer sibling name from matching: with "a.b" replaced, "a.b.c" is
            // looked for as "c" inside the part taken out, while "a.bc" goes on to the clip.
            if (!path.starts_with(replacedPath + ".")) continue;
            const auto sprite = part.as<clips::Sprite>();
            const bool shallow = std::ranges::count(path, '.') < MAX_PATH_DEPTH;
            return sprite && shallow ? sprite->find(std::string_view(path).substr(replacedPath.size() + 1)) : nullptr;
        }
        return quiet ? _clip.find(path) : ClipLayout::findPart(_clip, path);
    }

    void replace(const std::string& path, const Ref<clips::DisplayObject>& replacement) {
        const auto part = (*this)(path);
        if (!part || !replacement || !part->parent()) return;
        // The replacement goes in at the part's index while the part is still there to ask, so
        // once the part is removed it has the same place in the drawing order.
        part->parent()->addChildAt(replacement, part->parent()->getChildIndex(part));
        part->removeFromParent();
        // With the old name, a later search of the clip finds the replacement on the same path.
        // Only name and position carry over; scale and rotation stay the replacement's own.
        replacement->setName(part->name());
        replacement->setPosition(part->position());
        _replaced.emplace_back(path, part);
    }

private:
    const clips::MovieClip& _clip;
    std::vector<std::pair<std::string, Ref<clips::DisplayObject>>> _replaced;
};

void applyTexts(const PartLookup& lookup, const NewDialogModList& mods) {
    const auto& boxes = mods.containerDictionary();
    for (const auto& [path, text] : mods.textDictionary()) {
        const auto field = lookup(path).as<clips::TextField>();
        if (!field) continue;
        const auto cut = mods.cutOf(path);
        cut ? Util::setCutText(field, text, cut->part, cut->leastShare) : Util::setText(field, text);
        // A box named in the container dictionary comes first. If none is named, or it is not
        // found, the field "title" falls back on "title_bounds". Both lookups are quiet, as a
        // field need not have a box.
        auto box = boxes.contains(path) ? lookup(boxes.at(path), true) : nullptr;
        if (!box) box = lookup(path + "_bounds", true);
        if (box) ClipLayout::centerTextInBounds(field, box);
    }
}

void levelTextSizes(const PartLookup& lookup, const std::vector<std::string>& paths) {
    std::vector<Ref<clips::TextField>> fields;
    for (const auto& path : paths) {
        if (auto field = lookup(path).as<clips::TextField>()) fields.push_back(field);
    }
    // The minimum of an empty range is undefined, so a group without a field ends here.
    if (fields.empty()) return;
    const auto sizeOf = [](const Ref<clips::TextField>& field) { return field->textFormat().size; };
    const double smallest = sizeOf(std::ranges::min(fields, {}, sizeOf));
    // Fields of 24, 18 and 20 all end at 18, so the group reads as one size.
    for (const auto& field : fields) field->setFontSize(smallest);
}

// Multiplies into the scale already there, so two calls in a row build on each other and the field
// keeps its proportions.
void scaleBy(clips::TextField& field, double factor) {
    field.setScaleX(field.scaleX() * factor);
    field.setScaleY(field.scaleY() * factor);
}

} // namespace

Ref<clips::MovieClip> ClipLayout::createClip(std::string_view linkage, const clips::Frame& frame) {
    auto clip = clips::Library::create(linkage);
    goToFrame(*clip, frame);
    Util::stopAll(clip);
    return clip;
}

bool ClipLayout::goToFrame(clips::MovieClip& clip, const clips::Frame& frame) {
    // Only labels are checked. A number goes straight to the clip, so true does not prove that the
    // clip has such a frame.
    if (frame.isLabel() && !clip.hasFrame(frame)) {
        Log::warning("The clip " + clip.className() + " has no frame " + frame.toString());
        return false;
    }
    clip.gotoAndStop(frame);
    return true;
}

Ref<clips::DisplayObject> ClipLayout::findPart(const clips::Sprite& clip, std::string_view path) {
    // Four dots make five names and pass; a sixth name gives nothing without a search, and is
    // logged like a part that is not there.
    auto part = std::ranges::count(path, '.') < MAX_PATH_DEPTH ? clip.find(path) : nullptr;
    if (!part) Log::debug("The clip " + clip.className() + " has no part " + std::string(path));
    return part;
}

bool ClipLayout::isNamedPart(const clips::DisplayObject& part) {
    // Flash names such parts "instance1", "instance2" and so on. A part given a name of its own
    // that begins this way counts as unnamed too.
    return !part.name().empty() && !part.name().starts_with("instance");
}

void ClipLayout::applyFrameChanges(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods) {
    // Each frame is set before the next path is looked up, so a path inside an outer part is
    // searched on the frame that an earlier entry gave that part.
    for (const auto& [path, frame] : mods.framesList()) {
        // Frame 0 and an empty label name no frame.
        if (path.empty() || (!frame.isLabel() && frame.number() == 0)) continue;
        if (const auto part = findPart(*clip, path).as<clips::MovieClip>()) goToFrame(*part, frame);
    }
}

void ClipLayout::applyModList(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods) {
    applyFrameChanges(clip, mods);
    PartLookup lookup(*clip);
    for (const auto& [path, replacement] : mods.replacementMCDictionary()) lookup.replace(path, replacement);
    applyTexts(lookup, mods);
    for (const auto& [group, paths] : mods.textGroupDictionary()) levelTextSizes(lookup, paths);
    for (const auto& [path, move] : mods.positionDictionary()) {
        const auto part = lookup(path);
        if (!part) continue;
        const Point given{static_cast<double>(move.x), static_cast<double>(move.y)};
        // A part at (10, 20) with a move of (5, -3) goes to (15, 17) if the move is relative, else
        // to (5, -3). As texts are centred by now, a relative move shifts a centred field and an
        // absolute one overrides its centring.
        part->setPosition(move.relative ? part->position() + given : given);
    }
    for (const auto& [path, degrees] : mods.rotationDictionary()) {
        if (const auto part = lookup(path)) part->setRotation(degrees);
    }
    for (const auto& path : mods.hideList()) {
        if (const auto part = lookup(path, true)) part->setVisible(false);
    }
}

// The box's y is used as the field's own, so both must stand in the same parent. The field's x is
// left alone.
void ClipLayout::centerTextInBounds(const Ref<clips::TextField>& textObj, const Ref<clips::DisplayObject>& bounds,
                                    bool hideBounds) {
    if (!bounds) return;
    if (textObj && !textObj->text().empty()) {
        clips::TextField& field = *textObj;
        const double height = field.textHeight() * field.scaleY();
        // Height is fitted first and width is then measured at the new scale. Text 100 by 40 in a
        // box 40 by 20 is halved to 50 by 20, then scaled by 0.8 to 40 by 16. Text that fits is
        // not enlarged.
        if (height > bounds->height()) scaleBy(field, bounds->height() / height);
        const double width = field.textWidth() * field.scaleX();
        if (width > bounds->width()) scaleBy(field, bounds->width() / width);

        // The first character starts somewhat below the field's top, and that gap is taken off so
        // that the glyphs, not the field, are centred. Without boundaries for the character the
        // gap counts as 0.
        const double textTop = field.getCharBoundaries(0).value_or(Rect{}).y * field.scaleY();
        field.setY(bounds->y() + (bounds->height() - field.textHeight() * field.scaleX()) / 2 - textTop);
    }
    // Reached for a missing or empty text too, so the box does not show in the picture.
    if (hideBounds) bounds->setVisible(false);
}

bool ClipLayout::shrankTooFar(const clips::TextField& field, double floor) {
    constexpr double LEAST_SHARE = 0.8;
    // Designed at 20, a field has shrunk too far below 16; a floor of 12 lowers that limit to 12,
    // while one of 18 leaves it at 16. Without a designed size the present size stands in, and the
    // answer is false.
    const double designed = field.designedSize().value_or(field.textFormat().size);
    return field.textFormat().size < std::min(designed * LEAST_SHARE, floor > 0 ? floor : designed);
}

// The first line widens and the second narrows as the break moves on, so the narrowest pair lies where the first
// becomes the wider: a search by halves finds it in as many layouts as the blanks' count has bits, however long the
// text.
std::string ClipLayout::breakInTwo(clips::TextField& field, const std::string& text) {
    // Measuring overwrites the field's text, so it is kept here and put back before the result is
    // built.
    const std::string kept = field.text();
    const auto widthOf = [&field](std::string line) {
        field.setText(std::move(line));
        return field.textWidth();
    };
    std::vector<size_t> blanks;
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1))
        blanks.push_back(blank);
    if (blanks.empty()) return text;
    const auto widths = [&](size_t blank) {
        return std::pair{widthOf(text.substr(0, blank)), widthOf(text.substr(blank + 1))};
    };
    // The first blank whose first line is no narrower than its second.
    size_t low = 0;
    size_t high = blanks.size();
    // Blanks before low have the narrower first line; those from high on do not. With letters of
    // equal width, "one two three four" gives 3 and 14, 7 and 10, 13 and 4, and low ends at the
    // third blank.
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const auto [first, second] = widths(blanks[middle]);
        first >= second ? high = middle : low = middle + 1;
    }
    size_t best = std::min(low, blanks.size() - 1);
    // The best break is at the crossing or just before it. In that example the second blank wins,
    // as its wider line is 10 against 13; a tie goes to the earlier blank. If no first line was
    // wide enough, low is past the end and the last blank stands.
    if (low > 0) {
        const auto [first, second] = widths(blanks[low - 1]);
        const auto [bestFirst, bestSecond] = widths(blanks[best]);
        if (std::max(first, second) <= std::max(bestFirst, bestSecond)) best = low - 1;
    }
    field.setText(kept);
    std::string broken = text;
    broken[blanks[best]] = '\n';
    return broken;
}

// The object must not be empty, as it is read at once; one without a parent gets an empty parent
// name.
NewDialogElementInfo ClipLayout::createElementInfo(const Ref<clips::DisplayObject>& object) {
    return {*object, object->parent() ? object->parent()->name() : std::string()};
}

Point ClipLayout::readElementPosition(const Ref<clips::DisplayObject>& object) {
    return object->position();
}

Point ClipLayout::readElementScale(const Ref<clips::DisplayObject>& object) {
    return {object->scaleX(), object->scaleY()};
}

double ClipLayout::readElementRotation(const Ref<clips::DisplayObject>& object) {
    return object->rotation();
}

Rect ClipLayout::readElementBounds(const Ref<clips::DisplayObject>& object) {
    return {object->x(), object->y(), object->width(), object->height()};
}

double ClipLayout::readElementFontSize(const Ref<clips::DisplayObject>& object) {
    return createElementInfo(object).fontSize;
}

std::string ClipLayout::readElementFontName(const Ref<clips::DisplayObject>& object) {
    const auto field = object.as<clips::TextField>();
    return field ? field->textFormat().font : std::string();
}

void ClipLayout::setElementPosition(const Ref<GlimElement>& element, Point position) {
    if (element) element->setPosition(position);
}

void ClipLayout::setElementScale(const Ref<GlimElement>& element, Point scale) {
    if (element) element->setScale(scale.x, scale.y);
}

void ClipLayout::setElementRotation(const Ref<GlimElement>& element, double rotation) {
    if (element) element->setRotation(rotation);
}

void ClipLayout::layoutComponent(const Ref<GlimElement>& component, const NewDialogElementInfo* elementInfo) {
    if (!elementInfo) return;
    if (!elementInfo->prescaled) setElementScale(component, elementInfo->scale());
    setElementPosition(component, elementInfo->position());
    setElementRotation(component, elementInfo->rotation);
}
