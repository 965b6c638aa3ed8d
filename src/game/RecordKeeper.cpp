#include "game/RecordKeeper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Static.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"

namespace {
// Held by pointer: the keeper's tick event cannot be copied, and the reset drops the keeper.
engine::Static<std::shared_ptr<RecordKeeper>> instance;
}  // namespace

float LevelRecordData::GetBestTime(int mapIndex) const {
  for (const MapData& entry : mapData)
    if (entry.mapID == mapIndex) return entry.time;
  return 0;
}

void LevelRecordData::StoreBestTime(int mapIndex, float time) {
  for (MapData& entry : mapData) {
    if (entry.mapID != mapIndex) continue;
    if (time < entry.time) entry.time = time;
    return;
  }
  mapData.push_back({mapIndex, time});
}

const MapWorldRecordData* WorldRecordData::Find(int mapIndex) const {
  for (const MapWorldRecordData& entry : worldRecordData)
    if (entry.mapID == mapIndex + 1) return &entry;
  return nullptr;
}

float WorldRecordData::GetWorldRecord(int mapIndex) const {
  const MapWorldRecordData* entry = Find(mapIndex);
  return entry ? entry->worldRecord : 0;
}

float WorldRecordData::GetRecordGapScore(int mapIndex, float time) const {
  const MapWorldRecordData* entry = Find(mapIndex);
  if (!entry) {
    engine::Log::Warning("MapID: " + engine::ToText(mapIndex) + " world record not found");
    return 0;
  }
  if (!(time > 0)) return 0;
  // A record of 0 makes the ratio infinite, so every positive time scores 100. A time far under
  // the record would score towards minus infinity: it stops at the lowest score.
  const float score = 100.0f - 100.0f / std::pow(time / entry->worldRecord, 1.65f);
  if (std::isnan(score)) return 0;
  return std::max(score, kLowestRecordGapScore);
}

RecordKeeper& RecordKeeper::Instance() {
  if (!instance.Value()) instance = std::make_shared<RecordKeeper>();
  return *instance.Value();
}

namespace {

// "an array", "a string": how a bad value is named, so a hostile text is never printed back.
std::string Kind(const engine::JsonValue& j) {
  const std::string_view name = engine::json_detail::TypeName(j);
  const bool vowel = !name.empty() && std::string_view("aeiou").find(name[0]) != name.npos;
  return (vowel ? "an " : "a ") + std::string(name);
}

// The map's number (index + 1) as the warning names it; an index beyond the int range, which no
// map has, by its index.
std::string MapNumber(const engine::JsonValue& id) {
  if (id.is_number_unsigned()
          ? id.get<std::uint64_t>() <= INT32_MAX
          : id.get<std::int64_t>() >= INT32_MIN && id.get<std::int64_t>() <= INT32_MAX)
    return std::to_string(id.get<std::int64_t>() + 1);
  return "index " + engine::json_detail::Dump(id);
}

void DropTime(const engine::JsonValue& id, const std::string& time) {
  engine::Log::Warning(std::string(RecordKeeper::kPrefKey) + ": dropped the record time " + time +
                       " of map " + MapNumber(id) + ", not a time above 0");
}

// The table read entry by entry, from the parsed value: nothing of the saved text is printed
// again. An entry whose time is not a finite number above 0 (below zero, zero, NaN, out of the
// float range) could never be beaten; it is dropped with a warning naming its map, and the other
// maps' records are kept. Empty when the text is not a table.
std::optional<LevelRecordData> ReadRecords(const std::string& text, std::string& error) {
  std::string parseError;
  bool tooDeep = false;
  const engine::JsonValue root = engine::json_detail::Parse(text, &parseError, &tooDeep);
  if (tooDeep) {
    error = parseError;
    return std::nullopt;
  }
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const auto list = root.find("mapData");
  if (list == root.end()) return LevelRecordData{};
  if (!list->is_array()) {
    error = "mapData: not a list";
    return std::nullopt;
  }
  LevelRecordData data;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const engine::JsonValue& entry = (*list)[i];
    const std::string path = engine::json_detail::IndexPath("mapData", i);
    MapData read;
    const bool readable = engine::json_detail::Codec<MapData>::Read(entry, read, path, &error);
    if (readable && std::isfinite(read.time) && read.time > 0) {
      data.mapData.push_back(read);
      continue;
    }
    const auto id = entry.is_object() ? entry.find("mapID") : entry.end();
    if (id == entry.end() || !id->is_number_integer()) {
      error = path + ": " + Kind(entry) + " without a map index";
      return std::nullopt;
    }
    const auto time = entry.find("time");
    DropTime(*id, readable                                     ? engine::ToText(read.time)
                  : time == entry.end()                        ? std::string("(none)")
                  : time->is_primitive() && !time->is_string() ? engine::json_detail::Dump(*time)
                                                               : "(" + Kind(*time) + ")");
  }
  return data;
}

}  // namespace

LevelRecordData& RecordKeeper::GetRecords() {
  if (records && recordsViewVersion == engine::Prefs::ViewVersion()) return *records;
  records.reset();
  recordsViewVersion = engine::Prefs::ViewVersion();
  const std::string text = engine::Prefs::GetString(kPrefKey, "");
  if (!text.empty()) {
    std::string error;
    records = ReadRecords(text, error);
    if (!records)
      engine::Log::Warning(std::string(kPrefKey) + " is not a records table (" + error +
                           "); starting with no records");
  }
  if (!records) records = LevelRecordData{};
  return *records;
}

void RecordKeeper::SaveRecords(const LevelRecordData& data) {
  records = data;
  recordsViewVersion = engine::Prefs::ViewVersion();
  engine::Prefs::SetString(kPrefKey, engine::ToJson(data));
}

void RecordKeeper::StartRaceTimer() {
  isRunning = true;
  elapsedTime = 0;
}

void RecordKeeper::TickRaceTimer() {
  if (!isRunning) return;
  elapsedTime += engine::Time::DeltaTime();
  if (onTimerTick.HasSubscribers()) onTimerTick.Raise(elapsedTime);
}

void RecordKeeper::OnRaceFinished(int mapIndex, bool finished) {
  isRunning = false;
  const GameManager* director = GameManager::Instance.Get();
  if (!finished || (director && director->IsInBonusMode())) return;
  LevelRecordData& held = GetRecords();
  const float best = held.GetBestTime(mapIndex);
  if (best <= 0 || elapsedTime < best) {
    held.StoreBestTime(mapIndex, elapsedTime);
    SaveRecords(LevelRecordData(held));
  }
  engine::Log::Info("mapID: " + engine::ToText(mapIndex) + " finished time: " +
                    engine::ToText(elapsedTime) + " --- recordTime: " + engine::ToText(best));
  engine::Log::Info("myrecords: " + engine::ToJson(GetRecords()));
}
