// Reading the data files.
#include "server/Catalog.h"

#include <algorithm>
#include <fstream>

#include "base/Json.h"
#include "messages/JsonRecords.h"
#include "messages/ProductUse.h"
#include "messages/proto/settings.pb.h"

namespace server {
namespace {

// Scans from the front, so of records that share a sku the first one wins. The pointer leads into
// the container itself and holds only while that record stays there.
template <class Records>
auto findBySku(const Records& records, std::string_view sku) -> decltype(&*records.begin()) {
    for (const auto& record : records) {
        if (record.sku() == sku) return &record;
    }
    return nullptr;
}

} // namespace

// A file that readJson cannot read or parse throws out of here, so no partly loaded catalog comes
// into being.
Catalog::Catalog(const std::filesystem::path& packagedFolder) {
    msg::fromValue(readJson(packagedFolder / "data/products.json"), products);
    msg::fromValue(readJson(packagedFolder / "data/buffs.json"), buffs);
    // The file has the shape of a whole reply, so it is read into a temporary one, of which only
    // the item list is kept.
    msg::GetGameSettingsReply items;
    msg::fromValue(readJson(packagedFolder / "data/premium_items.json"), items);
    premiumItems = items.premium_items();
}

const msg::OtherStoreProduct* Catalog::product(std::string_view sku) const {
    return findBySku(products.other_products(), sku);
}

const msg::PremiumItem* Catalog::itemOfProduct(std::string_view sku) const {
    return findBySku(premiumItems, msg::namesakeSku(sku));
}

const msg::PremiumItem* Catalog::item(int itemId) const {
    const auto found = std::ranges::find(premiumItems, itemId, &msg::PremiumItem::item_id);
    return found == premiumItems.end() ? nullptr : &*found;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code ignored;
    // With an error code the check does not throw: a missing file just counts as not regular.
    if (!std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
    // In one read, as a layout file is read in a request's time.
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    if (!stream) return std::nullopt;
    // The stream was opened at its end, so the position is the size: 10 for a file of 10 bytes, or
    // -1 on failure.
    const std::streamoff size = stream.tellg();
    if (size < 0) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    stream.seekg(0);
    // A file that shrank since it was measured fails here, rather than returning text padded with
    // zero bytes. An empty file gives an empty string, not nothing.
    if (!stream.read(text.data(), size)) return std::nullopt;
    return text;
}

Value readJson(const std::filesystem::path& file) {
    const std::optional<std::string> text = readFile(file);
    if (!text) throw std::runtime_error("Cannot read " + file.string());
    std::string problem;
    std::optional<Value> value = Json::parse(*text, &problem);
    if (!value) throw std::runtime_error(file.string() + ": " + problem);
    return *std::move(value);
}

} // namespace server
