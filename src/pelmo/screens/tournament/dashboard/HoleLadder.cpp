// The making of the ladder's tiles, and its step to the next hole.
#include "pelmo/screens/tournament/dashboard/HoleLadder.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/effects/animation/WizzleAnimation.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "platform/clips/MovieClip.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Builds one tile for each hole from firstHole on, with a poster as the row's last item, and steps
// along the row on request. The constructor prepares the shared art once, works out the gap
// between tiles from the window's width, and adds tiles and scroll items in the same order, so one
// index serves for both. _fallingTilesIndex marks the current tile; a step lets it fall, then
// scrolls the row and slides the poster together. The last tile has no successor, so it falls and
// is stood up again.
constexpr char TILE[] = "event_ladder";
constexpr int START_OFFSET = 170;
constexpr int END_OFFSET = 600;
constexpr double SCROLL_SECONDS = 0.3;
constexpr double SHADOW_TINT = 0.2;

// The image becomes the holder's first child, which is where FallingTile looks for the gift's
// picture.
Ref<GlimElementContainer> holderOf(const Ref<GlimTexture>& texture, Point position) {
    auto holder = make<GlimElementContainer>();
    holder->addImage(texture);
    holder->setPosition(position);
    return holder;
}

void jerkScrollerElement(const Ref<GlimElement>& item, double animTime = 0.1, double animHeight = 10) {
    // Read once at the start, so the item has to be at rest by then. From y 50 it goes to 40, back
    // to 50 and then wiggles.
    const double restY = item->y();
    const auto settle = [=] {
        GenericEaser::ease(item, animTime, GenericEaser::DEACCEL, [item] {
            GenericEaser::wiggle(item, 2);
        })->addProp("y", restY - animHeight, restY);
    };
    GenericEaser::ease(item, animTime, GenericEaser::BOUNCE, settle)->addProp("y", restY, restY - animHeight);
}

} // namespace

// What all tiles share. Places are measured from a tile's hinge.
struct HoleLadder::Art {
    explicit Art(DialogComponents& dialog)
        : gift(dialog.prepareComponent("link_tourneyPrizeIcon"))
        , check(dialog.prepareComponent("link_greenCheck"))
        , hinge(dialog.prepareComponent("link_hinge")) {
        const auto tileAnim = ClipLayout::createClip("link_tileAnim");
        const auto checkAnim = ClipLayout::createClip("link_checkAnim");
        motions = {make<WizzleAnimationDef>(tileAnim, "anim_fall"), make<WizzleAnimationDef>(tileAnim, "anim_stand"),
                   make<WizzleAnimationDef>(checkAnim, "anim_check"),
                   make<WizzleAnimationDef>(checkAnim, "anim_shadow")};
        const auto tile = ClipLayout::createClip(TILE);
        giftPlace = tile->find("inst_prizeIcon")->position();
        checkPlace = tile->find("inst_greenCheck")->position();
        room = ClipLayout::readElementBounds(tile->find("inst_room"));
        // The board and what is written on it; the gift, the check and the hinge come and go.
        for (const auto& part : tile->children()) {
            const std::string& name = part->name();
            if (name == "inst_room" || name == "inst_prizeIcon" || name == "inst_greenCheck" || name == "inst_hinge")
                continue;
            // The first part is taken as it is; uniting it with the empty rectangle could stretch
            // the board to the origin.
            board = board.isEmpty() ? part->getBounds(*tile) : board.united(part->getBounds(*tile));
        }
        // The gift may stick out further to the right than the board.
        reach = std::max(board.right(), tile->find("inst_prizeIcon")->getBounds(*tile).right());
    }

    Ref<GlimTexture> gift, check, hinge;
    FallingTile::Motions motions;
    Point giftPlace, checkPlace;
    Rect room, board;
    // How far right of its origin a tile with its gift draws.
    double reach = 0;
};

namespace {

// The step between tiles by which the window, from the first tile's place to its far edge, holds as many whole tiles
// as it can, the next one standing just past that edge; tiles lie no closer than their rooms.
// `left` and `right` are how far from its room's left edge a tile draws.
double tileStep(double room, double left, double right, double span) {
    // Starts from the largest count whose step is no less than a room and goes down until the last
    // whole tile fits. With room 100, left 10, right 120 and span 460, four tiles give a step of
    // 112.5 and end at 457.5, so 112.5 is taken; the fifth begins to draw at 460. With right 130
    // they would end at 467.5, so three are tried and the step is 150. If not even two fit, the
    // tiles stand room to room.
    for (int whole = static_cast<int>((span - left) / room); whole > 1; --whole) {
        const double step = (span - left) / whole;
        if ((whole - 1) * step + right <= span) return step;
    }
    return room;
}

} // namespace

HoleLadder::HoleLadder(DialogComponents& dialog, Point windowSize, const CourseDescriptor& course, int firstHole,
                       bool prizeJustWon)
    : ScrollContainer({0, 0, windowSize.x, windowSize.y}, SCROLL_HORIZONTAL)
    , _windowWidth(windowSize.x) {
    setName("ladder");
    setContentAlignment(ALIGN_BOTTOM);
    setContentScrollStartOffset(START_OFFSET);
    setContentScrollEndOffset(END_OFFSET);
    disableScroll();

    const Art art(dialog);
    // The step runs from room to room, while the padding is just the gap between them: a step of
    // 112.5 with rooms of 100 leaves 12.5.
    padding = tileStep(art.room.width, art.board.x - art.room.x, art.reach - art.room.x, windowSize.x - START_OFFSET) -
              art.room.width;
    bool giftShown = false;
    for (int index = firstHole; index < std::ssize(course.holes()); ++index) {
        const auto& hole = course.holes()[index];
        const bool hasPrize = TournamentEvent::getPrizeForHole(hole).has_value();
        // A hole without a prize does not count as claimed, so it gets no check mark either.
        const bool claimed = hasPrize && !TournamentEvent::getAvailablePrizeForHole(hole);
        // If the prizes of holes 3 and 5 are both claimed and one was just won, hole 3 still shows
        // its gift and hole 5 does not.
        const bool showGift = hasPrize && (!claimed || (prizeJustWon && !giftShown));
        giftShown |= showGift;
        addTile(dialog, art, index, hole, claimed, showGift);
    }
    const auto billboard = dialog.prepareComponent(
        "link_ladderPoster2", 1,
        NewDialogModList().setText("inst_maxPoster_txt", L["PROGRESSIVE_MAX_POSTER"], "inst_maxPoster_bounds"));
    _poster = holderOf(billboard, {});
    _posterPicture = billboard->getBounds();
    _posterItem = addContentContainer(_poster, _posterPicture);
    _posterItem->setName("poster");
    // Needs the tiles and the poster's item in the row, as the shift is worked out from their
    // places.
    _poster->setX(posterShiftAt(0));
}

double HoleLadder::posterShiftAt(size_t tile) const {
    const auto items = scrollElements();
    if (tile >= _fallingTiles.size() || items.size() <= tile) return 0;
    // At rest the tile's item stands at the start offset; the poster's picture keeps its place after the row.
    const double left = START_OFFSET - items[tile]->x() + _posterItem->x() + _posterPicture.x;
    // With a window of 800, a poster 200 wide at left 770 would be cut at the edge, so it is
    // shifted by 30 to start at 800, out of sight. At left 470 it fits, and at 800 or more it is
    // hidden already; both give 0.
    return left < _windowWidth && left + _posterPicture.width > _windowWidth ? _windowWidth - left : 0;
}

HoleLadder::~HoleLadder() = default;

void HoleLadder::addTile(DialogComponents& dialog, const Art& art, int index, const Ref<HoleDescriptor>& hole,
                         bool claimed, bool showGift) {
    const std::string title = L("PROGRESSIVE_HOLE", {{"hole", std::to_string(index + 1)}});
    NewDialogModList mods;
    mods.setText("inst_holeNum", title).setText("inst_bonus", L["PROGRESSIVE_BONUS"]);
    mods.setText("inst_medalCount", std::to_string(TournamentEvent::getMedalBonusForHole(hole)));
    // The gift and the hinge are left out of the tile's picture because they are added to the item
    // on their own. The check of a claimed hole stays in the picture and tips with the tile; the
    // separate one is for the pop in onReceiveGift.
    mods.hideElement("inst_prizeIcon").hideElement("inst_hinge");
    if (!claimed) mods.hideElement("inst_greenCheck");

    const auto shadow = holderOf(art.check, art.checkPlace);
    GlimUtils::setObjectColor(shadow, SHADOW_TINT, SHADOW_TINT, SHADOW_TINT);
    const auto check = holderOf(art.check, art.checkPlace);
    const auto gift = showGift ? holderOf(art.gift, art.giftPlace) : nullptr;
    const auto tile = make<FallingTile>(art.motions, check, shadow, gift);
    tile->addImage(dialog.prepareComponent(TILE, 1, mods));
    tile->setLabel(title);

    const auto item = make<GlimElementContainer>();
    item->addChild(tile);
    item->addChild(shadow);
    item->addChild(check);
    if (gift) item->addChild(gift)->setName("gift" + std::to_string(index + 1));
    item->addImage(art.hinge);
    // The tile's origin is its hinge, so the item is moved to bring the room's corner to 0, 0. A
    // room starting at -20, -150 puts the item at 20, 150.
    item->setPosition(-art.room.topLeft());
    addContentContainer(item, {0, 0, art.room.width, art.room.height});
    _fallingTiles.push_back(tile);
}

void HoleLadder::animateScrollerToNextHole(const Callback<>& onComplete) {
    // The index stays as it is in the replay, so currentTile() is still the last tile afterwards.
    if (_fallingTilesIndex + 1 == _fallingTiles.size()) return replayLastHole(onComplete);
    const auto items = scrollElements();
    for (size_t i = 1; i < items.size(); ++i) jerkScrollerElement(items[i]);
    const auto stepOn = [this, onComplete] {
        // The poster slides to where the next rest shows it whole, or beyond the window, as the row scrolls on.
        GenericEaser::ease(_poster, SCROLL_SECONDS, GenericEaser::DEACCEL)
            ->addProp("x", _poster->x(), posterShiftAt(_fallingTilesIndex));
        scrollToNextElement(SCROLL_SECONDS, onComplete);
    };
    // The index moves on before the fall has ended, so stepOn already reads the next tile's index
    // for the poster's shift.
    _fallingTiles[_fallingTilesIndex++]->fall({this, stepOn});
}

void HoleLadder::replayLastHole(const Callback<>& onComplete) {
    // Written from the end backwards, as each step captures the one that follows it. The order
    // played is: fall, scroll on to the poster, stand up, scroll back.
    const Callback<> scrollBack{this, [this, onComplete] { scrollToPreviousElement(SCROLL_SECONDS, onComplete); }};
    const Callback<> standUp{this, [this, scrollBack] { currentTile()->stand(scrollBack); }};
    currentTile()->fall({this, [this, standUp] { scrollToNextElement(SCROLL_SECONDS, standUp); }});
}

void HoleLadder::cleanup() {
    for (const auto& tile : _fallingTiles) tile->cleanup();
    ScrollContainer::cleanup();
}
