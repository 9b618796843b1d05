/*
 * Keeps one shared background per file name, with its picture cropped to the course's size. A name
 * goes through named(), which builds the object on first use and crops the kept one again on later
 * uses. Backgrounds made directly with the constructor can also carry a foreground atlas, from
 * which storeForegroundTexture() looks up one picture.
 */
#include "pelmo/effects/GameBackground.h"

#include "base/Immortal.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/model/courses/CourseDescriptor.h"

Ref<GameBackground> GameBackground::named(const std::string& file) {
    if (file.empty()) return nullptr;
    struct Known : std::map<std::string, Ref<GameBackground>> {};
    // Indexing adds an empty Ref for a new name, and holding it by reference lets the branch below
    // fill that same entry.
    Ref<GameBackground>& known = immortal<Known>()[file];
    if (!known) {
        known = make<GameBackground>(Textures::addBackgroundTexture(file, CourseDescriptor::BACKGROUND_WIDTH,
                                                                    CourseDescriptor::BACKGROUND_HEIGHT));
    } else {
        known->recut();
    }
    return known;
}

void GameBackground::recut() const {
    Textures::recutBackgroundTexture(_backgroundTexture, CourseDescriptor::BACKGROUND_WIDTH,
                                     CourseDescriptor::BACKGROUND_HEIGHT);
}

GameBackground::GameBackground(Ref<GlimTexture> backgroundTexture, Ref<GlimTextureAtlas> foregroundAtlas,
                               std::vector<ForegroundElement> foregroundElements, std::string storeForeground)
    : _backgroundTexture(std::move(backgroundTexture))
    , _foregroundAtlas(std::move(foregroundAtlas))
    , _foregroundElements(std::move(foregroundElements))
    , _storeForeground(std::move(storeForeground)) {}

GameBackground::~GameBackground() = default;

Ref<GlimTexture> GameBackground::storeForegroundTexture() const {
    return _foregroundAtlas ? _foregroundAtlas->getTexture(_storeForeground) : nullptr;
}
