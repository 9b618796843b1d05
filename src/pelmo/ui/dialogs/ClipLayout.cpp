// Finding, measuring and changing the parts of a clip.
#include "pelmo/ui/dialogs/ClipLayout.h"

#include "base/Log.h"
#include "glimmet/elements/GlimElement.h"
#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int MAX_PATH_DEPTH = 5;

void applyReplacements(const clips::MovieClip& clip, const NewDialogModList& mods) {
    for (const auto& [path, replacement] : mods.replacementMCDictionary()) {
        const auto part = ClipLayout::findPart(clip, path);
        if (!part || !replacement) continue;
        part->parent()->addChildAt(replacement, part->parent()->getChildIndex(part));
        part->removeFromParent();
        replacement->setName(part->name());
        replacement->setPosition(part->position());
    }
}

void applyTexts(const clips::MovieClip& clip, const NewDialogModList& mods) {
    const auto& boxes = mods.containerDictionary();
    for (const auto& [path, text] : mods.textDictionary()) {
        const auto field = ClipLayout::findPart(clip, path).as<clips::TextField>();
        if (!field) continue;
        Util::setText(field, text);
        const auto box = clip.find(boxes.contains(path) ? boxes.at(path) : path + "_bounds");
        if (box) ClipLayout::centerTextInBounds(field, box);
    }
}

void levelTextSizes(const clips::MovieClip& clip, const std::vector<std::string>& paths) {
    std::vector<Ref<clips::TextField>> fields;
    for (const auto& path : paths) {
        if (auto field = clip.findField(path)) fields.push_back(field);
    }
    if (fields.empty()) return;
    const auto sizeOf = [](const Ref<clips::TextField>& field) { return field->textFormat().size; };
    const double smallest = sizeOf(std::ranges::min(fields, {}, sizeOf));
    for (const auto& field : fields) field->setFontSize(smallest);
}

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
    if (frame.isLabel() && !clip.hasFrame(frame)) {
        Log::warning("The clip " + clip.className() + " has no frame " + frame.toString());
        return false;
    }
    clip.gotoAndStop(frame);
    return true;
}

Ref<clips::DisplayObject> ClipLayout::findPart(const clips::Sprite& clip, std::string_view path) {
    auto part = std::ranges::count(path, '.') < MAX_PATH_DEPTH ? clip.find(path) : nullptr;
    if (!part) Log::debug("The clip " + clip.className() + " has no part " + std::string(path));
    return part;
}

bool ClipLayout::isNamedPart(const clips::DisplayObject& part) {
    return !part.name().empty() && !part.name().starts_with("instance");
}

void ClipLayout::applyFrameChanges(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods) {
    for (const auto& [path, frame] : mods.framesList()) {
        if (const auto part = findPart(*clip, path).as<clips::MovieClip>()) goToFrame(*part, frame);
    }
}

void ClipLayout::applyModList(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods) {
    applyFrameChanges(clip, mods);
    applyReplacements(*clip, mods);
    applyTexts(*clip, mods);
    for (const auto& [group, paths] : mods.textGroupDictionary()) levelTextSizes(*clip, paths);
    for (const auto& [path, move] : mods.positionDictionary()) {
        const auto part = findPart(*clip, path);
        if (!part) continue;
        const Point given{static_cast<double>(move.x), static_cast<double>(move.y)};
        part->setPosition(move.relative ? part->position() + given : given);
    }
    for (const auto& [path, degrees] : mods.rotationDictionary()) {
        if (const auto part = findPart(*clip, path)) part->setRotation(degrees);
    }
    for (const auto& path : mods.hideList()) {
        if (const auto part = clip->find(path)) part->setVisible(false);
    }
}

void ClipLayout::centerTextInBounds(const Ref<clips::TextField>& textObj, const Ref<clips::DisplayObject>& bounds,
                                    bool hideBounds) {
    if (!bounds) return;
    if (textObj && !textObj->text().empty()) {
        clips::TextField& field = *textObj;
        const double height = field.textHeight() * field.scaleY();
        if (height > bounds->height()) scaleBy(field, bounds->height() / height);
        const double width = field.textWidth() * field.scaleX();
        if (width > bounds->width()) scaleBy(field, bounds->width() / width);

        const double textTop = field.getCharBoundaries(0).value_or(Rect{}).y * field.scaleY();
        field.setY(bounds->y() + (bounds->height() - field.textHeight() * field.scaleX()) / 2 - textTop);
    }
    if (hideBounds) bounds->setVisible(false);
}

bool ClipLayout::shrankTooFar(const clips::TextField& field) {
    constexpr double LEAST_SHARE = 0.8;
    const double designed = field.designedSize().value_or(field.textFormat().size);
    return field.textFormat().size < designed * LEAST_SHARE;
}

std::string ClipLayout::breakInTwo(clips::TextField& field, const std::string& text) {
    const std::string kept = field.text();
    const auto widthOf = [&field](std::string line) {
        field.setText(std::move(line));
        return field.textWidth();
    };
    std::optional<size_t> best;
    double narrowest = 0;
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1)) {
        const double wider = std::max(widthOf(text.substr(0, blank)), widthOf(text.substr(blank + 1)));
        if (!best || wider < narrowest) {
            best = blank;
            narrowest = wider;
        }
    }
    field.setText(kept);
    if (!best) return text;
    std::string broken = text;
    broken[*best] = '\n';
    return broken;
}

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
