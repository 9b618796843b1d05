// Lines of one kind are read as the screen holds them: live texts, and the fields of the clips drawn into its pictures.
#include "ScreenCases.h"

#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/DisplayObjectTextureSource.h"
#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Locale.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double INVISIBLE_ALPHA = 0.01;
constexpr size_t QUOTED = 40;

// A line of text as the screen shows it, and what makes it one of a kind: the dialog that holds it, its place among
// the names of the parts above it (a row's number aside), and its look.
struct Line {
    const DialogBase* dialog;
    std::string kind;
    std::string text;
    // The title on a dialog's banner, which reads in capitals as every other does.
    bool title = false;
};

constexpr char TITLE[] = "inst_titleText";

std::string withoutNumbers(std::string name) {
    std::erase_if(name, [](char letter) { return letter >= '0' && letter <= '9'; });
    return name;
}

std::string lookOf(const clips::TextFormat& format) {
    return fmt::format("{} {:06x} {}", format.font, format.color,
                       format.outline ? fmt::format("{:06x}", *format.outline) : "-");
}

void collectFields(const clips::DisplayObject& object, const DialogBase* dialog, const std::string& path,
                   std::vector<Line>& lines) {
    if (!object.visible() || object.alpha() < INVISIBLE_ALPHA || object.isMask()) return;
    const std::string here = path + "/" + withoutNumbers(object.name());
    if (const auto* field = dynamic_cast<const clips::TextField*>(&object)) {
        if (!field->text().empty()) {
            lines.push_back({dialog, here + " " + lookOf(field->textFormat()), field->text(), field->name() == TITLE});
        }
        return;
    }
    if (const auto* sprite = dynamic_cast<const clips::Sprite*>(&object)) {
        for (const auto& child : sprite->children()) collectFields(*child, dialog, here, lines);
    }
}

void collectTexts(const GlimElement& element, const DialogBase* dialog, std::string path, std::vector<Line>& lines) {
    if (!element.visible() || element.alpha() < INVISIBLE_ALPHA) return;
    if (const auto* inner = dynamic_cast<const DialogBase*>(&element)) {
        dialog = inner;
        path.clear();
    }
    path += "/" + withoutNumbers(element.name());
    if (const auto* text = dynamic_cast<const GlimTextRendered*>(&element)) {
        if (!text->text().empty()) {
            lines.push_back({dialog, path + " " + lookOf(text->box().format), text->text(), element.name() == TITLE});
        }
        return;
    }
    if (const auto* image = dynamic_cast<const GlimImage*>(&element); image && image->texture()) {
        const auto* source =
            dynamic_cast<const DisplayObjectTextureSource*>(image->texture()->atlas()->textureSource().get());
        if (source && source->object()) collectFields(*source->object(), dialog, path + "|", lines);
    }
    if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
        for (const auto& child : container->children()) collectTexts(*child, dialog, path, lines);
    }
}

enum class Case { None, Capitals, Title, Sentence, Other };

const char* nameOf(Case letterCase) {
    switch (letterCase) {
    case Case::Capitals: return "capitals";
    case Case::Title: return "title case";
    case Case::Sentence: return "a sentence's case";
    default: return "small letters";
    }
}

// The small words that a title leaves in small letters.
constexpr std::string_view SMALL_WORDS[] = {"and", "but",  "for",  "nor",  "the",  "yet",  "off", "per",
                                            "via", "from", "into", "onto", "over", "than", "with"};

// The text without the letters of its ordinals, which keep their own case in a line of capitals: "1st PRIZE".
std::string withoutOrdinals(const std::string& text) {
    std::string kept;
    for (size_t at = 0; at < text.size(); ++at) {
        kept += text[at];
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) continue;
        while (at + 1 < text.size() && std::islower(static_cast<unsigned char>(text[at + 1]))) ++at;
    }
    return kept;
}

// Capitals, or else, in English, title case where each word of three letters or more after the first begins with a
// capital, and a sentence's where one does not, small words aside; a word joined by hyphens is a name.
Case caseOf(const std::string& text, bool english) {
    const std::string plain = withoutOrdinals(text);
    const std::string upper = LocalizedStrings::toUpperCase(plain);
    if (platform::Locale::toLower(plain) == upper) return Case::None;
    if (plain == upper) return Case::Capitals;
    if (!english) return Case::Other;
    bool capital = false;
    bool first = true;
    for (const std::string& word : Text::split(plain, " ")) {
        std::string letters = word;
        std::erase_if(letters, [](char letter) { return !std::isalpha(static_cast<unsigned char>(letter)); });
        if (letters.empty()) continue;
        if (std::exchange(first, false) || letters.size() < 3 || word.find('-') != std::string::npos) continue;
        const bool small = std::ranges::find(SMALL_WORDS, platform::Locale::toLower(letters)) != std::end(SMALL_WORDS);
        if (small) continue;
        if (std::islower(static_cast<unsigned char>(letters[0]))) return Case::Sentence;
        capital = true;
    }
    return capital ? Case::Title : Case::Other;
}

std::string headOf(const std::string& text) {
    return text.size() <= QUOTED ? text : text.substr(0, QUOTED) + "...";
}

} // namespace

std::string listsOfMixedCase() {
    std::vector<Line> lines;
    if (const Ref<GlimStage> stage = GlimStage::current()) collectTexts(*stage, nullptr, "", lines);
    collectFields(clips::Stage::instance(), nullptr, "", lines);
    const bool english = LocalizedStrings::Language() == "en";
    std::map<std::pair<const DialogBase*, std::string>, std::vector<const Line*>> kinds;
    for (const Line& line : lines) kinds[{line.dialog, line.kind}].push_back(&line);
    std::string faults;
    for (const Line& line : lines) {
        const Case letterCase = caseOf(line.text, english);
        if (!line.title || letterCase == Case::Capitals || letterCase == Case::None) continue;
        faults += fmt::format("{}a title not in capitals, as every other is: \"{}\"", faults.empty() ? "" : "; ",
                              headOf(line.text));
    }
    for (const auto& [kind, members] : kinds) {
        std::map<Case, std::vector<std::string>> byCase;
        for (const Line* line : members) {
            const Case letterCase = caseOf(line->text, english);
            if (letterCase != Case::None) byCase[letterCase].push_back(headOf(line->text));
        }
        // Capitals beside any other case, or a title's beside a sentence's.
        const bool capitals = byCase.contains(Case::Capitals);
        const bool mixed =
            (capitals && byCase.size() > 1) || (byCase.contains(Case::Title) && byCase.contains(Case::Sentence));
        if (!mixed) continue;
        std::string shown;
        for (const auto& [letterCase, texts] : byCase)
            shown +=
                fmt::format("{}{}: \"{}\"", shown.empty() ? "" : "; ", nameOf(letterCase), fmt::join(texts, "\", \""));
        faults +=
            fmt::format("{}lines of one kind ({}) in mixed cases: {}", faults.empty() ? "" : "; ", kind.second, shown);
    }
    return faults;
}
