// What every dialog about a perk or buff shows alike: its icon, its fuse and its times.
#include "pelmo/screens/boosts/BoostLook.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimMovie.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/widgets/NewDialogModList.h"
#include "platform/Random.h"
#include "platform/clips/MovieClip.h"
#include "zeph/Util.h"

namespace BoostLook {
namespace {

// These helpers keep no state: some write changes into a caller's mod list, some build the fuse
// movie, and the rest turn seconds or minutes into text. A dialog hides the drawn fuse through the
// mod list and, where the boost burns, adds the movie at the same place.
constexpr int MINUTES_AN_HOUR = 60;

} // namespace

void showKind(NewDialogModList& mods, const std::string& iconPath, const msg::PerkBuff& def) {
    // The dot belongs to the prefix, so an empty path yields "inst_bomb" and "inst_icon" yields
    // "inst_icon.inst_bomb".
    const std::string icon = iconPath.empty() ? iconPath : iconPath + ".";
    mods.setFrame(icon + "inst_bomb", def.instant() ? "instant" : "regular")
        .setFrame(icon + "inst_bomb.inst_type", def.type())
        .hideElement(icon + "inst_fuse");
}

void nameBonus(NewDialogModList& mods, const std::string& fieldPath, const msg::PerkBuff& def) {
    // A value below 1 would read as no extra cards, so it falls back to the general word.
    if (def.type() != msg::PerkBuff::STARTING_DRAW_TOTAL || def.value() < 1) {
        mods.setText(fieldPath, L["BONUS"]);
        return;
    }
    const int cards = static_cast<int>(def.value());
    mods.setText(fieldPath, L(cards == 1 ? "BONUS_EXTRA_CARD" : "BONUS_EXTRA_CARDS", {{"num", cards}}));
}

Ref<GlimMovie> makeFuse(const clips::MovieClip& clip, const std::string& fusePath, Fuse fuse) {
    const bool lit = fuse == Fuse::Lit;
    const auto status = ClipLayout::createClip("link_bomb_status", lit ? 1 : 2);
    const auto place = clip.part(fusePath);
    const auto movie = make<GlimMovie>(lit ? Textures::FuseLit : Textures::FuseSmoke);
    movie->setName(lit ? "litFuse" : "smokingFuse");
    movie->setInteractive(false);
    // The spark or smoke sits off the origin of the status clip, so that offset is mapped through
    // the fuse's own transform.
    movie->setPosition(place->localToGlobal(status->part(lit ? "inst_spark" : "inst_smoke")->position()));
    movie->setScale(place->parent()->scaleX());
    return movie;
}

void startAtRandomFrame(GlimMovie& fuse) {
    fuse.gotoAndPlay(1 + toInt(platform::Random::next() * (fuse.movieDef()->numFrames() - 1)));
}

std::string countdown(double seconds) {
    // A boost that has just run out gives a negative rest, which is shown as zero.
    return Util::formatTimeRemaining(toInt(std::max(0.0, seconds)), L["DAYS"], L["DAYS5PLUS"]);
}

std::string endsIn(double seconds) {
    return L["ENDS_IN"] + " " + countdown(seconds);
}

std::string duration(const msg::PerkBuff& def, const char* hoursKey, const char* minutesKey) {
    const int minutes = def.duration();
    // Exactly 60 minutes stays in minutes. 180 becomes 3 with the hours key; 90 divides down to 1
    // and takes the singular key.
    const bool inHours = minutes > MINUTES_AN_HOUR;
    const int count = inHours ? minutes / MINUTES_AN_HOUR : minutes;
    const std::string key = std::string(inHours ? hoursKey : minutesKey) + (count == 1 ? "_SINGULAR" : "");
    return L(key, {{"val", count}});
}

} // namespace BoostLook
