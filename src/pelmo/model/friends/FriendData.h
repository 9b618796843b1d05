// What the game knows of one friend, or of the player.
#pragma once

#include "base/Ref.h"

class FriendData : public RefCounted {};
