/*
 * Builds water clouds and spray out of small looping animations that stand as named parts of a
 * larger clip. The pieces are made and started first, then passed to the base class under their
 * instance names, and kept in a list so that Cleanup can reach them. MapWaterclouds draws its
 * pieces through one texture dictionary that its sets share, and counts the sets that are out; the
 * pictures go when a Cleanup brings the count to 0. JapanWaterspray gets its pieces from the group
 * and takes no part in that count.
 */
#include "pelmo/map/creatures/MapWaterclouds.h"

#include "base/Immortal.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "platform/clips/Library.h"

namespace {

constexpr int ANTICLOCKWISE = 4;
constexpr int TROPICAL_CLOCKWISE = 8;

AnimationOptions drawnThrough(const std::shared_ptr<AnimationTextures>& textures) {
    return {.useDisk = false, .texturesDictionary = textures};
}

// Animations from the group play once by default, so repeating is set here before the piece
// starts.
Ref<Animation> playing(Ref<Animation> piece) {
    piece->SetRepeating(true);
    piece->Play();
    return piece;
}

std::vector<std::string> dropNames() {
    std::vector<std::string> names;
    for (int drop = 1; drop <= MapWaterspray::DROPS; ++drop) names.push_back("inst_drop" + std::to_string(drop));
    return names;
}

// Bottom to top: the two sprays, the anticlockwise clouds from the fourth down, then the clockwise ones.
std::vector<std::string> tropicalNames() {
    // The list comes to 14 names: 2 sprays, 4 anticlockwise clouds and 8 clockwise ones.
    std::vector<std::string> names{"inst_spray", "inst_spray2"};
    for (int cloud = ANTICLOCKWISE; cloud >= 1; --cloud) names.push_back("inst_ccw" + std::to_string(cloud));
    for (int cloud = 1; cloud <= TROPICAL_CLOCKWISE; ++cloud) names.push_back("inst_cw" + std::to_string(cloud));
    return names;
}

// Names and pieces pair up by position, so both lists must be in the same order; the shorter one
// ends the pairing.
AnimationOptions carrying(const std::vector<std::string>& names, const std::vector<Ref<Animation>>& pieces) {
    AnimationOptions options{.useDisk = false};
    for (size_t piece = 0; piece < names.size() && piece < pieces.size(); ++piece) {
        options.instanceElements[names[piece]] = pieces[piece];
    }
    return options;
}

void disposeAll(AnimationTextures& textures) {
    // The dictionary is emptied before the atlases are disposed, so it never lists a disposed one,
    // and the same dictionary can be filled again.
    for (const auto& [name, texture] : std::exchange(textures, {})) texture->atlas()->dispose();
}

} // namespace

MapWatercloudCW::MapWatercloudCW(const std::shared_ptr<AnimationTextures>& textures)
    : InstanceNamedAnimation(clips::Library::create("ma_watercloudCW"), {"inst_smoke"}, drawnThrough(textures)) {
    SetRepeating(true);
}

MapWatercloudCCW::MapWatercloudCCW(const std::shared_ptr<AnimationTextures>& textures)
    : InstanceNamedAnimation(clips::Library::create("ma_watercloudCCW"), {"inst_smoke"}, drawnThrough(textures)) {
    SetRepeating(true);
}

MapWaterspray::MapWaterspray(const std::shared_ptr<AnimationTextures>& textures)
    : InstanceNamedAnimation(clips::Library::create("ma_waterspray"), dropNames(), drawnThrough(textures)) {
    SetRepeating(true);
}

namespace {

// The pictures that every set of tropical clouds draws, and how many sets are out: the last to go frees them.
struct SharedClouds {
    std::shared_ptr<AnimationTextures> textures;
    int liveSets = 0;
};

SharedClouds& shared() {
    return immortal<SharedClouds>();
}

} // namespace

int MapWaterclouds::liveSets() {
    return shared().liveSets;
}

size_t MapWaterclouds::cachedTextures() {
    return shared().textures ? shared().textures->size() : 0;
}

MapWaterclouds::MapWaterclouds()
    : MapWaterclouds([] {
        std::shared_ptr<AnimationTextures>& textures = shared().textures;
        // Made for the first set and kept from then on: clearing empties the dictionary but does
        // not replace it, so later sets draw through the same one.
        if (!textures) textures = std::make_shared<AnimationTextures>();
        ++shared().liveSets;
        std::vector<Ref<Animation>> pieces;
        for (const std::string& name : tropicalNames()) {
            // The prefix alone picks the class, so a name added to tropicalNames that has neither
            // prefix becomes a clockwise cloud.
            if (name.starts_with("inst_spray")) {
                pieces.push_back(playing(make<MapWaterspray>(textures)));
            } else if (name.starts_with("inst_ccw")) {
                pieces.push_back(playing(make<MapWatercloudCCW>(textures)));
            } else {
                pieces.push_back(playing(make<MapWatercloudCW>(textures)));
            }
        }
        return pieces;
    }()) {}

// Here tropicalNames gives the same order in which the pieces were built, and so each meets its
// own name. The options copy the references before the list moves into the member.
MapWaterclouds::MapWaterclouds(std::vector<Ref<Animation>> pieces)
    : InstanceNamedAnimation(clips::Library::create("ma_tropical_waterclouds"), tropicalNames(),
                             carrying(tropicalNames(), pieces))
    , _pieces(std::move(pieces)) {
    SetRepeating(true);
}

MapWaterclouds::~MapWaterclouds() {
    // A set dropped without its cleanup still gives back its share of the pictures.
    if (_counted) shared().liveSets = std::max(0, shared().liveSets - 1);
}

void MapWaterclouds::ClearTextures() {
    if (shared().textures) disposeAll(*shared().textures);
}

void MapWaterclouds::Cleanup() {
    // With two sets out, the first Cleanup takes the count from 2 to 1 and keeps the pictures; the
    // second takes it to 0 and clears them. The flag goes down with the count, so neither a
    // repeated Cleanup nor the destructor takes a set off twice.
    if (std::exchange(_counted, false)) {
        shared().liveSets = std::max(0, shared().liveSets - 1);
        if (shared().liveSets == 0) ClearTextures();
    }
    for (const auto& piece : std::exchange(_pieces, {})) piece->Cleanup();
    InstanceNamedAnimation::Cleanup();
}

namespace {

JapanWaterspray::Pieces sprayPieces(std::string_view clip, MapAnimationGroup& group) {
    // A clip whose name ends in 2 gets 3 clockwise clouds, which makes 4 + 3 + 1 = 8 pieces with
    // the spray; any other gets 7, which makes 12.
    const int clockwise = clip.ends_with('2') ? 3 : 7;
    JapanWaterspray::Pieces built;
    for (int cloud = 1; cloud <= ANTICLOCKWISE; ++cloud) {
        built.pieces.push_back(playing(group.getAutoAnimation("ma_watercloudCCW")));
        built.names.push_back("inst_ccw" + std::to_string(cloud));
    }
    for (int cloud = 1; cloud <= clockwise; ++cloud) {
        built.pieces.push_back(playing(group.getAutoAnimation("ma_watercloudCW")));
        built.names.push_back("inst_cw" + std::to_string(cloud));
    }
    built.pieces.push_back(playing(group.getAutoAnimation("ma_waterspray")));
    built.names.emplace_back("inst_spray");
    return built;
}

} // namespace

JapanWaterspray::JapanWaterspray(std::string_view clip, MapAnimationGroup& group)
    : JapanWaterspray(clip, sprayPieces(clip, group)) {}

JapanWaterspray::JapanWaterspray(std::string_view clip, Pieces built)
    : InstanceNamedAnimation(clips::Library::create(clip), built.names, carrying(built.names, built.pieces))
    , _pieces(std::move(built.pieces)) {
    // Stacked as they were built, so that the spray is drawn over the clouds.
    for (const auto& piece : _pieces) {
        if (piece->parent() == this) setChildIndex(piece, numChildren() - 1);
    }
    SetRepeating(true);
}

void JapanWaterspray::Cleanup() {
    InstanceNamedAnimation::Cleanup();
    // Taking the list out of the member means that a second call finds no pieces to clean up.
    for (const auto& piece : std::exchange(_pieces, {})) piece->Cleanup();
}
