// The downloaded strings file, {"de-DE": {"KEY": "text"}, ...}, as the game merges it over its tables, and then each
// text that it gave as the screens read it: by its key, as a server's text that names the key and fills placeholders
// of its own, cut for a subject line, upper-cased for a title. The input is stretched (see support/Setup.h), so that a
// text of a mebibyte can be given. The tables are read anew after each input, so that a long search keeps no more of
// them than one input gave.
#include "base/Immortal.h"
#include "base/Json.h"
#include "pelmo/core/LocalizedStrings.h"
#include "support/Setup.h"

#include <fmt/format.h>

namespace {

// Of each table, the texts that are read back.
constexpr int MOST_READ = 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startCore();
    const std::string file = stretched(asText(data, size));
    LocalizedStrings::addStringsFromData(file);
    if (const std::optional<Value> tables = Json::parse(file); tables && tables->isObject()) {
        for (const auto& [locale, texts] : tables->members()) {
            int read = 0;
            for (const auto& [key, text] : texts.members()) {
                if (++read > MOST_READ) break;
                const std::string shown = L.orKey(key);
                LocalizedStrings::localizeRemoteString(fmt::format("L[{}]{{num:%{},name:{}}}", key, key, key));
                LocalizedStrings::unfilledPlaceholder(shown);
                LocalizedStrings::truncate(shown, 20, 40);
                LocalizedStrings::toUpperCase(shown);
            }
        }
    }
    Immortals::renewAll();
    LocalizedStrings::init("en-US");
    return 0;
}
