// How perks and buffs are put before the player: their order, their texts and the dialogs that announce them.
#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <algorithm>

namespace PerkBuffManager {
namespace {

using msg::PerkBuff;

// Passed to callAfter by showTutorial, so that the icon changes a moment after the feature is
// marked as seen.
constexpr double FOOTER_ICON_DELAY = 0.5;

void refreshFooterIcon() {
    TopBar::port().updatePerksBuffsIcon();
}

// Fills the one placeholder that a description has.
std::string withAmount(const std::string& text, double amount) {
    // The placeholder in the text decides how the number is read: as it is, as the id of a
    // power-up whose name is shown, or as a formatted decimal.
    if (Text::contains(text, "%val%")) return Text::replaceFirst(text, "%val%", numberToText(amount));
    if (Text::contains(text, "%powerup%"))
        return Text::replaceFirst(text, "%powerup%", PremiumItems::getName(toInt(amount)));
    return Text::replaceFirst(text, "%mult%", Util::decimalNumberFormat(amount));
}

// To the hundredth, so that 0.07 does not read 7.000000000000001.
double asPercent(double fraction) {
    // Rounds in hundredths of a percent and then divides: 0.125 becomes 1250 and reads 12.5.
    // Anything above 1 reads 100.
    return std::min(100.0, roundHalfUp(fraction * 10000) / 100);
}

} // namespace

// Splits the entries into three groups and joins them at the end. Null entries are dropped, and an
// entry without a definition counts as locked.
PerkBuffList sortList(const PerkBuffList& perkBuffList) {
    PerkBuffList sorted;
    PerkBuffList elsewhere;
    PerkBuffList locked;
    for (const auto& entry : perkBuffList) {
        if (!entry) continue;
        if (entry->isActive()) {
            const auto isWorse = [&](const auto& other) { return entry->isBetterThan(*other); };
            // Inserts before the first entry that the new one beats, or at the end if it beats
            // none. With strengths 3, 1, 2 the list grows as 3, then 3 1, then 3 2 1. Equals keep
            // the order in which they came.
            sorted.insert(std::ranges::find_if(sorted, isWorse), entry);
        } else {
            (isDefLocked(entry->getDef()) ? locked : elsewhere).push_back(entry);
        }
    }
    // Stable, so that locked entries with the same minimum hole stay in the order given.
    std::ranges::stable_sort(locked, {}, [](const auto& entry) { return entry->getMinHole(); });
    sorted.insert(sorted.end(), elsewhere.begin(), elsewhere.end());
    sorted.insert(sorted.end(), locked.begin(), locked.end());
    return sorted;
}

std::string getDescriptionString(const PerkBuff* def) {
    // The number of the type becomes part of the text's key, so a type that the enum lacks must
    // stop here.
    if (!def || !PerkBuff::PerkBuffType_IsValid(def->type())) return {};
    const std::string key = "PERK_BUFF_TYPE_DESC_" + std::to_string(def->type());
    // A description that counts things names one thing when there is one.
    const auto counted = [&](double count) {
        // The singular needs both a count of exactly 1 and a text of its own; otherwise the
        // general text is used, with the 1 filled in.
        return withAmount(L[count == 1 && L.has(key + "_SINGULAR") ? key + "_SINGULAR" : key], count);
    };
    const double amount = def->value();
    switch (def->type()) {
    // Amounts below 60 get a text without a number. From there on they are counted in sixties: 60
    // gives 1 and so the singular where there is one, 120 gives 2.
    case PerkBuff::LIVES_REFRESH: return amount < 60 ? L[key + "_b"] : counted(amount / 60);
    case PerkBuff::REDUCE_HOLE_CHALLENGE_NUMERIC:
        // A half, or no amount, has its own wording without a figure. Others are shown as a
        // percentage, so 0.25 reads 25.
        return amount <= 0 || amount == 0.5 ? L[key + "_b"] : withAmount(L[key], asPercent(amount));
    default: return counted(amount);
    }
}

std::string getRestrictionString(const PerkBuff* def) {
    if (!def) return {};
    // A definition that sets no restriction is worded as one that applies everywhere.
    const int kind = def->has_restriction() ? def->restriction() : PerkBuff::EVERYWHERE;
    if (!PerkBuff::RestrictionType_IsValid(kind)) return {};
    const std::string key = "PERK_BUFF_RESTRICTION_DESC_" + std::to_string(kind);
    // Only the two ranges have bounds to fill in; the other texts are complete as they stand.
    if (kind != PerkBuff::COURSE_RANGE && kind != PerkBuff::HOLE_RANGE) return L[key];

    // A range without an end sets no limit, and one without a beginning starts at the first.
    const double from = std::max(1.0, def->restriction_from());
    const double to = def->restriction_to();
    // Both kinds of range share this text, and the lower bound is dropped with the upper one.
    // PlaceOfPlay treats such a range the same way.
    if (to <= 0) return L["PERK_BUFF_RESTRICTION_DESC_4"];
    // Holes and courses by their numbers, as the map writes them.
    const std::string first = numberToText(from);
    // Bounds of 5 and 5 take the form that names one place, 5 and 8 the one that names two. Bounds
    // of 0 and 1 also name one, since the first was raised to 1.
    return from == to ? L(key + "_b", {{"from", first}}) : L(key, {{"from", first}, {"to", numberToText(to)}});
}

bool canShowPerkSplash() {
    const int hole = PlayerItems::getCurrentHoleID();
    // Past the general threshold the splash can be shown even with no perk running. Below it, one
    // running perk with a low enough minimum hole will do.
    return hole >= GameSettings::MinPerkHole ||
           std::ranges::any_of(getActivePerks(), [hole](const auto& perk) { return perk->getMinHole() <= hole; });
}

void showPerkSplash(const Callback<>& onClose) {
    if (!canShowPerkSplash()) return;
    // Lowered only once the splash is sure to be queued. While it cannot be shown the flag stays
    // up, and the perk can still be announced later.
    TriggerPerkSplash = false;
    BoostScreens::port().queuePerkSplash(onClose);
}

void showTutorial(const Callback<>& onComplete) {
    if (Settings::hasSeen(Settings::TUTORIAL_BUFFS)) return onComplete();
    // Marked before the introduction opens, so a second call made while it is on screen completes
    // at once and does not open another.
    Settings::setSeen(Settings::TUTORIAL_BUFFS);
    TimeMan::callAfter(&refreshFooterIcon, FOOTER_ICON_DELAY);
    BoostScreens::port().showIntroduction(onComplete);
    ClientNotifications::onFeatureUnlock("boosts");
}

void awardBuff(int id, int quantity, const Callback<>& onComplete, std::shared_ptr<msg::Notification> notification) {
    // The reward screen opens from the introduction's callback, or at once if that has been seen.
    // The lambda shares ownership of the notification, which must live until then.
    showTutorial([id, quantity, onClaim = onComplete.retained(), notification = std::move(notification)] {
        BoostScreens::port().showBuffReward(id, quantity, onClaim, notification);
    });
    const PerkBuff* def = BuffDefHandler::getBuff(id);
    // The events are for instant buffs only. They are sent as soon as showTutorial returns,
    // without waiting for either screen to close.
    if (!def || !def->instant()) return;
    EventUtils::customEvent(std::to_string(id), 1, "1", "items", "item_added", "collectables");
    EventUtils::customEvent(std::to_string(id), 1, "1", "buff", "buff_activation", "instant");
}

} // namespace PerkBuffManager
