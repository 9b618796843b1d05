// Plain HTTP requests with a time-out.
#pragma once

#include "base/Callback.h"

#include <string>

namespace RestHelper {

inline constexpr int DEFAULT_TIMEOUT_MS = 6000;

// Calls back once, later, with the answer's text, or with null after logging why there is none. An answer whose
// status is not 2xx is a failure.
void get(const std::string& url, const Callback<const std::string*>& callback, int timeoutMs = DEFAULT_TIMEOUT_MS);

} // namespace RestHelper
