// What depends on the device: the launch, links from outside, and the application's suspend and resume.
#pragma once

#include <string>

namespace DeviceEntry {

// Before anything else: points the game at the server under "http://host:port", and takes the device's language.
void configure(const std::string& serverUrl);

// The free-storage check. A refusal is left on the screen.
bool canRun();

// The launch picture, before anything else is built, so that it is the first picture.
void showSplash();
// Starts the main initialisation once the network and the social login have answered; after showSplash.
void init();

// The social login has a user whom it could not verify.
bool zezeIncomplete();

// Frees the atlases that nothing shows. False when that must wait, being suspended or without a stage.
bool freeUnusedTextures();

} // namespace DeviceEntry
