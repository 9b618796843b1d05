// The bridge from clips and pictures to textures, atlases, movies and element trees.
#pragma once

#include "glimmet/GlimTracker.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "platform/clips/Filter.h"

#include <variant>

class GlimMovie;
class GlimMovieDef;
namespace clips {
class MovieClip;
class Sprite;
} // namespace clips

// A clip of the art library, by its class name.
struct ClipClass {
    std::string name;
};

// Whatever can give pixels. A text is the URL or path of a picture; a function returns a bitmap of the texture size.
using TextureImage = std::variant<Ref<GlimTextureSource>, Ref<clips::Bitmap>, Ref<clips::DisplayObject>, std::string,
                                  ClipClass, std::function<Ref<clips::Bitmap>()>>;

struct TextureOptions {
    // In source pixels; 0 takes the size of a display object or a bitmap.
    int width = 0;
    int height = 0;
    bool transparent = true;
    double pixelDensity = 1;
    bool compressed = false;
    // Centres a file's picture when it is smaller than the size above.
    bool centered = false;
};

// An atlas made here keeps its display objects and draws them anew at each upload: first when an element that shows
// it reaches the stage. Changes made to them after the conversion show at the next upload.
namespace GlimUtils {

// Device pixels to a virtual unit. Set at start-up, before the first conversion, and again when the window takes
// another height.
extern double& ScreenPixelDensity;
// After a change of the density: the atlases on the GPU that can be read again and the bitmap fonts are drawn at the
// new one, as a launch at it would draw them. Rendered texts follow by themselves at their next draw. Reading every
// picture again takes a while, so a window being dragged should settle first.
void refitDensity();
inline GlimTracker ObjectTracking;

// The atlas has no texture yet. Throws std::invalid_argument for an empty image.
Ref<GlimTextureAtlas> anythingToTextureAtlas(const TextureImage& image, const TextureOptions& options = {});
// Stops a clip, and draws it at the options' density rather than the screen's.
Ref<GlimTexture> anythingToTexture(const TextureImage& image, TextureOptions options = {});
// Stops the object, takes it from its parent and multiplies its scale by the density (0 means the screen's). The
// texture's origin is the object's. Its own glows and shadows get room to the right and below only.
Ref<GlimTexture> displayObjectToTexture(const Ref<clips::DisplayObject>& object, double pixelDensity = 0);

// One texture for each visible part with one of the names, drawn without the named parts below it. Sizes are in
// virtual units. A part wider than `maxWidth` is drawn at density 1; when the parts do not fit, the density is halved.
Ref<GlimTextureAtlas> buildTextureAtlas(const Ref<clips::DisplayObject>& sprite, const std::vector<std::string>& names,
                                        double textureWidth = 1024, double textureHeight = 1024, double maxWidth = 1024,
                                        double pixelDensity = 0, int padding = 2);
// Rebuilds the sprite from such an atlas: a named image for each part, and a named container for each part that
// holds others. The images take no taps. With no names, the whole sprite is one image.
Ref<GlimElementContainer> spriteToGlimElement(const Ref<clips::DisplayObject>& sprite,
                                              std::vector<std::string> names = {}, double textureWidth = 1024,
                                              double textureHeight = 1024, double maxWidth = 1024, int padding = 2);

// Frames count from 1, and a last frame of 0 is the clip's last. Clips directly inside loop along.
Ref<GlimMovieDef> clipToGlimMovieDef(const Ref<clips::MovieClip>& clip, int firstFrame = 1, int lastFrame = 0,
                                     double frameRate = 30, double scaleX = 1, double scaleY = 1,
                                     bool repeating = false, double inflate = 0);
Ref<GlimMovie> clipToGlimMovie(const Ref<clips::MovieClip>& clip, int firstFrame = 1, int lastFrame = 0,
                               double frameRate = 30, double scaleX = 1, double scaleY = 1, bool repeating = false,
                               double inflate = 0);

// The whole stage, `scale` times smaller than the screen, and blurred as BlurFilter blurs a screen of the virtual
// height: a denser screen is blurred across as much of itself.
Ref<GlimTexture> getScreenShotTexture(double blur = 0, double scale = 1);

// Both reach every leaf below a container. Offsets are in 0..255 units, and each leaf keeps its alpha.
void setObjectColor(const Ref<GlimElement>& element, double redMultiplier = 1, double greenMultiplier = 1,
                    double blueMultiplier = 1, double redOffset = 0, double greenOffset = 0, double blueOffset = 0);
void applyMask(const Ref<GlimElement>& element, const Ref<GlimImage>& mask);
// Disposes the atlas of every image in a tree, such as one from spriteToGlimElement.
void disposeAtlases(const Ref<GlimElement>& element);
// The extent of a tree's images and movies in its parent's space; x and y are 0.
Rect getAssetDimensions(const Ref<GlimElement>& element);
bool isInDisplayTree(const Ref<GlimElement>& root, const Ref<GlimElement>& element);
// Without `clean`, the object's placement is added to the element's. `applyDensity` undoes the scale that
// displayObjectToTexture gave the object.
void copyTransformsFromDisplayObject(const Ref<clips::DisplayObject>& object, const Ref<GlimElement>& element,
                                     bool clean = true, bool applyDensity = true);

// Objects with the filters that they had.
using FilterChanges = std::vector<std::pair<Ref<clips::DisplayObject>, clips::Filters>>;
// `optimizeBlurs` rounds each blur up to a power of two.
clips::Filters scaleFilters(const clips::Filters& filters, double scale, bool optimizeBlurs = false);
void scaleChildFilters(const Ref<clips::DisplayObject>& container, double scale, bool optimizeBlurs = false,
                       FilterChanges* changes = nullptr);

uint32_t getNextPowerOfTwo(uint32_t number);
double getCleanScaleFactor(double scale);

} // namespace GlimUtils
