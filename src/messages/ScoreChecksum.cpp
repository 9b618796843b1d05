// The score checksum. Stored offline games carry its values, so the constants must never change.
#include "messages/ScoreChecksum.h"

namespace msg {

ScoreChecksum scoreChecksum(int32_t score) {
    const auto check = [score](uint32_t multiplier, uint32_t addend) {
        return static_cast<int32_t>(static_cast<uint32_t>(score) * multiplier + addend);
    };
    return {check(7919, 1872), check(104729, 360360), check(15485863, 90210555), check(982451653, 1357924680)};
}

} // namespace msg
