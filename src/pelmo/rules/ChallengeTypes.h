// The kinds of objective that a hole can set, by the names that hole settings use. What the player reads of them is in
// model/courses/ChallengeText.h.
#pragma once

#include <span>
#include <string_view>

namespace ChallengeTypes {

inline constexpr char STREAK[] = "streak";
inline constexpr char RED[] = "onlyRedCards";
inline constexpr char BLACK[] = "onlyBlackCards";
inline constexpr char ALTERNATE[] = "alternateRedBlack";
inline constexpr char DIAMONDS[] = "onlyDiamonds";
inline constexpr char HEARTS[] = "onlyHearts";
inline constexpr char CLUBS[] = "onlyClubs";
inline constexpr char SPADES[] = "onlySpades";
inline constexpr char FACE[] = "onlyFaceCards";
inline constexpr char NO_DIAMONDS[] = "noDiamonds";
inline constexpr char NO_HEARTS[] = "noHearts";
inline constexpr char NO_CLUBS[] = "noClubs";
inline constexpr char NO_SPADES[] = "noSpades";
inline constexpr char NO_FACE[] = "noFaceCard";
inline constexpr char ASCENDING[] = "ascending";
inline constexpr char DESCENDING[] = "descending";
inline constexpr char NO_RED[] = "noRedCards";
inline constexpr char NO_BLACK[] = "noBlackCards";
inline constexpr char FLAWLESS[] = "enterFlawless";
inline constexpr char VAVE[] = "enterVave";
inline constexpr char PELMO[] = "enterPelmo";
inline constexpr char CLEARTAB[] = "clearTab";
inline constexpr char DRAWLIMIT[] = "drawLimit";
inline constexpr char SCORE[] = "getScore";
inline constexpr char SWEEPER[] = "sweeper";
inline constexpr char NO_MISTAKES[] = "noMistakes";

std::span<const std::string_view> all();
bool isKnown(std::string_view type);
// Whether perks may lower its number.
bool isNumericChallenge(std::string_view type);
bool requiresParam(std::string_view type);

} // namespace ChallengeTypes
