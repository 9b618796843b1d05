/*
 * Builds an animation in stages: get the parts' placements, give each part a picture, then
 * finalize. The placements come from a baked file, through onBakedFile, or from sampling the clip,
 * and both ways meet in build. There the parts are made at once or, with onePartAFrame, through a
 * queue that all such animations share. The clip reference also tells that building is not over:
 * finishBuilding and Cleanup drop it, and late callbacks test it before they touch anything.
 */
#include "pelmo/effects/animation/InstanceNamedAnimation.h"

#include "base/Immortal.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/effects/animation/BakedAnimation.h"
#include "platform/Files.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"

#include <deque>

namespace {

// Uploads a picture as its first draw would, and finds its opaque core, which that draw would read back.
void uploadNow(const Ref<GlimElement>& element) {
    // A given element that is not an image, such as another animation, is passed over.
    const auto image = element.as<GlimImage>();
    if (!image || !image->texture() || !image->texture()->atlas()->bind()) return;
    image->texture()->opaqueCore();
}

} // namespace

// The animations that make a part a frame, in turn: the first makes all of its parts before the next begins.
struct InstanceNamedAnimation::PartsMadeInTurn {
    // Weak, so that waiting for a turn does not keep an abandoned animation alive.
    std::deque<WeakRef<InstanceNamedAnimation>> waiting;

    static PartsMadeInTurn& queue() { return immortal<PartsMadeInTurn>(); }

    static void add(InstanceNamedAnimation* animation) {
        auto& waiting = queue().waiting;
        waiting.emplace_back(animation);
        // Only an entry added to an empty queue schedules a call. Later ones rely on makeOne,
        // which schedules itself again while any entry waits.
        if (waiting.size() == 1) TimeMan::callAfterNextFrame(&makeOne);
    }

    static void makeOne() {
        auto& waiting = queue().waiting;
        while (!waiting.empty()) {
            const Ref<InstanceNamedAnimation> animation = waiting.front().lock();
            // One cleaned up meanwhile has no parts left, and its clip is gone.
            if (animation && animation->_mc) {
                if (!animation->addNextPart()) {
                    waiting.pop_front();
                    animation->finishBuilding();
                }
                break;
            }
            // Also drops an animation that makeWaitingParts has finished early. The loop goes on
            // to the next entry, so a dropped one does not cost a frame.
            waiting.pop_front();
        }
        if (!waiting.empty()) TimeMan::callAfterNextFrame(&makeOne);
    }
};

InstanceNamedAnimation::InstanceNamedAnimation(const Ref<clips::MovieClip>& clip,
                                               std::vector<std::string> instanceNames, AnimationOptions options)
    : _mc(clip)
    , _instanceNames(std::move(instanceNames))
    , _options(std::move(options)) {
    setName(clip->toString());
    setInteractive(false);
    Util::stopAll(clip);

    const std::string file =
        "animations/" + (_options.className.empty() ? clip->className() : _options.className) + ".anim";
    // While WriteFile is set, an existing baked file is ignored, so that the clip is sampled anew
    // and the file rewritten.
    if (_options.useDisk && !WriteFile && GameAssets::fileExists(file)) {
        GameAssets::getBinaryAsset(file, {this, [this, file](const Bytes* bytes) { onBakedFile(file, bytes); }});
        return;
    }
    const AnimationElements parts = sampleClip();
    if (WriteFile) platform::Files::write(*WriteFile / file, BakedAnimation::encode(parts));
    build(parts);
}

// Without parts and clip, a file callback or a queue entry that is still pending finds nothing to
// do. The texture list is swapped out before disposal, so a repeated call does not dispose a
// texture twice. Textures in a shared dictionary are only let go.
void InstanceNamedAnimation::Cleanup() {
    _partsLeft.clear();
    _waitsForTurns = false;
    for (const auto& texture : std::exchange(_texturesToDispose, {})) texture->atlas()->dispose();
    _mc.reset();
    _options = {};
    Animation::Cleanup();
}

void InstanceNamedAnimation::onBakedFile(const std::string& file, const Bytes* bytes) {
    const bool cleanedUp = !_mc;
    if (cleanedUp) return;
    const auto baked = bytes ? BakedAnimation::decode(*bytes) : std::nullopt;
    // A downloaded file that does not decode is set aside; the clip is sampled in its place.
    if (!baked && bytes) GameAssets::setAsideCached(file, "not a baked animation");
    if (!baked) return build(sampleClip());
    // Elements given in the options are not part of the file, so they are set again here. This
    // must precede build, which would otherwise make pictures for those parts.
    for (const auto& part : *baked) useInstanceElement(*part);
    build(*baked);
}

AnimationElements InstanceNamedAnimation::sampleClip() const {
    AnimationElements parts;
    for (const std::string& name : _instanceNames)
        useInstanceElement(*parts.emplace_back(make<AnimationElement>(name)));
    for (int frame = 1; frame <= _mc->totalFrames(); ++frame) {
        _mc->gotoAndStop(frame);
        for (const auto& part : parts) {
            const auto child = _mc->getChildByName(part->getInstanceName());
            if (!child) continue;
            part->addFrame(frame, child);
            // Keeps the earliest frame that has the part: one found on frames 3 to 9 gets 3. A
            // part with a given element needs none, since only givePicture returns to that frame.
            if (!part->isInitialized() && part->getFirstFrame() == AnimationElement::NONE) part->setFirstFrame(frame);
        }
    }
    return parts;
}

void InstanceNamedAnimation::useInstanceElement(AnimationElement& part) const {
    const auto given = _options.instanceElements.find(part.getInstanceName());
    if (given != _options.instanceElements.end() && given->second) part.setGlimElement(given->second);
}

void InstanceNamedAnimation::build(const AnimationElements& parts) {
    SetNumberOfFrames(_mc->totalFrames());
    // Stored in reverse because parts are taken from the end: ground, body, hat is held as hat,
    // body, ground, and ground is still added first, behind the others.
    _partsLeft.assign(parts.rbegin(), parts.rend());
    if (_options.onePartAFrame) {
        _waitsForTurns = true;
        return PartsMadeInTurn::add(this);
    }
    while (addNextPart()) {
    }
    finishBuilding();
}

// Answers false both when it has just added the last part and when there was none, so callers can
// finish at the first false.
bool InstanceNamedAnimation::addNextPart() {
    if (_partsLeft.empty()) return false;
    const Ref<AnimationElement> part = std::move(_partsLeft.back());
    _partsLeft.pop_back();
    if (!part->isInitialized()) givePicture(*part);
    if (part->isInitialized()) {
        addChild(part->getElement());
        if (_options.onePartAFrame) uploadNow(part->getElement());
    }
    // A part for which no picture could be made is still registered, but has no child to show.
    AddAnimationElement(part);
    return !_partsLeft.empty();
}

void InstanceNamedAnimation::makeWaitingParts() {
    // Does nothing while a baked file is still awaited, as well as after building or Cleanup.
    if (!_waitsForTurns) return;
    while (addNextPart()) {
    }
    finishBuilding();
}

void InstanceNamedAnimation::finishBuilding() {
    _waitsForTurns = false;
    _mc.reset();
    _instanceNames.clear();
    // The member is reset and the old options are destroyed once the condition is evaluated, so
    // their elements and shared textures are released before Finalize runs.
    if (std::exchange(_options, {}).finalizeWhenLoaded) Finalize();
}

void InstanceNamedAnimation::givePicture(AnimationElement& part) {
    const std::string& name = part.getInstanceName();
    const auto& shared = _options.texturesDictionary;
    // A shared texture spares the rasterising, and the part's instance callback is then not
    // called.
    if (shared && shared->contains(name)) {
        const auto image = make<GlimImage>(shared->at(name));
        image->setName(name);
        return part.setGlimElement(image);
    }

    // The first frame is NONE for a part that sampling never found, and a baked file may name a
    // frame that this clip lacks. Such a part stays without an element.
    if (!_mc->hasFrame(part.getFirstFrame())) return;
    _mc->gotoAndStop(part.getFirstFrame());
    const auto child = _mc->getChildByName(name);
    if (!child) return;
    if (const auto prepare = _options.instanceCallbacks.find(name); prepare != _options.instanceCallbacks.end()) {
        prepare->second(child);
    }
    part.setDisplayObject(child);
    const Ref<GlimTexture> texture = part.makeGlimElement()->texture();
    // The texture goes to one owner only. Were a shared one also listed here, Cleanup would
    // dispose it while other animations still use it.
    if (shared) {
        shared->emplace(name, texture);
    } else {
        _texturesToDispose.push_back(texture);
    }
}
