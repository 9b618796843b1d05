// The game's one door to the maker's native library.
#include "pelmo/native/DOVEruInterface.h"

#include "base/Log.h"

void DOVEruInterface::logCustomEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const Value&) {
    notYetBuilt("DOVEruInterface::logCustomEvent");
}
