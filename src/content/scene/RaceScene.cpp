/*
 * Assembles the whole race scene in code and supplies the small components that run it without a
 * person at the controls. BuildRaceScene creates the services, the director, the racers, the
 * camera, the coins, the textures and the interface in an order where later steps use pointers
 * made by earlier ones, and returns those pointers in a RaceScene. Racer 0 is the player, driven
 * by Autopilot or by ScriptedTaps; the others get an AI component. The components follow the race
 * through GameManager's shared events, subscribing as they start and unsubscribing when destroyed.
 * StepThroughLoading then runs frames until the loading event arrives.
 */
#include "content/scene/RaceScene.h"

#include <algorithm>
#include <array>
#include <utility>

#include "content/interface/PlayerColor.h"
#include "content/maps/DemoMaps.h"
#include "content/maps/LevelLook.h"
#include "content/maps/WorldRecords.h"
#include "content/scene/RacerIcons.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/AILevels.h"
#include "game/AIPlayerNew.h"
#include "game/AdsController.h"
#include "game/AdsStateController.h"
#include "game/AiSkinManager.h"
#include "game/AnalyticsManager.h"
#include "game/Coin.h"
#include "game/CoinTemplate.h"
#include "game/CountdownTemplate.h"
#include "game/Level.h"
#include "game/QuarnFBAnalyticsManager.h"
#include "game/QuarnRatingController.h"
#include "game/RaceInterfaceHooks.h"
#include "game/RankingListTemplate.h"
#include "race/CharacterBase.h"
#include "race/PlayerStats.h"
#include "race/RacerTemplate.h"
#include "race/RootMotionManager.h"
#include "race/SwingControl.h"
#include "ui/LanguageFont.h"
#include "ui/MultiLanguageControl.h"
#include "ui/TouchManager.h"

namespace content {
namespace {

using engine::GameObject;

constexpr int kPickupEffects = 3;

// The skins every racer carries, in the store's order; the AI draws reach index 5.
constexpr std::array<const char*, 6> kSkinNames = {"Runner", "Ninja",  "Robot",
                                                   "Fox",    "Knight", "Diver"};
// No orange: that is the player's colour on the track.
constexpr std::array<const char*, 10> kColorTextures = {"red",  "cyan", "yellow", "lime", "green",
                                                        "teal", "blue", "purple", "pink", "white"};
constexpr std::array<const char*, 4> kSpecialTextures = {"stripes", "stars", "camo", "flames"};

// The parent must exist, as it is dereferenced unchecked; Effect below is the helper that accepts
// null, for effects that belong to no object.
GameObject* Child(engine::Scene& s, const std::string& name, GameObject* parent) {
  return s.CreateGameObject(name, &parent->GetTransform());
}

// Where the countdown's words stand before the race camera.
constexpr engine::Vector3 kCountdownBeforeCamera{0, 0.5f, 10};

engine::ParticleSystem* Effect(engine::Scene& s, const std::string& name, GameObject* parent) {
  return BuildOneShotEffect(s, name, parent ? &parent->GetTransform() : nullptr);
}

// One skin model with its animator, icons and mesh.
CharacterBase* AddSkin(engine::Scene& s, GameObject* model, int id,
                       const engine::AnimatorControllerRef& controller, bool record) {
  // The id indexes kSkinNames directly, so it has to stay within 0 to 5; the loop in AddRacer
  // keeps to the array's size.
  GameObject* go = Child(s, kSkinNames[id], model);
  auto* animator = go->AddComponent<engine::Animator>(controller);
  animator->SetRecordCalls(record);
  Child(s, "mesh", go)->AddComponent<engine::SkinnedMeshRenderer>();
  auto* skin = go->AddComponent<CharacterBase>();
  go->AddComponent<RootMotionManager>();
  skin->id = id;
  skin->crown = AddCrown(s, go);
  skin->skull = AddSkull(s, go);
  skin->stepFx = Child(s, "stepFx", go);
  skin->slideFx = Child(s, "slideFx", go);
  skin->rankField = Child(s, "rank", Child(s, "icons", go))->AddComponent<engine::TextMesh>();
  return skin;
}

Controller* AddRacer(engine::Scene& s, int index, const RaceSceneSettings& settings,
                     const engine::AnimatorControllerRef& animator,
                     std::vector<engine::MaterialPtr>& aiMaterials) {
  // Index 0 alone is the player. The choice of driver, the material list and the name colour all
  // hang on this flag, and RaceSceneRules relies on the same place when it names players[0].
  const bool player = index == 0;
  const std::string name = RacerObjectName(index);
  GameObject* go = s.CreateGameObject(name);
  go->SetLayer(kRunnerLayer);
  go->GetTransform().SetPosition({0, 1, 0});
  // Has to come before the swing settings: the SwingControl is fetched from the object and used
  // without a null check.
  AddRacerBody(*go, kGroundLayer);
  // Timed spins that end as the pendulum reaches the release side.
  auto* swing = go->GetComponent<SwingControl>();
  swing->useNewAnimation = true;
  swing->spinCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  // Each racer gets exactly one driver. With the autopilot on, settings.taps is ignored.
  if (!player) {
    go->AddComponent<AIPlayerNew>();
  } else if (settings.autopilot) {
    go->AddComponent<Autopilot>();
  } else {
    go->AddComponent<ScriptedTaps>()->times = settings.taps;
  }
  // The model comes first: the racer takes its first child as the model.
  GameObject* model = Child(s, "model", go);
  auto* c = go->AddComponent<Controller>();
  c->groundLayerMask = engine::LayerMask::Of(kGroundLayer);
  c->isMainPlayer = player;
  c->isMyAIPlayer = !player;
  c->playerName = name;
  for (int id = 0; id < static_cast<int>(kSkinNames.size()); ++id) {
    c->characters.push_back(AddSkin(s, model, id, animator, settings.recordAnimatorCalls));
    // Every racer has its own material for each skin, so recolouring one runner leaves the rest
    // alone. The computer racers' materials are also gathered across racers for the skin manager:
    // 5 racers give 4 x 6 = 24. The player's stay out of that list, so the skin manager is not
    // handed them.
    auto material = engine::MakeMaterial(name + " " + kSkinNames[id]);
    if (player) {
      c->RealCharsMaterials.push_back(material);
    } else {
      c->AICharsMaterials.push_back(material);
      aiMaterials.push_back(material);
    }
  }
  c->nameField = Child(s, "name", go)->AddComponent<engine::TextMesh>();
  if (player) c->nameField->color = kPlayerLabelColor;
  c->dieFx = &Effect(s, "dieFx", go)->GetGameObject();
  return c;
}

// The type is captured by value because the prefab keeps the builder and runs it after this
// function has returned.
engine::PrefabRef CoinPrefab(CoinType type) {
  return engine::MakePrefab("Coin",
                            [type](engine::Scene& s) { return BuildCoin(s, type, kDeviceLayer); });
}

}  // namespace

// --- Autopilot ---

void Autopilot::Start() {
  controller = GetComponent<Controller>();
  brain = GetGameObject().AddComponent<AIPlayerNew>();
  // The hardness is read again at each level's creation, so a changed AI level reaches the brain
  // without rebuilding the scene.
  GameManager::LevelCreatedEvent.Add(this, &Autopilot::TakeHardness);
}

void Autopilot::TakeHardness(Level*) {
  if (brain) brain->SetAIHardnessLevel(AILevels::Instance().CurrentAILevel());
}

// The brain is stepped from here, and only while the racer's isGamePlaying is set, so it makes no
// moves before that.
void Autopilot::Update() {
  if (brain && controller && controller->isGamePlaying) brain->MyUpdate();
}

void Autopilot::OnDestroy() {
  // The event is static and holds this pointer; left subscribed, it would call a destroyed
  // component at the next level.
  GameManager::LevelCreatedEvent.Remove(this, &Autopilot::TakeHardness);
}

// --- ScriptedTaps ---

void ScriptedTaps::Start() {
  GameManager::GameStartedEvent.Add(this, &ScriptedTaps::OnGameStarted);
}

// Restarts the clock and the list together, so every race replays the taps from the first one.
// Until this runs, a negative raceStart keeps Update idle.
void ScriptedTaps::OnGameStarted(Level*) {
  raceStart = engine::Time::Now();
  next = 0;
}

void ScriptedTaps::Update() {
  if (pressed) {
    // A tap is one frame down; the next may come a frame later.
    engine::Input::SimulatePointerUp();
    pressed = false;
    return;
  }
  // Only the entry at next is looked at, so the times must be ascending; an earlier time placed
  // after a later one fires late.
  if (raceStart < 0 || next >= times.size()) return;
  // Half a frame of tolerance picks the frame nearest the wanted time and absorbs float rounding.
  // If a frame were 0.02 s, a tap at 1.00 would wait at 0.98 (0.99 < 1.00) and fire at 0.99999.
  // Since a press and its release take a frame each, a tap due one frame after another goes down a
  // frame late.
  if (engine::Time::Now() - raceStart + 0.5f * kFrameTime < times[next]) return;
  engine::Input::SimulatePointerDown(kTapPoint);
  pressed = true;
  ++next;
}

void ScriptedTaps::OnDestroy() {
  GameManager::GameStartedEvent.Remove(this, &ScriptedTaps::OnGameStarted);
  // The simulated pointer is shared state, so a tap cut short here would otherwise stay held down
  // after this component is gone.
  if (pressed) engine::Input::SimulatePointerUp();
}

// --- RaceSceneRules ---

void RaceSceneRules::Awake() {
  GameManager::StartSearchingEvent.Add(this, &RaceSceneRules::OnStartSearching);
  GameManager::LevelCreatedEvent.Add(this, &RaceSceneRules::OnLevelCreated);
}

void RaceSceneRules::OnDestroy() {
  GameManager::StartSearchingEvent.Remove(this, &RaceSceneRules::OnStartSearching);
  GameManager::LevelCreatedEvent.Remove(this, &RaceSceneRules::OnLevelCreated);
}

void RaceSceneRules::OnStartSearching() {
  GameManager* director = GameManager::Instance.Get();
  if (!director || racerCountOverride <= 0 || director->players.empty()) return;
  // Replaces the director's count, capped at the racers that exist: an override of 8 with 5
  // players gives 5. Zero or less leaves the director's own number.
  director->activePlayerCount =
      std::min(racerCountOverride, static_cast<int>(director->players.size()));
}

void RaceSceneRules::OnLevelCreated(Level*) {
  GameManager* director = GameManager::Instance.Get();
  if (director && director->IsInBonusMode() && !director->players.empty())
    director->players[0]->SetPlayer(director->GetPlayerName());
}

// --- The scene ---

void UseRaceFrames(engine::Scene& scene) {
  // The three settings belong together: one physics step per frame, each as long as the frame,
  // keeps physics and game time level. Changing one alone would make them drift apart.
  scene.Settings().frameTime = kFrameTime;
  scene.Settings().physicsStepsPerFrame = 1;
  engine::Time::SetFixedDeltaTime(kFrameTime);
}

RaceScene BuildRaceScene(engine::Scene& scene, const RaceSceneSettings& settings) {
  RaceScene out;
  // Runners pass through one another instead of colliding.
  engine::Physics::IgnoreLayerCollision(kRunnerLayer, kRunnerLayer);
  engine::Scene::BuildScope build(scene);

  out.waits = scene.CreateGameObject("waits")->AddComponent<BasicCoroutineHandler>();
  // The services that live across scene loads: adverts and their remote switch (which asks
  // RR_ADS_STATE_URL until it has once passed), analytics and the rating prompt.
  out.ads = scene.CreateGameObject("ads")->AddComponent<AdsController>();
  out.adsState = scene.CreateGameObject("adsState")->AddComponent<AdsStateController>();
  scene.CreateGameObject("analytics")->AddComponent<AnalyticsManager>();
  scene.CreateGameObject("socialAnalytics")->AddComponent<QuarnFBAnalyticsManager>();
  scene.CreateGameObject("rating")->AddComponent<QuarnRatingController>();

  GameManager* director = scene.CreateGameObject("director")->AddComponent<GameManager>();
  out.director = director;
  director->levels = BuildDemoMaps();
  director->worldRecord = &DemoWorldRecords();
  director->lightSource = scene.CreateGameObject("sun")->AddComponent<engine::Light>();
  AddCountdown(scene, *director);
  director->finishFx = Effect(scene, "finishFx", nullptr);

  const auto animator = RacerAnimatorController();
  std::vector<engine::MaterialPtr> aiMaterials;
  // At least the player is always built, since the camera takes racers.front(). Both lists are
  // filled in the same order, so an index means the same racer in each.
  for (int i = 0; i < std::max(1, settings.racerCount); ++i) {
    Controller* racer = AddRacer(scene, i, settings, animator, aiMaterials);
    out.racers.push_back(racer);
    director->players.push_back(racer);
  }

  out.ranking = BuildRankingList(scene);

  GameObject* cam = scene.CreateGameObject("camera");
  cam->SetTag("MainCamera");
  auto* touch = scene.CreateGameObject("touch")->AddComponent<GameUI::Tools::TouchManager>();
  touch->touchEventCamera = cam->AddComponent<engine::Camera>();
  out.camera = cam->AddComponent<CameraFollower>();
  out.camera->player = out.racers.front();
  // The countdown's words stand before the race camera, so they show all through its fly-in.
  engine::Transform& countdown = director->countDownImage->GetTransform();
  countdown.SetParent(&cam->GetTransform(), false);
  countdown.SetLocalPosition(kCountdownBeforeCamera);

  out.coins = scene.CreateGameObject("coins")->AddComponent<CoinManager>();
  for (CoinType type : {CoinType::type1, CoinType::type2})
    out.coins->coinTemplates.push_back({type, CoinPrefab(type)});
  for (int i = 0; i < kPickupEffects; ++i)
    out.coins->coinCollectedParticles.push_back(
        Effect(scene, "pickupFx" + std::to_string(i), nullptr));

  out.aiSkins = scene.CreateGameObject("aiSkins")->AddComponent<AiSkinManager>();
  // A texture of each kind for every computer racer's material, so none is worn twice: past the
  // named ones come numbered shades ("red 2", ...). Each material takes one draw either way.
  const size_t materials = aiMaterials.size();
  // The count above is taken first because the move leaves this vector with no dependable size.
  out.aiSkins->aiMaterials = std::move(aiMaterials);
  // Makes as many textures as there are materials, or as there are names if that is more. With the
  // 4 special names, index 9 gives "stars 3": 9 % 4 = 1 picks the name and 9 / 4 + 1 = 3 the
  // number.
  const auto addTextures = [materials](const auto& names, std::vector<engine::TexturePtr>& out) {
    for (size_t i = 0; i < std::max(materials, names.size()); ++i) {
      std::string name = names[i % names.size()];
      if (i >= names.size()) name += " " + std::to_string(i / names.size() + 1);
      out.push_back(engine::MakeTexture(name));
    }
  };
  addTextures(kColorTextures, out.aiSkins->colors);
  addTextures(kSpecialTextures, out.aiSkins->skins);

  out.language =
      scene.CreateGameObject("multiLanguage")->AddComponent<GameUI::MultiLanguageControl>();
  out.language->allFonts = GameUI::DefaultLanguageFonts();
  out.themes = BuildThemeManager(scene);
  out.rules = scene.CreateGameObject("rules")->AddComponent<RaceSceneRules>();
  out.ui = BuildInterface(scene, out.racers);
  // The ranking list is seen with the race's panel only.
  auto* rankingShown = out.ranking->GetGameObject().AddComponent<ShownWithPanel>();
  rankingShown->panel = &out.ui.gamePlay->GetGameObject();
  rankingShown->Follow();
  BindInterfaceTexts(*out.language, out.ui);
  // The result holds plain pointers to objects the scene owns, so it must not be used after the
  // scene is gone.
  return out;
}

bool StepThroughLoading(engine::Scene& scene, const std::function<void()>& afterFrame,
                        int maxFrames) {
  bool finished = false;
  // The handler writes to a local by reference, so it must be removed before returning. An event
  // raised before this call goes unseen, and the loop then runs to maxFrames and returns false.
  const engine::SubscriptionId id = GameManager::LoadingFinishedEvent.Add([&] { finished = true; });
  // The frame that finishes loading still gets its afterFrame call; the flag is tested only before
  // the next step. A maxFrames of 0 steps nothing and returns false.
  for (int i = 0; i < maxFrames && !finished; ++i) {
    scene.Step();
    if (afterFrame) afterFrame();
  }
  GameManager::LoadingFinishedEvent.Remove(id);
  return finished;
}

}  // namespace content
