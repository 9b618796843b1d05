// One prize's picture with its count, which explains the item when tapped; and a row of them.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/model/tournaments/TournamentEvent.h"

class DialogComponents;

// The origin is the middle of the picture.
class PrizeImage : public GlimElementContainer {
public:
    // Adds a row to the dialog at its recorded inst_prizeArray, and has the dialog free the textures. A row holds the
    // first eight prizes at most.
    static std::vector<Ref<PrizeImage>> installRow(DialogComponents& dialog, const TournamentEvent::Bracket& prizes);
    // The caller frees the texture's atlas.
    static Ref<GlimTexture> draw(int item, int quantity);

    PrizeImage(TournamentEvent::Prize prize, const Ref<GlimTexture>& texture);

    int item() const { return _prize.item; }
    int quantity() const { return _prize.quantity; }

private:
    void onClick();

    TournamentEvent::Prize _prize;
};
