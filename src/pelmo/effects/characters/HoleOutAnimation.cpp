// The two celebrations: who takes part in each, and when.
#include "pelmo/effects/characters/HoleOutAnimation.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/core/ports/TopBar.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <limits>
#include <map>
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

// What they keep clear of, they keep this far from.
constexpr double CLEARANCE = 2;
// Those that leap away fade out over these last frames before they would reach an icon of the footer.
constexpr int FADE_FRAMES = 3;
constexpr double FADE_SECONDS = 0.1;

// Those that leap away drop out past the screen's foot, and stand nowhere.
bool leaves(const Role& role) {
    return std::string_view(role.move.clip).find("JumpUp") != std::string_view::npos;
}

// What each zorrel that runs in or dances may cover, frame by frame, in the celebration's units: the box of every
// pose of its own clip, where the celebration's clip places it.
std::vector<Rect> standingBoxes(std::string_view clip, std::span<const Role> cast) {
    std::map<std::string_view, Rect> reaches;
    for (const Role& role : cast) {
        if (leaves(role) || reaches.contains(role.move.clip)) continue;
        const auto moves = clips::Library::create(role.move.clip);
        Rect reach;
        for (int frame = 1; frame <= moves->totalFrames(); ++frame) {
            moves->gotoAndStop(frame);
            reach = reach.isEmpty() ? moves->bounds() : reach.united(moves->bounds());
        }
        reaches[role.move.clip] = reach;
    }
    const auto dance = clips::Library::create(clip);
    std::vector<Rect> boxes;
    for (int frame = 1; frame <= dance->totalFrames(); ++frame) {
        dance->gotoAndStop(frame);
        for (const Role& role : cast) {
            const auto placeholder = dance->getChildByName(role.placeholder);
            if (!placeholder || !placeholder->visible() || leaves(role)) continue;
            boxes.push_back(placeholder->matrix().transformBounds(reaches.at(role.move.clip)));
        }
    }
    return boxes;
}

// Where each zorrel that leaps away may be, frame by frame of the celebration from its leap on, in the celebration's
// units: the box of the poses of its own clip about that frame, where the celebration's clip places it.
std::vector<std::vector<Rect>> leavingBoxes(std::string_view clip, std::span<const Role> cast) {
    const auto dance = clips::Library::create(clip);
    std::vector<std::vector<Rect>> boxes;
    for (const Role& role : cast) {
        boxes.emplace_back();
        if (!leaves(role)) continue;
        const auto moves = clips::Library::create(role.move.clip);
        const auto poseAt = [&](int frame) {
            moves->gotoAndStop(std::clamp(frame, 1, moves->totalFrames()));
            return moves->bounds();
        };
        for (int frame = role.startFrame; frame <= dance->totalFrames(); ++frame) {
            dance->gotoAndStop(frame);
            const auto placeholder = dance->getChildByName(role.placeholder);
            if (!placeholder || !placeholder->visible()) {
                boxes.back().emplace_back();
                continue;
            }
            // A frame either way, as the two clips may step a frame apart.
            const int own = frame - role.startFrame + 1;
            const Rect reach = poseAt(own - 1).united(poseAt(own)).united(poseAt(own + 1));
            boxes.back().push_back(placeholder->matrix().transformBounds(reach));
        }
    }
    return boxes;
}

Actors createActors(std::span<const Role> cast, const std::shared_ptr<AnimationTextures>& textures) {
    Actors actors;
    for (const Role& role : cast) {
        Names parts;
        for (const char* part : RIG) parts.push_back(std::string(role.move.prefix) + part);
        const auto zorrel =
            make<InstanceNamedAnimation>(clips::Library::create(role.move.clip), std::move(parts),
                                         AnimationOptions{.useDisk = false, .texturesDictionary = textures});
        zorrel->SetRepeating(role.startFrame == 0);
        actors.push_back({role.placeholder, zorrel, role.startFrame, leaves(role)});
    }
    return actors;
}

Names backToFront(Names stills, const Actors& actors) {
    for (const auto& actor : actors) stills.push_back(actor.placeholder);
    return stills;
}

// One that leaps away stands in a holder of its own, which the celebration's clip moves and shows, so that it can be
// hidden inside it.
AnimationOptions standingIn(const Actors& actors) {
    AnimationOptions options{.useDisk = false};
    for (const auto& actor : actors) {
        Ref<GlimElement> element = actor.animation;
        if (actor.leaves) {
            const auto holder = make<GlimElementContainer>();
            holder->setName("leavingZorrel");
            holder->addChild(actor.animation);
            element = holder;
        }
        options.instanceElements[actor.placeholder] = element;
    }
    return options;
}

} // namespace

Ref<HoleOutAnimation> HoleOutAnimation::createLow() {
    const auto textures = std::make_shared<AnimationTextures>();
    const Names stills{"inst_redBall", "inst_blueBall", "inst_greenBall"};
    const auto low = make<HoleOutAnimation>("ho_link_1or2star", stills, createActors(LOW_CAST, textures), textures);
    low->_standing = standingBoxes("ho_link_1or2star", LOW_CAST);
    low->_leaving = leavingBoxes("ho_link_1or2star", LOW_CAST);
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
    const auto high = make<HoleOutAnimation>("ho_link_3star", stills, createActors(HIGH_CAST, textures), textures);
    high->_standing = standingBoxes("ho_link_3star", HIGH_CAST);
    high->_leaving = leavingBoxes("ho_link_3star", HIGH_CAST);
    return high;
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
    keepClearOfFooter();
    Finalize();
    InstanceNamedAnimation::Play(onPlay);
    for (const Actor& actor : _actors) {
        if (actor.startFrame == 0) actor.animation->Play();
    }
}

// Where the footer shows, the zorrels that run in and dance stand above every icon and label of it that they pass: the
// whole celebration rises as far as the lowest of them needs.
void HoleOutAnimation::keepClearOfFooter() {
    TopBar& bar = TopBar::port();
    GlimElementContainer* footer = bar.exists() ? bar.footer() : nullptr;
    if (!footer || !footer->visible() || !footer->parent() || !parent()) return;
    std::vector<Rect> icons;
    for (const Rect& icon : bar.iconsInFooter()) {
        const Point from = footer->localToGlobal(icon.topLeft());
        const Point to = footer->localToGlobal(icon.bottomRight());
        icons.push_back(Rect::fromEdges(from.x, from.y, to.x, to.y));
    }
    const auto onScreen = [this](const Rect& pose) {
        const Point from = localToGlobal(pose.topLeft());
        const Point to = localToGlobal(pose.bottomRight());
        return Rect::fromEdges(from.x, from.y, to.x, to.y);
    };
    // How far the box reaches down into an icon that it passes.
    const auto depth = [&icons](const Rect& box) {
        double reach = -std::numeric_limits<double>::infinity();
        for (const Rect& icon : icons) {
            if (box.x < icon.right() && icon.x < box.right())
                reach = std::max(reach, box.bottom() - icon.y + CLEARANCE);
        }
        return reach;
    };
    double lift = 0;
    for (const Rect& pose : _standing) lift = std::max(lift, depth(onScreen(pose)));
    if (lift > 0) {
        const double perUnit = parent()->localToGlobal({0, 1}).y - parent()->localToGlobal({0, 0}).y;
        setY(y() - lift / perUnit);
    }
    vanishAboveFooter(onScreen, depth);
}

// Those that leap away fade out as they come down to the footer, and are gone before they would pass over an icon.
void HoleOutAnimation::vanishAboveFooter(const std::function<Rect(const Rect&)>& onScreen,
                                         const std::function<double(const Rect&)>& depth) {
    for (size_t index = 0; index < _actors.size() && index < _leaving.size(); ++index) {
        const std::vector<Rect>& boxes = _leaving[index];
        const Actor& actor = _actors[index];
        for (size_t step = 0; step < boxes.size(); ++step) {
            if (boxes[step].isEmpty() || depth(onScreen(boxes[step])) <= 0) continue;
            const int gone = actor.startFrame + static_cast<int>(step) - 1;
            const Ref<GlimElement> zorrel = actor.animation;
            CallFunctionAtFrame({this, [zorrel] { zorrel->setVisible(false); }}, std::max(gone, actor.startFrame));
            CallFunctionAtFrame({this, [zorrel] { GenericEaser::ease(zorrel, FADE_SECONDS)->addProp("alpha", 1, 0); }},
                                std::max(gone - FADE_FRAMES, actor.startFrame));
            break;
        }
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
