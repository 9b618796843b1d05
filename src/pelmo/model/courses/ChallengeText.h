// What the player is told of an objective.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ChallengeTypes {

// `type` is one of the names of rules/ChallengeTypes.h.
std::string getDescription(std::string_view type, const std::vector<int>& parameters);

} // namespace ChallengeTypes
