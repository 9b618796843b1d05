// Commands that hand the game to the monkey.
#include "base/Numbers.h"
#include "drive/Script.h"
#include "drive/session/Monkey.h"

namespace drive {

namespace {

const Command monkey("monkey FRAMES", "Taps, drags, goes back and suspends at random, from the map",
                     [](Session& session, const Arguments& arguments) {
                         // The upper bound, a year of frames at 60 a second, is about 1.9 billion
                         // and still fits an int.
                         Monkey(session).roam(arguments.whole(0, meanings::FRAMES));
                     });

const Command monkeyHoles("monkey-holes COUNT", "The same, starting in that many of the holes reached",
                          [](Session& session, const Arguments& arguments) {
                              // COUNT is in holes, not frames: a whole number from 0 to a million.
                              Monkey(session).playHoles(arguments.whole(0, meanings::TIMES));
                          });

} // namespace

} // namespace drive
