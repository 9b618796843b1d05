// The panel of one tier of a season: its places, its prize and its rows of the leaderboard.
#include "pelmo/screens/seasons/SeasonTierPanel.h"

#include "base/Text.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimTarget.h"
#include "glimmet/elements/GlimWindow.h"
#include "glimmet/particle/GlimEmitter.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/screens/seasons/PlayerPortrait.h"
#include "pelmo/screens/seasons/PrizeRankButton.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

namespace {

// Draws a tier's panel by filling clips, turning them into textures and placing these in one
// container together with tap targets. showTier clears the last drawing, picks the clip's frame by
// whether the tier is the player's own, gathers the changes in a mod list and passes both to
// addPicture. An own tier below the top also gets an inset for the tier above it. The textures
// stay in _textures until clear disposes of their atlases, at the next tier shown or in cleanup.
constexpr int NUM_TOP_ROWS = 4;
// The player's board has a frame for each of the first tiers; the later ones then repeat.
constexpr int FIRST_REPEATED_BOARD = 3;
constexpr int NUM_REPEATED_BOARDS = 18;
constexpr int LOADING_BOARD = 2;
// Keeps the debris around the inset off the player's own prize.
constexpr double PARTICLE_SCALE = 0.65;
constexpr Point PARTICLE_OFFSET{15, 10};
// Round the inset but for its foot, which the rows follow closely: within the board, clear of the player's rank.
constexpr double DEBRIS_BORDER = 6;

// Tiers 1 and 2 take their own frames, and from tier 3 on the frames 3 to 20 go round. Tier 20
// gives 3 + 17 % 18 = 20, and tier 21 gives 3 + 18 % 18 = 3 again.
int ownBoardFrame(int tier) {
    return tier < FIRST_REPEATED_BOARD ? tier
                                       : FIRST_REPEATED_BOARD + (tier - FIRST_REPEATED_BOARD) % NUM_REPEATED_BOARDS;
}

std::string tierText(const char* key, const msg::SeasonRank& tier) {
    return L(key, {{"number", tier.rank()}, {"top", tier.top()}, {"bottom", tier.bottom()}});
}

// A quantity of 1 or less is hidden instead of written. addNextTier relies on this when it passes
// 0 for a tier without a buff.
void setCount(NewDialogModList& mods, const std::string& field, int quantity) {
    quantity > 1 ? mods.setText(field, Util::quantityFormat(quantity)) : mods.hideElement(field);
}

// The list covers parts that only some variants fill: inst_type is written for another tier,
// inst_topTier_txt for the player's own top tier. showTier calls this before the describe methods,
// which still set texts on some of the same parts.
void showNoPrize(NewDialogModList& mods) {
    mods.setText("inst_noPrize", L["MEGA_NO_PRIZE"]);
    // The header would promise a prize.
    for (const char* part :
         {"inst_header", "inst_type", "inst_location", "inst_durration", "inst_prize_icon", "inst_prize_num",
          "inst_prizeCount", "inst_presentBack", "inst_yourBracket", "inst_topTier_txt"}) {
        mods.hideElement(part);
    }
}

void describeOtherTier(NewDialogModList& mods, const msg::SeasonRank& tier, const msg::PerkBuff* buff) {
    mods.setFrame("isnT_nonPlayer_bg", PrizeRankButton::colorFrame(tier.rank()));
    mods.setText("inst_header",
                 tierText(tier.rank() == 1 ? "MEGA_RANK_DESC_TOP_PLACE" : "MEGA_RANK_DESC_MIDDLE_PLACE", tier));
    // The board's colour and heading are set for a tier without a buff too; everything below reads
    // the buff or belongs to it.
    if (!buff) return;
    mods.setText("inst_type", L["MEGA_WIN_THIS"]);
    mods.setText("inst_location", PerkBuffManager::getRestrictionString(buff));
    mods.setText("inst_durration", BoostLook::duration(*buff));
    setCount(mods, "inst_prize_num", tier.quantity());
}

// The counterpart of fillRow, which hides inst_noRank where this writes it. Each row needs one of
// the two, or the clip's placeholder parts stay visible.
void emptyRow(NewDialogModList& mods, const std::string& row) {
    for (const char* part :
         {"inst_rankText", "inst_nameText", "inst_scoreText", "inst_medal", "inst_player_backboard"}) {
        mods.hideElement(row + "." + part);
    }
    mods.setText(row + ".inst_noRank", L["SEASON_NO_RANKINGS_YET"]);
}

} // namespace

// _drawing is added before _playerIcon, so the portrait lies above every picture that is put into
// the drawing later. The portrait stays hidden until showTier knows where it belongs.
SeasonTierPanel::SeasonTierPanel(Ref<Season> season, Ref<SeasonLeaderboard> leaderboard)
    : _season(std::move(season))
    , _leaderboard(std::move(leaderboard))
    , _drawing(addChild(make<GlimElementContainer>()))
    , _playerIcon(addChild(make<PlayerPortrait>())) {
    _playerIcon->setVisible(false);
    addPicture(ClipLayout::createClip("link_megaTourneeNonPlayerBG", LOADING_BOARD), {});
}

SeasonTierPanel::~SeasonTierPanel() = default;

void SeasonTierPanel::showTier(int tier) {
    const msg::SeasonRank* rank = _season->GetRank(tier);
    // A tier the season does not have leaves the panel as it was, because clear comes only after
    // this check.
    if (!rank) return;
    clear();
    // With the player in tier 3, tier 3 gives OWN_TIER and tier 1 gives OTHER_TIER: the top
    // variant needs the player to be in tier 1.
    const Variant variant = tier != _leaderboard->playerRank() ? OTHER_TIER : tier == 1 ? OWN_TOP_TIER : OWN_TIER;
    setName(variant == OTHER_TIER ? "otherTier" : "ownTier");
    const auto clip = ClipLayout::createClip("link_megaTourneeLeaderboardPanel", static_cast<int>(variant));
    const msg::PerkBuff* buff = BuffDefHandler::getBuff(rank->prize());

    NewDialogModList mods;
    // A null buff counts as no prize from here on: the panel gets no prize targets, and the inset
    // for the next tier takes no taps.
    buff ? BoostLook::showKind(mods.hideElement("inst_noPrize"), "inst_prize_icon", *buff) : showNoPrize(mods);
    if (variant == OTHER_TIER) {
        describeOtherTier(mods, *rank, buff);
        fillTopRows(mods, tier);
    } else {
        describeOwnTier(mods, *rank, variant);
        fillOwnRows(mods);
        // The portrait is a live element and not part of the texture, so it has to be moved to the
        // spot that the clip marks.
        _playerIcon->setPosition(clip->find("inst_avatar")->position());
    }
    _playerIcon->setVisible(variant != OTHER_TIER);
    // inst_nextTier only marks a place. It is hidden in the picture, but its position is read
    // below for the inset.
    addPicture(clip, mods.hideElement("inst_nextTier"));

    // addPicture has applied the mods to the clip by now, so the bounds read for the targets are
    // those of the filled parts.
    if (buff) addPrizeTarget(*clip->find("inst_prize_icon"), {}, *rank, "tierPrize");
    if (buff && variant == OTHER_TIER) addPrizeTarget(*clip->find("inst_type"), {}, *rank, "winThis");
    // Tier numbers fall towards the top: a player in tier 4 sees tier 3 in the inset.
    const msg::SeasonRank* next = _season->GetRank(tier - 1);
    if (variant == OWN_TIER && next) addNextTier(*next, clip->find("inst_nextTier")->position(), buff != nullptr);
}

// The debris goes into the drawing before the inset's picture, which therefore covers its middle
// and leaves only the border to be seen.
void SeasonTierPanel::addNextTier(const msg::SeasonRank& next, Point place, bool tappable) {
    const auto inset = ClipLayout::createClip("link_megatournee_leaderboard_panel_nextTier");
    // The scraps show only in a narrow border round the inset, never over the rows below it or the frame.
    const Rect box = inset->bounds().translated(place);
    // An inset at 100,50 that is 200 wide and 80 high gets a border from 94,44 to 306,130, flush
    // with its foot.
    const Rect border =
        Rect::fromEdges(box.x - DEBRIS_BORDER, box.y - DEBRIS_BORDER, box.right() + DEBRIS_BORDER, box.bottom());
    const auto window = _drawing->addChild(make<GlimWindow>(border));
    window->setName("debris");
    const auto particles = window->addChild(make<GlimEmitter>(Particles::BullseyeCardDebrisConfig));
    particles->setPosition(place + inset->bounds().center() + PARTICLE_OFFSET);
    particles->setScale(PARTICLE_SCALE);
    particles->start();

    NewDialogModList mods;
    mods.setText("inst_nextHeader", tierText("MEGA_TIER_NEXT", next));
    mods.setText("inst_nextBracket", tierText("MEGA_TIER_SPREAD", next));
    const msg::PerkBuff* buff = BuffDefHandler::getBuff(next.prize());
    buff ? BoostLook::showKind(mods, "inst_prize_next", *buff)
         : void(mods.hideElement("inst_prize_next").hideElement("inst_type"));
    setCount(mods, "inst_prizeCount_next", buff ? next.quantity() : 0);
    addPicture(inset, mods, place);
    // The picture is complete at this point; only the tap targets depend on what follows.
    if (!buff || !tappable) return;
    addPrizeTarget(*inset->find("inst_prize_next"), place, next, "nextPrize");
    addPrizeTarget(*inset->find("inst_type"), place, next, "winThisNext");
}

// The mods change the clip itself, so callers can read the filled parts from it afterwards. A
// texture holds no text, so the words that were set become the image's label, joined as in "A /
// B".
void SeasonTierPanel::addPicture(const Ref<clips::MovieClip>& clip, const NewDialogModList& mods, Point place) {
    ClipLayout::applyModList(clip, mods);
    _textures.push_back(GlimUtils::displayObjectToTexture(clip));
    std::vector<std::string> words;
    for (const auto& [path, text] : mods.textDictionary()) words.push_back(text);
    _drawing->addImage(_textures.back(), place.x, place.y)->setLabel(Text::join(words, " / "));
}

// The bounds are in the space of the part's parent, and origin moves them into the drawing. A part
// at 10,20 of an inset placed at 200,300 gets its target at 210,320. This works for direct
// children of the clip; a part nested deeper would need its parent's offset as well.
void SeasonTierPanel::addPrizeTarget(const clips::DisplayObject& part, Point origin, const msg::SeasonRank& tier,
                                     const char* name) {
    const Rect box = part.getBounds(*part.parent());
    const auto target = _drawing->addChild(make<GlimTarget>(box.width, box.height));
    target->setName(name);
    target->setPosition(origin + box.topLeft());
    // Prize and quantity are captured by value, so a later tap does not reach back to the tier's
    // message.
    keep(target->addEventListener(Util::TouchClickEvent, [prize = tier.prize(), quantity = tier.quantity()] {
        BoostScreens::port().showItemInfo(prize, quantity);
    }));
}

// Needs a player score: showTier comes here only for the tier that the leaderboard gives as the
// player's rank. The two variants write their headings to different fields, while the lines after
// the branch serve both.
void SeasonTierPanel::describeOwnTier(NewDialogModList& mods, const msg::SeasonRank& tier, Variant variant) const {
    mods.setFrame("inst_player_bg", ownBoardFrame(tier.rank()));
    if (variant == OWN_TIER) {
        mods.setText("inst_yourHeader", tierText("MEGA_TIER_TEXT", tier));
        mods.setText("inst_yourBracket", tierText("MEGA_TIER_SPREAD", tier));
    } else {
        mods.setText("inst_header", tierText("MEGA_RANK_DESC_TOP_PLACE", tier));
        mods.setText("inst_topTier_txt", L["MEGA_RANK_TOP"]);
    }
    mods.setText("inst_yourRank", L["MEGA_RANK_TEXT"]);
    // This is the player's place on the leaderboard, not the number of the tier.
    mods.setText("inst_yourRankNum", Util::numberFormat(_leaderboard->playerScore()->place()));
    setCount(mods, "inst_prizeCount", tier.quantity());
}

// ---- Rows

void SeasonTierPanel::fillOwnRows(NewDialogModList& mods) const {
    const msg::SeasonScore& player = *_leaderboard->playerScore();
    const auto& neighbors = _leaderboard->neighborScores();
    const bool leads = player.place() == 1;
    // A leader stands in row A with the neighbours in B and C. Any other player stands in B, with
    // one neighbour above in A and one below in C.
    fillRow(mods, leads ? "inst_rowA" : "inst_rowB", player, true);

    const std::string firstRow = leads ? "inst_rowB" : "inst_rowA";
    if (neighbors.empty()) {
        mods.hideElement(firstRow);
    } else {
        // Places are counted from the player's own and not taken from the neighbour: at place 7
        // the others read 6 and 8, and for a leader 2 and 3. The score is copied first, so that
        // the leaderboard's own entry stays unchanged.
        msg::SeasonScore first = neighbors.front();
        first.set_place(player.place() + (leads ? 1 : -1));
        fillRow(mods, firstRow, first, false);
    }
    // With a single neighbour, front and back are the same score, which would otherwise appear in
    // two rows.
    if (neighbors.size() < 2) {
        mods.hideElement("inst_rowC");
    } else {
        // The score of row C is capped at the player's: a neighbour with 500 below a player with
        // 480 reads 480.
        msg::SeasonScore last = neighbors.back();
        last.set_place(player.place() + (leads ? 2 : 1));
        // The board may be older than the player's own points.
        last.set_score(std::min(last.score(), player.score()));
        fillRow(mods, "inst_rowC", last, false);
    }
}

// Rows 1 to 4 hold the top scores and row 6 the last score of the tier. With two top scores, rows
// 3 and 4 say that there are no rankings yet; with null data all five rows do.
void SeasonTierPanel::fillTopRows(NewDialogModList& mods, int tier) const {
    const msg::SeasonRankScoreData* data = _leaderboard->getScoreDataForRank(tier);
    for (int i = 0; i < NUM_TOP_ROWS; ++i) {
        const std::string row = "inst_row" + std::to_string(i + 1);
        data&& i < data->top_scores_size() ? fillRow(mods, row, data->top_scores(i), false) : emptyRow(mods, row);
    }
    // The flag keeps inst_player_backboard on the row. Here it sets off the tier's last score, in
    // fillOwnRows the player.
    data && data->has_last_score() ? fillRow(mods, "inst_row6", data->last_score(), true) : emptyRow(mods, "inst_row6");
}

// The medal's frame is asked of the season and not of the score, so it does not depend on the
// place in the row.
void SeasonTierPanel::fillRow(NewDialogModList& mods, const std::string& row, const msg::SeasonScore& score,
                              bool highlighted) const {
    mods.setText(row + ".inst_rankText", Util::numberFormat(score.place()))
        .setCutText(row + ".inst_nameText", _leaderboard->getNameForScore(&score))
        .setText(row + ".inst_scoreText", Util::numberFormat(score.score()))
        .setFrame(row + ".inst_medal", _season->GetMedalFrame())
        .hideElement(row + ".inst_medal.inst_nope")
        .hideElement(row + ".inst_noRank");
    if (!highlighted) mods.hideElement(row + ".inst_player_backboard");
}

// The images leave the drawing before their atlases are disposed of, so nothing on show uses a
// freed texture. The exchange empties the list, so a second call finds nothing left to dispose of.
void SeasonTierPanel::clear() {
    _drawing->removeChildren();
    for (const auto& texture : std::exchange(_textures, {})) texture->atlas()->dispose();
}

// The portrait is cleaned up here and not in clear, since it is reused from one tier to the next.
void SeasonTierPanel::cleanup() {
    clear();
    _playerIcon->cleanup();
}
