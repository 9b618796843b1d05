// What lies behind the holes of one course.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <optional>
#include <string>
#include <vector>

class GlimTexture;
class GlimTextureAtlas;

// A picture of the foreground atlas, and where it stands.
struct ForegroundElement {
    enum class Align { None, Left, Right };

    std::string name;
    Align align = Align::None;
    Point scale = {1, 1};
    Point offset = {};
    // In degrees.
    double rotation = 0;
    // A colour multiplier, as 0xRRGGBB.
    std::optional<uint32_t> tint = {};
};

class GameBackground : public RefCounted {
public:
    // For the name that a course or a hole gives as `background()`: the same object for the same name, and none for
    // an empty name.
    static Ref<GameBackground> named(const std::string& file);

    explicit GameBackground(Ref<GlimTexture> backgroundTexture, Ref<GlimTextureAtlas> foregroundAtlas = nullptr,
                            std::vector<ForegroundElement> foregroundElements = {},
                            std::string storeForeground = "foreground");
    ~GameBackground() override;

    const Ref<GlimTexture>& backgroundTexture() const { return _backgroundTexture; }
    // Crops the picture to the stage's shape again.
    void recut() const;
    const Ref<GlimTextureAtlas>& foregroundAtlas() const { return _foregroundAtlas; }
    const std::vector<ForegroundElement>& foregroundElements() const { return _foregroundElements; }
    // The picture that is lent to the card table, if there is one.
    Ref<GlimTexture> storeForegroundTexture() const;

private:
    Ref<GlimTexture> _backgroundTexture;
    Ref<GlimTextureAtlas> _foregroundAtlas;
    std::vector<ForegroundElement> _foregroundElements;
    std::string _storeForeground;
};
