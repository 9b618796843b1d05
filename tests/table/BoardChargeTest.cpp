// The start of a hole, as the server hears of it.
#include "pelmo/model/player/Wallet.h"
#include "support/SignedInFixture.h"
#include "support/TableFixture.h"

using BoardCharge = WithTable<WithUi<SignedInFixture>>;

TEST_F(BoardCharge, TheServerRefusesALifeThatIsNotThereAndTheHoleGoesOn) {
    const int lives = PlayerItems::getLives();
    for (int game = 0; game <= lives; ++game) {
        PlayerItems::setLives(lives);
        // The server takes the same start twice over for a repeat.
        const auto board = Table::startHole(23 + game);
        const int discards = board->NumDiscarded;
        Table::draw();
        advanceSeconds(2);
        EXPECT_EQ(PlayerItems::getLives(), game < lives ? lives - 1 : 0) << "game " << game;
        EXPECT_EQ(board->NumDiscarded, discards + 1);
        EXPECT_TRUE(board->Running);
    }
}
