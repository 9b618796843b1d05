// An animation of the named parts of a clip: their placements are recorded once, and each is rasterised once.
#pragma once

#include "base/Bytes.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/effects/animation/Animation.h"

#include <filesystem>

namespace clips {
class MovieClip;
}

// By instance name.
using AnimationTextures = std::map<std::string, Ref<GlimTexture>, std::less<>>;

struct AnimationOptions {
    // By instance name: called with a part just before its picture is made.
    std::map<std::string, Callback<Ref<clips::DisplayObject>>, std::less<>> instanceCallbacks{};
    // By instance name: an element, such as another animation, that moves in place of the part's picture.
    std::map<std::string, Ref<GlimElement>, std::less<>> instanceElements{};
    // Whether a baked file, if there is one, gives the placements. The parts then arrive on a later frame.
    bool useDisk = true;
    bool finalizeWhenLoaded = true;
    // Pictures that several animations share. Missing ones are added, and the map's owner disposes them.
    std::shared_ptr<AnimationTextures> texturesDictionary{};
    // The baked file is "animations/" + this + ".anim"; the clip's class name when empty.
    std::string className{};
    // Makes the parts' pictures one on each frame, uploaded with their opaque cores, and finalizes after the last: for
    // an animation of many large parts that is made ahead of the frame that shows it. The animations so made take
    // their turns, so that no frame makes more than one picture of all of them.
    bool onePartAFrame = false;
};

// Takes no taps. Only the clip's own timeline moves: nested clips are still pictures.
class InstanceNamedAnimation : public Animation {
public:
    // For developers: while set, every animation samples its clip and writes its baked file below this folder.
    static inline std::optional<std::filesystem::path> WriteFile;

    // The clip must be a fresh one. The names are those of its direct parts, the backmost first.
    InstanceNamedAnimation(const Ref<clips::MovieClip>& clip, std::vector<std::string> instanceNames,
                           AnimationOptions options = {});

    // Also disposes the animation's own textures.
    void Cleanup() override;
    // Makes at once the parts that wait for their frames, and finalizes.
    void makeWaitingParts();

protected:
    // Take a texture out to keep it beyond Cleanup.
    std::vector<Ref<GlimTexture>> _texturesToDispose;

private:
    struct PartsMadeInTurn;

    void onBakedFile(const std::string& file, const Bytes* bytes);
    AnimationElements sampleClip() const;
    void useInstanceElement(AnimationElement& part) const;
    void build(const AnimationElements& parts);
    void givePicture(AnimationElement& part);
    // Adds the part, with its picture once made. Answers whether parts are left.
    bool addNextPart();
    void finishBuilding();

    // All three are let go once the parts are ready.
    Ref<clips::MovieClip> _mc;
    std::vector<std::string> _instanceNames;
    AnimationOptions _options;
    // Made one a frame, the next last.
    AnimationElements _partsLeft;
    bool _waitsForTurns = false;
};
