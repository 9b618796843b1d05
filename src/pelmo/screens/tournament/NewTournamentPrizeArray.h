// Turns a bracket of prizes into a panel, a row of pictures, or words.
#pragma once

#include "pelmo/model/tournaments/TournamentEvent.h"

class GlimTexture;
namespace clips {
class MovieClip;
class TextField;
} // namespace clips

namespace NewTournamentPrizeArray {

// A panel clip with its caption, its tilted rosette and up to four prizes. `place` counts from 1. The caller frees the
// texture's atlas.
Ref<GlimTexture> createGlimImage(std::string_view linkage, const std::string& description,
                                 const TournamentEvent::Bracket& prizes, int place = -1);
// Buffs, currencies, tickets, power-ups; anything else is left out.
TournamentEvent::Bracket sortPrizes(const TournamentEvent::Bracket& prizes);
// "x5"; hidden up to 1.
void setQuantity(const Ref<clips::TextField>& field, int quantity);
// "3 Lives". Empty for an item that has no name as a prize.
std::string getPrizeName(int item, int quantity);
// In degrees, for a rosette.
double randomTilt();

} // namespace NewTournamentPrizeArray

namespace NewTournamentSplashPrizeArray {

// A new row clip with the pictures of up to four prizes, and no counts.
Ref<clips::MovieClip> configurePrizeClip(std::string_view linkage, const TournamentEvent::Bracket& prizes);

} // namespace NewTournamentSplashPrizeArray
