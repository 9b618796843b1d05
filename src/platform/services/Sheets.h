// What the stand-ins' own screens have in common.
#pragma once

#include "platform/clips/MovieClip.h"

namespace platform::Sheets {

// Puts the sheet over the whole stage, dimmed, with the clip in its middle. Returns the clip's inst_page.
Ref<clips::MovieClip> open(clips::Sprite& sheet, const char* linkage);
void wireButton(const Ref<clips::MovieClip>& button, const Callback<>& onTap);

} // namespace platform::Sheets
