// The textures, places and motions that all pins share.
#include "pelmo/map/pins/PinArt.h"

#include "base/Immortal.h"
#include "pelmo/effects/animation/WizzleAnimation.h"
#include "pelmo/map/MapArt.h"

namespace {

struct StarSource {
    const char* clip;
    // Added to the place and the rotation of its marker on the base.
    Point shift;
    double turn;
};

// Ordered by the base's markers, not by the clips' numbers: the second place uses
// msf_link_mapStar3 and the third msf_link_mapStar2. Sorting by clip name would swap their art.
constexpr std::array<StarSource, 3> STAR_SOURCES{
    {{"msf_link_mapStar1", {-2, -4}, 5}, {"msf_link_mapStar3", {10, 0}, 0}, {"msf_link_mapStar2", {-1, -10}, 0}}};
// The index is the number of stars earned, so there must be a label for each entry of
// PinArt::stars.
constexpr std::array STAR_LABELS{"no_stars", "one_star", "two_stars", "three_stars"};

// Held weakly, since this state is never destroyed and a strong reference would keep the textures
// for good.
struct State {
    WeakRef<PinArt> art;
};

Ref<clips::MovieClip> baseAt(const char* label) {
    return clips::Library::create("msf_link_holeBase", label);
}

// The disc and the stars are separate textures, as the glow lies between them.
Ref<GlimTexture> baseTexture(const char* label, std::string_view without) {
    // The parts for avatar, friends and questables are left out, since the layout is asked only
    // for their places.
    return MapArt::textureOf(baseAt(label), {without, "inst_player", "inst_friends", "inst_questable"});
}

Point placeOf(const Ref<clips::DisplayObject>& part) {
    return {part->x(), part->y()};
}

} // namespace

// Pins share one set for as long as any of them holds it. After the last lets go the weak
// reference yields null, and the next call builds a new set.
Ref<PinArt> PinArt::shared() {
    Ref<PinArt> art = immortal<State>().art.get();
    if (!art) immortal<State>().art = art = make<PinArt>();
    return art;
}

PinArt::PinArt() {
    lockedBase = baseTexture("locked", "inst_stars");
    base = baseTexture("no_stars", "inst_stars");
    playerBase = baseTexture("player", "inst_stars");
    // Leaving out the disc here and the stars above splits one clip into two layers.
    for (size_t count = 0; count < stars.size(); ++count) stars[count] = baseTexture(STAR_LABELS[count], "inst_disc");
    miniFlag = MapArt::textureOf(clips::Library::create("msf_link_miniFlag"));
    glow = MapArt::textureOf(clips::Library::create("link_pinGlow"));

    // Opened at three_stars because the markers of all three stars are looked up on it below.
    const auto layout = baseAt("three_stars");
    avatarPosition = placeOf(layout->part("inst_player"));
    friendsPosition = placeOf(layout->part("inst_friends"));
    friendsScale = layout->part("inst_friends.inst_friend1")->scaleX();
    const auto questable = layout->part("inst_questable");
    questablesPosition = placeOf(questable);
    questablesIcon = MapArt::textureOf(clips::Library::create("msf_link_stickem_mapIcon"), {}, questable->scaleX());

    const auto motions = clips::Library::create("msf_link_mapAnims");
    for (size_t i = 0; i < flyingStars.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const auto marker = layout->part("inst_star_" + number);
        const StarSource& source = STAR_SOURCES[i];
        // A marker turned by 10 degrees gives the first star a rotation of 15, and its place moves
        // by -2 and -4.
        flyingStars[i] = {.texture = MapArt::textureOf(clips::Library::create(source.clip)),
                          .motion = make<WizzleAnimationDef>(motions, "anim_star_" + number),
                          .position = placeOf(marker) + source.shift,
                          .rotation = marker->rotation() + source.turn};
    }
}

// Defined here, where WizzleAnimationDef is complete; the header only declares it.
PinArt::~PinArt() = default;
