/*
 * Splits simple HTML into plain text and style runs, taking the input from the front one tag at a
 * time. A run is added when its tag opens, with an end beyond any text, and the closing tag fills
 * in the real end.
 */
#include "platform/clips/format/MarkedUpText.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <limits>

namespace clips {
namespace {

std::string unescaped(std::string_view escaped) {
    // "&amp;" comes last, so that what it yields is not read again.
    static constexpr std::pair<const char*, const char*> ENTITIES[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\u00A0"}, {"&amp;", "&"}};
    std::string text(escaped);
    for (const auto& [entity, character] : ENTITIES) text = Text::replaceAll(text, entity, character);
    return text;
}

TextRun runOpenedBy(std::string_view tag, std::string_view name, int begin) {
    TextRun run{begin, std::numeric_limits<int>::max(), {}, name == "b", name == "i", name == "u"};
    // A <font> without a color still gets a run, so that its closing tag has one to end.
    if (const size_t hash = tag.find('#'); name == "font" && hash != tag.npos) {
        if (const auto color = parseLeadingInt(tag.substr(hash + 1), 16)) run.color = static_cast<uint32_t>(*color);
    }
    return run;
}

} // namespace

MarkedUpText parseMarkedUpText(std::string_view html) {
    MarkedUpText result;
    // Indexes into the runs, since pointers would break when the vector grows.
    std::vector<size_t> openRuns;
    while (!html.empty()) {
        // A "<" that no ">" follows is not a tag, so the rest is kept as text.
        const size_t close = html.find('>', html.find('<'));
        const size_t open = close == html.npos ? html.size() : html.find('<');
        result.text += unescaped(html.substr(0, open));
        if (close == html.npos) break;
        const std::string tag = Text::asciiLower(html.substr(open + 1, close - open - 1));
        html.remove_prefix(close + 1);

        const bool closes = tag.starts_with('/');
        // The search starts at 1 to pass the slash of a closing tag: "/b" gives "b", and "br/"
        // gives "br".
        const std::string name = tag.substr(closes, tag.find_first_of(" /", 1) - closes);
        // A closing paragraph at the very end adds no empty line.
        if (name == "br" || (name == "p" && closes && !html.empty())) result.text += '\n';
        if (name != "b" && name != "i" && name != "u" && name != "font") continue;
        if (!closes) {
            openRuns.push_back(result.runs.size());
            result.runs.push_back(runOpenedBy(tag, name, Text::length(result.text)));
        } else if (!openRuns.empty()) {
            result.runs[openRuns.back()].end = Text::length(result.text);
            openRuns.pop_back();
        }
    }
    return result;
}

} // namespace clips
