// Commands for runs whose disk fails, and for what must never show: what the player was shown, and how far the
// writes have got.
#include "drive/Script.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "platform/Files.h"
#include "platform/ObjectStore.h"

#include <fmt/format.h>

#include <iostream>

namespace drive {
namespace {

void printSeen(Session& session, const Arguments& arguments) {
    std::cout << fmt::format("seen \"{}\" {}\n", arguments.text(0), session.timesSeen(arguments.text(0))) << std::flush;
}

const Command watch("watch NAME", "From now on, counts the different elements that show with that name or text",
                    [](Session& session, const Arguments& arguments) { session.watch(arguments.text(0)); });
const Command seen("seen NAME", "Prints how many different elements a watch has seen", &printSeen);
const Command unseen("unseen NAME", "Fails if a watch has seen anything",
                     [](Session& session, const Arguments& arguments) {
                         if (const int times = session.timesSeen(arguments.text(0)))
                             throw Failure(fmt::format("it was seen {} times", times));
                     });
// A store's write in the background fails on its thread, and the game tells it in the frame after, once the screen is
// calm; without this a count of writes may take in one whose failure no frame has yet seen. A frame may write again,
// so this goes on until a frame has followed every write and what they told has shown, or has waited long enough to
// be a fault of its own.
constexpr double TELLING_SECONDS = 10;
constexpr double LANDING_SECONDS = 1;
const Command settle("settle",
                     "Waits until the writes in the background are done, a frame has followed the last of them and "
                     "what they told shows",
                     [](Session& session, const Arguments&) {
                         int64_t written = 0;
                         do {
                             platform::ObjectStore::waitForWrites();
                             written = platform::Files::writeCount();
                             session.step();
                             if (MustRead::waiting()) {
                                 session.waitUntil([] { return !MustRead::waiting(); }, TELLING_SECONDS);
                                 // It drops in from above the screen.
                                 session.wait(LANDING_SECONDS);
                             }
                             platform::ObjectStore::waitForWrites();
                         } while (platform::Files::writeCount() != written);
                     });
const Command writes("writes", "Prints how many file writes the game has asked for", [](Session&, const Arguments&) {
    std::cout << fmt::format("writes {}\n", platform::Files::writeCount()) << std::flush;
});

} // namespace
} // namespace drive
