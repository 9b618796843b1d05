// Lines of text stacked into one texture, plain or as a list with a bulb on each line.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "platform/clips/Filter.h"
#include "platform/clips/TextFormat.h"

class GlimElementContainer;
class GlimTexture;
class NewLightGroup;

// Each line is a copy of a clip with a field `inst_text` at its origin. The texture's origin is the container's
// top-left corner, and the lines are centred in the container's height.
class NewTextBox {
public:
    static constexpr int DEFAULT_LEADING = 20;

    NewTextBox(const Rect& containerBounds, std::string textLinkage, std::vector<std::string> textArray,
               int leading = DEFAULT_LEADING);

    Ref<GlimTexture> createTexture() const;

private:
    Rect _container;
    std::string _linkage;
    std::vector<std::string> _lines;
    int _leading;
};

// The line clip also marks its bullet with `inst_bulb`. All lines take one size, at which the block fits the container,
// and the block is centred both ways.
class NewBulletTextBox : public RefCounted {
public:
    // What a dialog calls the box's lights.
    static constexpr const char* LIGHT_GROUP = "bullet_box";

    NewBulletTextBox(const Rect& containerBounds, std::string bulletLinkage, std::vector<std::string> textArray,
                     int leading = NewTextBox::DEFAULT_LEADING);

    // Call it first: all below describes the texture.
    Ref<GlimTexture> createTexture();

    // Lines count from 1, and the number is clamped.
    std::optional<Rect> getTextBounds(int line) const;
    const std::vector<Rect>& getTextBoundsArray() const { return _textBounds; }
    // For live text in the same look.
    int size() const;
    const clips::TextFormat& format() const { return _format; }
    const clips::Filters& filters() const { return _filters; }
    const std::vector<std::string>& lines() const { return _lines; }

    // Puts a bulb of `lights`, a group that starts unlit and that the caller cleans up, on each bullet.
    void addLights(const Ref<NewLightGroup>& lights, const Ref<GlimElementContainer>& backgroundContainer,
                   double sequenceSpeed = 1.75);
    void startBulbAnimation();
    void stopBulbAnimation();
    void cleanup() { _lights.reset(); }

private:
    Rect _container;
    std::string _linkage;
    std::vector<std::string> _lines;
    int _leading;
    std::vector<Rect> _textBounds;
    std::vector<Point> _bulbPositions;
    clips::TextFormat _format;
    clips::Filters _filters;
    Ref<NewLightGroup> _lights;
};
