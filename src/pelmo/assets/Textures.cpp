/*
 * Builds the pictures that the game draws: atlases cut up by layout files, movies and a store
 * atlas drawn from clips, and backgrounds cut to the stage. An atlas is returned at once, but its
 * layout may arrive later, so its named textures can be missing until then. LoadCount holds the
 * number of layouts still awaited, and the last to arrive runs OnComplete. A cached file that
 * cannot be read gives way to the packaged one. When the screen changes, the cards are rescaled
 * and backgrounds recut from the pictures already held.
 */
#include "pelmo/assets/Textures.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimMovieDef.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "glimmet/texture/EmbeddedTextureSource.h"
#include "glimmet/texture/FileTextureSource.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/Timer.h"
#include "platform/clips/Library.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

#include <fmt/format.h>

#include <utility>

namespace {

// Storage for the static members of Textures, which are references into it. A new member needs a
// field here and a reference bound to it below.
struct Loaded {
    Ref<GlimTextureAtlas> Cards;
    Ref<GlimTextureAtlas> Cardbacks;
    Ref<GlimTextureAtlas> MiscGame;
    Ref<GlimTextureAtlas> Megas;
    Ref<GlimTextureAtlas> Store;
    Ref<GlimTexture> SquareMask;
    Ref<GlimMovieDef> FlameBall;
    Ref<GlimMovieDef> WormCrawl;
    Ref<GlimMovieDef> FuseLit;
    Ref<GlimMovieDef> FuseSmoke;
    Ref<GlimMovieDef> PerkBuffIcons;
    Ref<GlimMovieDef> WizzleilizerBody;
    Ref<GlimMovieDef> WizzleilizerArm;
    Ref<GlimMovieDef> WizzleilizerBodyVave;
    Ref<GlimMovieDef> WizzleilizerArmVave;
    Ref<GlimFont> HoleNumberFont;
    Ref<GlimFont> CardsLeftFont;
    Ref<GlimFont> FloatingScoreFont;
    Ref<GlimFont> FloatingClearStackFont;
    Ref<GlimFont> FloatingClearBoardFont;
    // Layouts asked for by addAtlasFromFile that have not been answered yet.
    int LoadCount = 0;
    // One slot only: a second wait begun while layouts are outstanding replaces the first.
    Callback<> OnComplete;
};

} // namespace

// These references are bound before MOVIES is initialised, since statics of one file are set up
// from top to bottom. MOVIES takes their addresses, and the address of a reference is that of the
// field behind it.
Ref<GlimTextureAtlas>& Textures::Cards = anchored<Loaded>().Cards;
Ref<GlimTextureAtlas>& Textures::Cardbacks = anchored<Loaded>().Cardbacks;
Ref<GlimTextureAtlas>& Textures::MiscGame = anchored<Loaded>().MiscGame;
Ref<GlimTextureAtlas>& Textures::Megas = anchored<Loaded>().Megas;
Ref<GlimTextureAtlas>& Textures::Store = anchored<Loaded>().Store;
Ref<GlimTexture>& Textures::SquareMask = anchored<Loaded>().SquareMask;
Ref<GlimMovieDef>& Textures::FlameBall = anchored<Loaded>().FlameBall;
Ref<GlimMovieDef>& Textures::WormCrawl = anchored<Loaded>().WormCrawl;
Ref<GlimMovieDef>& Textures::FuseLit = anchored<Loaded>().FuseLit;
Ref<GlimMovieDef>& Textures::FuseSmoke = anchored<Loaded>().FuseSmoke;
Ref<GlimMovieDef>& Textures::PerkBuffIcons = anchored<Loaded>().PerkBuffIcons;
Ref<GlimMovieDef>& Textures::WizzleilizerBody = anchored<Loaded>().WizzleilizerBody;
Ref<GlimMovieDef>& Textures::WizzleilizerArm = anchored<Loaded>().WizzleilizerArm;
Ref<GlimMovieDef>& Textures::WizzleilizerBodyVave = anchored<Loaded>().WizzleilizerBodyVave;
Ref<GlimMovieDef>& Textures::WizzleilizerArmVave = anchored<Loaded>().WizzleilizerArmVave;
Ref<GlimFont>& Textures::HoleNumberFont = anchored<Loaded>().HoleNumberFont;
Ref<GlimFont>& Textures::CardsLeftFont = anchored<Loaded>().CardsLeftFont;
Ref<GlimFont>& Textures::FloatingScoreFont = anchored<Loaded>().FloatingScoreFont;
Ref<GlimFont>& Textures::FloatingClearStackFont = anchored<Loaded>().FloatingClearStackFont;
Ref<GlimFont>& Textures::FloatingClearBoardFont = anchored<Loaded>().FloatingClearBoardFont;
int& Textures::LoadCount = anchored<Loaded>().LoadCount;
Callback<>& Textures::OnComplete = anchored<Loaded>().OnComplete;

namespace {

constexpr int SQUARE_MASK_SIDE = 32;
// The power-up cards are those of items 1001 up to the great shot, which shows the chance card.
constexpr int FIRST_POWERUP_ITEM = 1001;
constexpr int GREAT_SHOT_ITEM = 1011;
// The ray machine's bolts, Zap0 and on.
constexpr int MEGA_ZAPS = 5;
constexpr const char* STORE_CLIP = "link_LowerStore";
constexpr const char* ACHIEVEMENTS_MOVIE = "movies/achievements.json";

struct Movie {
    // Where createMovie puts the result. It stays empty when the clip is missing.
    Ref<GlimMovieDef>* definition;
    const char* clip;
    double frameRate;
    double scale;
    bool repeating = true;
    // Stops the clips nested in this one before it is turned into a movie.
    bool stopNested = false;
};

const Movie MOVIES[] = {
    {&Textures::FlameBall, "anim_skyshot", 24, 0.5},
    {&Textures::WormCrawl, "anim_wormburner", 24, 0.5},
    {&Textures::WizzleilizerBody, "anim_wizzleilizerIdleBody", 24, 0.4},
    {&Textures::WizzleilizerArm, "anim_wizzleilizerIdleArm", 24, 0.4},
    {&Textures::WizzleilizerBodyVave, "anim_wizzleilizerVaveBody", 24, 0.4},
    {&Textures::WizzleilizerArmVave, "anim_wizzleilizerVaveArm", 24, 0.4},
    {&Textures::FuseLit, "link_bomb_fuse_spark", 24, 1, true, true},
    {&Textures::FuseSmoke, "link_bomb_fuse_smoke", 15, 1, true, true},
    {&Textures::PerkBuffIcons, "link_buff_iconTile_array", 30, 1, false, true},
};

const std::vector<std::string> STORE_PARTS = {"inst_storeMessage",       "inst_storeMessageWide",
                                              "inst_recess_iPad",        "inst_recess_iPhone",
                                              "inst_storeTutorialPlank", "ITEM_FLIPSIDE_INFO_GRAPHIC",
                                              "inst_cardBase",           "inst_LockOverlay",
                                              "inst_blueLockOverlay",    "inst_buffsCard",
                                              "inst_videoCard",          "inst_FreeCardSlotBack",
                                              "inst_FreeCardSlotFront",  "inst_plus",
                                              "inst_CloseBtn",           "inst_countBadge",
                                              "inst_DialogLock",         "inst_DialogLockBlue",
                                              "inst_priceSign",          "inst_priceToken"};

// Each picture has the size that its layout, or its caller, is written for: one of another size is damaged.
Ref<GlimTextureAtlas> atlasOverFile(const std::string& filename, int width, int height, bool transparent,
                                    double pixelDensity, bool compressed) {
    const auto source = make<FileTextureSource>(GameAssets::assetFilenameToURL(filename), width, height, transparent,
                                                pixelDensity, compressed);
    source->requireDeclaredSize();
    return make<GlimTextureAtlas>(source);
}

std::string powerupCardName(int itemID) {
    return "powerupCard" + std::to_string(itemID);
}

// Swaps the extension: textures/Megas.png gives textures/Megas.xml. A name without a dot gives an
// empty string, which addAtlasFromFile takes to mean that there is no layout.
std::string layoutName(const std::string& pictureName) {
    const size_t extension = pictureName.rfind('.');
    return extension == std::string::npos ? "" : pictureName.substr(0, extension) + ".xml";
}

// Nothing when the layout was added.
std::optional<std::string> layoutProblem(const Ref<GlimTextureAtlas>& atlas, const std::string& layout, double scale) {
    // Turns the exception into a message, so that addLayout can go on to try another copy and the
    // check of the packaged files can report it.
    try {
        atlas->addTextureData(layout, scale);
        return std::nullopt;
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

// A cached layout that does not read is set aside, and the packaged one read in its place. A layout that is missing,
// or a packaged one that does not read, leaves the picture as a single texture.
void addLayout(const Ref<GlimTextureAtlas>& atlas, const std::string& name, const std::string* layout, double scale) {
    // Asked before anything is set aside, since that changes which copy locate finds. Differing
    // paths mean that a cached copy is in use.
    const bool cached = GameAssets::locate(name) != GameAssets::locatePackaged(name);
    // A null layout is a missing one, not a damaged one: there is no problem to log, and the atlas
    // goes on to get its single texture.
    std::optional<std::string> problem = layout ? layoutProblem(atlas, *layout, scale) : std::nullopt;
    // The order of the tests matters: a file is set aside only when its layout failed and it came
    // from the cache. If it cannot be set aside, the first problem stands and is logged.
    if (problem && cached && GameAssets::setAsideCached(name, *problem)) {
        const std::optional<std::string> packaged = GameAssets::readPackagedText(name);
        problem = packaged ? layoutProblem(atlas, *packaged, scale) : std::nullopt;
    }
    if (problem) Log::error(*problem);
    if (atlas->numSubTextures() == 0) GlimTexture::fromAtlas(atlas);
}

// Runs when the layout of MiscGame has been dealt with. Both pictures are looked up first, because
// a layout that failed leaves the atlas without them.
void shapeChallengeBar() {
    if (const auto bar = Textures::MiscGame->getTexture("challenge_gradBar")) bar->setReflect(true);
    if (Textures::MiscGame->getTexture("challenge_shade"))
        Textures::MiscGame->sliceTexture("challenge_shade", {0, 16, 278, 100});
}

void createSquareMask() {
    const auto square = make<clips::Sprite>();
    square->graphics().fillRect({0, 0, SQUARE_MASK_SIDE, SQUARE_MASK_SIDE}, 0xFFFFFF);
    Textures::SquareMask = GlimUtils::displayObjectToTexture(square);
}

// A picture with its exact size in pixels, used both to load the atlas and to check the packaged
// files.
struct AtlasFile {
    const char* picture;
    int width;
    int height;
    // The pictures that the game takes from the atlas by name.
    std::vector<std::string> (*required)();
};

std::vector<std::string> cardNames() {
    std::vector<std::string> names;
    // Faces count from 1 and are padded to four digits: face 7 is card0007.
    for (int face = 1; face <= CardImages::NUM_FACES; ++face) names.push_back(fmt::format("card{:04}", face));
    for (const char* helper : CardImages::HELPER_FACES) names.emplace_back(helper);
    // Stops before the great shot, so the names run from powerupCard1001 to powerupCard1010.
    for (int item = FIRST_POWERUP_ITEM; item < GREAT_SHOT_ITEM; ++item) names.push_back(powerupCardName(item));
    for (const char* name : {"card_luckyShot", "card_blank", "CardBorder", "CardGlow", "RoughCard", "WaterCard",
                             "WaterCard_back", "SandCard", "WedgeCard", "CrabgrassCard", "sand_lock", "water_lock"}) {
        names.emplace_back(name);
    }
    return names;
}

// Its backs are shown as the layout lists them, however many there are.
std::vector<std::string> cardbackNames() {
    return {};
}

std::vector<std::string> inHoleNames() {
    std::vector<std::string> names = {"FlawlessVert",
                                      "FlawlessHoriz",
                                      "drawPile_behind",
                                      "drawPile_L",
                                      "drawPile_footer",
                                      "pail",
                                      "cardsLeft_num0001",
                                      "cardsLeft_num0002",
                                      "silver_horseshoe",
                                      "BulletHole",
                                      "PointerArrow",
                                      "medal_noRibbon",
                                      "challenge_gradBar",
                                      "challenge_shade",
                                      "pylon_glow",
                                      "ray",
                                      "Coin"};
    // A mode's multiplier, lit.
    for (const char* mode : {"vave", "flawless", "pelmo"}) names.push_back(fmt::format("light_{}0002", mode));
    return names;
}

std::vector<std::string> megaNames() {
    std::vector<std::string> names;
    names.reserve(MEGA_ZAPS);
    // Five bolts give Zap0 to Zap4. Raising the count requires another name from the layout.
    for (int zap = 0; zap < MEGA_ZAPS; ++zap) names.push_back("Zap" + std::to_string(zap));
    return names;
}

// The sizes are those of assets/pictures/bake.list.
const AtlasFile ATLAS_FILES[] = {{"textures/PCCards1.png", 2048, 2560, &cardNames},
                                 {"textures/cardbacks.png", 512, 1024, &cardbackNames},
                                 {"textures/MiscInGame.png", 990, 1020, &inHoleNames},
                                 {"textures/Megas.png", 1189, 476, &megaNames}};

Ref<GlimTextureAtlas> addAtlas(const AtlasFile& file, double pixelDensity, const AtlasFileOptions& options = {}) {
    // Works on a copy, as the options are const. A list of required names set by the caller is
    // replaced by the file's own.
    AtlasFileOptions required = options;
    required.required = file.required();
    return Textures::addAtlasFromFile(file.picture, file.width, file.height, true, pixelDensity, required);
}

void createAtlases() {
    // The density is settled once, at creation. When the layout scale changes later, refitCardArt
    // corrects for it by magnification instead.
    const double cardDensity = 2 * Platform::current().cardPDAdjust();
    // The indexes follow the order of ATLAS_FILES, so the two must be changed together.
    Textures::Cards = addAtlas(ATLAS_FILES[0], cardDensity);
    Textures::Cardbacks = addAtlas(ATLAS_FILES[1], cardDensity);
    // shapeChallengeBar reads Textures::MiscGame, so it may run only after this assignment is
    // complete.
    Textures::MiscGame = addAtlas(ATLAS_FILES[2], 2, {.onDone = &shapeChallengeBar});
    Textures::Megas = addAtlas(ATLAS_FILES[3], 1);
}

} // namespace

void Textures::refitCardArt() {
    // A change of scale can come before the atlases are made; there is nothing to fit then.
    if (!Cards || !Cardbacks) return;
    // The table grows the cards from the density of the launch to its scale now.
    const double magnification = Platform::current().layoutScale() / Platform::current().cardArtScale();
    // The ratio is taken from the launch scale each time, not from the last magnification, so
    // repeated calls do not add up. With art made for scale 2 and a layout scale of 3 it is 1.5,
    // and back at 2 it is 1 again. It is set before rescale, which needs the new value.
    Cards->textureSource()->setMagnification(magnification);
    Cards->rescale();
    Cardbacks->textureSource()->setMagnification(magnification);
    // Unlike the cards, the backs are handed to CardImages as they are rescaled.
    Cardbacks->rescale(&CardImages::refitCardback);
}

namespace {

std::optional<std::string> packagedLayoutProblem(const AtlasFile& file, const std::string& layout) {
    // A trial atlas that is dropped on return; those held by Textures are not touched.
    const auto atlas = make<GlimTextureAtlas>(make<FileTextureSource>(file.picture, file.width, file.height));
    // Named before the layout is added, as in addAtlasFromFile, so that the trial asks as much of
    // the layout as the real load does.
    atlas->requireTextures(file.required());
    const std::optional<std::string> problem =
        layoutProblem(atlas, GameAssets::readPackagedText(layout).value_or(""), 1);
    // Worded to follow the file's name in packagedProblem, as in: The game's file
    // textures/Megas.xml is damaged, and then the reason.
    return problem ? std::optional<std::string>("is damaged: " + *problem) : std::nullopt;
}

void createMovie(const Movie& movie) {
    // A missing clip costs only its own movie: the error is logged and the remaining movies are
    // still made.
    if (!clips::Library::has(movie.clip)) return Log::error(fmt::format("No clip for the movie {}", movie.clip));
    const auto clip = clips::Library::create(movie.clip);
    // Has to come before the conversion, which works on the clip in the state it is given.
    if (movie.stopNested) Util::stopAll(clip);
    *movie.definition =
        GlimUtils::clipToGlimMovieDef(clip, 1, 0, movie.frameRate, movie.scale, movie.scale, movie.repeating);
}

void initAchievementsMovie(const std::string& text) {
    std::string problem;
    const std::optional<Value> file = Json::parse(text, &problem);
    // Thrown as a runtime_error because that is what loadAchievementsMovie catches to turn to the
    // packaged copy.
    if (!file) throw std::runtime_error(fmt::format("movies file {}: {}", ACHIEVEMENTS_MOVIE, problem));
    // Names inside the movies file are relative to its folder: a.png is looked up as movies/a.png.
    GlimMovieLayered::init(ACHIEVEMENTS_MOVIE, *file,
                           [](const std::string& file) { return GameAssets::assetFilenameToURL("movies/" + file); });
}

// A cached file that does not load gives way to the packaged one.
void loadAchievementsMovie() {
    const auto text = GameAssets::readText(ACHIEVEMENTS_MOVIE);
    // Having no file at all is logged and loading goes on, unlike a file that is there but does
    // not load.
    if (!text) return Log::error(fmt::format("No movies file {}", ACHIEVEMENTS_MOVIE));
    try {
        initAchievementsMovie(*text);
    } catch (const std::runtime_error& error) {
        // Without a cached copy to set aside, the packaged file itself is at fault, and reading it
        // again would not help. The error is passed on and ends createGameTextures. An error from
        // the second attempt below passes on in the same way.
        if (!GameAssets::setAsideCached(ACHIEVEMENTS_MOVIE, error.what())) throw;
        initAchievementsMovie(GameAssets::readPackagedText(ACHIEVEMENTS_MOVIE).value_or(""));
    }
}

void createStoreAtlas() {
    const auto clip = clips::Library::create(STORE_CLIP);
    // Stopped first, so that the parts hold still while their pictures are taken.
    Util::stopAll(clip);
    Textures::Store = GlimUtils::buildTextureAtlas(clip, STORE_PARTS);
}

} // namespace

void Textures::createGameTextures(const Callback<>& onComplete) {
    createSquareMask();
    createAtlases();
    for (const Movie& movie : MOVIES) createMovie(movie);
    loadAchievementsMovie();
    createStoreAtlas();
    // Comes last, when every layout has been counted and the movies and store atlas, which are
    // made on the spot, are ready. If no layout is outstanding, the callback runs before this
    // method returns.
    whenLayoutsArrive(onComplete);
}

// Checks the atlas files alone, in order, and returns the first problem as a sentence for display,
// or nothing. For each file the picture is checked, then the presence of its layout, then the
// layout's contents, so the last step has a text to read.
std::optional<std::string> Textures::packagedProblem() {
    const auto named = [](const std::string& file, const std::string& problem) {
        return fmt::format("The game's file {} {}.", file, problem);
    };
    for (const AtlasFile& file : ATLAS_FILES) {
        const std::string layout = layoutName(file.picture);
        // Only the picture is given a size to match; the layout below has none.
        if (const auto problem = GameAssets::packagedProblem(file.picture, std::pair{file.width, file.height})) {
            return named(file.picture, *problem);
        }
        if (const std::optional<std::string> problem = GameAssets::packagedProblem(layout)) {
            return named(layout, *problem);
        }
        if (const std::optional<std::string> problem = packagedLayoutProblem(file, layout)) {
            return named(layout, *problem);
        }
    }
    return std::nullopt;
}

void Textures::whenLayoutsArrive(const Callback<>& callback) {
    // With nothing outstanding the callback runs inside this call, so the caller must be ready for
    // it before calling.
    if (LoadCount == 0) return callback();
    // Retained because it is called after this method has returned.
    OnComplete = callback.retained();
}

// Returns the atlas before its layout is in, unless the options carry the layout text. Callers
// that need named textures wait through whenLayoutsArrive or use onDone, which runs once the
// layout has been added or given up.
Ref<GlimTextureAtlas> Textures::addAtlasFromFile(const std::string& sourceFilename, int width, int height,
                                                 bool transparent, double pixelDensity,
                                                 const AtlasFileOptions& options) {
    const double scale = options.scale;
    // Rounded down, and the picture must have just that size: a width of 1189 at scale 0.5 is
    // declared as 594.
    const auto atlas = atlasOverFile(sourceFilename, floorToInt(width * scale), floorToInt(height * scale), transparent,
                                     pixelDensity, options.compressed);
    atlas->requireTextures(options.required);
    // A layout given as text is added on the spot and is not counted. Here onDone runs before the
    // caller has the atlas, and an error in the layout is thrown to the caller instead of being
    // logged.
    if (!options.layout.empty()) {
        atlas->addTextureData(options.layout, scale);
        options.onDone();
        return atlas;
    }

    const std::string layout = layoutName(sourceFilename);
    if (layout.empty()) return atlas;
    // Counted before the request, so that an answer given during the request cannot take the count
    // below zero.
    ++LoadCount;
    // Holds a Ref to the atlas, which keeps it alive until the answer comes even if the caller has
    // let go of it. The callback is retained for the same reason.
    const Callback<const std::string*> arrived = [atlas, layout, scale,
                                                  onDone = options.onDone.retained()](const std::string* text) {
        --LoadCount;
        addLayout(atlas, layout, text, scale);
        onDone();
        // Tested after onDone, so that an onDone which starts another atlas raises the count again
        // and completion waits for that one too.
        if (LoadCount == 0) OnComplete.callOnce();
    };
    // A missing layout is answered at once, and this caller must hold its atlas before `onDone` runs.
    if (!GameAssets::fileExists(layout)) {
        platform::post([arrived] { arrived(nullptr); });
    } else {
        GameAssets::getTextAsset(layout, arrived);
    }
    return atlas;
}

Ref<GlimTextureAtlas> Textures::addAtlas(const std::string& sourceClass, std::string_view atlasData, int width,
                                         int height, bool transparent, double pixelDensity) {
    // For a layout already at hand: it is added before returning, LoadCount is not involved, and
    // an error in it goes to the caller.
    const auto atlas =
        make<GlimTextureAtlas>(make<EmbeddedTextureSource>(sourceClass, width, height, transparent, pixelDensity));
    atlas->addTextureData(atlasData);
    return atlas;
}

Ref<GlimTexture> Textures::addTextureFromFile(const std::string& sourceFilename, int width, int height,
                                              bool transparent, double pixelDensity, bool compressed) {
    // The whole picture becomes one texture, so no layout is looked for and there is nothing to
    // wait for.
    return GlimTexture::fromAtlas(atlasOverFile(sourceFilename, width, height, transparent, pixelDensity, compressed));
}

Ref<GlimTexture> Textures::addMapBackgroundTexture(const std::string& source, int width, int height) {
    return addTextureFromFile(source, width, height, false, 1);
}

namespace {

double backgroundCover(int width, int height) {
    // Stage units per picture pixel, taking the larger ratio so that the picture fills the stage
    // both ways and the excess is cut off. A 2000 by 1280 picture on a 1200 by 640 stage has
    // ratios of 0.6 and 0.5, and the cover is 0.6.
    return std::max(TolvanePelmo::StageHeight / height, TolvanePelmo::StageWidth / width);
}

Ref<GlimTexture> cutBackground(GlimTextureAtlas& atlas, int width, int height, Textures::BackgroundCut type) {
    const double cover = backgroundCover(width, height);
    // Keeps a quotient that should be whole from being rounded up by its last bit.
    const auto shown = [cover](double stagePixels) { return ceilToInt(stagePixels / cover - 1e-9); };
    // With a cover of 0.6, a stage 1200 wide shows 2000 picture pixels. Other quotients are
    // rounded up, so that no strip of the stage is left bare.
    const int shownWidth = shown(TolvanePelmo::StageWidth);
    // A transition keeps its full height, which also makes its top 0. The others show what the
    // stage can hold: 640 at a cover of 0.6 is 1067 pixels.
    const int shownHeight = type == Textures::BackgroundCut::Transition ? height : shown(TolvanePelmo::StageHeight);
    // Underground keeps the bottom edge of the picture, the rest its middle. Of 1280 pixels with
    // 1067 shown, underground starts at 213 and a centred cut at 106.
    const int top = type == Textures::BackgroundCut::Underground ? height - shownHeight : (height - shownHeight) / 2;
    // The first cut and each recut use the same name, since recutBackgroundTexture counts on
    // reaching the texture that its caller already holds.
    return atlas.addTexture("default", (width - shownWidth) / 2, top, shownWidth, shownHeight);
}

} // namespace

Ref<GlimTexture> Textures::addBackgroundTexture(const std::string& source, int width, int height, bool compressed,
                                                BackgroundCut type) {
    // When the height decides the cover, the stage height cancels out and the density is picture
    // height over screen height: 1280 pixels on a screen of 2560 give 0.5.
    const double density = TolvanePelmo::StageHeight / AppBase::ScreenHeight / backgroundCover(width, height);
    return cutBackground(*atlasOverFile(source, width, height, false, density, compressed), width, height, type);
}

// Width, height and type must be those given to addBackgroundTexture, as the cut is worked out
// from them afresh.
void Textures::recutBackgroundTexture(const Ref<GlimTexture>& texture, int width, int height, BackgroundCut type) {
    if (!texture) return;
    GlimTextureAtlas& atlas = *texture->atlas();
    // Past the picture's own shape the cover grows with the stage's width, and the picture's units with it.
    GlimTextureSource& source = *atlas.textureSource();
    const double density = TolvanePelmo::StageHeight / AppBase::ScreenHeight / backgroundCover(width, height);
    // An exact comparison serves here, because the same formula on unchanged inputs gives the same
    // value.
    if (density != source.pixelDensity()) {
        // Noted before the density changes, to tell whether the source's texture size changes with
        // it. Only then is the atlas disposed of, ahead of the update.
        const std::pair pixels{source.textureWidth(), source.textureHeight()};
        source.setPixelDensity(density);
        if (pixels != std::pair{source.textureWidth(), source.textureHeight()}) atlas.dispose();
        atlas.updateSource();
    }
    // Needed even when the density is the same: while the height decides the cover, a wider stage
    // leaves the density alone but shows more of the picture.
    cutBackground(atlas, width, height, type);
}

Ref<GlimTexture> Textures::getPremiumItemIconSmallTexture(int itemID) {
    // Both sizes share one picture, so the caller does the scaling.
    return getPremiumItemIconLargeTexture(itemID);
}

Ref<GlimTexture> Textures::getPremiumItemIconLargeTexture(int itemID) {
    // Cards must have been created, and its layout must have arrived for the name to be found.
    return Cards->getTexture(itemID == GREAT_SHOT_ITEM ? "card_chance" : powerupCardName(itemID));
}

Ref<GlimTexture> Textures::getPerkBuffIconTexture(int buffType) {
    // Buff types count from 1 and frames from 0: with six frames, types 1 to 6 give frames 0 to 5,
    // and 0 or 7 gives null. The icons are also missing when their clip was not found.
    if (!PerkBuffIcons || buffType < 1 || buffType > PerkBuffIcons->numFrames()) return nullptr;
    return PerkBuffIcons->Frames[static_cast<size_t>(buffType - 1)];
}
