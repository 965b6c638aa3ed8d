// The ad network the game shows interstitial, rewarded and banner adverts through. No real
// network is linked: the default implementation logs every call and has no advert ready, as on
// a device without the network; ScriptedAdNetwork plays one in tests.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a shown advert ended, as the network reports it.
enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };
enum class BannerPosition { BottomCenter, TopCenter };

const char* ToString(AdShowResult result);

// Receives the network's reports; calls arrive on the frame loop thread.
class IAdListener {
 public:
  virtual ~IAdListener() = default;
  virtual void OnAdsReady(const std::string& placement) = 0;
  virtual void OnAdsDidError(const std::string& message) = 0;
  virtual void OnAdsDidStart(const std::string& placement) = 0;
  virtual void OnAdsDidFinish(const std::string& placement, AdShowResult result) = 0;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void AddListener(IAdListener* listener) = 0;
  virtual void RemoveListener(IAdListener* listener) = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placement) = 0;
  virtual bool IsReady() = 0;  // the network's default placement
  virtual void Load(const std::string& placement) = 0;
  virtual void Show(const std::string& placement) = 0;
  virtual void Show() = 0;  // the network's default placement
  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placement) = 0;
};

// A device without the network: nothing is ever ready, nothing is shown.
class LoggingAdNetwork : public IAdNetwork {
 public:
  void AddListener(IAdListener*) override {}
  void RemoveListener(IAdListener*) override {}
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) override;
  bool IsReady() override;
  void Load(const std::string& placement) override;
  void Show(const std::string& placement) override;
  void Show() override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner(const std::string& placement) override;
};

// An ad network driven by a test: which placements are ready, and how a shown advert ends
// (at once with autoResult, or later with Finish). Every call is recorded.
class ScriptedAdNetwork : public IAdNetwork {
 public:
  std::string defaultPlacement = "video";
  std::set<std::string> ready;             // placements that can be shown
  std::optional<AdShowResult> autoResult;  // ends each shown advert at once with this
  bool loadMakesReady = false;             // Load(p) makes p ready
  bool showConsumes = true;                // a shown placement is no longer ready

  std::vector<std::string> calls;  // "init <id> <test>", "load <p>", "show <p>", "banner <p>"
  std::vector<std::string> shown;  // placements shown, in order
  std::vector<std::string> loads;  // placements asked to load, in order
  std::string gameId;
  bool testMode = false;
  int initCount = 0;
  bool bannerShown = false;
  std::optional<BannerPosition> bannerPosition;
  std::optional<std::string> showing;  // shown and not yet ended

  // Ends the advert on screen with the result and tells the listeners; false if none shows.
  bool Finish(AdShowResult result);
  void ReportError(const std::string& message);
  void MakeReady(const std::string& placement);
  int ShowCount(std::string_view placement) const;

  void AddListener(IAdListener* listener) override;
  void RemoveListener(IAdListener* listener) override;
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) override;
  bool IsReady() override { return IsReady(defaultPlacement); }
  void Load(const std::string& placement) override;
  void Show(const std::string& placement) override;
  void Show() override { Show(defaultPlacement); }
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner(const std::string& placement) override;

 private:
  std::vector<IAdListener*> listeners_;
};

}  // namespace engine
