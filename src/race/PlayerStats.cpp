/*
 * Static accessors over the engine's preferences store: each getter reads its key afresh and each
 * setter writes straight to it, so no value is kept here. The completed maps are a single text
 * value, which GetCompletedMapIds splits into numbers on every call.
 */
#include "race/PlayerStats.h"

#include <charconv>
#include <limits>

#include "engine/core/Prefs.h"

namespace {
constexpr const char* kGameCountKey = "GameCount";
constexpr const char* kCompletedMapIdsKey = "CompletedMapIDs";
constexpr const char* kMigrationKey = "OldUserCompletedMapIDsOperationFinished";
}  // namespace

engine::Static<float> PlayerStats::TapMinScreenY{0.0f};

int PlayerStats::GetGameCount() {
  return engine::Prefs::GetInt(kGameCountKey, 0, 0, std::numeric_limits<int>::max());
}
void PlayerStats::SetGameCount(int count) {
  engine::Prefs::SetCount(kGameCountKey, count);
}

std::string PlayerStats::GetCompletedMapIdsText() {
  return engine::Prefs::GetString(kCompletedMapIdsKey, "");
}
void PlayerStats::SetCompletedMapIdsText(const std::string& text) {
  engine::Prefs::SetString(kCompletedMapIdsKey, text);
}

std::vector<int> PlayerStats::GetCompletedMapIds() {
  const std::string text = GetCompletedMapIdsText();
  std::vector<int> ids;
  size_t begin = 0;
  // The `<=` also admits empty text, which yields one empty part and no ids. "_0_3" splits into
  // "", "0" and "3", giving {0, 3}.
  while (begin <= text.size()) {
    size_t end = text.find('_', begin);
    if (end == std::string::npos) end = text.size();
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole part must parse: "12a" stops at the 'a' and is dropped, as is a number outside
    // int's range.
    if (first != last && ec == std::errc() && ptr == last) ids.push_back(value);
    begin = end + 1;
  }
  return ids;
}

bool PlayerStats::IsOldUserMigrationDone() {
  return engine::Prefs::GetInt(kMigrationKey, 0) == 1;
}
void PlayerStats::SetOldUserMigrationDone() {
  engine::Prefs::SetInt(kMigrationKey, 1);
}
