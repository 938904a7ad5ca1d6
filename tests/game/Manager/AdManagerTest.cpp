/*
 * Drives the ad manager through a simulated ad service and judges it by the log lines it writes,
 * the service's record of requests and the ads the manager holds. The fixture sets default timings
 * and rewards in a configuration, which a test may alter before Build hands it to the service and
 * assembles the component from JSON. Load then starts the scene, and the Run helpers tick the
 * engine so that the service's delayed answers arrive. The order matters: configure, load, run
 * frames, then assert, usually clearing the log in between so that an expectation covers one step.
 */
#include "Manager/AdManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdsConfiguration.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"

namespace {

using engine::AdsConfiguration;
using engine::AdUnitBehaviour;
using engine::LogLevel;
using Lines = std::vector<std::string>;

// At this frame length the latencies are whole frame counts: 0.25 s is 15 frames, 0.5 s is 30 and
// 2 s is 120. The frame-exact expectations below rest on that, so changing one of these values
// shifts them.
constexpr float DT = 1.0f / 60.0f;
constexpr float INIT_LATENCY = 0.25f;
constexpr float LOAD_LATENCY = 0.5f;
constexpr float SHOW_DURATION = 2.0f;
const engine::AdError NETWORK_ERROR{2, "engine.ads", "Network error."};

// The editor data of an ad manager: switches, the account's units and the built-in test units.
engine::Json AdManagerData(bool adsEnabled, bool testAdsEnabled) {
    // The "type" text must match the name registered in the fixture's constructor. Account and
    // test units carry different ids, so an assertion can tell which set was taken.
    return {{"type", "AdManager"},
            {"ADSEnabled", adsEnabled},
            {"TestAdsEnabled", testAdsEnabled},
            {"bannerID", "banner"},
            {"interstitialID", "interstitial"},
            {"rewardVideoID", "rewarded"},
            {"_testBannerID", "test-banner"},
            {"_testInterstitialID", "test-interstitial"},
            {"_testRewardVideoID", "test-rewarded"}};
}

// One ad manager built from editor data, and the simulated service it talks to.
class AdManagerTest : public ::testing::Test {
protected:
    // Runs for each test before its body, so a test overrides just what it cares about. The
    // registration has to come before Build, which names the component in its JSON.
    AdManagerTest() {
        engine::SceneAssembler::RegisterComponent<AdManager>("AdManager");
        configuration.InitializationLatency = INIT_LATENCY;
        configuration.DefaultBehaviour.LoadLatency = LOAD_LATENCY;
        configuration.DefaultBehaviour.ShowDuration = SHOW_DURATION;
        // These two values reappear in expected log lines, as "paid 1200 USD." and "Type: coins,
        // amount: 5.".
        configuration.DefaultBehaviour.Revenue = {1200, "USD"};
        configuration.DefaultBehaviour.GrantedReward = {"coins", 5.0};
    }

    // Builds the ad manager with the service as configured so far; nothing runs yet.
    AdManager& Build(bool adsEnabled, bool testAdsEnabled = false, const std::string& name = "Ads") {
        // The service gets the configuration here, so changes to it belong before the call to
        // Build or Load.
        ads.Configure(configuration);
        const engine::Json object = {{"name", name},
                                     {"components", engine::Json::array({AdManagerData(adsEnabled, testAdsEnabled)})}};
        return *engine::SceneAssembler::BuildTree(scene, object, "Arena.json", nullptr).GetComponent<AdManager>();
    }
    // Loading runs no frame. The manager's first request to the service comes with the first tick
    // afterwards.
    AdManager& Load(bool adsEnabled, bool testAdsEnabled = false) {
        AdManager& manager = Build(adsEnabled, testAdsEnabled);
        scene.Load();
        return manager;
    }
    // The start frame, then until the service has initialised and answered the two loads.
    void RunUntilLoaded() { RunFor(DT + INIT_LATENCY + LOAD_LATENCY); }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(DT);
    }
    // Rounds to the nearest frame, since a float quotient such as 0.25 / DT may land just under 15
    // and truncation would then lose a frame.
    void RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / DT))); }
    // Empties the log as it reads it, so the next expectation sees just the lines written since.
    Lines TakeLines() {
        Lines lines = log.Lines();
        log.Clear();
        return lines;
    }
    // Lists the unit ids of the matching records in the order they were recorded. Comparing with a
    // single-element list therefore also proves that the thing happened exactly once.
    Lines Activity(engine::AdActivityKind kind, engine::AdFormat format) const {
        Lines units;
        for (const auto& activity : ads.Activity())
            if (activity.Kind == kind && activity.Format == format) units.push_back(activity.AdUnitId);
        return units;
    }

    // Members are built in this order and destroyed in reverse: the capture stands before the
    // engine exists and outlasts it, and the scene reference needs the engine first.
    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::MobileAds& ads = engine::MobileAds::Current();
    AdsConfiguration configuration;
};

// --- creation: the test switch ---

struct IdCase {
    std::string Name;
    bool TestAdsEnabled;
    Lines Log;
    Lines Ids;  // banner, interstitial, rewarded
};
// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// when a case fails.
void PrintTo(const IdCase& c, std::ostream* out) { *out << c.Name; }

class AdManagerTestSwitch : public AdManagerTest, public ::testing::WithParamInterface<IdCase> {};

// Ads are off in both cases, which shows that the choice of units doesn't depend on that switch.
// No frame runs, so the choice is complete once Load returns.
TEST_P(AdManagerTestSwitch, ChoosesTheAdUnitsWhenCreated) {
    AdManager& manager = Load(false, GetParam().TestAdsEnabled);
    EXPECT_EQ(TakeLines(), GetParam().Log);
    EXPECT_EQ((Lines{manager.bannerID, manager.interstitialID, manager.rewardVideoID}), GetParam().Ids);
    EXPECT_EQ(Singleton<AdManager>::Instance(), &manager);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerTestSwitch,
    ::testing::Values(IdCase{"Off", false, {}, {"banner", "interstitial", "rewarded"}},
                      IdCase{"On", true, {"TEST ADS ENABLES USING TEST IDS"},
                             {"test-banner", "test-interstitial", "test-rewarded"}}),
    [](const auto& info) { return info.param.Name; });

// The log line appears twice because the second manager swaps its ids before it gives way. The
// first one built stays the singleton, and the second is marked destroyed without a frame having
// run.
TEST_F(AdManagerTest, ADuplicateTakesTheTestUnitsTooAndRemovesItself) {
    AdManager& first = Build(false, true, "Ads");
    AdManager& duplicate = Build(false, true, "MoreAds");
    scene.Load();
    EXPECT_EQ(TakeLines(), (Lines{"TEST ADS ENABLES USING TEST IDS", "TEST ADS ENABLES USING TEST IDS"}));
    EXPECT_EQ(duplicate.interstitialID, "test-interstitial");
    EXPECT_TRUE(duplicate.IsDestroyed());
    EXPECT_EQ(Singleton<AdManager>::Instance(), &first);
}

TEST_F(AdManagerTest, TestAdsLoadFromTheTestUnits) {
    // Tells the service which units are test units; the IsTestAd check at the end relies on it.
    configuration.TestAdUnitIds = {"test-banner", "test-interstitial", "test-rewarded"};
    AdManager& manager = Load(true, true);
    RunUntilLoaded();
    EXPECT_EQ(Activity(engine::AdActivityKind::LoadRequested, engine::AdFormat::Banner), Lines{"test-banner"});
    EXPECT_EQ(Activity(engine::AdActivityKind::LoadRequested, engine::AdFormat::Interstitial),
              Lines{"test-interstitial"});
    ASSERT_TRUE(manager.InterstitialAd());
    EXPECT_TRUE(manager.InterstitialAd()->GetResponseInfo()->IsTestAd);
}

// --- start: ads off and on ---

TEST_F(AdManagerTest, AdsOffCallsNoSdkAndEveryRequestFindsNothing) {
    AdManager& manager = Load(false);
    // 180 frames, far more than the 46 that initialising and loading take, so a late call to the
    // service would show up in the record.
    RunFor(3.0f);
    manager.ShowAdInterstitial();
    manager.ShowAdInterstitial();
    EXPECT_TRUE(ads.Activity().empty());
    EXPECT_EQ(ads.PendingCallbacks(), 0u);
    EXPECT_FALSE(manager.BannerView());
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"Interstitial ad is not ready yet.", "Interstitial ad is not ready yet."}));
    EXPECT_TRUE(log.Lines(LogLevel::Info).empty());
}

TEST_F(AdManagerTest, AdsOnInitialisesThenLoadsTheBannerAndTheInterstitial) {
    AdManager& manager = Load(true);
    EXPECT_TRUE(ads.Activity().empty());  // nothing before start
    RunFrames(1);
    EXPECT_EQ(ads.ActivityLines(), Lines{"Initialize"});
    // Fourteen frames on top of the first make 15, one short of the service's answer. The 16th
    // brings it, and the manager asks for both loads within that same frame.
    RunFor(INIT_LATENCY - DT);
    EXPECT_EQ(TakeLines(), Lines{});
    RunFrames(1);
    EXPECT_EQ(TakeLines(), (Lines{"Creating banner view", "Loading banner ad.", "Loading the interstitial ad."}));
    EXPECT_FALSE(manager.InterstitialAd());

    // The load latency counts from the frame that asked for the loads, so both answers are in
    // after 30 more frames, the 46th in all.
    RunFor(LOAD_LATENCY);
    ASSERT_TRUE(manager.InterstitialAd());
    EXPECT_EQ(TakeLines(), (Lines{"Interstitial ad loaded with response : " +
                                      manager.InterstitialAd()->GetResponseInfo()->ToString(),
                                  "Interstitial Ads Callback Resgister"}));
    // The banner shows itself at the bottom across the whole screen.
    ASSERT_TRUE(manager.BannerView());
    EXPECT_EQ(ads.VisibleBanners(), (std::vector<const engine::BannerView*>{manager.BannerView()}));
    EXPECT_EQ(manager.BannerView()->Position(), engine::AdPosition::Bottom);
    EXPECT_EQ(manager.BannerView()->Size().Width, configuration.ScreenWidth);
    EXPECT_EQ(manager.BannerView()->AdUnitId(), "banner");
}

TEST_F(AdManagerTest, AManagerGoneBeforeTheServiceAnswersGetsNothing) {
    AdManager& manager = Load(true);
    RunFrames(1);
    // The initialisation request is already out at this point. The service still completes it, as
    // the "Initialized" record shows, but the callback must not reach the destroyed manager: no
    // load is requested and no line is written.
    scene.Destroy(manager.GetGameObject());
    RunUntilLoaded();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ads.ActivityLines(), (Lines{"Initialize", "Initialized"}));
}

// --- the interstitial ---

TEST_F(AdManagerTest, ARequestBeforeTheLoadFindsNothingAndALaterOneShowsTheAd) {
    AdManager& manager = Load(true);
    // Sixteen frames: the load has just been requested and its answer is still 30 frames away.
    RunFor(INIT_LATENCY + DT);
    log.Clear();
    manager.ShowAdInterstitial();
    EXPECT_EQ(TakeLines(), Lines{"Interstitial ad is not ready yet."});

    RunFor(LOAD_LATENCY);
    log.Clear();
    manager.ShowAdInterstitial();
    EXPECT_EQ(TakeLines(), Lines{"Showing interstitial ad."});
    // The show call itself writes one line. The service's callbacks for opening, impression and
    // payment arrive with the next frame, in this order.
    RunFrames(1);
    EXPECT_EQ(TakeLines(), (Lines{"Interstitial ad full screen content opened.",
                                  "Interstitial ad recorded an impression.", "Interstitial ad paid 1200 USD."}));
    RunFor(SHOW_DURATION);
    EXPECT_EQ(TakeLines(), Lines{"Interstitial ad full screen content closed."});
}

// An interstitial is loaded once, at start, and a showing uses it up. Neither its closing nor a
// later request that finds nothing starts another load, so the service's record still holds a
// single request at the end.
TEST_F(AdManagerTest, AfterOneShowingNoFurtherInterstitialLoads) {
    AdManager& manager = Load(true);
    RunUntilLoaded();
    manager.ShowAdInterstitial();
    RunFor(SHOW_DURATION + 1.0f);
    log.Clear();

    manager.ShowAdInterstitial();
    RunFor(3.0f);
    manager.ShowAdInterstitial();
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{"Interstitial ad is not ready yet.", "Interstitial ad is not ready yet."}));
    EXPECT_EQ(Activity(engine::AdActivityKind::LoadRequested, engine::AdFormat::Interstitial), Lines{"interstitial"});
    // The counter includes requests that found no ad: one showing and two misses make 3.
    EXPECT_EQ(manager.ShowAdInterstitialRequests(), 3);
}

TEST_F(AdManagerTest, AClickOnTheInterstitialIsLogged) {
    configuration.DefaultBehaviour.ViewerClicks = true;
    AdManager& manager = Load(true);
    RunUntilLoaded();
    manager.ShowAdInterstitial();
    RunFrames(1);
    EXPECT_EQ(log.Lines().back(), "Interstitial ad was clicked.");
}

TEST_F(AdManagerTest, AFailureToOpenIsAnErrorLineAndNothingFollows) {
    const engine::AdError displayError{4, "engine.ads", "Display failed."};
    // An entry for a unit replaces the default behaviour for it, so it starts as a copy. The load
    // then succeeds with the usual latency and just the opening fails.
    configuration.AdUnits["interstitial"] = configuration.DefaultBehaviour;
    configuration.AdUnits["interstitial"].ShowError = displayError;
    AdManager& manager = Load(true);
    RunUntilLoaded();
    log.Clear();
    manager.ShowAdInterstitial();
    RunFor(SHOW_DURATION + 1.0f);
    EXPECT_EQ(log.Lines(), (Lines{"Showing interstitial ad.",
                                  "Interstitial ad failed to open full screen content with error : " +
                                      displayError.ToString()}));
    // Of the two lines above, the failure alone is logged as an error.
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

struct LoadFailureCase {
    std::string Name;
    AdUnitBehaviour Behaviour;
    bool WithErrorText;  // the line ends with the error's text
};
void PrintTo(const LoadFailureCase& c, std::ostream* out) { *out << c.Name; }

class AdManagerLoadFailure : public AdManagerTest, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(AdManagerLoadFailure, IsOneErrorLineAndNothingIsHeldOrRetried) {
    AdUnitBehaviour behaviour = GetParam().Behaviour;
    // The cases below name just the fault and leave the latency at its own default. Setting it
    // here makes the answer fall within RunUntilLoaded.
    behaviour.LoadLatency = LOAD_LATENCY;
    configuration.AdUnits["interstitial"] = behaviour;
    AdManager& manager = Load(true);
    RunUntilLoaded();

    const Lines errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix = "interstitial ad failed to load an ad with error : ";
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // check. The size comparison below then tells whether any error text follows the prefix.
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].size() > prefix.size(), GetParam().WithErrorText) << errors[0];
    EXPECT_FALSE(manager.InterstitialAd());
    EXPECT_FALSE(log.Contains("Interstitial Ads Callback Resgister"));

    // Another 300 frames, ten times the load latency, give a retry ample time to appear in the
    // record.
    RunFor(5.0f);
    EXPECT_EQ(Activity(engine::AdActivityKind::LoadRequested, engine::AdFormat::Interstitial), Lines{"interstitial"});
    log.Clear();
    manager.ShowAdInterstitial();
    EXPECT_EQ(TakeLines(), Lines{"Interstitial ad is not ready yet."});
}

// An ad that arrives together with an error counts as a failure and isn't kept. With neither ad
// nor error the line is still written but stops right after its prefix, hence the false.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerLoadFailure,
    ::testing::Values(LoadFailureCase{"NoFill", {.FillRate = 0.0}, true},
                      LoadFailureCase{"NetworkError", {.LoadError = NETWORK_ERROR}, true},
                      LoadFailureCase{"AdTogetherWithAnError",
                                      {.CallbackFault = engine::LoadCallbackFault::AdWithError}, true},
                      LoadFailureCase{"NeitherAdNorError",
                                      {.CallbackFault = engine::LoadCallbackFault::NoAdNoError}, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(AdManagerTest, TheLoadErrorsTextFollowsTheLine) {
    configuration.AdUnits["interstitial"] = {.LoadLatency = LOAD_LATENCY, .LoadError = NETWORK_ERROR};
    Load(true);
    RunUntilLoaded();
    const Lines errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(NETWORK_ERROR.Message), std::string::npos);
    // The error's text is more than its message: it also names the unit that failed, in JSON form.
    EXPECT_NE(errors[0].find("\"AdUnitId\": \"interstitial\""), std::string::npos);
}

// The held ad is destroyed and let go when the new load is requested, not when it answers. For the
// 30 frames in between the manager has no interstitial to show.
TEST_F(AdManagerTest, LoadingAgainDestroysTheHeldInterstitialFirst) {
    AdManager& manager = Load(true);
    RunUntilLoaded();
    ASSERT_TRUE(manager.InterstitialAd());
    log.Clear();
    manager.LoadInterstitialAd();
    EXPECT_FALSE(manager.InterstitialAd());
    EXPECT_EQ(Activity(engine::AdActivityKind::Destroyed, engine::AdFormat::Interstitial), Lines{"interstitial"});
    EXPECT_EQ(TakeLines(), Lines{"Loading the interstitial ad."});
    RunFor(LOAD_LATENCY);
    ASSERT_TRUE(manager.InterstitialAd());
    EXPECT_TRUE(manager.InterstitialAd()->CanShowAd());
}

// --- the banner ---

TEST_F(AdManagerTest, RequestingABannerViewReplacesTheOneThere) {
    AdManager& manager = Load(true);
    RunUntilLoaded();
    log.Clear();
    // The new request is logged before the old view is destroyed. The replacement has loaded
    // nothing yet, so no banner is visible until a load is asked for.
    manager.RequestBannerView();
    EXPECT_EQ(TakeLines(), (Lines{"Creating banner view", "Destroying banner ad."}));
    EXPECT_NE(manager.BannerView(), nullptr);
    EXPECT_FALSE(manager.BannerView()->IsLoaded());
    EXPECT_EQ(Activity(engine::AdActivityKind::BannerCreated, engine::AdFormat::Banner), (Lines{"banner", "banner"}));
    EXPECT_EQ(Activity(engine::AdActivityKind::Destroyed, engine::AdFormat::Banner), Lines{"banner"});
    EXPECT_TRUE(ads.VisibleBanners().empty());
}

TEST_F(AdManagerTest, LoadingTheBannerAgainReusesItsView) {
    AdManager& manager = Load(true);
    RunUntilLoaded();
    const engine::BannerView* view = manager.BannerView();
    log.Clear();
    // Unlike RequestBannerView, a load keeps an existing view, so the pointer stays the same and
    // the record still holds the one creation from start.
    manager.LoadAdBanner();
    EXPECT_EQ(TakeLines(), Lines{"Loading banner ad."});
    EXPECT_EQ(manager.BannerView(), view);
    EXPECT_EQ(Activity(engine::AdActivityKind::BannerCreated, engine::AdFormat::Banner), Lines{"banner"});
}

TEST_F(AdManagerTest, DestroyingWithoutABannerDoesNothing) {
    // With ads off no banner was ever created, so there is nothing to destroy and not even a log
    // line.
    AdManager& manager = Load(false);
    manager.DestroyAdBanner();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(ads.Activity().empty());
}

// --- the rewarded ad ---

TEST_F(AdManagerTest, NothingLoadsARewardedAdUnlessAsked) {
    AdManager& manager = Load(true);
    // 300 frames, long past the start's loads of the banner and the interstitial.
    RunFor(5.0f);
    EXPECT_TRUE(Activity(engine::AdActivityKind::LoadRequested, engine::AdFormat::Rewarded).empty());
    log.Clear();
    manager.ShowRewardedAd();  // without an ad: silent
    RunFor(1.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdManagerTest, ARewardedAdLoadsShowsAndRewards) {
    AdManager& manager = Load(true);
    RunUntilLoaded();
    log.Clear();
    manager.LoadRewardedAd();
    EXPECT_EQ(TakeLines(), Lines{"Loading the rewarded ad."});
    RunFor(LOAD_LATENCY);
    ASSERT_TRUE(manager.RewardedAd());
    EXPECT_EQ(TakeLines(),
              (Lines{"Rewarded ad loaded with response : " + manager.RewardedAd()->GetResponseInfo()->ToString(),
                     "Rewarded Ads Callback Resgister"}));

    manager.ShowRewardedAd();
    // The opening callbacks, the reward and the closing all fall within these 120 frames. The
    // reward is reported before the closing.
    RunFor(SHOW_DURATION);
    EXPECT_EQ(TakeLines(),
              (Lines{"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
                     "Rewarded ad paid 1200 USD.", "Rewarded ad rewarded the user. Type: coins, amount: 5.",
                     "Rewarded ad full screen content closed."}));
    manager.ShowRewardedAd();  // spent: silent
    RunFor(1.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdManagerTest, ARewardedLoadFailureIsAnErrorLine) {
    configuration.AdUnits["rewarded"] = {.FillRate = 0.0};
    AdManager& manager = Load(true);
    RunUntilLoaded();
    log.Clear();
    manager.LoadRewardedAd();
    // This unit's behaviour leaves the latency at its own default, so the wait is a full second
    // instead of LOAD_LATENCY.
    RunFor(1.0f);
    const Lines errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The line starts with a capital letter, unlike the interstitial's failure line, and the
    // error's text opens with a brace.
    EXPECT_EQ(errors[0].rfind("Rewarded ad failed to load an ad with error : {", 0), 0u) << errors[0];
    EXPECT_FALSE(manager.RewardedAd());
}

TEST_F(AdManagerTest, ARewardedFailureToOpenIsAnErrorLine) {
    const engine::AdError displayError{4, "engine.ads", "Display failed."};
    configuration.AdUnits["rewarded"] = configuration.DefaultBehaviour;
    configuration.AdUnits["rewarded"].ShowError = displayError;
    configuration.AdUnits["rewarded"].ViewerClicks = true;
    AdManager& manager = Load(true);
    // Requested before the first frame, so before the service was even asked to initialise; the ad
    // is still there once RunUntilLoaded returns.
    manager.LoadRewardedAd();
    RunUntilLoaded();
    log.Clear();
    manager.ShowRewardedAd();
    RunFor(1.0f);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              Lines{"Rewarded ad failed to open full screen content with error : " + displayError.ToString()});
    // Clicks are switched on for this unit, yet none is logged because the ad didn't open.
    // ShowRewardedAd also writes no line of its own, unlike the interstitial's "Showing
    // interstitial ad.".
    EXPECT_TRUE(log.Lines(LogLevel::Info).empty());
}

TEST_F(AdManagerTest, ARewardedClickIsLogged) {
    // The default applies to the interstitial as well, but just the rewarded ad is shown here, so
    // the last line must be its click.
    configuration.DefaultBehaviour.ViewerClicks = true;
    AdManager& manager = Load(true);
    manager.LoadRewardedAd();
    RunUntilLoaded();
    manager.ShowRewardedAd();
    RunFrames(1);
    EXPECT_EQ(log.Lines().back(), "Rewarded ad was clicked.");
}

}  // namespace
