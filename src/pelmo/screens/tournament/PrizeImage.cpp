// One prize's picture with its count, which explains the item when tapped; and a row of them.
#include "pelmo/screens/tournament/PrizeImage.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "platform/clips/MovieClip.h"
#include "zeph/UtilDisplay.h"

namespace {

// Lays out a row of prizes by using a clip as a template: the clip's frame is chosen by the number
// of prizes, and its named places give each image a name, position and scale. Each picture is
// drawn into a texture from a second copy of the same clip, then wrapped in an element that
// answers taps.
constexpr char ROW_CLIP[] = "link_prizeInfoArray";

} // namespace

std::vector<Ref<PrizeImage>> PrizeImage::installRow(DialogComponents& dialog, const TournamentEvent::Bracket& prizes) {
    const auto places = ClipLayout::createClip(ROW_CLIP);
    const int count = std::min(static_cast<int>(prizes.size()), places->totalFrames());
    // Frames count from 1, so an empty bracket rests on frame 1; the loop then adds nothing.
    places->gotoAndStop(std::max(count, 1));

    std::vector<Ref<PrizeImage>> row;
    for (int i = 0; i < count; ++i) {
        const auto texture = dialog.autoreleaseTexture(draw(prizes[i].item, prizes[i].quantity));
        const auto image = dialog.addChild(make<PrizeImage>(prizes[i], texture));
        // Places count from 1 and prizes from 0, so prizes[0] goes to inst_prize1.
        const auto place = places->find("inst_prize" + std::to_string(i + 1));
        image->setName(place->name());
        // The place is relative to the row, so the row's own position in the dialog is added.
        image->setPosition(dialog.getElementPosition("inst_prizeArray") + place->position());
        image->setScale(place->scaleX());
        row.push_back(image);
    }
    return row;
}

Ref<GlimTexture> PrizeImage::draw(int item, int quantity) {
    const auto clip = ClipLayout::createClip(ROW_CLIP);
    // The clip is left on its opening frame, and its first place serves for whichever prize is
    // drawn.
    NewTournamentPrizeArray::setQuantity(clip->field("inst_count1"), quantity);
    PrizeSlot::fill(clip->find("inst_prize1").as<clips::MovieClip>(), item);
    return GlimUtils::displayObjectToTexture(clip);
}

PrizeImage::PrizeImage(TournamentEvent::Prize prize, const Ref<GlimTexture>& texture)
    : _prize(prize) {
    addChild(make<GlimImage>(texture));
    keep(addEventListener(Util::TouchClickEvent, {this, &PrizeImage::onClick}));
}

void PrizeImage::onClick() {
    SoundEffects::play(SoundEffects::Button);
    BoostScreens::port().showItemInfo(_prize.item, _prize.quantity);
}
