// The stores and the checkout that stands over them, where their pictures lie on the screen.
#include "glimmet/GlimStage.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/screens/store/GetMoreLives.h"
#include "pelmo/screens/store/bundles/BundleUtils.h"
#include "pelmo/screens/store/purchase/GopherSign.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"
#include "pelmo/ui/widgets/NewDialogModList.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "platform/services/BillingSheet.h"
#include "support/UiFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

using StoreSheets = UiFixture;

namespace {

// The top bar's counters reach this far down the screen.
constexpr double COUNTERS_FOOT = 70;
// A dialog's picture begins with the glow over its ribbon.
constexpr double GLOW_OVER_RIBBON = 19;

// How much larger than in its own space an object is drawn in the space of one that holds it.
double scaleIn(const clips::DisplayObject& object, const clips::DisplayObject& space) {
    Matrix toSpace;
    for (const clips::DisplayObject* step = &object; step && step != &space; step = step->parent().get()) {
        toSpace = step->matrix() * toSpace;
    }
    return std::sqrt(std::abs(toSpace.a * toSpace.d - toSpace.b * toSpace.c));
}

} // namespace

// The lives counter spans the top left corner, and in German its label makes it wider than the ribbon's tail is far.
TEST_F(StoreSheets, TheLivesStoresRibbonClearsTheTopBar) {
    for (const char* locale : {"en-US", "de-DE"}) {
        SCOPED_TRACE(locale);
        LocalizedStrings::init(locale);
        PlayerItems::init();
        const auto store = make<GetMoreLives>();
        store->show();
        advanceSeconds(1);
        const auto art = store->findChildByName("background");
        ASSERT_TRUE(art);
        EXPECT_GE(picturesOf(art).y + GLOW_OVER_RIBBON, COUNTERS_FOOT);
        store->close();
        advanceSeconds(1);
    }
    LocalizedStrings::init("en-US");
}

// The strip that sells the bundle on offer lies inside the token store's frame, clear of its lower rim, below
// shelves of three packs and of five.
TEST_F(StoreSheets, TheBundleStripUnderTheTokenPacksLiesInsideTheFrame) {
    // Below the frame's own foot its picture keeps room for the shadow; the rim rises this far above that foot.
    constexpr double PICTURE_BELOW_FRAME = 76;
    constexpr double RIM = 35;
    for (const int size : {TokenShelf::SIZE_MEDIUM, TokenShelf::SIZE_LARGE}) {
        SCOPED_TRACE(size);
        const int frame = GetTokensDialog_v2::frameOf({.size = size}, true);
        const auto store = make<NewDialogBase>("link_tokenStore", frame);
        store->show();
        advanceSeconds(1);
        const Rect art = picturesOf(store->findChildByName("background"));
        const auto layout = ClipLayout::createClip("link_tokenStore", frame);
        const Rect strip = ClipLayout::readElementBounds(ClipLayout::findPart(*layout, "inst_bundle"));
        const double scale = store->localToGlobalTransform().transformBounds({0, 0, 1, 1}).height;
        const double stripFoot = store->localToGlobal({0, strip.bottom()}).y;
        EXPECT_LE(stripFoot, art.bottom() - (PICTURE_BELOW_FRAME + RIM) * scale);
        store->close();
        advanceSeconds(1);
    }
}

// The checkout rises from the foot of the screen: over the purchase's sign, which stands there, and below the
// ribbon of the store that sells, which lies in the top fifth. Its frame stands whole, its lower rim and shadow too.
TEST_F(StoreSheets, TheCheckoutCoversThePurchaseSignAndLeavesTheStoresRibbon) {
    GopherSign::show("CONNECTING", true);
    const auto sheet = make<platform::BillingSheet>("$4.99", Callback<bool>());
    advanceSeconds(1);
    const auto& screen = clips::Stage::instance();
    // As it stands once it has grown in.
    const auto clip = sheet->getChildAt(0).as<clips::MovieClip>();
    clip->gotoAndStop(clip->totalFrames());
    const Rect page = clip->clip("inst_page")->getBounds(screen);
    const Rect sign = picturesOf(stage->findChildByName("gopherSign"));
    EXPECT_GE(page.y, 768 / 5.0) << "over the store's ribbon";
    EXPECT_LE(page.bottom(), 768 - 4) << "its lower rim off the screen";
    EXPECT_GE(page.bottom(), 768 - 24) << "far above the screen's foot";
    EXPECT_LE(page.x, sign.x);
    EXPECT_GE(page.right(), sign.right());
    EXPECT_LE(page.y, sign.y);
    GopherSign::hide();
    advanceSeconds(1);
    sheet->removeFromParent();
}

// A pack's bonus badge names what it gives beside its icon, whole and inside its pill, in every language. The badge
// is laid out alike at every screen size: the dialog around it is scaled as one.
TEST_F(StoreSheets, APacksBonusBadgeNamesItsBonusInsideThePill) {
    // The largest pack's: a card more in the draw pile of each hole.
    const msg::PerkBuff* bonus = BuffDefHandler::getBuff(10118);
    ASSERT_TRUE(bonus);
    const std::map<std::string, std::string> named{{"en-US", "+1 CARD"},
                                                   {"de-DE", "+1 KARTE"},
                                                   {"fr-FR", "+1 CARTE"},
                                                   {"it-IT", "+1 CARTA"},
                                                   {"es-ES", "+1 CARTA"}};
    for (const auto& [locale, words] : named) {
        SCOPED_TRACE(locale);
        LocalizedStrings::init(locale);
        const auto badge = ClipLayout::createClip("link_storePurchaseDialogSaleDescr", "instant");
        NewDialogModList mods;
        BoostLook::nameBonus(mods, "inst_saleText", *bonus);
        ClipLayout::applyModList(badge, mods);
        const auto field = badge->findField("inst_saleText");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), words);
        EXPECT_EQ(field->numLines(), 1);
        EXPECT_LE(field->textWidth(), field->boxWidth()) << "fitted by its size";
        EXPECT_GE(field->textFormat().size * field->scaleY(), 15) << "still a label";
        // Its box stands left of the icon, within the pill.
        const Rect pill = badge->bounds();
        const Rect box = field->getBounds(*badge);
        EXPECT_GE(box.x, pill.x);
        EXPECT_LE(box.right(), pill.right());
    }
    LocalizedStrings::init("en-US");
}

// The red badge over a pack, which says that it is the best value or the one most bought, holds its words whole at a
// label's size in every language, on one line, or on two where one would shrink them ("MEILLEUR PRIX !"), as the shelf
// of five packs, the smallest, draws it on a screen 768 high.
TEST_F(StoreSheets, APacksTagReadsAtALabelsSizeInEveryLanguage) {
    constexpr double LABEL = 18;
    const auto shelf =
        make<NewDialogBase>("link_tokenStore", GetTokensDialog_v2::frameOf({.size = TokenShelf::SIZE_LARGE}, false));
    shelf->show();
    advanceSeconds(1);
    const double shown = shelf->localToGlobalTransform().transformBounds({0, 0, 1, 1}).height;
    shelf->close();
    advanceSeconds(1);
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        for (const char* key : {"BEST_VALUE_TAG", "MOST_POPULAR_TAG"}) {
            SCOPED_TRACE(std::string(locale) + " " + key);
            const std::string words = L[key];
            const auto badge =
                ClipLayout::createClip("link_storePurchaseDialogSaleDescr", GetTokensDialog_v2::tagFrame(words));
            ClipLayout::applyModList(badge, NewDialogModList().setText("inst_saleText", words));
            const auto field = badge->findField("inst_saleText");
            ASSERT_TRUE(field);
            EXPECT_LE(field->numLines(), 2);
            EXPECT_FALSE(field->breaksAWord());
            EXPECT_LE(field->textWidth(), field->boxWidth());
            EXPECT_GE(field->textFormat().size * field->scaleY() * shown, LABEL) << field->text();
        }
    }
    LocalizedStrings::init("en-US");
}

// The lines of the bundle on offer under the token packs read at a label's size, as a screen 768 high draws the
// store, in every language: each whole on one line, inside the strip, clear of the chest before them and of the
// price tag after them. The bundle holds four kinds, as the largest shipped one does: as many tokens as the largest
// pack, lives, and ten each of the two power-ups whose names run longest in the language.
TEST_F(StoreSheets, TheBundleStripsLinesReadAtALabelsSize) {
    using namespace PremiumItems;
    constexpr double LABEL = 18;
    const int frame = GetTokensDialog_v2::frameOf({.size = TokenShelf::SIZE_MEDIUM}, true);
    const auto store = make<NewDialogBase>("link_tokenStore", frame);
    store->show();
    advanceSeconds(1);
    const double shown = store->localToGlobalTransform().transformBounds({0, 0, 1, 1}).height;
    store->close();
    advanceSeconds(1);
    const Rect spot = ClipLayout::readElementBounds(
        ClipLayout::findPart(*ClipLayout::createClip("link_tokenStore", frame), "inst_bundle"));
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        SCOPED_TRACE(locale);
        LocalizedStrings::init(locale);
        std::vector<int> powerups{ITEMID_RUDORODA, ITEMID_XRAY, ITEMID_DEFUSER, ITEMID_SHUFFLE, ITEMID_ANTIHAZARD,
                                  ITEMID_FLIPSIDE, ITEMID_MEGA, ITEMID_JOKER,   ITEMID_BULLSEYE};
        std::ranges::sort(powerups, std::greater{}, [](int id) { return PremiumItems::getName(id).size(); });
        const BundleUtils::Contents contents{
            {ITEMID_TOKENS, 14000}, {ITEMID_LIFE, 5}, {powerups[0], 10}, {powerups[1], 10}};
        const auto strip = ClipLayout::createClip("link_bundle_upsell_mini");
        BundleUtils::writeLines(*strip->clip("inst_bundleItemGroup"), contents);
        const Rect chest = strip->part("inst_bundleImage")->getBounds(*strip);
        const Rect tag = strip->findField("inst_bundle_text")->getBounds(*strip);
        const auto group = strip->clip("inst_bundleItemGroup");
        int lines = 0;
        for (; group->find("inst_bundleLineItem" + std::to_string(lines)); ++lines) {
            const auto field =
                group->findField("inst_bundleLineItem" + std::to_string(lines) + ".inst_itemDescription");
            ASSERT_TRUE(field);
            SCOPED_TRACE(field->text());
            const Rect words = field->getBounds(*strip);
            EXPECT_EQ(field->numLines(), 1);
            EXPECT_LE(field->textWidth(), field->boxWidth());
            EXPECT_GE(field->textFormat().size * scaleIn(*field, *strip) * shown, LABEL);
            EXPECT_GE(words.left(), chest.right());
            EXPECT_LE(words.right(), tag.left());
            EXPECT_GE(words.top(), 0);
            EXPECT_LE(words.bottom(), spot.height);
        }
        EXPECT_EQ(lines, 4);
    }
    LocalizedStrings::init("en-US");
}
