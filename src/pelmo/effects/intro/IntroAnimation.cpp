// Plays the intro's scene and characters with their sounds, and ends it in one of its three ways.
#include "pelmo/effects/intro/IntroAnimation.h"

#include "base/Immortal.h"
#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "platform/App.h"
#include "platform/clips/Library.h"
#include "platform/clips/Sprite.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <iterator>

namespace {

// Seconds.
constexpr double FADE_TIME = 0.5;
constexpr double READY_POLL_TIME = 0.1;
constexpr double MUSIC_GAP = 1;
constexpr double WINDMILL_TURN_TIME = 30;

constexpr uint32_t DUSK_COLOR = 0x101A6E;
constexpr double DUSK_ALPHA = 0.62;

constexpr int FIRST_SOUND_FRAME = 20;
constexpr int SECOND_SOUND_FRAME = 90;
constexpr int MUSIC_FRAME = 130;
constexpr int SHORT_LAST_FRAME = 161;

// The scene is drawn for the band that a 16:9 screen shows; a wider screen shows its sides too.
constexpr double SCENE_WIDTH = 1366;

// The backmost first.
const std::vector<std::string> SCENE_PARTS = {
    "inst_sky",    "inst_clouds",  "inst_mountains", "inst_volcano",        "inst_mgOn",
    "inst_mgOff",  "inst_gateOn",  "inst_gateOff",   "inst_wallOn",         "inst_wallOff",
    "inst_signOn", "inst_signOff", "inst_fg",        "inst_windmillBlades", "inst_windmillNose",
};

// The parts of the scene's sides, beneath the part of the scene that each group goes on. They reach a little way into
// the scene under its soft edge, so both sides of a layer whose lit part fades in beneath its dark one lie beneath
// both.
const std::vector<std::pair<std::string, std::vector<std::string>>> SIDE_PARTS = {
    {"inst_sky", {"inst_skyLeft", "inst_skyRight"}},
    {"inst_clouds", {"inst_cloudsLeft", "inst_cloudsRight"}},
    {"inst_mountains", {"inst_mountainsLeft", "inst_mountainsRight"}},
    {"inst_mgOn", {"inst_mgOnLeft", "inst_mgOffLeft", "inst_mgOnRight", "inst_mgOffRight"}},
    {"inst_wallOn", {"inst_wallOnLeft", "inst_wallOffLeft", "inst_wallOnRight", "inst_wallOffRight"}},
    {"inst_fg", {"inst_fgLeft", "inst_fgRight"}},
};

bool showsSides() {
    return AppBase::VisibleWidth > SCENE_WIDTH;
}

// The scene's parts, the backmost first, with its sides' on a screen that shows them, or with them alone.
std::vector<std::string> sceneParts(bool scene, bool sides) {
    std::vector<std::string> parts;
    for (const std::string& part : SCENE_PARTS) {
        const auto sided = std::ranges::find(SIDE_PARTS, part, &decltype(SIDE_PARTS)::value_type::first);
        if (sides && sided != SIDE_PARTS.end()) parts.insert(parts.end(), sided->second.begin(), sided->second.end());
        if (scene) parts.push_back(part);
    }
    return parts;
}

// The part of the scene that a side's part lies beneath.
std::string_view partAbove(std::string_view sidePart) {
    for (const auto& [part, sides] : SIDE_PARTS) {
        if (std::ranges::find(sides, sidePart) != sides.end()) return part;
    }
    return {};
}

// The sides' parts, made at once from a scene of their own, for a scene begun on a narrower screen to take.
class SidePieces : public InstanceNamedAnimation {
public:
    SidePieces()
        : InstanceNamedAnimation(clips::Library::create("ts_link_intro_anim"), sceneParts(false, true),
                                 {.useDisk = false, .finalizeWhenLoaded = false, .className = "IntroSides"}) {}

    std::vector<Ref<GlimTexture>> takeTextures() { return std::exchange(_texturesToDispose, {}); }
};

struct Character {
    const char* className;
    const char* clip;
    // The part of the scene that gives its place and scale.
    const char* placeholder;
};

constexpr Character CHARACTERS[] = {
    {"MainZorrel", "ts_link_mainSquirrelAnim", "inst_squirrel_plugin"},
    {"IntroZorrel1", "ts_link_squirrelAnim1", "inst_squirrel1"},
    {"IntroZorrel2", "ts_link_squirrelAnim2", "inst_squirrel2"},
    {"IntroZorrel3", "ts_link_squirrelAnim3", "inst_squirrel3"},
    {"IntroZorrel4", "ts_link_squirrelAnim4", "inst_squirrel4"},
};

struct Current {
    Ref<IntroAnimation> intro;
};

AnimationOptions sceneOptions() {
    return {.instanceCallbacks = {{"inst_signOn", &IntroAnimation::localizeSign},
                                  {"inst_signOff", &IntroAnimation::localizeSign}},
            .className = "IntroAnimation",
            .onePartAFrame = true};
}

// The scene as it ends, still, for a frozen intro drawn again: its characters as they end, on a screen that shows them
// its sides, without its sign, and neither the windmill's blades nor its nose, which turn above it.
Ref<clips::Sprite> makeLastPicture() {
    const auto scene = clips::Library::create("ts_link_intro_anim");
    scene->gotoAndStop(scene->totalFrames());
    Util::stopAll(scene);
    for (const char* sign : {"inst_signOn", "inst_signOff"}) {
        if (const auto part = scene->getChildByName(sign)) part->setVisible(false);
    }
    for (const char* turning : {"inst_windmillBlades", "inst_windmillNose"}) {
        if (const auto part = scene->getChildByName(turning)) part->setVisible(false);
    }
    if (!showsSides()) {
        for (const std::string& side : sceneParts(false, true)) {
            if (const auto part = scene->getChildByName(side)) part->setVisible(false);
        }
    }
    const auto picture = make<clips::Sprite>();
    picture->addChild(scene);
    // The characters stand where the scene's first frame places them, as the playing scene has them.
    const auto first = clips::Library::create("ts_link_intro_anim");
    for (const Character& character : CHARACTERS) {
        const auto clip = clips::Library::create(character.clip);
        clip->gotoAndStop(clip->totalFrames());
        Util::stopAll(clip);
        const auto place = first->getChildByName(character.placeholder);
        clip->setPosition(place->position());
        clip->setScaleX(place->scaleX());
        clip->setScaleY(place->scaleY());
        picture->addChild(clip);
    }
    return picture;
}

// A character's clip lists its own parts, the backmost first.
Ref<InstanceNamedAnimation> makeCharacter(const Character& character, const clips::MovieClip& scene) {
    const auto clip = clips::Library::create(character.clip);
    auto parts = Text::split(clip->data("cast")["parts"].asString(), " ");
    const auto animation = make<InstanceNamedAnimation>(
        clip, std::move(parts), AnimationOptions{.className = character.className, .onePartAFrame = true});
    const auto place = scene.getChildByName(character.placeholder);
    animation->setPosition(place->x(), place->y());
    animation->setScale(place->scaleX(), place->scaleY());
    return animation;
}

void playNextMusic() {
    if (MapView::port().mapShowing()) {
        Music::play(Music::Title);
    } else {
        Music::playGameLoop();
    }
}

void playIntroMusic() {
    Music::play(Music::Intro, false, [] { TimeMan::callAfter(&playNextMusic, MUSIC_GAP); });
}

} // namespace

Ref<IntroAnimation> IntroAnimation::CreateIntroAnimation(Type introType) {
    Ref<IntroAnimation>& intro = immortal<Current>().intro;
    if (!intro) {
        intro = make<IntroAnimation>(clips::Library::create("ts_link_intro_anim"), introType);
        GlimStage::current()->getLayerBase()->addChild(intro);
    }
    return intro;
}

Ref<IntroAnimation> IntroAnimation::instance() {
    return immortal<Current>().intro;
}

void IntroAnimation::CloseAnimation(bool animate) {
    if (const auto intro = instance()) intro->Close(animate);
}

Ref<clips::Sprite> IntroAnimation::makeStillPicture(bool localized) {
    // The playing scene's first frame holds its sides, each beneath the layer that it goes on.
    const auto still = clips::Library::create(showsSides() ? "ts_link_intro_anim" : "ts_link_intro_anim_short", 1);
    Util::stopAll(still);
    if (localized) localizeSign(still->getChildByName("inst_signOff"));
    const auto picture = make<clips::Sprite>();
    picture->addChild(still);
    return picture;
}

void IntroAnimation::localizeSign(Ref<clips::DisplayObject> sign) {
    const auto words = sign.as<clips::MovieClip>()->getChildByName("inst_sign").as<clips::MovieClip>();
    const std::string label = Text::asciiUpper(LocalizedStrings::Language());
    if (words->hasFrame(label)) words->gotoAndStop(label);
}

IntroAnimation::IntroAnimation(const Ref<clips::MovieClip>& clip, Type introType)
    : InstanceNamedAnimation(clip, sceneParts(true, showsSides()), sceneOptions())
    , _animType(introType) {
    setName("intro");
    for (const Character& character : CHARACTERS) _characters.push_back(makeCharacter(character, *clip));
    addCues();
    setInteractive(true);
    keep(addEventListener(Util::TouchClickEvent, {this, &IntroAnimation::stopIfShort}));
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED,
                                                    {this, &IntroAnimation::continueAtSides}));
}

IntroAnimation::~IntroAnimation() = default;

void IntroAnimation::Finalize() {
    InstanceNamedAnimation::Finalize();
    continueAtSides();
}

void IntroAnimation::continueAtSides() {
    // A scene begun on a screen as wide has them already.
    if (_frozen || !showsSides() || !getFinalized() || getImageForElement(sceneParts(false, true).front())) return;
    const auto pieces = make<SidePieces>();
    for (const auto& part : pieces->GetElements()) {
        if (!part->isInitialized()) continue;
        const Ref<GlimElement> image = part->getElement();
        image->removeFromParent();
        const auto above = getImageForElement(partAbove(part->getInstanceName()));
        addChildAt(image, above ? getChildIndex(above) : 0);
        part->goToFrame(std::max(currentFrame(), 1));
        AddAnimationElement(part);
    }
    std::ranges::move(pieces->takeTextures(), std::back_inserter(_texturesToDispose));
}

void IntroAnimation::addCues() {
    CallFunctionAtFrame({this, [this] { playSound(SoundEffects::IntroAnimSFX); }}, FIRST_SOUND_FRAME);
    CallFunctionAtFrame({this, [this] { playSound(SoundEffects::IntroAnimSFX_2); }}, SECOND_SOUND_FRAME);
    CallFunctionAtFrame(&playIntroMusic, MUSIC_FRAME);
    CallFunctionAtFrame({this, &IntroAnimation::stopIfShort}, SHORT_LAST_FRAME);
}

void IntroAnimation::playSound(const char* id) {
    SoundEffects::stop(_sound);
    _sound = SoundEffects::play(id);
}

void IntroAnimation::stopIfShort() {
    if (_animType == Type::Short && !_closing) Stop();
}

void IntroAnimation::Play(const Callback<>& onPlay) {
    // Made ahead, a part a frame, unless the title came late: then the rest is made now, and the intro starts as soon.
    makeWaitingParts();
    for (const auto& character : _characters) character->makeWaitingParts();
    if (!getFinalized() ||
        !std::ranges::all_of(_characters, [](const auto& character) { return character->getFinalized(); })) {
        return TimeMan::callAfter({this, [this, started = onPlay.retained()] { Play(started); }}, READY_POLL_TIME);
    }
    for (const auto& character : _characters) addChild(character)->Play();
    InstanceNamedAnimation::Play(onPlay);
}

void IntroAnimation::Stop() {
    SoundEffects::stop(_sound);
    for (const auto& character : _characters) character->Stop();
    InstanceNamedAnimation::Stop();
}

void IntroAnimation::Complete() {
    InstanceNamedAnimation::Complete();
    if (_closing || _frozen) return;
    if (_animType == Type::FirstTime) {
        freezeIntoBackground();
    } else {
        Close();
    }
}

Ref<GlimImage> IntroAnimation::keepPart(std::string_view name) {
    const auto image = getImageForElement(name);
    std::erase(_texturesToDispose, image->texture());
    image->removeFromParent();
    return image;
}

void IntroAnimation::freezeIntoBackground() {
    _frozen = true;
    // The first hole is dealt over the still scene: its middle stays calm under the cards, without the sign's letters.
    for (const char* sign : {"inst_signOn", "inst_signOff"}) {
        if (const auto part = getChildByName(sign)) part->setVisible(false);
    }
    const auto blades = keepPart("inst_windmillBlades");
    const auto nose = keepPart("inst_windmillNose");
    const auto screenshot = make<GlimImage>(GlimUtils::getScreenShotTexture());
    const Ref<GlimElementContainer> layer(parent());
    const int place = layer->getChildIndex(Ref<GlimElement>(this));
    unload();
    layer->addChildAt(Ref<GlimElement>(this), place);

    // The stage that it pictures covered the screen, so the picture is opaque: copied, not blended, it hides the
    // game's background beneath it, which then is not drawn in every frame that the turning blades damage.
    screenshot->checkOpaque();
    screenshot->setName("frozenIntro");
    screenshot->setX(AppBase::VisibleOffset);
    addChild(screenshot);
    // The blades are drawn around their hub. A fresh image takes a rotation, which one placed by a matrix would not.
    const auto turning = addChild(make<GlimImage>(blades->texture()));
    turning->setName(blades->name());
    turning->setPosition(blades->mPosition());
    turning->setScale(blades->mScaleX(), blades->mScaleY());
    addChild(nose);
    const auto tween = GenericEaser::ease(turning, WINDMILL_TURN_TIME, GenericEaser::LINEAR);
    tween->addProp("rotation", blades->mRotation(), blades->mRotation() + 360);
    tween->Repeat = true;
    _windmillTween = tween;
    // They turn for as long as the frozen intro stands, under a new player's first lesson: ambient motion.
    turning->setAmbient(true);

    // The lit sign would compete with the cards that are about to lie on it.
    const auto dusk = addChild(make<GlimRect>(AppBase::VisibleWidth + 1, AppBase::ScreenHeight, DUSK_COLOR));
    dusk->setX(AppBase::VisibleOffset);
    dusk->setAlpha(0);
    GenericEaser::ease(dusk, FADE_TIME, GenericEaser::LINEAR)->addProp("alpha", 0, DUSK_ALPHA);
    _dusk = dusk;

    // A lost context takes the picture with it, and the scene that it was taken from is gone: the windmill and the
    // dusk would be left over the game's background. So that background takes the screen, as when the hole ends.
    keep(platform::app().addEventListener(platform::CONTEXT_CREATED, {this, [this] { Close(false); }}));
    // A stage of another shape gets the scene drawn again for it once the window keeps still.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_SETTLED, {this, &IntroAnimation::refitFrozen}));
}

void IntroAnimation::refitFrozen() {
    const auto old = getChildByName("frozenIntro").as<GlimImage>();
    if (_closing || !old) return;
    const auto picture = make<GlimImage>(GlimUtils::displayObjectToTexture(makeLastPicture()));
    picture->setName("frozenIntro");
    addChildAt(picture, getChildIndex(old));
    old->removeFromParent();
    old->texture()->atlas()->dispose();
    if (const auto dusk = _dusk.lock()) {
        dusk->setX(AppBase::VisibleOffset);
        dusk->setScaleX((AppBase::VisibleWidth + 1.0) / dusk->width());
    }
}

void IntroAnimation::unload() {
    setInteractive(false);
    for (const auto& character : std::exchange(_characters, {})) character->Cleanup();
    removeChildren();
    removeFromParent();
    InstanceNamedAnimation::Cleanup();
}

void IntroAnimation::Close(bool animate) {
    if (std::exchange(_closing, true)) return;
    const Ref<IntroAnimation> self(this);
    immortal<Current>().intro.reset();
    Complete();
    if (animate) {
        GenericEaser::fadeOut(self, FADE_TIME, {this, &IntroAnimation::Cleanup});
    } else {
        Cleanup();
    }
}

void IntroAnimation::Cleanup() {
    const Ref<IntroAnimation> self(this);
    if (instance() == self) immortal<Current>().intro.reset();
    _sound.reset();
    if (const auto tween = _windmillTween.lock()) tween->terminate();
    if (_frozen) GlimUtils::disposeAtlases(self);
    unload();
}
