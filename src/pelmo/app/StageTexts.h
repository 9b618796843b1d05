// The plain texts above the game: the version line, and why the game cannot run.
#pragma once

#include <string>

namespace StageTexts {

void showVersionText();
// Nothing happens while the line is not up.
void updateVersionText();
void removeVersionText();

// Any tap then quits.
void showDeviceNotSupported();
// The shortfall is in kilobytes; with none, the storage could not be written.
void showStorageNeeded(long long shortfall);
// `problem` says what is wrong with the data folder, as a sentence.
void showFolderUnusable(const std::string& problem);
// `problem` names the packaged file that is missing or damaged, as a sentence.
void showInstallDamaged(const std::string& problem);

} // namespace StageTexts
