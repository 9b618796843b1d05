#include "pelmo/map/creatures/MapWaterclouds.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "platform/clips/Library.h"

namespace {

constexpr int ANTICLOCKWISE = 4;
constexpr int TROPICAL_CLOCKWISE = 8;

AnimationOptions drawnThrough(const std::shared_ptr<AnimationTextures>& textures) {
    return {.useDisk = false, .texturesDictionary = textures};
}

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
    std::vector<std::string> names{"inst_spray", "inst_spray2"};
    for (int cloud = ANTICLOCKWISE; cloud >= 1; --cloud) names.push_back("inst_ccw" + std::to_string(cloud));
    for (int cloud = 1; cloud <= TROPICAL_CLOCKWISE; ++cloud) names.push_back("inst_cw" + std::to_string(cloud));
    return names;
}

AnimationOptions carrying(const std::vector<std::string>& names, const std::vector<Ref<Animation>>& pieces) {
    AnimationOptions options{.useDisk = false};
    for (size_t piece = 0; piece < names.size() && piece < pieces.size(); ++piece) {
        options.instanceElements[names[piece]] = pieces[piece];
    }
    return options;
}

void disposeAll(AnimationTextures& textures) {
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

MapWaterclouds::MapWaterclouds()
    : MapWaterclouds([] {
        if (!Textures) Textures = std::make_shared<AnimationTextures>();
        ++LiveSets;
        std::vector<Ref<Animation>> pieces;
        for (const std::string& name : tropicalNames()) {
            if (name.starts_with("inst_spray")) {
                pieces.push_back(playing(make<MapWaterspray>(Textures)));
            } else if (name.starts_with("inst_ccw")) {
                pieces.push_back(playing(make<MapWatercloudCCW>(Textures)));
            } else {
                pieces.push_back(playing(make<MapWatercloudCW>(Textures)));
            }
        }
        return pieces;
    }()) {}

MapWaterclouds::MapWaterclouds(std::vector<Ref<Animation>> pieces)
    : InstanceNamedAnimation(clips::Library::create("ma_tropical_waterclouds"), tropicalNames(),
                             carrying(tropicalNames(), pieces))
    , _pieces(std::move(pieces)) {
    SetRepeating(true);
}

MapWaterclouds::~MapWaterclouds() {
    // A set dropped without its cleanup still gives back its share of the pictures.
    if (_counted) LiveSets = std::max(0, LiveSets - 1);
}

void MapWaterclouds::ClearTextures() {
    if (Textures) disposeAll(*Textures);
}

void MapWaterclouds::Cleanup() {
    if (std::exchange(_counted, false)) {
        LiveSets = std::max(0, LiveSets - 1);
        if (LiveSets == 0) ClearTextures();
    }
    for (const auto& piece : std::exchange(_pieces, {})) piece->Cleanup();
    InstanceNamedAnimation::Cleanup();
}

namespace {

JapanWaterspray::Pieces sprayPieces(std::string_view clip, MapAnimationGroup& group) {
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
    for (const auto& piece : std::exchange(_pieces, {})) piece->Cleanup();
}
