// Commands about who is playing.
#include "base/Numbers.h"
#include "drive/Script.h"

namespace drive {
namespace {

const Command reach("reach HOLE", "Starts on the map, as a player who has come that far",
                    [](Session& session, const Arguments& arguments) { session.reach(toInt(arguments.number(0))); });

} // namespace
} // namespace drive
