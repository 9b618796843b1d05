// The power-up calls that the board makes.
#include "base/Log.h"
#include "pelmo/table/powerups/Buffs.h"
#include "pelmo/table/powerups/CardsGoneWild.h"
#include "pelmo/table/powerups/MegaPowerup.h"

// Gives the board's calls fixed answers: queries report nothing active or purchased, setters,
// stop() and sendCardToPinata() do nothing, and Buffs::reset(), MegaPowerup::cleanup() and
// startTimer() call notYetBuilt() with a name.
bool Buffs::isActive(std::string_view) {
    return false;
}
void Buffs::reset() {
    notYetBuilt("Buffs");
}
bool MegaPowerup::isCurrentlyActive() {
    return false;
}
// Stays empty even after setCurrentPurchase(), which ignores its argument.
MegaPowerup::Type MegaPowerup::getCurrentPurchase() {
    return {};
}
void MegaPowerup::setCurrentPurchase(const Type&) {}
void MegaPowerup::setType(const Type&) {}
void MegaPowerup::stop() {}
void MegaPowerup::cleanup() {
    notYetBuilt("MegaPowerup");
}
bool CardsGoneWild::isActive() {
    return false;
}
void CardsGoneWild::startTimer() {
    notYetBuilt("CardsGoneWild");
}
void CardsGoneWild::sendCardToPinata(const Ref<GameCard>&) {}
