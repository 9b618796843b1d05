// Whether what a product holds is of use at a stage of the map, by the one rule that the game offers by and the server
// sells by: each kind of item at the edge of its own stage, against stages written here.
#include "messages/ProductUse.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <vector>

#include "messages/proto/store.pb.h"

using namespace testing;

namespace {

msg::PremiumItem itemOf(const char* category, int unlockHole) {
    msg::PremiumItem item;
    item.set_item_id(1);
    item.set_category(category);
    item.set_min_holeid(unlockHole);
    return item;
}

bool isOfUse(const msg::Stage& stage, const msg::PremiumItem& item) {
    const msg::PremiumItem* const items[] = {&item};
    return msg::isOfUse(stage, items);
}

// An item from the hole that unlocks it; a power-up (of each of its kinds) from there once the in-hole store has opened
// too, whichever opens later; a ticket refill once the tournaments have, and never without them.
TEST(ProductUse, EachKindOfItemIsOfUseFromItsOwnStageOn) {
    constexpr int STORE = 6;
    constexpr int TOURNAMENTS = 20;
    const struct {
        const char* category;
        int unlockHole;
        int hole;
        bool ofUse;
    } cases[] = {
        {"extracards", 3, 2, false},
        {"extracards", 3, 3, true},
        {"mega", 3, 5, false},
        {"mega", 3, 6, true},
        {"buff", 3, 5, false},
        {"buff", 3, 6, true},
        {"buffpremium", 3, 5, false},
        {"buffpremium", 3, 6, true},
        {"mega", 8, 7, false},
        {"mega", 8, 8, true},
        {"ticketsrefill", 1, 19, false},
        {"ticketsrefill", 1, 20, true},
        {"ticketsrefill", 25, 24, false},
        {"ticketsrefill", 25, 25, true},
        {"bundle", 1, 1, true},
    };
    for (const auto& [category, unlockHole, hole, ofUse] : cases) {
        SCOPED_TRACE(fmt::format("{} unlocked at {}, at hole {}", category, unlockHole, hole));
        EXPECT_EQ(
            isOfUse({.hole = hole, .storeHole = STORE, .tournamentHole = TOURNAMENTS}, itemOf(category, unlockHole)),
            ofUse);
    }
    EXPECT_FALSE(isOfUse({.hole = 99'999, .storeHole = STORE}, itemOf("ticketsrefill", 1))) << "no tournament";
    EXPECT_TRUE(msg::isPowerupItem(itemOf("buffpremium", 1)));
    EXPECT_FALSE(msg::isPowerupItem(itemOf("ticketsrefill", 1)));
    EXPECT_TRUE(msg::isUnlockedAt(4, itemOf("extracards", 4)));
    EXPECT_FALSE(msg::isUnlockedAt(3, itemOf("extracards", 4)));
}

// A product is of use when every item that it holds is, of none as well; an item that the catalogue lacks is none.
TEST(ProductUse, AProductIsOfUseWhenEachItemThatItHoldsIs) {
    const msg::PremiumItem early = itemOf("extracards", 1);
    const msg::PremiumItem late = itemOf("extracards", 10);
    const msg::Stage stage{.hole = 5};
    const std::vector<std::pair<std::vector<const msg::PremiumItem*>, bool>> products = {
        {{}, true}, {{&early}, true}, {{&early, nullptr}, true}, {{&early, &late}, false}, {{&late, &early}, false},
    };
    for (const auto& [items, ofUse] : products) EXPECT_EQ(msg::isOfUse(stage, items), ofUse) << items.size();
}

// A product that lists no items sells the premium item named by its SKU up to its first underscore, or by the whole of
// one that begins with an underscore.
TEST(ProductUse, AProductWithoutItemsSellsItsNamesake) {
    for (const auto& [sku, namesake] : {std::pair("rudoroda_b", "rudoroda"), std::pair("rudoroda", "rudoroda"),
                                        std::pair("mega_b_c", "mega"), std::pair("_tickets_b", "_tickets_b")}) {
        EXPECT_EQ(msg::namesakeSku(sku), namesake) << sku;
    }
}

} // namespace
