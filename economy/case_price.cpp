/*
 * Compares the keys with the case price and books a purchase in the record; BuyCase does not check
 * the price, so CanOpenCase must hold first.
 */
#include "economy/case_price.h"

#include <algorithm>

#include "platform/saturating.h"

namespace tenfold {

bool CanOpenCase(const GameData& data) {
    if (data.keysToOpenChest <= 0) return false;
    return static_cast<float>(data.keys) / static_cast<float>(data.keysToOpenChest) >= 1.0f;
}

void BuyCase(GameData& data) {
    data.keys = platform::SaturatingSub<std::int64_t>(data.keys, data.keysToOpenChest);
    data.numberOfRotation =
        platform::SaturatingAdd(data.numberOfRotation, std::max(data.rotatesGetFromChest, 0));
}

}  // namespace tenfold
