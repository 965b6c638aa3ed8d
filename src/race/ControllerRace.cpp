// The race-facing half of the racer: skins, taking part in a race, the director's events, laps,
// coins, rank indicators, elimination, finishing and the reset every way out of a race ends in.
#include <algorithm>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/IRaceDirector.h"
#include "race/LevelFinish.h"
#include "race/RacerHooks.h"
#include "race/RootMotionManager.h"

using engine::Log;
using engine::ToText;
using engine::Vector3;

namespace {
const RacerHooks& Hooks() {
  return RacerHooks::current.Value();
}
// Without a director (tests, tools) a race counts as an ordinary battle-royale race.
GameMode CurrentMode() {
  const IRaceDirector* d = IRaceDirector::Current();
  return d ? d->GetCurrentGameMode() : GameMode::battleRoyale;
}
bool InBonusMode() {
  const IRaceDirector* d = IRaceDirector::Current();
  return d && d->IsInBonusMode();
}
bool InRecordMode() {
  const IRaceDirector* d = IRaceDirector::Current();
  return d && d->IsInRecordMode();
}
// The skin draws of the AI runners, by object name: first and last index, both included.
struct AISkinRange {
  int first;
  int last;
};
constexpr AISkinRange kAISkinRanges[] = {{0, 1}, {2, 3}, {4, 4}, {5, 5}};
static_assert(std::size(kAISkinRanges) == std::size(Controller::kAIPlayerNames));

// The marks over a racer's skin: crown, skull or neither; the rank text is hidden either way.
void ShowIndicators(CharacterBase* skin, bool crown, bool skull) {
  if (!skin) return;
  skin->SetCrownState(crown);
  skin->SetSkullState(skull);
  skin->SetRankState(false);
}
}  // namespace

// --- Skin ---

void Controller::ChooseCharacterId() {
  const RacerHooks& hooks = Hooks();
  int id = characterIndex;
  if (isAIPlayer) {
    if (hooks.aiCharacterId) id = hooks.aiCharacterId();
  } else if (hooks.characterInUse) {
    id = hooks.characterInUse();
  }
  activeCharacterTypeId = id;
  characterIndex = id;
}

void Controller::WearSkin(const std::vector<engine::MaterialPtr>& materials) {
  const int count = static_cast<int>(characters.size());
  if (count == 0) {
    Log::Warning("racer '" + GetGameObject().Name() + "' has no skins");
    return;
  }
  // The saved choice may name a skin this runner does not carry (an older save, a shorter list).
  if (characterIndex < 0 || characterIndex >= count) {
    const int clamped = std::clamp(characterIndex, 0, count - 1);
    Log::Warning("skin index " + ToText(characterIndex) + " of racer '" + GetGameObject().Name() +
                 "' out of range 0.." + ToText(count - 1) + "; using " + ToText(clamped));
    characterIndex = clamped;
  }
  CharacterBase* skin = characters[characterIndex];
  if (!skin) {
    Log::Warning("skin " + ToText(characterIndex) + " of racer '" + GetGameObject().Name() +
                 "' is missing");
    return;
  }
  activeCharacter = skin;
  const bool hasMaterial = characterIndex < static_cast<int>(materials.size());
  skin->SetActiveCharacter(hasMaterial ? materials[characterIndex] : nullptr);
}

void Controller::SetupCharacterSkin() {
  ChooseCharacterId();
  for (CharacterBase* c : characters)
    if (c) c->SetDisableCharacter();
  if (isMainPlayer) WearSkin(RealCharsMaterials);
  if (isMyAIPlayer) {
    const std::string& name = GetGameObject().Name();
    bool named = false;
    for (size_t i = 0; i < std::size(kAIPlayerNames); ++i) {
      if (name != kAIPlayerNames[i]) continue;
      characterIndex = engine::Random::Range(kAISkinRanges[i].first, kAISkinRanges[i].last + 1);
      named = true;
      break;
    }
    if (!named)
      Log::Warning("AI racer '" + name + "' bears none of the AI racer names; it wears skin " +
                   ToText(characterIndex));
    WearSkin(AICharsMaterials);
  }
  if (!isMainPlayer && !isMyAIPlayer) Log::Error("ERROR! NEITHER PLAYER OR AI!!");

  animator = activeCharacter ? activeCharacter->GetAnim() : nullptr;
  // A runner without skins (headless races, tests) animates the first animator below it.
  if (!animator) animator = GetGameObject().GetComponentInChildren<engine::Animator>();
  if (!animator)
    Log::Warning("racer '" + GetGameObject().Name() + "' has no animator; animation is skipped");
}

// --- Taking part in a race ---

void Controller::ShowModel(bool on) {
  if (model) model->GetGameObject().SetActive(on);
}

void Controller::SetActivePlayer() {
  isPlayerActive = true;
  ShowModel(true);
}

void Controller::DeActivePlayer() {
  isGamePlaying = false;
  isPlayerActive = false;
  if (activeCharacter) activeCharacter->SetDisableCharacter();
}

void Controller::SetPlayer(std::string_view name) {
  playerName = name;
  if (nameField) nameField->text = playerName;
}

void Controller::SetAIHardness(int level) {
  if (!aiBrain) {
    Log::Warning("ai player script is null");
    return;
  }
  aiBrain->SetAIHardnessLevel(level);
}

// --- The director's events ---

void Controller::HandleStartSearching() {
  SetupCharacterSkin();
}

void Controller::HandleLevelCreated(Level* level) {
  if (!isPlayerActive) return;
  ResetRacer();
  // Held still at the start until the race begins.
  if (rigid) {
    rigid->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    rigid->SetIsKinematic(true);
  }
  const IRaceDirector* director = IRaceDirector::Current();
  if (level && director) moveDirection = director->GetLevelStartDirection(*level);
  playerState = PlayerState::OnGround;
  PlayAnim("Idle", 0, 0);
  if (model) model->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
}

void Controller::HandleGameStarted(Level* level) {
  if (!isPlayerActive) return;
  if (rigid) {
    rigid->SetIsKinematic(false);
    rigid->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  }
  isGamePlaying = true;
  SetAnimTrigger("Start");
  const IRaceDirector* director = IRaceDirector::Current();
  if (level && director) {
    const Vector3 start = director->GetLevelStartDirection(*level);
    if (moveDirection != start) moveDirection = start;
  }
}

void Controller::ApplyRaceResult(GameMode, int place) {
  if (!isPlayerActive || isAIPlayer) return;
  if (InBonusMode() || InRecordMode()) return;
  const RacerHooks& hooks = Hooks();
  if (hooks.applyAIRaceResult) hooks.applyAIRaceResult(place);
  const IRaceDirector* director = IRaceDirector::Current();
  const int levelId = director ? director->GetCurrentLevelID() : 0;
  const auto& log = place == 1 ? hooks.gameWinEvent : hooks.gameLoseEvent;
  if (log) log(levelId);
}

void Controller::OnDestroy() {
  IRaceDirector::StartSearchingEvent.Remove(this, &Controller::HandleStartSearching);
  IRaceDirector::LevelCreatedEvent.Remove(this, &Controller::HandleLevelCreated);
  IRaceDirector::GameStartedEvent.Remove(this, &Controller::HandleGameStarted);
  IRaceDirector::GameFinishedEvent.Remove(this, &Controller::ApplyRaceResult);
}

// --- Laps ---

void Controller::OnLapFinished(LevelFinish& finish) {
  ++lapsCompleted;
  // The director applies the lap rule at once; it may eliminate or finish this runner, and a
  // finish on the ground resets it (lapsCompleted 0) before the event returns: the counter is
  // shown the lap reached, not what is left of it.
  const int reached = lapsCompleted;
  LapFinishedEvent.Raise(this);
  if (!isAIPlayer &&
      (CurrentMode() == GameMode::fixedLap || FirebaseController::ShowLapOnBR.Value())) {
    const IRaceDirector* director = IRaceDirector::Current();
    if (Hooks().setLapCount)
      Hooks().setLapCount(reached, director ? director->GetRaceLapCount() : 0);
  }
  // An eliminated runner stays where it fell.
  if (isGamePlaying && finish.IsTeleportFinish()) {
    const Vector3 target = finish.GetTeleportPosition();
    if (rigid)
      rigid->SetPosition(target);
    else
      GetTransform().SetPosition(target);
    moveDirection = finish.GetTeleportDirection();
  }
}

// --- Rank and indicators ---

bool Controller::IndicatorsEnabled() const {
  if (auto debug = Hooks().Debug()) return debug->showIndicator && !InBonusMode();
  return FirebaseController::IndicatorOn.Value() && !InBonusMode() && !InRecordMode();
}

bool Controller::EliminateNoticeEnabled() const {
  if (auto debug = Hooks().Debug()) return debug->showEliminatePlayer;
  return FirebaseController::ShowEliminatePlayer.Value();
}

void Controller::UpdateRank(int rank) {
  if (!isGamePlaying) return;  // left the race: late re-rankings are ignored
  playerRank = rank;
  const bool indicators = IndicatorsEnabled();
  if (CurrentMode() == GameMode::battleRoyale) {
    const IRaceDirector* director = IRaceDirector::Current();
    const int live = director ? director->GetLivePlayerCount() : 0;
    if (rank == 1 && indicators)
      ShowCrown();
    else if (rank == live && indicators)
      ShowSkull();
    else
      HideIndicators();
    if (rank == live && EliminateNoticeEnabled() && Hooks().setEliminatePlayer)
      Hooks().setEliminatePlayer(playerID, playerName, playerColor);
  } else {
    if (rank == 1 && indicators)
      ShowCrown();
    else
      HideIndicators();
  }
}

void Controller::ShowCrown() {
  ShowIndicators(activeCharacter, true, false);
}

void Controller::ShowSkull() {
  ShowIndicators(activeCharacter, false, true);
}

void Controller::HideIndicators() {
  ShowIndicators(activeCharacter, false, false);
}

// --- Elimination and finishing ---

void Controller::Die() {
  ResetRacer();
  ShowModel(false);
  if (dieFx) {
    dieFx->SetActive(true);
    if (auto* fx = dieFx->GetComponent<engine::ParticleSystem>()) fx->Play();
  }
  StartRoutine(HideDieEffectRoutine());
}

engine::Routine Controller::HideDieEffectRoutine() {
  co_await engine::wait::Seconds(kDieEffectTime);
  if (dieFx) dieFx->SetActive(false);
}

void Controller::FinishGame(bool won) {
  StartRoutine(FinishRunRoutine(won));
}

engine::Routine Controller::FinishRunRoutine(bool won) {
  co_await engine::wait::Until([this] { return IsOnGround(); });
  co_await engine::wait::Seconds(engine::Random::Range(kFinishWaitMin, kFinishWaitMax));
  float remaining = engine::Random::Range(kFinishSlowMin, kFinishSlowMax);
  const auto alignment = [this] {
    const Vector3 v = rigid ? rigid->Velocity() : Vector3::Zero();
    return Vector3::Dot(moveDirection.Normalized(), v.Normalized());
  };
  float aligned = alignment();
  while (remaining > 0 && aligned > 0) {
    if (rigid) rigid->SetVelocity(rigid->Velocity() * kFinishSlowFactor);
    aligned = alignment();
    remaining -= engine::Time::DeltaTime();
    co_await engine::wait::EndOfFrame();
  }
  // The reset stops this routine too; it still runs to its end, as nothing below waits.
  ResetRacer();
  if (!won) {
    SetAnimFloat("CryType", static_cast<float>(engine::Random::Range(0, 2)));
    SetAnimTrigger("Cry");
  }
}

void Controller::FinishRace(bool won) {
  if (!won) {
    ResetRacer();
    return;
  }
  if (Hooks().hideEliminateNotice) Hooks().hideEliminateNotice();
  ResetRacer();
  SetAnimFloat("DanceType",
               Hooks().animationInUse ? static_cast<float>(Hooks().animationInUse()) : 0.0f);
  SetAnimTrigger("Dance");
  // Faces the camera.
  if (model) model->SetRotation(engine::Quaternion::Euler({0, 180, 0}));
}

// --- Reset ---

void Controller::ResetAnimatorParameters() {
  SetAnimFloat("JumpType", 0);
  for (const char* flag : {"OnGround", "OnWall", "isJumped", "OnZipline", "isSliding", "OnPole",
                           "OnLadder", "OnRope", "OnSwing", "isFlipPlatform", "OnAirBoots"})
    SetAnimBool(flag, false);
  SetAnimTrigger("Finish");
}

void Controller::ResetRacer() {
  for (IDeviceControl* device : deviceControls)
    if (device) device->StopControl();
  // A move cut short must not leave a skin in motion or off its place.
  for (RootMotionManager* motion : GetGameObject().GetComponentsInChildren<RootMotionManager>(true))
    motion->ResetMotion();
  // Includes the routine that called the reset, if any: it ends at its next wait.
  StopAllRoutines();
  moveForceRoutine = {};
  ResetAnimatorParameters();
  HideIndicators();

  if (rigid) rigid->SetVelocity(Vector3::Zero());
  GetTransform().SetRotation(engine::Quaternion::Identity());
  if (model) model->SetRotation(engine::Quaternion::Euler({0, model->EulerAngles().y, 0}));

  playerState = PlayerState::OnGround;
  ResetAreaForce();

  if (activeCharacter) {
    activeCharacter->SetStepState(false);
    activeCharacter->SetSlideState(false);
  }
  if (dieFx) dieFx->SetActive(false);
  UpdatePlayerPosition();

  speedMultiplier = 1;
  lapsCompleted = 0;
  coinCount = 0;
  isGamePlaying = false;
  moveForceDisabled = false;
  doubleJumped = false;
  wallDirectionUpdate = false;
  canInteraction = true;
}
