// Which token packs the token store shows, and what each slot says.
#pragma once

#include "pelmo/model/products/InAppProduct.h"

struct TokenShelf {
    static constexpr int SIZE_MEDIUM = 3;
    static constexpr int SIZE_LARGE = 5;

    enum class Tag { None, Bonus, SpecialBundle, OnSale, BestValue, MostPopular };

    struct Slot {
        Ref<InAppProduct> pack;
        // Bought with the new tokens at once, when the pack is sold as a bundle; else empty.
        Ref<InAppProduct> item{};
        // What is left after paying for the item.
        int tokens = 0;
        Tag tag = Tag::None;
    };

    // `wanted` is the product that the player cannot afford, and `special` the bundle on offer; both may be empty.
    // With `specialIsTokensOnly` the latter takes the place of a pack of its price.
    static TokenShelf choose(const Ref<InAppProduct>& wanted, const Ref<InAppProduct>& special = {},
                             bool specialIsTokensOnly = false);

    bool holds(const Ref<InAppProduct>& product) const;

    // Packs that cover the wanted product are sold together with it.
    bool bundleStyle = false;
    // Of the layout, which may have room for more slots than there are.
    int size = SIZE_MEDIUM;
    std::vector<Slot> slots;
};
