// The desktop's stand-in for the social-login service: accounts on this device, names and friends from the game's
// server.
#pragma once

// There is always a user, a guest until someone logs in. A provider is only a mark on a named account: no outside
// network is ever contacted, and so nobody has friends there.
namespace platform::SocialLogin {

inline constexpr const char* EXTENSION_ID = "dur.azuzazuvaduv.udi.riri";
// The one setting that the stand-in reads: "http://host:port/social".
inline constexpr const char* SERVER_URL_SETTING = "ZezeSettings.General.ServerURL";

void install();

} // namespace platform::SocialLogin
