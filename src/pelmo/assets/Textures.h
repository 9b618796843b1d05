// The textures, movies and digit fonts that the whole game shares. docs/pictures.md lists the atlases' contents.
#pragma once

#include "base/Callback.h"

#include <optional>
#include <string>
#include <vector>

class GlimFont;
class GlimMovieDef;
class GlimTexture;
class GlimTextureAtlas;

struct AtlasFileOptions {
    // The layout's XML, in place of the file that lies beside the picture.
    std::string layout = {};
    bool compressed = false;
    // For a picture that was shrunk after its layout was written.
    double scale = 1;
    // The pictures that the game takes by name: a layout without one of them is damaged.
    std::vector<std::string> required = {};
    // Runs when the layout has been added.
    Callback<> onDone = {};
};

// Everything lives as long as the process. An atlas reaches the GPU when it is first drawn, and again after `dispose`.
// What the add… functions return belongs to the caller.
class Textures {
public:
    // The part of a background that is kept when the stage has another shape.
    enum class BackgroundCut { Game, Underground, Transition };

    static Ref<GlimTextureAtlas>& Cards;
    static Ref<GlimTextureAtlas>& Cardbacks;
    static Ref<GlimTextureAtlas>& MiscGame;
    static Ref<GlimTextureAtlas>& Megas;
    static Ref<GlimTextureAtlas>& Store;
    static Ref<GlimTexture>& SquareMask;
    static Ref<GlimMovieDef>& FlameBall;
    static Ref<GlimMovieDef>& WormCrawl;
    static Ref<GlimMovieDef>& FuseLit;
    static Ref<GlimMovieDef>& FuseSmoke;
    static Ref<GlimMovieDef>& PerkBuffIcons;
    static Ref<GlimMovieDef>& WizzleilizerBody;
    static Ref<GlimMovieDef>& WizzleilizerArm;
    static Ref<GlimMovieDef>& WizzleilizerBodyVave;
    static Ref<GlimMovieDef>& WizzleilizerArmVave;
    static Ref<GlimFont>& HoleNumberFont;
    static Ref<GlimFont>& CardsLeftFont;
    static Ref<GlimFont>& FloatingScoreFont;
    static Ref<GlimFont>& FloatingClearStackFont;
    static Ref<GlimFont>& FloatingClearBoardFont;

    // Layouts that are on their way, and the one thing to do when the last has arrived.
    static int& LoadCount;
    static Callback<>& OnComplete;

    // What is wrong with the packaged pictures and layouts of the atlases, without which no hole can be drawn, as a
    // sentence that names the file: nothing when each is there and whole, each picture has the size that its layout
    // is written for, and each layout places its pictures inside it.
    static std::optional<std::string> packagedProblem();
    // Needs the GPU stage. Builds all but the fonts, and calls back once every layout has arrived.
    static void createGameTextures(const Callback<>& onComplete);
    // After the window changed shape: the cards' pictures get as many pixels as the table now shows of them, in place.
    static void refitCardArt();
    // Needs TextStyles::init.
    static void setupFonts();
    // The counts of the achievement and sticker rows, built when a list opens and freed with its last row.
    static Ref<GlimFont> buildRowCountFont();
    // At once when no layout is on its way; otherwise it takes the place of OnComplete.
    static void whenLayoutsArrive(const Callback<>& callback);

    // Sizes are in the picture's pixels. The layout is the ".xml" file of the same name, and arrives later.
    static Ref<GlimTextureAtlas> addAtlasFromFile(const std::string& sourceFilename, int width, int height,
                                                  bool transparent, double pixelDensity,
                                                  const AtlasFileOptions& options = {});
    // Over a clip of the art library.
    static Ref<GlimTextureAtlas> addAtlas(const std::string& sourceClass, std::string_view atlasData, int width,
                                          int height, bool transparent, double pixelDensity);
    static Ref<GlimTexture> addTextureFromFile(const std::string& sourceFilename, int width, int height,
                                               bool transparent, double pixelDensity, bool compressed = false);
    static Ref<GlimTexture> addMapBackgroundTexture(const std::string& source, int width, int height);
    // Covers the stage, and is cropped to its shape.
    static Ref<GlimTexture> addBackgroundTexture(const std::string& source, int width, int height,
                                                 bool compressed = false, BackgroundCut type = BackgroundCut::Game);
    // Crops such a picture to the stage's shape again, after the stage took another: its texture stays the same.
    static void recutBackgroundTexture(const Ref<GlimTexture>& texture, int width, int height,
                                       BackgroundCut type = BackgroundCut::Game);

    // One card serves as both; empty for an item that has none.
    static Ref<GlimTexture> getPremiumItemIconSmallTexture(int itemID);
    static Ref<GlimTexture> getPremiumItemIconLargeTexture(int itemID);
    // Kinds count from 1; empty for an unknown one.
    static Ref<GlimTexture> getPerkBuffIconTexture(int buffType);
};
