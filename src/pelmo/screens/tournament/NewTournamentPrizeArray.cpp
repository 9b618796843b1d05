// Turns a bracket of prizes into a panel, a row of pictures, or words.
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"

#include "base/Log.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/Random.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <fmt/format.h>

using namespace PremiumItems;
using Bracket = TournamentEvent::Bracket;

namespace {

// Puts a bracket into display order and fills the numbered slots of a clip with its pictures. The
// same slot filling serves the panel, which adds a caption and quantities and is drawn to a
// texture, and the splash row, which stays a clip. Sorting and cutting happen there, so quantities
// must be read from the bracket it returns, not from the one passed in.
constexpr int MAX_SLOTS = 4;
constexpr double MAX_TILT = 7.5;

// Relies on the power-ups' ids forming one unbroken run, both ends included.
bool isPowerup(int item) {
    return item >= ITEMID_PLUS5 && item <= ITEMID_BULLSEYE;
}

// Turns a row to the frame that holds so many prizes, and puts their pictures in. Returns the prizes shown.
Bracket fillSlots(clips::MovieClip& row, const Bracket& prizes, int frameWithoutPrizes) {
    Bracket shown = NewTournamentPrizeArray::sortPrizes(prizes);
    if (shown.size() > MAX_SLOTS) {
        Log::debug("NewTournamentPrizeArray - prize array is greater than 4 prizes");
        // Cut after sorting, so it is the last groups that lose their prizes.
        shown.resize(MAX_SLOTS);
    }
    const int count = static_cast<int>(shown.size());
    // The frame must be set before the slots are looked up, as their names depend on the count.
    row.gotoAndStop(count > 0 ? count : frameWithoutPrizes);
    for (int i = 0; i < count; ++i) {
        // Names hold the count and then the position: of three prizes the second goes into
        // inst_card32.
        PrizeSlot::fill(row.find(fmt::format("inst_card{}{}", count, i + 1)).as<clips::MovieClip>(), shown[i].item);
    }
    return shown;
}

} // namespace

Ref<GlimTexture> NewTournamentPrizeArray::createGlimImage(std::string_view linkage, const std::string& description,
                                                          const Bracket& prizes, int place) {
    const auto panel = ClipLayout::createClip(linkage);
    NewDialogModList mods;
    mods.setText("inst_subCaption", description).setRotation("inst_prizeIcon", randomTilt());
    // The default of -1 leaves the icon on the frame it has.
    if (place > -1) mods.setFrame("inst_prizeIcon", place);
    ClipLayout::applyModList(panel, mods);

    const auto row = panel->find("inst_prizeArray").as<clips::MovieClip>();
    const Bracket shown = fillSlots(*row, prizes, 1);
    for (size_t i = 0; i < shown.size(); ++i) {
        setQuantity(row->field(fmt::format("inst_quantity{}{}", shown.size(), i + 1)), shown[i].quantity);
    }
    // Frame 1 was chosen for an empty bracket, so its single card can be hidden and its quantity
    // field can carry the message.
    if (shown.empty()) {
        Log::debug("OUCH! NewTournamentPrizeArray - prize array has 0 length!");
        row->find("inst_card11")->setVisible(false);
        Util::setText(row->field("inst_quantity11"), "ERROR!");
    }
    return GlimUtils::displayObjectToTexture(panel);
}

Bracket NewTournamentPrizeArray::sortPrizes(const Bracket& prizes) {
    using Group = bool (*)(int);
    // The groups must not overlap: an item that fits two of them would be copied twice.
    static constexpr Group GROUPS[] = {
        [](int item) { return BuffDefHandler::isBuff(item); },
        [](int item) { return item < ITEMID_PLUS5; },
        [](int item) { return item == ITEMID_TICKET; },
        &isPowerup,
    };
    Bracket sorted;
    for (const Group holds : GROUPS) {
        // Within a group the prizes keep the order of the bracket.
        std::ranges::copy_if(prizes, std::back_inserter(sorted), holds, &TournamentEvent::Prize::item);
    }
    return sorted;
}

void NewTournamentPrizeArray::setQuantity(const Ref<clips::TextField>& field, int quantity) {
    field->setVisible(quantity > 1);
    Util::setText(field, Util::quantityFormat(quantity));
}

std::string NewTournamentPrizeArray::getPrizeName(int item, int quantity) {
    const auto counted = [quantity](const char* one, const char* many) {
        return Util::numberFormat(quantity) + " " + L[quantity == 1 ? one : many];
    };
    if (item == ITEMID_LIFE) return counted("LIFE", "LIVES");
    if (item == ITEMID_TOKENS) return counted("TOKEN", "TOKENS");
    // ITEMID_XRAY lies outside this form and falls through to the checks below.
    if (isPowerup(item) && item != ITEMID_XRAY)
        return Util::numberFormat(quantity) + " x " + PremiumItems::getName(item);
    if (BuffDefHandler::isBuff(item)) return Util::numberFormat(quantity) + " " + L["PERKS_BUFFS_SINGULAR"];
    return {};
}

double NewTournamentPrizeArray::randomTilt() {
    // Spreads the draw evenly around zero: 0 gives -7.5 degrees, 0.5 none, and 0.75 gives 3.75.
    return MAX_TILT * (2 * platform::Random::next() - 1);
}

Ref<clips::MovieClip> NewTournamentSplashPrizeArray::configurePrizeClip(std::string_view linkage,
                                                                        const Bracket& prizes) {
    const auto row = ClipLayout::createClip(linkage);
    // An empty bracket stops on the four-slot frame, with no pictures put in.
    fillSlots(*row, prizes, MAX_SLOTS);
    return row;
}
