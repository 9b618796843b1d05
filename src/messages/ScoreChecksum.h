// The four check values that travel with every reported score, and by which the server accepts it.
#pragma once

#include <array>
#include <cstdint>

namespace msg {

using ScoreChecksum = std::array<int32_t, 4>;

ScoreChecksum scoreChecksum(int32_t score);

// `report` is a GameEnd or a SubmitTournamentScore.
template <typename Report>
void setChecksum(Report& report, int32_t score) {
    const ScoreChecksum checksum = scoreChecksum(score);
    report.set_checksum1(checksum[0]);
    report.set_checksum2(checksum[1]);
    report.set_checksum3(checksum[2]);
    report.set_checksum4(checksum[3]);
}

template <typename Report>
bool hasValidChecksum(const Report& report, int32_t score) {
    const ScoreChecksum reported = {report.checksum1(), report.checksum2(), report.checksum3(), report.checksum4()};
    return reported == scoreChecksum(score);
}

} // namespace msg
