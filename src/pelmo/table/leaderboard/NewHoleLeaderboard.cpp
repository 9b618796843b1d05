// The leaderboard's panel, its tiles and its invitation to log in.
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

constexpr char LAYOUT[] = "link_leaderboardProgress";
constexpr char TILE[] = "link_leaderboardTile";
constexpr Rect TILE_BOX{0, 0, 250, 126};
constexpr int SPACE_BEFORE_TILES = 10;
constexpr int SPACE_AFTER_TILES = 40;
// The tiles that show without scrolling.
constexpr int TILES_IN_VIEW = 3;
// Ranks 0 to 9 take their words from the texts PLACE1 to PLACE10; from rank 10 on the place is a
// formatted number.
constexpr int NAMED_PLACES = 10;
constexpr int PORTRAIT_SIZE = 50;
// A release further than this from its press was a drag.
constexpr double TAP_SLOP = 10;
constexpr double SHARE_SCALE = 0.9;

// Seconds.
constexpr double SLIDE_IN_TIME = 0.5;
constexpr double SLIDE_OUT_TIME = 0.2;
constexpr double PROFILE_DELAY = 0.2;
// The strip is drawn smaller than its layout, so that it leaves the buttons of the dialog above it and the characters
// beside that dialog their room, at the height of every screen.
constexpr double STRIP_SCALE = 0.75;
// So drawn, a name shrinks less than elsewhere before it is cut, and stays at a label's size.
constexpr double NAME_LEAST_SHARE = 0.87;

// "Zoé van Dyk" becomes "Zoé v. D.".
std::string shortName(const std::string& name) {
    std::string result;
    // The first word that isn't empty is kept whole, and each later one gives its first character
    // and a full stop. Doubled spaces give empty words, which are skipped.
    for (const std::string& word : Util::split(name, " ")) {
        if (word.empty()) continue;
        // A character may take several bytes in UTF-8, and its later bytes have the top bits 10.
        // Stepping over them keeps the initial whole: "É" is two bytes, so `initial` ends at 2.
        size_t initial = 1;
        while (initial < word.size() && (word[initial] & 0xC0) == 0x80) ++initial;
        result += result.empty() ? word : " " + word.substr(0, initial) + ".";
    }
    // A name that is empty, or made of spaces only, still needs something on its tile.
    return result.empty() ? "?" : result;
}

} // namespace

// The list is checked before a panel is made, so an empty result leaves `instance` as it was. No
// own rank is passed; `fillStrip` finds it if the player is among the friends.
Ref<NewHoleLeaderboard> NewHoleLeaderboard::showForFriends(const Ref<HoleDescriptor>& hole) {
    Players friends = FriendsList::getFriendsByScore(hole->id());
    if (friends.empty()) return {};
    auto panel = make<NewHoleLeaderboard>(hole, std::move(friends));
    panel->setSuppressAddBlur(false);
    panel->show();
    return panel;
}

NewHoleLeaderboard::NewHoleLeaderboard(const Ref<HoleDescriptor>& hole, Players players, int ownRank)
    : NewDialogBase(LAYOUT)
    , _hole(hole)
    , _players(std::move(players))
    , _ownRank(ownRank) {
    instance = this;
    setName("leaderboard");
    setDisplayStageLayer(GlimStage::LAYER_TOP);
}

NewHoleLeaderboard::~NewHoleLeaderboard() = default;

// ---- The panel

void NewHoleLeaderboard::createDialog() {
    // Both layouts are read up front: the title, scroller and gift are placed by the panel's
    // positions, and the portraits later by the tile's.
    readComponentPositionsFromMovieClip(LAYOUT);
    readComponentPositionsFromMovieClip(TILE);
    const auto panel = createClip(LAYOUT);
    // These parts are added as live elements, or left out, further on. Left in the clip, they
    // would also be drawn into the background. Their positions have been read already, so removing
    // them loses nothing.
    for (const char* part : {"inst_titleText", "inst_loginTxt", "inst_FB_button", "inst_FB_icon", "inst_gift"})
        findPart(*panel, part)->removeFromParent();
    installBackground(panel);

    _list = prepareAndInstallScrollComponent("link_leaderboardScroller", 1, ScrollContainer::SCROLL_HORIZONTAL);
    _list->setPosition(getElementPosition("inst_scroller"));
    _list->setContentScrollStartOffset(SPACE_BEFORE_TILES);
    _list->setContentScrollEndOffset(SPACE_AFTER_TILES);
    _list->setContentAlignment(ScrollContainer::ALIGN_BOTTOM);

    const bool daily = Daily::isDaily(_hole.get());
    createAndInstallLiveTextField(LAYOUT, "inst_titleText")->setText(L[daily ? "TODAYS_SCORES" : "FRIENDS_SCORES"]);
    if (!daily && !LoginHelper::isFacebookConnected()) addUpsell();
    addGift();
    // The tiles come a frame later. The panel may have been cleaned up by then, which is why
    // `fillStrip` checks `_list` first.
    TimeMan::callAfterNextFrame({this, &NewHoleLeaderboard::fillStrip});
}

void NewHoleLeaderboard::addUpsell() {
    const auto text = createAndInstallLiveTextField(LAYOUT, "inst_loginTxt");
    text->setText(L["UPSELL_MOREFUN"]);
    const TapCallback onLogIn{this, &NewHoleLeaderboard::logIn};
    // A reward for logging in shows as frame 2 of the icon. `std::cmp_greater_equal` compares by
    // value even when one side is unsigned, where a plain comparison could turn a negative number
    // into a huge one.
    const bool rewarded =
        GameSettings::IncentivizeAuthentication &&
        std::cmp_greater_equal(PlayerItems::getCurrentHoleID(), GameSettings::ShowLoginLevelThreshold);
    // Kept together so that `fillStrip` can remove all three once there are enough tiles.
    _upsell = {text, prepareAndInstallStretchableButton("inst_FB_button", onLogIn, L["LOGIN"], {.color = "blue"}),
               prepareAndInstallButton("link_friendsLogin_icon", "inst_FB_icon", onLogIn, rewarded ? 2 : 1)};
}

// Shows the power-up that unlocks at this hole, but only while its tutorial is still due and it
// has a card to show.
void NewHoleLeaderboard::addGift() {
    const msg::PremiumItem* item = PremiumItems::getPowerupUnlockAtHole(_hole->id());
    if (!item || !PremiumItems::shouldShowItemTutorial(item->item_id(), _hole->id())) return;
    const std::string card = PremiumItems::ImageClassMap(item->item_id());
    if (card.empty()) return;
    prepareAndInstallComponent("link_cardGift", "inst_gift", 1,
                               NewDialogModList().setReplacementMC("inst_cardGift_holder", createClip(card)));
}

// The place comes from the positions that `createDialog` reads, so the panel must have been
// created before this is called.
void NewHoleLeaderboard::addFacebookShareButton(const Ref<GlimElement>& shareButton) {
    addChild(shareButton)->setPosition(getElementPosition("inst_share"));
    shareButton->setScale(SHARE_SCALE);
}

void NewHoleLeaderboard::logIn() {
    setInteractive(false);
    // The callback captures nothing of the panel, so it can run after the panel has gone. The hole
    // is looked up when it runs, not when the button is pressed.
    LoginHelper::startFacebookLogin([] {
        MapView::port().closeHoleSummary();
        MapView::port().portPlayerToHole(PlayerItems::getCurrentHoleID());
    });
}

// ---- The tiles

void NewHoleLeaderboard::fillStrip() {
    if (!_list) return;
    _holderBack = prepareComponent("link_mail_iconTile", 1, NewDialogModList().hideElement("inst_frame"));
    _holderFront = prepareComponent("link_mail_avatarFrame");

    int tiles = 0;
    bool hasOwnTile = false;
    // `rank` counts entries of the list and `tiles` counts what is drawn. The loop goes on past
    // the entry limit, because the player may stand further down: with a limit of 50 and the
    // player at rank 70, no tile is made here, but `_ownRank` becomes 70 for the step below.
    for (int rank = 0; rank < std::ssize(_players); ++rank) {
        const bool own = _players[rank]->isSelf();
        if (own && hasOwnTile) continue;
        if (own) _ownRank = rank;
        if (rank >= GameSettings::MaxLeaderboardEntries) continue;
        if (own) _ownIndex = tiles;
        hasOwnTile |= own;
        addTile(_players[rank], rank);
        ++tiles;
    }
    // Adds the player's own tile at the end when the loop made none, provided that a rank is known
    // and the hole has both a score and a star.
    if (!hasOwnTile && _ownRank >= 0 && PlayerItems::getHoleScore(_hole->id()) > 0 &&
        PlayerItems::getHoleStars(_hole->id()) > 0) {
        // The place must not repeat one already shown. With 3 tiles and a passed rank of 1, the
        // larger number 3 is used, and the tile reads as fourth place.
        addTile(FriendsList::getSelfData(), std::max(_ownRank, tiles));
        _ownIndex = tiles++;
    }
    // One tile or none leaves the invitation standing; from two on it gives way to the scores.
    if (tiles <= 1) return;
    for (const auto& part : std::exchange(_upsell, {})) part->removeFromParent();
}

void NewHoleLeaderboard::addTile(const Ref<FriendData>& player, int rank) {
    const std::string place = std::to_string(rank + 1);
    const std::string name = shortName(player->name());
    NewDialogModList mods;
    mods.setCutText("inst_name", name, {.leastShare = NAME_LEAST_SHARE})
        .setText("inst_score", Util::numberFormat(player->getHoleScore(_hole->id())))
        .setText("inst_rank", rank < NAMED_PLACES ? L["PLACE" + place] : Util::numberFormat(rank + 1));

    const auto tile = make<GlimElementContainer>();
    tile->setLabel(name);
    tile->addChild(make<GlimImage>(prepareComponent(TILE, player->isSelf() ? "own" : "friends", mods)));
    addPortrait(tile, *player);
    // Only players found in the friends list open a profile; other tiles don't react to taps.
    if (FriendsList::getFriendByZezeID(player->zezeID())) listenForTaps(tile, player);
    _list->addContentContainer(tile, TILE_BOX);
}

void NewHoleLeaderboard::addPortrait(const Ref<GlimElementContainer>& tile, FriendData& player) {
    const auto holder = tile->addChild(make<GlimElementContainer>());
    layoutComponentFromInstance(holder, "inst_avatar");
    // The back and the frame go in before the picture is asked for, since the picture is put at
    // index 1, between them. Until it comes, or if none comes, the tile shows an empty frame.
    holder->addImage(_holderBack);
    holder->addImage(_holderFront);
    const auto onPicture = [this, holder](const Ref<clips::DisplayObject>& picture) {
        // A picture may arrive while the panel is on its way out, when it is no longer wanted.
        if (!picture || isClosing()) return;
        const auto image = make<GlimImage>(autoreleaseTexture(GlimUtils::displayObjectToTexture(picture)));
        holder->addChildAt(image, 1)->setPosition(getElementPosition("inst_avatar.inst_avatar"));
    };
    player.getProfilePic(PORTRAIT_SIZE, {this, onPicture});
}

void NewHoleLeaderboard::listenForTaps(const Ref<GlimElementContainer>& tile, const Ref<FriendData>& player) {
    // The player and the hole's id are captured by themselves, so the delayed call doesn't depend
    // on the panel.
    const auto showProfile = [player, holeID = _hole->id()] {
        MailScreens::port().showProfileFromLeaderboard(player, holeID);
        EventUtils::customEvent(player->userIDText(), "1", std::to_string(holeID), "UI", "open", "hole_profile");
    };
    // Both listeners need the same press position after this method has returned, so they share
    // its ownership.
    const auto pressX = std::make_shared<std::optional<double>>();
    keep(tile->addEventListener(MouseEvent::MOUSE_DOWN, [pressX](MouseEvent& event) { *pressX = event.stageX(); }));
    keep(tile->addEventListener(MouseEvent::MOUSE_UP, [pressX, showProfile](MouseEvent& event) {
        // Taking the press away means that a release counts once, and one whose press began
        // elsewhere doesn't count. A press at 300 released at 306 is a tap; released at 310 it is
        // a drag.
        const std::optional<double> pressed = std::exchange(*pressX, {});
        if (pressed && std::abs(event.stageX() - *pressed) < TAP_SLOP) TimeMan::callAfter(showProfile, PROFILE_DELAY);
    }));
}

// ---- Coming and going. The layout's origin is the middle of the panel's foot.

void NewHoleLeaderboard::animateDialogIn(const Callback<>& onShow) {
    // The caller's callback runs first and may close the panel, in which case it must not be made
    // ready any more.
    const Callback<> arrive{this, [this, shown = onShow.retained()] {
                                shown();
                                if (!isClosing()) onDialogReady();
                            }};
    // The offset belongs to the full-size layout and shrinks with it: on a screen 800 high, an
    // offset of 40 puts the foot at 800 - 30 = 770.
    const double restY = AppBase::ScreenHeight - _dialogStyle.verticalOffset * STRIP_SCALE;
    setScale(STRIP_SCALE);
    setX(AppBase::ScreenWidth / 2.0);
    // Starts two background heights below its rest: with a background 200 high and a rest at 770,
    // it rises from 1170.
    _easeIn = GenericEaser::ease(this, SLIDE_IN_TIME, GenericEaser::BOUNCE, arrive)
                  ->addProp("y", restY + 2 * _dialogBackground->pictureSize().y, restY);
}

void NewHoleLeaderboard::onDialogReady() {
    NewDialogBase::onDialogReady();
    // Tiles 0 to 2 are in view already, so the strip moves only for a player on the fourth tile or
    // later. Without an own tile the index stays 0.
    if (_ownIndex >= TILES_IN_VIEW) _list->setContentCursor(_ownIndex);
    _list->animateScrollContainerIn();
}

// A call during closing does nothing, so the daily screen isn't asked to close again. `self` keeps
// the panel alive until the last line, whatever the calls before it release.
void NewHoleLeaderboard::close(const Callback<>& onClose) {
    if (isClosing()) return;
    const Ref<NewHoleLeaderboard> self = this;
    NewDialogBase::close(onClose);
    DailyScreens::port().closeDailyScreen();
}

void NewHoleLeaderboard::animateDialogOut(const Callback<>& onHidden) {
    const Callback<> finish{this, [this, hidden = onHidden.retained()] {
                                hidden();
                                cleanup();
                            }};
    // A panel closed before its background was installed has no height to slide by, so it finishes
    // at once.
    if (!_dialogBackground) return finish();
    GenericEaser::translateTo(this, x(), AppBase::ScreenHeight + 2 * _dialogBackground->pictureSize().y, SLIDE_OUT_TIME,
                              GenericEaser::ACCEL, finish);
}

void NewHoleLeaderboard::cleanup() {
    // A newer panel may have put itself in `instance` since, and must not be cleared by the older
    // one's clean-up.
    if (instance.get() == this) instance.reset();
    _list.reset();
    _upsell.clear();
    NewDialogBase::cleanup();
}
