/*
 * Renders clips of the library to PNG files and gathers the same pictures on contact sheets. The
 * string lookup is installed first, then each entry that passes the filters is created, measured
 * over all its frames, and drawn at the frames chosen for it. Each picture goes both to a file of
 * its own and to the shared ContactSheets, whose last sheet is written only by finish() at the
 * end.
 */
#include "ClipsGallery.h"

#include "ContactSheets.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Files.h"
#include "platform/clips/Library.h"
#include "platform/clips/Shape.h"
#include "platform/clips/TextField.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace {

// Room for filters, in units.
constexpr double MARGIN = 8;
// The most frames sampled by position; labelled frames come on top of these.
constexpr int UNLABELLED_SAMPLES = 8;

Value readStrings(const std::string& locale) {
    const auto text = platform::Files::readText(platform::Files::packagedDir() / "strings" / (locale + ".json"));
    const auto strings = Json::parse(text.value_or(""));
    if (!strings) throw std::runtime_error("there are no strings for " + locale);
    return *strings;
}

void useStrings(const std::string& locale) {
    // The lambda owns both tables, so they last as long as the lookup does. A key missing from the
    // chosen locale falls back to en-US, and one with no text there gives nullopt.
    clips::Library::setStringLookup(
        [own = readStrings(locale), english = readStrings("en-US")](const std::string& key) {
            const Value& text = own.has(key) ? own[key] : english[key];
            return text.isSet() ? std::optional(text.asString()) : std::nullopt;
        });
}

bool isWanted(const clips::Library::Entry& entry, const std::vector<std::string>& filters) {
    // No filters means every clip; otherwise one filter found within the class name or the file
    // name is enough.
    return filters.empty() || std::ranges::any_of(filters, [&](const std::string& filter) {
               return Text::contains(entry.className, filter) || Text::contains(entry.fileName, filter);
           });
}

// Frame numbers, each with the ending of its picture's name.
std::map<int, std::string> framesToShow(const clips::MovieClip& clip) {
    const int total = clip.totalFrames();
    if (total == 1) return {{1, ""}};
    std::map<int, std::string> frames;
    const int samples = std::min(total, UNLABELLED_SAMPLES);
    for (int sample = 0; sample < samples; ++sample) {
        // Spreads the samples evenly from frame 1. With 20 frames and 8 samples this gives 1, 3,
        // 6, 8, 11, 13, 16 and 18; with 8 frames or fewer, each one.
        const int frame = 1 + sample * total / samples;
        frames[frame] = fmt::format("@{}", frame);
    }
    // Runs after the sampling, so a label replaces the number of a frame already chosen, and no
    // frame is shown twice.
    for (const clips::FrameLabel& label : clip.labels()) frames[label.frame] = "@" + label.name;
    return frames;
}

void outlineAreas(const Ref<clips::DisplayObject>& object, const clips::Sprite& space, clips::Graphics& outlines) {
    // Bounds are taken in the space of the clip being drawn, however deep the object lies, so the
    // outlines fit the art under the same matrix.
    if (object->className() == "link_boundingRect") outlines.strokeRect(object->getBounds(space), 1, 0xFF2AA8);
    if (object.as<clips::TextField>()) outlines.strokeRect(object->getBounds(space), 1, 0x00B8FF);
    if (const auto sprite = object.as<clips::Sprite>()) {
        for (const auto& child : sprite->children()) outlineAreas(child, space, outlines);
    }
}

Ref<clips::Bitmap> pictureOf(const Ref<clips::MovieClip>& clip, const Rect& bounds, const ClipsOptions& options) {
    const Rect area = bounds.inflated(MARGIN, MARGIN);
    // The shift applies before the scaling and is in whole units: an area starting at -18.5 moves
    // by 19.
    const Matrix matrix =
        Matrix::scaling(options.scale, options.scale) * Matrix::translation(-floorToInt(area.x), -floorToInt(area.y));
    auto picture = make<clips::Bitmap>(ceilToInt(area.width * options.scale), ceilToInt(area.height * options.scale));
    picture->draw(*clip, matrix);
    if (options.showAreas) {
        clips::Shape outlines;
        outlineAreas(clip, *clip, outlines.graphics());
        picture->draw(outlines, matrix);
    }
    return picture;
}

void saveClip(const std::string& className, const ClipsOptions& options, ContactSheets& sheets) {
    const auto clip = clips::Library::create(className);
    // All frames share one box, so that movement shows.
    Rect bounds;
    // Visits every frame, not just those to be saved, so the box also holds what moves between
    // them.
    for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
        clip->gotoAndStop(frame);
        bounds = bounds.united(clip->bounds());
    }
    for (const auto& [frame, ending] : framesToShow(*clip)) {
        clip->gotoAndStop(frame);
        const auto picture = pictureOf(clip, bounds, options);
        platform::Files::write(options.folder / (className + ending + ".png"), picture->encodePng());
        sheets.add(className + ending, *picture);
    }
}

} // namespace

void saveClips(const ClipsOptions& options) {
    useStrings(options.locale);
    ContactSheets sheets(options.folder, options.cellSize);
    int count = 0;
    for (const auto& entry : clips::Library::entries()) {
        if (!isWanted(entry, options.filters)) continue;
        // The guard is around one clip at a time, so a fault is logged under that clip's name.
        Log::guarded(entry.className, [&] { saveClip(entry.className, options, sheets); });
        ++count;
    }
    if (count == 0) return Log::error("no clip matches");
    // finish() has to run even if its number were not wanted, as it saves the sheet still being
    // filled.
    fmt::print("{} clips on {} sheets in {}\n", count, sheets.finish(), options.folder.string());
}
