// Commands that start a hole and play it.
#include "drive/session/Playing.h"

#include "base/Numbers.h"
#include "drive/Script.h"
#include "drive/session/EnterHole.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"

#include <fmt/format.h>

#include <iostream>

namespace drive {

namespace {

// Enters a hole, plays it, gives it up and checks how it went, each through a script command.
// `hole` puts the player into a hole; the other commands work on whatever boardInPlay() returns,
// so a hole must be on the table when they run. Both play commands come through here and differ
// only in the Style they pass to playHole. The two expect commands change nothing and fail by
// throwing Failure with what they found.
void play(Session& session, const Arguments& arguments, Style style) {
    // Without MOVES the limit is 1000.
    playHole(session, style, arguments.whole(0, meanings::TIMES, 1000));
    // Fetched after playHole has returned, so that the printed line tells how the hole stood after
    // the last move.
    const GameBoard& board = boardInPlay();
    std::cout << fmt::format("hole {}: {}, {} points, {} cards in the pile\n", board.Hole->id(), outcomeOf(board),
                             board.TotalScore(), board.Draw->length());
}

const Command hole("hole ID", "Goes straight into the hole, as a player who has come that far",
                   [](Session& session, const Arguments& arguments) {
                       enterHole(session, arguments.whole(0, meanings::HOLE));
                   });

const Command playWell("play [MOVES]", "Plays the hole on the table, until it ends or the cards run out",
                       [](Session& session, const Arguments& arguments) { play(session, arguments, Style::Well); });

const Command playBadly("waste-cards [MOVES]", "The same, but plays no card while there is one to draw",
                        [](Session& session, const Arguments& arguments) {
                            play(session, arguments, Style::OnlyDraw);
                        });

const Command giveUp("give-up", "Abandons the hole, as its dialogs' buttons do",
                     [](Session&, const Arguments&) { boardInPlay().abandonGame(); });

const Command expectHole("expect-hole OUTCOME", "Fails unless the hole is won, lost, stuck or playing, as given",
                         [](Session& session, const Arguments& arguments) {
                             // Asks for the board afresh at each try. The word must equal
                             // outcomeOf's own text, so a misspelt one waits out the whole
                             // STUCK_TIME and then fails.
                             const auto isSo = [&] { return outcomeOf(boardInPlay()) == arguments.text(0); };
                             if (!session.waitUntil(isSo, STUCK_TIME))
                                 throw Failure("it is " + outcomeOf(boardInPlay()));
                         });

const Command expectScore("expect-score POINTS", "Fails unless the hole has just that many points, its bonus included",
                          [](Session&, const Arguments& arguments) {
                              // Read once and without waiting, so the points must already be
                              // counted when the command runs.
                              const int score = boardInPlay().TotalScore();
                              if (score != arguments.whole(0, Meaning::SCORE))
                                  throw Failure(fmt::format("it is {}", score));
                          });

} // namespace

} // namespace drive
