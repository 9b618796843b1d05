// One line of the boosts dialog: a buff that the player owns, or a perk or buff that is running.
#include "pelmo/screens/boosts/PerkBuffDialogLineItem.h"

#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "pelmo/ui/scroll/ScrollDialogLineItem.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/Util.h"

namespace {

using Kind = PerkBuffDialogLineItem::Kind;

// Builds one row of the boosts list by drawing a frame of a single clip into a flat picture and
// keeping the parts that change or take taps as separate live elements. Both constructors take the
// same course: describe() collects text and visibility changes, showStatus() adds the status line,
// and rasterise() draws the clip with them. The dialog makes a list item from the picture and its
// bounds, then attach() lays the live parts on that item. From then on updateTimer() refreshes the
// countdown of a running row, while onItemsUpdated() follows the inventory for an owned one.
constexpr char ROW[] = "link_buffRowTile";

// Instance paths that differ between frames. A dot steps into a nested clip, so the fuse is a
// child of the icon and goes wherever the icon goes.
struct PartNames {
    std::string icon, fuse, textBounds, timeEnds, bounds;
};

PartNames partsOf(Kind kind) {
    if (kind == Kind::RunningPerk)
        return {"inst_perkIcon", "inst_perkIcon.inst_perkFuse", "inst_perkTextBounds", "inst_perkTimeEnds",
                "inst_perkBounds"};
    return {"inst_icon", "inst_icon.inst_fuse", "inst_textBounds", "inst_timeEnds", "inst_bounds"};
}

// A running perk keeps its icon even when its definition is locked; the other kinds lose theirs
// while locked.
bool showsIcon(Kind kind, const msg::PerkBuff& def) {
    return kind == Kind::RunningPerk || !PerkBuffManager::isDefLocked(&def);
}

std::string restrictionOf(const msg::PerkBuff& def) {
    return LocalizedStrings::toUpperCase(PerkBuffManager::getRestrictionString(&def));
}

NewDialogModList describe(Kind kind, const msg::PerkBuff& def, bool shaded) {
    const PartNames parts = partsOf(kind);
    NewDialogModList mods;
    mods.setText("inst_text1", PerkBuffManager::getDescriptionString(&def), parts.textBounds);
    // These are left out of the flat picture because live versions may be laid over it; drawn in
    // both places, they would show twice.
    mods.hideElement(parts.fuse).hideElement("inst_count").hideElement("inst_button");
    if (shaded) mods.setFrame("inst_rowBG", 2);
    BoostLook::showKind(mods, parts.icon, def);
    if (!showsIcon(kind, def)) mods.hideElement(parts.icon);
    // A locked row names the hole that opens it: a min_hole() of 12 fills "num" with "12". An
    // unlocked row hides the lock and its text together.
    if (PerkBuffManager::isDefLocked(&def))
        return mods.setText("inst_lock_holeNum", L("PERK_BUFF_DIALOG_HOLE", {{"num", std::to_string(def.min_hole())}}));
    return mods.hideElement("inst_lock").hideElement("inst_lock_holeNum");
}

// The clip has two fields for the status. One gets the text and the other is hidden, so the two
// never overlap. The slash and ring stay only when `crossedOut` is set.
void showStatus(NewDialogModList& mods, const std::string& text, bool disabledLook, bool crossedOut) {
    mods.setText(disabledLook ? "inst_disabled_txt" : "inst_text2", text);
    mods.hideElement(disabledLook ? "inst_text2" : "inst_disabled_txt");
    if (!crossedOut) mods.hideElement("inst_noBuff_slash").hideElement("inst_noBuff_ring");
}

Ref<GlimTextRendered> liveText(const clips::MovieClip& clip, const char* field, const std::string& text) {
    const auto live = GlimTextRendered::fromTextField(clip.field(field));
    live->setName(field);
    live->setText(text);
    return live;
}

} // namespace

// An owned buff has no Buff entry, which is what isRunning() tests. ID is declared before Quantity
// in the class, so it is already set when the inventory is asked for the count.
PerkBuffDialogLineItem::PerkBuffDialogLineItem(DialogComponents& dialog, const msg::PerkBuff& def, bool shaded,
                                               const Callback<>& onActivate)
    : ID(def.id())
    , Quantity(PlayerItems::getInventoryItemCount(ID)) {
    const auto clip = ClipLayout::createClip(ROW, static_cast<int>(Kind::Owned));
    NewDialogModList mods = describe(Kind::Owned, def, shaded);
    showStatus(mods, restrictionOf(def), false, false);
    mods.hideElement("inst_timeEnds");
    mods.setText("inst_timeText", BoostLook::duration(def, "PERK_BUFF_TIME_DESC_HOURS", "PERK_BUFF_TIME_DESC_MINUTES"));

    const bool locked = PerkBuffManager::isDefLocked(&def);
    // A buff restricted in a tournament still shows its count and follows the inventory, but its
    // button is disabled, just as it is without a server session.
    const bool available = ServerGate::hasServerSession() && !locked && !PerkBuffManager::isTournamentRestricted(&def);
    ActivateButton = make<StretchableButton>(NewDialogElementInfo(*clip->part("inst_button")),
                                             L[available ? "BUFF_ACTIVATE" : "UNAVAILABLE"], onActivate,
                                             StretchableButton::Options{.clickOnRelease = true});
    ActivateButton->setName("activate" + std::to_string(ID));
    if (!available) ActivateButton->disable();
    // The subscription is made only together with QuantityText, since onItemsUpdated() writes to
    // that text without checking it.
    if (!locked) {
        QuantityText = liveText(*clip, "inst_count", Util::numberFormat(Quantity));
        _items = TolvanePelmo::Singleton().addEventListener(GameEvents::ITEMS_UPDATED,
                                                            {this, &PerkBuffDialogLineItem::onItemsUpdated});
    }
    _bounds = ClipLayout::readElementBounds(clip->part(partsOf(Kind::Owned).bounds));
    rasterise(dialog, clip, mods);
}

// ID is read from `entry` before the reference is moved into Buff; the declaration order of the
// members guarantees this.
PerkBuffDialogLineItem::PerkBuffDialogLineItem(DialogComponents& dialog, Kind kind, Ref<ActivePerkBuff> entry,
                                               bool counts, bool shaded)
    : ID(entry->getID())
    , Buff(std::move(entry)) {
    const msg::PerkBuff& def = *Buff->getDef();
    const PartNames parts = partsOf(kind);
    const auto clip = ClipLayout::createClip(ROW, static_cast<int>(kind));
    NewDialogModList mods = describe(kind, def, shaded);

    const bool applies = Buff->isActive(true);
    // The two flags give the look. With both true, the fuse is lit and nothing is crossed out. An
    // entry that applies but does not count gets the conflict text, the slash and a smoking fuse.
    // One that does not apply gets its restriction in the disabled field, also crossed out.
    const bool working = applies && counts;
    if (applies && !counts && !PerkBuffManager::isDefLocked(&def))
        showStatus(mods, LocalizedStrings::toUpperCase(L["PERKS_BUFFS_DIALOG_LINE_CONFLICT"]), true, true);
    else
        showStatus(mods, restrictionOf(def), !applies, !working);

    mods.setText(parts.timeEnds, L["BUFF_ENDS_IN"]).hideElement("inst_timeText");
    TimerText = liveText(*clip, "inst_timeText", BoostLook::countdown(Buff->expiresIn()));
    // The fuse sits inside the icon, so a row that hides its icon gets no fuse either, and
    // FuseAnim stays null.
    if (showsIcon(kind, def)) {
        using BoostLook::Fuse;
        FuseAnim = BoostLook::makeFuse(*clip, parts.fuse, working ? Fuse::Lit : Fuse::Smoking);
        // Different starting frames keep the fuses of several rows from moving in step.
        BoostLook::startAtRandomFrame(*FuseAnim);
    }
    _bounds = ClipLayout::readElementBounds(clip->part(parts.bounds));
    rasterise(dialog, clip, mods);
}

PerkBuffDialogLineItem::~PerkBuffDialogLineItem() = default;

void PerkBuffDialogLineItem::rasterise(DialogComponents& dialog, const Ref<clips::MovieClip>& clip,
                                       const NewDialogModList& mods) {
    _picture = make<GlimImage>(dialog.prepareComponentFromMovieClip(clip, clip->currentFrame(), nullptr, mods));
    std::string words;
    // The flattened texts are no longer elements of their own, so they are joined into the
    // picture's label: "A" and "B" become "A / B".
    for (const auto& [path, text] : mods.textDictionary()) words += (words.empty() ? "" : " / ") + text;
    _picture->setLabel(words);
}

void PerkBuffDialogLineItem::attach(const Ref<ScrollDialogLineItem>& item) {
    _item = item;
    item->setName((isRunning() ? "running" : "owned") + std::to_string(ID));
    // Parts that this kind of row lacks are null and skipped: an owned row has no fuse or timer, a
    // running one no count or button.
    for (const auto& part :
         std::initializer_list<Ref<GlimElement>>{FuseAnim, TimerText, QuantityText, ActivateButton}) {
        if (part) item->addChild(part);
    }
}

void PerkBuffDialogLineItem::updateTimer(double secondsThisFrame) {
    // Only running rows have a timer, so past this test Buff is set.
    if (!TimerText) return;
    const double seconds = Buff->expiresIn();
    // The frame's length is taken off the time left: 10 seconds and a frame of 0.5 show 9.5. Once
    // the time is up, the last text stays.
    if (seconds > 0) TimerText->setText(BoostLook::countdown(seconds - secondsThisFrame));
}

void PerkBuffDialogLineItem::onItemsUpdated(Event& event) {
    const auto* update = dynamic_cast<PlayerItemsEvent*>(&event);
    // Updates for other items, and those that leave the count as it was, end here.
    if (!update || update->Data.ID != ID || update->Data.Quantity == Quantity) return;
    Quantity = update->Data.Quantity;
    QuantityText->setText(Util::numberFormat(Quantity));
    // A count of zero is hidden rather than shown as "0", and comes back when the player gains
    // one.
    QuantityText->setVisible(Quantity > 0);
}

void PerkBuffDialogLineItem::cleanup() {
    // The subscription ends first, so that no item update reaches a row that is being taken apart.
    // The button and the list item may both be null here.
    _items.reset();
    if (ActivateButton) ActivateButton->cleanup();
    if (_item) _item->cleanup();
}
