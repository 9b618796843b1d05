// Placards that show nothing.
#include "base/Log.h"
#include "pelmo/table/placards/GameBoardEffectModePlacard.h"
#include "pelmo/table/placards/GameBoardEffectSuperStreakPlacard.h"

// Gives the placard classes bodies that display nothing. The queue, show, hide and triggerBonus
// methods return at once, starting no animation and setting no timer. Constructing either derived
// placard goes through the base constructor, which ignores the texture and calls notYetBuilt with
// the base class's name.
GameBoardEffectPlacard::GameBoardEffectPlacard(const Ref<GlimTexture>&) {
    notYetBuilt("GameBoardEffectPlacard");
}
GameBoardEffectModePlacard::GameBoardEffectModePlacard(const Ref<GlimTexture>& texture, const Ref<GlimTexture>&)
    : GameBoardEffectPlacard(texture) {}
GameBoardEffectSuperStreakPlacard::GameBoardEffectSuperStreakPlacard(const Ref<GlimTexture>& texture)
    : GameBoardEffectPlacard(texture) {}
void GameBoardEffectPlacard::queue() {}
void GameBoardEffectPlacard::show() {}
void GameBoardEffectPlacard::hide(bool) {}
void GameBoardEffectModePlacard::show() {}
void GameBoardEffectModePlacard::hide(bool) {}
void GameBoardEffectSuperStreakPlacard::triggerBonus(int, bool) {}
void GameBoardEffectSuperStreakPlacard::show() {}
