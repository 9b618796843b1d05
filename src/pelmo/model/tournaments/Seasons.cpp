// The seasons in which tournament results add up.
#include "pelmo/model/tournaments/Seasons.h"

#include "base/Log.h"

void Seasons::syncWithServer() {
    notYetBuilt("Seasons::syncWithServer");
}
