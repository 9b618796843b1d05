// The data files: what is sold, what buffs there are, and the server's own tables.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/Value.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"

namespace server {

// Starts as the tables that the client has built in. Features add to it while they register.
struct Catalog {
    explicit Catalog(const std::filesystem::path& packagedFolder);

    // Null when there is none.
    const msg::OtherStoreProduct* product(std::string_view sku) const;
    const msg::PremiumItem* itemOfProduct(std::string_view sku) const;
    const msg::PremiumItem* item(int itemId) const;

    msg::StoreProducts products;
    google::protobuf::RepeatedPtrField<msg::PremiumItem> premiumItems;
    msg::Buffs buffs;
};

// Nothing unless it is a readable, regular file.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Throws when the file is missing or is not JSON.
Value readJson(const std::filesystem::path& file);

} // namespace server
