// The game's name and a waving gopher, on the overlay.
#pragma once

#include <string>

void showWelcome(const std::string& title);
