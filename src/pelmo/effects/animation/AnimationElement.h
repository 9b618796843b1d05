// One part of a frame animation: the element that shows it, and where it is on each frame.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GlimElement;
class GlimImage;
namespace clips {
class DisplayObject;
}

// From the part's own space to its clip's. Being a Matrix, it can go straight to GlimElement::applyMatrix2D.
struct AnimationFrameInfo : Matrix {
    AnimationFrameInfo() = default;
    explicit AnimationFrameInfo(const Ref<clips::DisplayObject>& object);

    bool operator==(const AnimationFrameInfo&) const = default;

    double alpha = 1;
};

// By frame number, so entry 0 stays empty, as do those of frames without the part.
using AnimationFrames = std::vector<std::optional<AnimationFrameInfo>>;

class AnimationElement : public RefCounted {
public:
    // The first frame and the layer of a part that has none.
    static constexpr int NONE = -1;

    explicit AnimationElement(std::string instanceName = {})
        : _instanceName(std::move(instanceName)) {}

    const std::string& getInstanceName() const { return _instanceName; }
    void setName(std::string name) { _instanceName = std::move(name); }
    int getFirstFrame() const { return _firstFrame; }
    void setFirstFrame(int frame) { _firstFrame = frame; }
    // The highest child index that the part had in its clip.
    int getLayer() const { return _layer; }
    void setLayer(int layer) { _layer = layer; }

    const Ref<GlimElement>& getElement() const { return _image; }
    bool isInitialized() const { return static_cast<bool>(_image); }
    // Hides the element until a frame shows it.
    void setGlimElement(const Ref<GlimElement>& element);
    // Holds a part of a clip for makeGlimElement, which sets an image of it, without its placement, as the element.
    // That gives nothing when no part is held.
    void setDisplayObject(Ref<clips::DisplayObject> object) { _displayObject = std::move(object); }
    Ref<GlimImage> makeGlimElement();

    // Shared, never copied.
    const std::shared_ptr<AnimationFrames>& getFrameInfoArray() const { return _frameInfo; }
    void setFrames(std::shared_ptr<AnimationFrames> frames) { _frameInfo = std::move(frames); }
    void addFrame(int frameNumber, const Ref<clips::DisplayObject>& object);
    void goToFrame(int frame);

private:
    std::string _instanceName;
    Ref<GlimElement> _image;
    int _firstFrame = NONE;
    int _layer = NONE;
    std::shared_ptr<AnimationFrames> _frameInfo = std::make_shared<AnimationFrames>();
    Ref<clips::DisplayObject> _displayObject;
};

using AnimationElements = std::vector<Ref<AnimationElement>>;
