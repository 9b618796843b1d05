// Commands that let time pass and look at the screen.
#include "drive/Script.h"
#include "drive/session/Scene.h"
#include "platform/App.h"
#include "platform/FrameLoop.h"

#include <cmath>
#include <fmt/format.h>
#include <iostream>

namespace drive {

namespace {

constexpr double DEFAULT_PATIENCE_SECONDS = 30;

// Serves both wait-for and wait-gone: `present` is the answer that ends the wait. A name of
// several words must stand in quotes, or its second word is read as SECONDS and refused.
void waitForPresence(Session& session, const Arguments& arguments, bool present) {
    // A new Scene is made at each check, since one kept from an earlier frame would not show what
    // has changed since.
    const auto isSo = [&] { return (Scene().find(arguments.text(0)) != nullptr) == present; };
    if (session.waitUntil(isSo, arguments.number(1, meanings::SECONDS, DEFAULT_PATIENCE_SECONDS))) return;
    // The Scene described here is taken after the wait has run out, so the message shows what
    // stood there at the end.
    throw Failure("timed out. On the screen:\n" + Scene().describe());
}

const Command wait("wait SECONDS", "Runs the game for that long", [](Session& session, const Arguments& arguments) {
    session.wait(arguments.number(0, meanings::SECONDS));
});

const Command waitFor("wait-for NAME [SECONDS]", "Runs until an element with that name or text shows",
                      [](Session& session, const Arguments& arguments) { waitForPresence(session, arguments, true); });

// An element that never showed counts as gone, so a script that means to see it leave must wait
// for it first.
const Command waitGone("wait-gone NAME [SECONDS]", "Runs until no such element shows",
                       [](Session& session, const Arguments& arguments) {
                           waitForPresence(session, arguments, false);
                       });

// A screen at rest shows only ambient motion, at its pace, but for a picture a second for a countdown's digits and the
// first, drawn whole.
const Command paced("expect-paced SECONDS",
                    "Runs the game for that long, each frame shown as the window shows it, and fails unless it drew no "
                    "more pictures than ambient motion alone would, and one a second for a countdown",
                    [](Session& session, const Arguments& arguments) {
                        const double seconds = arguments.number(0, meanings::SECONDS);
                        // Rounded to the nearest whole frame: at 60 frames a second, 2.5 seconds
                        // make 150.
                        const int frames = static_cast<int>(std::lround(seconds * platform::frameRate()));
                        const int pictures = session.stepPaced(frames);
                        // The division drops its remainder while the seconds are rounded up. If an
                        // ambient picture came every 4 frames, 150 frames in 2.5 seconds would
                        // allow 37 + 3 + 1 = 41 pictures.
                        const int most = frames / platform::FrameLoop::Pacing::FRAMES_PER_AMBIENT_PICTURE +
                                         static_cast<int>(std::ceil(seconds)) + 1;
                        // Printed before the check, so that the count is in the output of a
                        // failing run too.
                        std::cout << fmt::format("{} pictures in {} frames\n", pictures, frames) << std::flush;
                        if (pictures > most) {
                            throw Failure(fmt::format("{} pictures in {} frames, where ambient motion alone shows {}",
                                                      pictures, frames, most));
                        }
                    });

const Command shot("shot FILE", "Saves the screen as a PNG file",
                   [](Session& session, const Arguments& arguments) { session.savePicture(arguments.text(0)); });

const Command tree("tree", "Prints the visible elements with their names, texts and boxes",
                   [](Session&, const Arguments&) { std::cout << Scene().describe() << std::flush; });

// The words are joined by single blanks, so a text with wider gaps has to be quoted.
const Command allow("allow TEXT...",
                    "From now on, and for what the launch logged before the script began, a warning or error that "
                    "holds the text is expected",
                    [](Session& session, const Arguments& arguments) { session.allowInLog(arguments.rest()); });

} // namespace

} // namespace drive
