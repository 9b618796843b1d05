// What the mailbox holds, counted once for the mailbox and for the badge on its icon, so that the two agree.
#pragma once

namespace MailCount {

struct Tally {
    // Friends' lives and requests, the server's notifications and the game's own messages, as the mailbox lists them.
    int entries = 0;
    // Those of them that the player has not opened yet.
    int unread = 0;
};

Tally tally();

} // namespace MailCount
