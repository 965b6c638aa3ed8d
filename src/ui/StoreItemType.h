// The kinds of skin the store sells, and the preference keys its choices are saved under. The
// member name, not the number, is part of a key, so reordering the kinds keeps old saves.
#pragma once

#include <string>
#include <string_view>

namespace GameUI {

enum class StoreItemType { Tshirt = 0, Animation = 1, Character = 2 };

inline std::string_view StoreItemTypeName(StoreItemType type) {
  switch (type) {
    case StoreItemType::Tshirt:
      return "Tshirt";
    case StoreItemType::Animation:
      return "Animation";
    case StoreItemType::Character:
      return "Character";
  }
  return "Unknown";
}

struct PrefsKeys {
  // The bought items of a kind: one "_<id>_" token per purchase, back to back.
  static std::string PurchasedItemsKey(StoreItemType type) {
    return "PurchasedStoreItems_" + std::string(StoreItemTypeName(type));
  }
  // The id of the item in use of a kind.
  static std::string ItemInUseKey(StoreItemType type) {
    return "StoreItemInUse_" + std::string(StoreItemTypeName(type));
  }
  // The director saves the gold under it; the store writes it only through the director.
  static constexpr std::string_view GoldCountKey = "PlayerGoldCount";
};

}  // namespace GameUI
