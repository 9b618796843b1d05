// The player's whole state, for the replies that carry it.
#pragma once

#include "messages/proto/player.pb.h"

namespace server {

class Call;

// The caller's, with every feature's share. Build it last, when the request has made all its changes.
msg::PlayerInfo playerInfo(Call& call);
// For a reply whose record the client may skip.
msg::PlayerInfo playerInfoWithoutNews(Call& call);

} // namespace server
