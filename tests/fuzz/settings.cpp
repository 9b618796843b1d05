// The server's settings object, as it arrives and as the last run cached it, and the packaged hole settings file.
// The first byte chooses which of the two the rest is.
#include "base/Json.h"
#include "pelmo/core/GameSettings.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startCore();
    if (size == 0) return 0;
    const std::string_view rest = asText(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        if (const std::optional<Value> settings = Json::parse(rest)) GameSettings::readFromJSON(*settings);
    } else {
        GameSettings::readHoleData(viewAsBytes(rest));
    }
    return 0;
}
