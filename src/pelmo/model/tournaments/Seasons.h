// The seasons in which tournament results add up.
#pragma once

namespace Seasons {

void syncWithServer();

} // namespace Seasons
