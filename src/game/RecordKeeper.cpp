#include "game/RecordKeeper.h"

#include <cmath>
#include <memory>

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
  if (time <= 0) return 0;
  // A record of 0 makes the ratio infinite, so every positive time scores 100.
  return 100.0f - 100.0f / std::pow(time / entry->worldRecord, 1.65f);
}

RecordKeeper& RecordKeeper::Instance() {
  if (!instance.Value()) instance = std::make_shared<RecordKeeper>();
  return *instance.Value();
}

LevelRecordData& RecordKeeper::GetRecords() {
  if (records) return *records;
  const std::string text = engine::Prefs::GetString(kPrefKey, "");
  if (!text.empty()) {
    std::string error;
    std::optional<LevelRecordData> read = engine::FromJson<LevelRecordData>(text, &error);
    if (read) {
      // A time that is not a finite positive number could never be beaten; it is dropped.
      std::erase_if(read->mapData, [](const MapData& entry) { return !std::isfinite(entry.time); });
      records = std::move(read);
    } else {
      engine::Log::Warning(std::string(kPrefKey) + " is not a records table (" + error +
                           "); starting with no records");
    }
  }
  if (!records) records = LevelRecordData{};
  return *records;
}

void RecordKeeper::SaveRecords(const LevelRecordData& data) {
  records = data;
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
