// What every dialog about a perk or buff shows alike: its icon, its fuse and its times.
#pragma once

#include "base/Ref.h"

#include <string>

class GlimMovie;
class NewDialogModList;

namespace clips {
class MovieClip;
}
namespace msg {
class PerkBuff;
}

namespace BoostLook {

inline constexpr const char* ICON_CLIP = "link_icon_buff";
inline constexpr const char* BULLET_CLIP = "link_eventRulesCallout";

// Turns the icon at a dotted path, or with an empty one the clip itself, to the definition's kind. Its spark goes.
void showKind(NewDialogModList& mods, const std::string& iconPath, const msg::PerkBuff& def);

// Writes into the field at the path what a pack's bonus of this kind gives in a word or two, "+1 CARD", or "BONUS!"
// for a kind that has no short name.
void nameBonus(NewDialogModList& mods, const std::string& fieldPath, const msg::PerkBuff& def);

enum class Fuse { Lit, Smoking };

// Placed and scaled like a part of a clip that has not been rasterised yet.
Ref<GlimMovie> makeFuse(const clips::MovieClip& clip, const std::string& fusePath, Fuse fuse = Fuse::Lit);
// So that fuses side by side do not flicker in step.
void startAtRandomFrame(GlimMovie& fuse);

// "1:02:05", or the days.
std::string countdown(double seconds);
// "ENDS IN: 1:02:05".
std::string endsIn(double seconds);
// "Lasts 3 Hours"; an hour or less goes by minutes.
std::string duration(const msg::PerkBuff& def, const char* hoursKey = "INFO_DIALOG_PERKBUFF_TIME_HOURS",
                     const char* minutesKey = "INFO_DIALOG_PERKBUFF_TIME_MINS");

} // namespace BoostLook
