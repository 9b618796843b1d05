// The pushed messages that the player has been given, kept in the player's store.
#include "pelmo/net/transport/PushReceipts.h"

#include "pelmo/core/LocalStorage.h"

#include <algorithm>

namespace PushReceipts {
namespace {

constexpr const char* KEY = "PushesHandled";
// More than the server sends behind one answer, so that what it repeats is still known while the clearing travels.
constexpr size_t IDS_KEPT = 300;

} // namespace

bool firstSight(int notificationId) {
    if (notificationId < 1) return true;
    Value& stored = LocalStorage::Data().edit(KEY);
    if (!stored.isArray()) stored = Value::Array();
    Value::Array& ids = stored.editItems();
    if (std::ranges::any_of(ids, [&](const Value& id) { return id.asInt() == notificationId; })) return false;
    ids.emplace_back(static_cast<double>(notificationId));
    if (ids.size() > IDS_KEPT) ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(IDS_KEPT));
    LocalStorage::update();
    return true;
}

} // namespace PushReceipts
