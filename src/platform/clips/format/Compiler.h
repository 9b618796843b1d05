// Turns the elements of a clip into its timeline.
#pragma once

#include <memory>

namespace clips {

struct Definition;
struct Timeline;

// Compiled on the first call. Throws a ClipError, with a file and line, for a clip that is malformed.
std::shared_ptr<const Timeline> timelineOf(Definition& clip);

} // namespace clips
