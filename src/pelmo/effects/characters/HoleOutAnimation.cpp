// The two celebrations: who takes part in each, and when.
#include "pelmo/effects/characters/HoleOutAnimation.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"

#include <span>

namespace {

using Actors = std::vector<HoleOutAnimation::Actor>;
using Names = std::vector<std::string>;

struct Move {
    const char* clip;
    // Shared textures go by part name, so the two colours name their parts apart.
    const char* prefix;
};

constexpr Move BLUE_RUN{"ho_link_blueRunning", "inst_"};
constexpr Move BLUE_DOWN{"ho_link_blueJumpDown", "inst_"};
constexpr Move BLUE_DOWN_WAVE{"ho_link_blueJumpDownWave", "inst_"};
constexpr Move BLUE_DOWN_SQUINT{"ho_link_blueJumpDownSquint", "inst_"};
constexpr Move BLUE_UP{"ho_link_blueJumpUp", "inst_"};
constexpr Move BLUE_UP_WAVE{"ho_link_blueJumpUpWave", "inst_"};
constexpr Move RED_RUN{"ho_link_redRun", "inst_red_"};
constexpr Move RED_DOWN{"ho_link_redJumpDown", "inst_red_"};
constexpr Move RED_UP{"ho_link_redJumpUp", "inst_red_"};

constexpr const char* RIG[] = {"tail",      "armBack", "armFront", "backFoot", "body",
                               "frontFoot", "head",    "face",     "faceJoy",  "cap"};

struct Role {
    const char* placeholder;
    Move move;
    int startFrame = 0;
};

constexpr Role LOW_CAST[] = {
    {"inst_zorrel1Run", BLUE_RUN},
    {"inst_zorrel1JumpDown", BLUE_DOWN, 15},
    {"inst_zorrel1JumpUp", BLUE_UP, 53},
    {"inst_zorrel2Run", RED_RUN},
    {"inst_zorrel2JumpDown", RED_DOWN, 20},
    {"inst_zorrel2JumpUp", RED_UP, 57},
    {"inst_zorrel3Run", BLUE_RUN},
    {"inst_zorrel3JumpDown", BLUE_DOWN, 32},
    {"inst_zorrel3JumpUpWave", BLUE_UP_WAVE, 70},
};
constexpr Role HIGH_CAST[] = {
    {"inst_sq1Run", BLUE_RUN},
    {"inst_sq1Down", BLUE_DOWN, 53},
    {"inst_sq1Up", BLUE_UP, 91},
    {"inst_sqRed2Run", RED_RUN},
    {"inst_sqRed2Down", RED_DOWN, 91},
    {"inst_sqRed2Up", RED_UP, 131},
    {"inst_sqRed1Run", RED_RUN},
    {"inst_sqRed1Down", RED_DOWN, 39},
    {"inst_sqRed1Up", RED_UP, 76},
    {"inst_sq6Run", BLUE_RUN},
    {"inst_sq6DownWave", BLUE_DOWN_WAVE, 80},
    {"inst_sq6Up", BLUE_UP, 119},
    {"inst_sq7Run", BLUE_RUN},
    {"inst_sq7DownSquint", BLUE_DOWN_SQUINT, 56},
    {"inst_sq7UpWave", BLUE_UP_WAVE, 94},
    {"inst_sq8Run", BLUE_RUN},
    {"inst_sq8DownWave", BLUE_DOWN_WAVE, 28},
    {"inst_sq8Up", BLUE_UP, 69},
};

constexpr Point LOW_PLACE{500, 400};
constexpr double LOW_SCALE = 0.6;

Actors createActors(std::span<const Role> cast, const std::shared_ptr<AnimationTextures>& textures) {
    Actors actors;
    for (const Role& role : cast) {
        Names parts;
        for (const char* part : RIG) parts.push_back(std::string(role.move.prefix) + part);
        const auto zorrel =
            make<InstanceNamedAnimation>(clips::Library::create(role.move.clip), std::move(parts),
                                         AnimationOptions{.useDisk = false, .texturesDictionary = textures});
        zorrel->SetRepeating(role.startFrame == 0);
        actors.push_back({role.placeholder, zorrel, role.startFrame});
    }
    return actors;
}

Names backToFront(Names stills, const Actors& actors) {
    for (const auto& actor : actors) stills.push_back(actor.placeholder);
    return stills;
}

AnimationOptions standingIn(const Actors& actors) {
    AnimationOptions options{.useDisk = false};
    for (const auto& actor : actors) options.instanceElements[actor.placeholder] = actor.animation;
    return options;
}

} // namespace

Ref<HoleOutAnimation> HoleOutAnimation::createLow() {
    const auto textures = std::make_shared<AnimationTextures>();
    const Names stills{"inst_redBall", "inst_blueBall", "inst_greenBall"};
    const auto low = make<HoleOutAnimation>("ho_link_1or2star", stills, createActors(LOW_CAST, textures), textures);
    low->setPosition(LOW_PLACE);
    low->setScale(LOW_SCALE);
    return low;
}

Ref<HoleOutAnimation> HoleOutAnimation::createHigh() {
    const Names stills{"inst_greenBall", "inst_blueBall", "inst_redBall",   "inst_blueBall2",  "inst_greenBall2",
                       "inst_blueBall3", "inst_redBall2", "inst_blueBall4", "inst_greenBall3", "inst_club",
                       "inst_sq9Hooray", "inst_redBall3", "inst_redBall4",  "inst_blueBall5"};
    // Eighteen actors wear the same twenty pictures, and are built while the player waits.
    const auto textures = std::make_shared<AnimationTextures>();
    return make<HoleOutAnimation>("ho_link_3star", stills, createActors(HIGH_CAST, textures), textures);
}

HoleOutAnimation::HoleOutAnimation(std::string_view clip, const Names& stills, Actors actors,
                                   std::shared_ptr<AnimationTextures> sharedTextures)
    : InstanceNamedAnimation(clips::Library::create(clip), backToFront(stills, actors), standingIn(actors))
    , _actors(std::move(actors))
    , _texturesDictionary(std::move(sharedTextures)) {
    SetOnComplete({this, &HoleOutAnimation::Cleanup});
    for (const Actor& actor : _actors) {
        if (actor.startFrame == 0) continue;
        CallFunctionAtFrame({this, [jumper = actor.animation] { jumper->Play(); }}, actor.startFrame);
    }
}

void HoleOutAnimation::Play(const Callback<>& onPlay) {
    Finalize();
    InstanceNamedAnimation::Play(onPlay);
    for (const Actor& actor : _actors) {
        if (actor.startFrame == 0) actor.animation->Play();
    }
}

void HoleOutAnimation::Cleanup() {
    const Ref<HoleOutAnimation> self = this;
    for (const Actor& actor : std::exchange(_actors, {})) actor.animation->Cleanup();
    if (const auto textures = std::exchange(_texturesDictionary, {})) {
        for (const auto& [name, texture] : *textures) texture->atlas()->dispose();
    }
    removeFromParent();
    InstanceNamedAnimation::Cleanup();
}
