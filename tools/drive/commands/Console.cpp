// The developer console, as a tester types into it.
#include "drive/Script.h"
#include "drive/session/Session.h"
#include "pelmo/core/GameSettings.h"
#include "zeph/console/TextConsole.h"

#include <stdexcept>

namespace drive {

namespace {

const Command console("console TEXT...", "Runs a line of the developer console; the game needs --console",
                      [](Session& session, const Arguments& arguments) {
                          // The setting is checked before the line is handed over, so a run
                          // without the console fails here instead of going on as if the line had
                          // run.
                          if (!GameSettings::DebugConsoleEnabled) {
                              throw std::runtime_error("There is no developer console without --console");
                          }
                          // The words are joined by blanks into one line again, so TEXT needs no
                          // quotes.
                          Console::handleInput(arguments.rest());
                          session.step();
                      });

} // namespace

} // namespace drive
