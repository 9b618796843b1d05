// What the server tells every player alike: settings, catalogues, tournaments and the time.
#pragma once

#include "base/Callback.h"

class TimeSync;
namespace msg {
class GetGameSettingsReply;
}

// A completion runs after success and failure alike.
namespace ServerSettings {

void loadGameSettings(const Callback<>& onReply = {});
void onGetGameSettingsReply(const msg::GetGameSettingsReply& reply);
void loadBuffData();
void reloadTournamentData(const Callback<>& onComplete = {});

// For a stale server clock. Tells whether a request was sent.
bool resyncServerTime(TimeSync& clock);

} // namespace ServerSettings
