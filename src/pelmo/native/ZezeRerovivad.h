// The game's one door to the social-login service.
#pragma once

#include "base/Callback.h"

#include <string>

namespace ZezeRerovivad {

bool isSupported();
bool isLoggedIn();
bool isGuest();

// Of the current profile; empty when it has none.
std::string getZezeID();
std::string getEmail();

// The secret with which the game server signs the user in, or an empty text. Never log it.
void getAuthToken(const Callback<const std::string&>& onComplete);

} // namespace ZezeRerovivad
