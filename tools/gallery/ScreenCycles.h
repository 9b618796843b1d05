// Opening and closing one screen over and over, as a player would, and what that leaves behind.
#pragma once

struct Screen;

namespace drive {
class Session;
}

// Shared with the pictures: opens a screen and lets it settle, and closes what is left of it.
void openScreen(const Screen& screen, drive::Session& session);
void closeScreen(const Screen& screen, drive::Session& session);

// The map is held still first. Throws a Failure that names what was left behind, or which input did not come back.
void cycleScreen(const Screen& screen, drive::Session& session, int times);

// Back on the screen's top dialog: it must begin to leave, unless it waits for an answer of its own. Throws a Failure
// that names the dialog that Back left standing.
void expectBackLeaves(drive::Session& session);
