// The remote switch against a real HTTP server on loopback: every kind of answer, what it does
// to the adverts and to the saved "CHECKED_STs", and that a passed switch is never asked again.
#include "game/AdsStateController.h"

#include "ServicesFixture.h"
#include "engine/services/LoopbackHttpServer.h"

using engine::Prefs;
using testing_support::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace {

constexpr float kShortTimeout = 0.2f;  // s; the time-out case waits this long

struct AdsStateTest : ServicesFixture {
  AdsStateController* AddSwitch(const std::string& link) {
    auto* s = scene->CreateGameObject("adsState")->AddComponent<AdsStateController>();
    s->stateLink = link;
    s->requestTimeoutSeconds = kShortTimeout;
    return s;
  }

  // One launch: the advert controller, then the switch, run until the switch has its answer.
  void Launch(const std::string& link) {
    AddAdsController();
    AdsStateController* s = AddSwitch(link);
    scene->Step();  // its start call sends the request
    ASSERT_TRUE(StepUntil([&] { return !s->Fetching(); }));
    scene->Step();
  }
  bool Checked() const { return Prefs::HasKey(AdsController::PREF_HAS_CHECKED_ADS_STATE); }
};

TEST_F(AdsStateTest, EachAnswerSetsTheAdvertsAndTheSavedFlag) {
  struct Case {
    const char* what;
    Reply reply;
    bool adsOn;
  };
  const Case cases[] = {
      {"true", {200, "true"}, true},
      {"True", {200, "True"}, true},
      {"TRUE", {200, "TRUE"}, true},
      {"false", {200, "false"}, false},
      {"true and a line break", {200, "true\n"}, false},
      {"spaced true", {200, " true"}, false},
      {"empty", {200, ""}, false},
      {"server error", {500, "true"}, true},
      {"not found", {404, "false"}, true},
      {"time-out", LoopbackHttpServer::Hanging(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    Prefs::DeleteAll();
    ads->initCount = 0;
    LoopbackHttpServer server(c.reply);
    ASSERT_TRUE(server.Ok());
    Launch(server.Url());
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(AdsController::AdsEnabled.Value(), c.adsOn);
    EXPECT_EQ(Checked(), c.adsOn);
    EXPECT_EQ(Prefs::GetInt(AdsController::PREF_HAS_CHECKED_ADS_STATE), c.adsOn ? 1 : 0);
    EXPECT_EQ(ads->initCount, c.adsOn ? 1 : 0);
  }
}

TEST_F(AdsStateTest, UnreachableOrMissingAddressTurnsAdvertsOn) {
  struct Case {
    const char* what;
    std::string link;
    const char* logged;
    bool remembered;  // an unset address is nobody's answer: the next launch asks again
  };
  const Case cases[] = {
      {"refused",
       "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/ads.txt",
       "ads state request failed (network error", true},
      {"unset", "", "ads state link is not set", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    Prefs::DeleteAll();
    engine::LogCapture log;
    Launch(c.link);
    EXPECT_TRUE(AdsController::AdsEnabled.Value());
    EXPECT_EQ(Checked(), c.remembered);
    EXPECT_TRUE(log.ContainsSubstring(c.logged));
  }
}

TEST_F(AdsStateTest, PassedSwitchIsNotAskedAgainOnTheNextLaunch) {
  LoopbackHttpServer server(Reply{200, "true"});
  Launch(server.Url());
  ASSERT_EQ(server.Requests(), 1);

  Relaunch();
  ads->initCount = 0;
  AdsController* controller = AddAdsController();
  EXPECT_TRUE(AdsController::AdsEnabled.Value());  // on from creation
  EXPECT_EQ(ads->initCount, 1);
  AdsStateController* s = AddSwitch(server.Url());
  scene->Step(3);
  EXPECT_FALSE(s->Fetching());
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(AdsController::instance.Get(), controller);
}

TEST_F(AdsStateTest, RefusingAnswerIsAskedAgainOnTheNextLaunch) {
  LoopbackHttpServer server(Reply{200, "no"});
  Launch(server.Url());
  EXPECT_FALSE(AdsController::AdsEnabled.Value());
  Relaunch();
  Launch(server.Url());
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_FALSE(Checked());
}

TEST_F(AdsStateTest, TestModeSkipsTheRequest) {
  LoopbackHttpServer server(Reply{200, "false"});
  AddAdsController(/*testing=*/true);
  AdsStateController* s = AddSwitch(server.Url());
  scene->Step(3);
  EXPECT_FALSE(s->Fetching());
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_TRUE(AdsController::AdsEnabled.Value());
}

}  // namespace
