// Hooks for particular devices. None of the game's platforms has anything behind them.
#pragma once

#include <string>

// The home-screen widget of one family of phones.
namespace AmazonVavePhoneInterface {

inline bool isSupported() {
    return false;
}

inline void init() {}
inline void updateWidgetPlayerInfo() {}
inline void addWidgetNotification(const std::string& /*id*/, const std::string& /*info1*/,
                                  const std::string& /*info2*/) {}
inline void removeWidgetNotification(const std::string& /*id*/) {}

} // namespace AmazonVavePhoneInterface

namespace Pasteboard {

inline void update() {}

} // namespace Pasteboard
