// Font assets as named handles, shared by the interface's texts and the 3D labels. A text's look
// is its font plus a shared font material (plain, outlined, title...): every text that holds the
// same material changes with it.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct FontAsset {
  std::string name;    // "DejaVu Sans"
  std::string family;  // the system font family a viewer loads; empty: the same as name
};
using FontAssetPtr = std::shared_ptr<const FontAsset>;

inline FontAssetPtr MakeFont(std::string name, std::string family = {}) {
  return std::make_shared<const FontAsset>(FontAsset{std::move(name), std::move(family)});
}

}  // namespace engine
