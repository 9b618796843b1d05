// Builds the star meter from its clip, with the server's own icons where it has sent any.
#include "base/Immortal.h"
#include "base/Log.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/game_data.pb.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/hud/ModeBadge.h"
#include "pelmo/table/hud/PartImage.h"
#include "platform/clips/Library.h"
#include "platform/clips/Picture.h"
#include "zeph/res/ResLoader.h"

namespace {

constexpr int FRAME_STAR = 1;
constexpr int FRAME_MEDAL = 2;
constexpr int FRAME_NONE = 3;

constexpr double LARGE_ICON_SCALE = 3;
constexpr double LARGE_CUSTOM_ICON_WIDTH = 150;

// In the order of HudStarMeter's bars, after the basic one.
constexpr std::array OVERLAYS{"inst_goldOverlay", "inst_flawless_overlay", "inst_vave_overlay", "inst_pelmo_overlay"};

struct BadgePart {
    const char* name;
    const char* text;
};
constexpr std::array<BadgePart, 3> BADGES{
    {{"inst_vaveMult", "2x"}, {"inst_flawlessMult", "2x"}, {"inst_pelmoMult", "5x"}}};

struct CustomIcons {
    Ref<clips::Bitmap> tournament;
    Ref<clips::Bitmap> progression;
};

// The result is written through the reference whenever the load completes, so the icon must live
// in lasting storage, not in a local. An empty path leaves it as it is.
void fetchIcon(const std::string& path, Ref<clips::Bitmap>& icon) {
    if (path.empty()) return;
    ResLoader::getResource(path, ResLoader::BITMAP, [&icon](const Ref<clips::Bitmap>& loaded) { icon = loaded; });
}

// Its origin lies at half its width and a quarter of its height. A height of 0 keeps the proportions.
Ref<clips::Sprite> customIconArt(const Ref<clips::Bitmap>& bitmap, double width, double height = 0) {
    const auto picture = make<clips::Picture>(bitmap);
    // A picture of 100 by 80 fitted to a width of 50 becomes 50 by 40 and is placed at -25, -10. A
    // given height then replaces the 40 and may stretch the picture.
    picture->setScale(width / picture->width());
    if (height > 0) picture->setHeight(height);
    picture->setPosition({-picture->width() / 2, -picture->height() / 4});
    const auto art = make<clips::Sprite>();
    art->addChild(picture);
    return art;
}

void paintSilhouettes(clips::Sprite& board, const clips::DisplayObject& slot, const Ref<clips::Bitmap>& bitmap) {
    // Two flat copies, the lighter one later and 2 units lower, so the darker shows as a rim along
    // the top. The transform drops the picture's own colours and keeps its alpha.
    for (const auto& [shade, drop] : {std::pair{51.0, 0.0}, std::pair{102.0, 2.0}}) {
        const auto silhouette = customIconArt(bitmap, slot.width());
        silhouette->setPosition(slot.position() + Point{0, drop});
        silhouette->setColorTransform({0, 0, 0, 1, 0, shade, shade, 0});
        board.addChild(silhouette);
    }
}

} // namespace

void HudStarMeter::loadCustomStars(const msg::GetCustomStarsReply& data) {
    // A reply without any path leaves the icons of an earlier one in place. With one path, both
    // are cleared first and the other kind goes back to the clip's own art.
    if (data.path_icon_tournament().empty() && data.path_icon_progression().empty()) {
        return Log::warning("Received invalid data for custom star display");
    }
    auto& icons = immortal<CustomIcons>();
    icons = {};
    fetchIcon(data.path_icon_tournament(), icons.tournament);
    fetchIcon(data.path_icon_progression(), icons.progression);
}

HudStarMeter::HudStarMeter(const Ref<HoleDescriptor>& hole)
    : _hole(hole) {
    setName("starMeter");
    setInteractive(false);
    // The order matters: the custom icon decides the frame, and the frame decides which clip is
    // made and how its slots are named.
    if (hole->hasStars()) _customIcon = getCustomStarIcon();
    const bool ownIcons = hole->hasStars() && !usingCustomStars();
    // Custom icons use the frame without art of its own, the same one as a hole without stars.
    _frame = !ownIcons ? FRAME_NONE : hole->isTournament() ? FRAME_MEDAL : FRAME_STAR;

    const auto clip = createClip();
    while (clip->find(slotName(_slotCount))) ++_slotCount;
    if (hole->hasStars()) _thresholds = hole->starCriteria();

    // Layers from back to front: the board without its frame, the bars, the board without its
    // backboard, then score, badges and icons. The bar thus runs between the two halves.
    addChild(drawBoard("inst_frame", false));
    buildBars(*clip);
    _width = addChild(drawBoard("inst_backboard", usingCustomStars()))->pictureSize().x;
    _scoreText = addChild(GlimTextRendered::fromTextField(clip->field("inst_score")));
    for (size_t i = 0; i < BADGES.size(); ++i) {
        _badges[i] = addChild(make<ModeBadge>(*clip->clip(BADGES[i].name), BADGES[i].text));
    }
    // Needs the bars and their width, which give each icon its place along the bar.
    buildIcons(*clip);
    // Comes last, as it touches the score text, the bars, the end cap and the icons.
    setScore(0);
}

HudStarMeter::~HudStarMeter() = default;

Ref<clips::Bitmap> HudStarMeter::getCustomStarIcon() const {
    const auto& icons = immortal<CustomIcons>();
    return _hole->isTournament() ? icons.tournament : icons.progression;
}

std::string HudStarMeter::slotName(int index) const {
    // The frame without art shares the medal names, so custom icons find their slots under them.
    return (_frame == FRAME_STAR ? "inst_star" : "inst_medal") + std::to_string(index + 1);
}

Ref<clips::MovieClip> HudStarMeter::createClip() const {
    return clips::Library::create("link_ingame_HUD_score", _frame);
}

// What never changes during the hole, less one of the two halves that the bar runs between.
Ref<GlimImage> HudStarMeter::drawBoard(const char* hiddenPart, bool withSilhouettes) const {
    // A clip of its own, since parts are taken out of it that the constructor still has to read
    // from the other one.
    const auto clip = createClip();
    for (int index = 0; index < _slotCount; ++index) {
        const auto slot = clip->part(slotName(index));
        // Placeholders for the custom icons still to be won, set at the slots before these are
        // removed.
        if (withSilhouettes) paintSilhouettes(*clip, *slot, _customIcon);
        slot->removeFromParent();
    }
    for (const char* name : {hiddenPart, "inst_score", "inst_score_progress", "inst_score_endcap"}) {
        clip->part(name)->removeFromParent();
    }
    for (const BadgePart& badge : BADGES) clip->part(badge.name)->removeFromParent();
    // A hole without stars loses this part; custom icons use the same frame but keep it.
    if (_frame == FRAME_NONE && !usingCustomStars()) clip->part("inst_miscFrame")->removeFromParent();
    return imageOfPart(clip);
}

void HudStarMeter::buildBars(clips::MovieClip& clip) {
    const auto bar = clip.clip("inst_score_progress");
    const Point position = bar->position();
    _barWidth = bar->width();
    for (size_t i = 0; i < OVERLAYS.size(); ++i) {
        _bars[GOLD_BAR + i] = imageOfPart(bar->part(OVERLAYS[i]));
        _bars[GOLD_BAR + i]->setAlpha(0);
    }
    _bars[BASIC_BAR] = imageOfPart(bar);
    _bars[BASIC_BAR]->setName("scoreBar");
    // Added in the order of the enum, so a lit overlay covers the basic bar, and a later overlay
    // covers an earlier one.
    for (const auto& image : _bars) addChild(image)->setPosition(position);
    _endCap = addChild(imageOfPart(clip.part("inst_score_endcap")));
}

void HudStarMeter::buildIcons(clips::MovieClip& clip) {
    // The shorter list sets the number: 3 slots with 5 thresholds make 3 icons. This keeps every
    // icon's index valid in the thresholds too.
    for (int index = 0; index < std::min(_slotCount, static_cast<int>(_thresholds.size())); ++index) {
        const auto slot = clip.part(slotName(index));
        const Point position = slot->position();
        const auto icon =
            imageOfPart(usingCustomStars() ? customIconArt(_customIcon, slot->width(), slot->height()) : slot);
        icon->setPosition(position);
        // Kept aside and not yet added to the meter; that happens when it is won.
        _icons.push_back(icon);
        // A slot at 250 on a bar that starts at 50 and is 400 wide gives 0.5. Slots beyond either
        // end are held to 0 or 1.
        _targets.push_back(std::clamp((position.x - _bars[BASIC_BAR]->x()) / _barWidth, 0.0, 1.0));
    }
}

Ref<GlimImage> HudStarMeter::buildLargeIcon() const {
    if (usingCustomStars()) return imageOfPart(customIconArt(_customIcon, LARGE_CUSTOM_ICON_WIDTH));
    // Taken from a fresh clip, so enlarging it leaves the meter's icons alone. The first slot's
    // art serves for every icon.
    const auto art = createClip()->part(slotName(0));
    art->setScale(art->scaleX() * LARGE_ICON_SCALE);
    return imageOfPart(art);
}
