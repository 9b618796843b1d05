// The start and the score of a hole, as the server hears of them.
#include "base/Json.h"
#include "messages/proto/diagnostics.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/net/ServerGate.h"
#include "platform/services/MakerLibrary.h"
#include "support/SignedInFixture.h"
#include "support/TableFixture.h"

#include <gmock/gmock.h>

using BoardCharge = WithTable<WithUi<SignedInFixture>>;

// One more hole is started than there are lives: with 5 lives, games 0 to 4 are paid for and game
// 5 is refused.
TEST_F(BoardCharge, TheServerRefusesALifeThatIsNotThereAndTheHoleGoesOn) {
    // The server opens only the holes that the player has come to: here, as far as the third course.
    msg::DebugCommand unlock;
    unlock.set_command("unlockCourse");
    unlock.set_arg1("3");
    bool unlocked = false;
    // The reply comes later, so the flag is set only by an answer without an error, and the test
    // waits for it before it starts a hole.
    ServerGate::sendMessage(unlock, [&](const ServerError* error, const msg::Message*) { unlocked = !error; });
    ASSERT_TRUE(runUntil([&] { return unlocked; }));
    const int lives = PlayerItems::getLives();
    for (int game = 0; game <= lives; ++game) {
        // Only the player's own count is filled up again. The server's keeps falling, so that the
        // last start asks for a life that the table believes in and the server does not.
        PlayerItems::setLives(lives);
        // The server takes the same start twice over for a repeat.
        const auto board = Table::startHole(23 + game);
        const int discards = board->NumDiscarded;
        // The first move is what costs the life. The two seconds after it let the server's answer
        // arrive.
        Table::draw();
        advanceSeconds(2);
        // A paid start leaves one life fewer. The refused one leaves 0, the server's count, in
        // place of the one that was filled up.
        EXPECT_EQ(PlayerItems::getLives(), game < lives ? lives - 1 : 0) << "game " << game;
        EXPECT_EQ(board->NumDiscarded, discards + 1);
        EXPECT_TRUE(board->Running);
    }
}

TEST_F(BoardCharge, ATournamentGetsTheBonusThatIsYetToRollUp) {
    struct : HoleScreens {
        void sendEndGameMessage(const Ref<GameBoard>&, const Callback<const ServerError*>& onReply,
                                const Callback<>& onSaved) override {
            // Both answers come within the call itself, so the end of the hole never waits for a
            // server.
            onReply(nullptr);
            onSaved();
        }
    } quickReplies;
    HoleScreens::plug(quickReplies);
    platform::MakerLibrary::install();
    DOVEruInterface::init();
    TournamentEvent::init(Json::parseOrThrow(R"([{"id": 1, "course_id": 1000005, "mode_thresholds": [1],
        "strings": {}, "tournaments": [{"id": 10, "start": 1, "end": 2100000000}]}])"));

    const auto board = Table::startHole(TournamentEvent::FIRST_HOLE_ID);
    board->Holechallenge.reset();
    // Any open card can be played, so tapping the first one each frame clears the hole whatever
    // was dealt. The frame limit keeps a stuck hole from running on for good.
    board->AllPlayable = true;
    for (int frame = 0; frame < 10'000 && !board->GameOver; ++frame) {
        if (!board->ClickableCards.empty()) board->cardClicked(board->ClickableCards.front());
        stepFrames(1);
    }
    // With no bonus, the total would equal the base score and the check below could not tell
    // whether the bonus was sent.
    ASSERT_GT(board->ScoreBonus(), 0);
    EXPECT_THAT(platform::Files::readText(platform::Files::dataDir() / platform::MakerLibrary::EVENTS_FILE).value(),
                testing::HasSubstr(R"("tournament_score":")" + std::to_string(board->TotalScore())));
}
