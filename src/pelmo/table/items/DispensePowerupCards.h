// Deals rewards out of a little deck: each icon flies to its counter, or to the hole's store.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <deque>
#include <map>

class GlimRect;
class StoreInHoleBase;

struct DispenseOptions {
    // Where the deck bursts out, and where it is dealt from.
    Point startingPos{512, 384};
    double startingScale = 1;
    Point endingPos{512, 384};
    double endingScale = 1;
    // A factor on the size at which all but tokens arrive.
    double cardDestScale = 1;
    // Runs when the last icon has arrived.
    Callback<> onComplete = {};
    bool darken = true;
};

// Starts when it is made, and needs no keeping. It only shows: the inventory is the caller's to change. The screen
// takes no taps meanwhile (StageHold).
class DispensePowerupCards : public GlimElementContainer {
public:
    // A missing quantity counts as 1. An item without a picture is left out. The units of a large quantity share
    // their icons, each icon bringing its share to the counter.
    DispensePowerupCards(const std::vector<int>& itemIDs, const std::vector<int>& quantities,
                         const DispenseOptions& options = {});

private:
    struct Icon {
        Ref<GlimImage> image;
        int itemID;
        // What its arrival adds to the counter.
        int worth;
    };

    // One texture for each item, however many entries name it.
    void addIcons(int itemID, int quantity, std::map<int, Ref<GlimTexture>>& textures);
    void darkenScreen();
    void moveToPosition();
    void startDeal();
    void dealCard();
    void fly(const Icon& icon, bool isLastOfGroup);
    void onArrival(const Icon& icon, bool isLastOfGroup);
    void showNextGroup();
    void abandon();
    void finish();
    void cleanup();
    // In viewport pixels.
    Point destinationOf(int itemID) const;
    // Empty unless it deals to the store.
    Ref<StoreInHoleBase> store() const;

    DispenseOptions _options;
    bool _distributeToStore;
    std::deque<Icon> _deck;
    Ref<GlimElementContainer> _cardContainer;
    Ref<GlimElementContainer> _sentContainer;
    Ref<GlimRect> _darkness;
    double _dispenseDelay = 0;
    bool _blocking = true;
};
