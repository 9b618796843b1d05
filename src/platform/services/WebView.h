// A web page shown over the game.
#pragma once

namespace platform::WebView {

// The desktop installs none. A context is one view.
//
// Calls: "loadURL"(url), "show"(x, y, width, height) in stage pixels, and "dispose", which also stops the loading.
inline constexpr const char* EXTENSION_ID = "webView";

// A status event for every address that the view goes to, redirects included; the level is the address.
inline constexpr const char* LOCATION_CHANGE = "locationChange";

} // namespace platform::WebView
