/*
 * Checks the ad service from request to closing by stepping an engine through counted frames and
 * comparing when answers and events arrive. A test typically configures the behaviour of a unit,
 * asks for an ad, runs up to one frame before the expected moment, and then runs that frame.
 * Results are read from callbacks, from the event journal and from the activity lines of the
 * service. With no screen set, the service plays the viewer itself; once SetScreen is called, the
 * tests act as the viewer through Press. Reading the configuration from JSON is tested without an
 * engine.
 */
#include "engine/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsTestWorld.h"
#include "engine/ads/AdComponents.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/MobileAdsSettings.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/AssetReader.h"

namespace {

using namespace AdsTest;
using engine::AdActivityKind;
using engine::AdFormat;
using engine::AdsConfiguration;
using engine::AdUnitBehaviour;
using engine::InterstitialAd;
using engine::LoadCallbackFault;
using engine::MobileAds;
using engine::RewardedAd;
using Lines = std::vector<std::string>;

// Lists a single unit. Requests for other identifiers fall back to the DefaultBehaviour of the
// configuration, which stays as constructed here.
AdsConfiguration WithUnit(const std::string& id, AdUnitBehaviour behaviour) {
    AdsConfiguration configuration;
    configuration.AdUnits[id] = behaviour;
    return configuration;
}

// --- initialisation and timing ---

struct LatencyCase {
    // Ends up in the test name through the lambda of the instantiation, so GoogleTest needs it
    // unique within the suite and made of letters, digits or underscores.
    std::string Name;
    float Latency;
    // At 60 frames a second a latency of 0.5 gives 30. Zero latency still takes 1, because the
    // answer waits for the next frame.
    int Frames;  // frames from the request to the answer
};
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const LatencyCase& c, std::ostream* out) { *out << c.Name; }

class MobileAdsInitialization : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(MobileAdsInitialization, CompletesAtTheLateStepOfALaterFrameAfterTheLatency) {
    AdsTestWorld w;
    AdsConfiguration configuration;
    configuration.InitializationLatency = GetParam().Latency;
    w.ads.Configure(configuration);
    std::optional<std::int64_t> completedAt;
    MobileAds::Initialize([&](const engine::InitializationStatus& status) {
        EXPECT_TRUE(status.Ready);
        completedAt = w.Frame();
    });
    EXPECT_FALSE(completedAt);  // never inside the call
    EXPECT_FALSE(w.ads.IsInitialized());

    // Stops one frame short of the answer, which for the case without latency means running no
    // frame at all.
    w.RunFrames(GetParam().Frames - 1);
    EXPECT_FALSE(completedAt);
    w.RunFrames(1);
    // The clock of a new world starts at frame 0, so the frame number equals the number of frames
    // run since the request.
    EXPECT_EQ(completedAt, GetParam().Frames);
    EXPECT_TRUE(w.ads.IsInitialized());
    EXPECT_EQ(w.ads.ActivityLines(), (Lines{"Initialize", "Initialized"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MobileAdsInitialization,
                         ::testing::Values(LatencyCase{"NoLatency", 0.0f, 1}, LatencyCase{"HalfSecond", 0.5f, 30},
                                           LatencyCase{"TwoSeconds", 2.0f, 120}),
                         [](const auto& info) { return info.param.Name; });

TEST(MobileAdsTiming, LatencyCountsUnscaledTime) {
    AdsTestWorld w;
    w.ads.Configure(WithUnit("unit", {.LoadLatency = 1.0f}));
    // Stops scaled time altogether. If the latency were counted in scaled time, the answer would
    // not come however many frames ran.
    w.engine.GetClock().SetTimeScale(0.0f);
    auto answer = Load<InterstitialAd>(w, "unit");
    // Runs 59 frames, so the answer is expected on the 60th and not before.
    w.RunFor(1.0f - DT);
    EXPECT_FALSE(answer->Called);
    w.RunFrames(1);
    EXPECT_TRUE(answer->Called);
}

// A component asking during its frame update gets its answer at a later frame, not at the
// late step of the same frame, even without latency.
class AskingComponent : public engine::Component {
public:
    std::shared_ptr<LoadAnswer<InterstitialAd>> Answer;
    AdsTestWorld* World = nullptr;

protected:
    void Update() override {
        // Asks once, in the first update. Asking again in later frames would replace the answer
        // the test is watching.
        if (!Answer) Answer = Load<InterstitialAd>(*World, "unit");
    }
};

TEST(MobileAdsTiming, AnAnswerNeverComesInTheFrameThatAsked) {
    AdsTestWorld w;
    w.ads.Configure(WithUnit("unit", {.LoadLatency = 0.0f}));
    auto& asking = w.engine.GetScene().CreateGameObject("Asking").AddComponent<AskingComponent>();
    // Has to be set before the first frame runs, because Update dereferences it.
    asking.World = &w;
    w.engine.GetScene().Load();
    w.RunFrames(1);
    ASSERT_TRUE(asking.Answer);
    EXPECT_FALSE(asking.Answer->Called);
    w.RunFrames(1);
    EXPECT_TRUE(asking.Answer->Called);
    // The update of frame 1 asked, and frame 2 answered, although the latency is zero.
    EXPECT_EQ(asking.Answer->Frame, 2);
}

TEST(MobileAdsTiming, AnswersComeSoonestFirstAndInOrderOfAskingWhenDueTogether) {
    AdsTestWorld w;
    AdsConfiguration configuration;
    // Due after 60 frames, against 15 for the fast unit. The slow one is asked for first, so an
    // order by request alone would put it at the front.
    configuration.AdUnits["slow"] = {.LoadLatency = 1.0f};
    configuration.AdUnits["fast"] = {.LoadLatency = 0.25f};
    w.ads.Configure(configuration);
    std::vector<std::string> order;
    for (const std::string unit : {"slow", "fast", "fast"})
        InterstitialAd::Load(unit, {}, [&order, unit](auto, auto) { order.push_back(unit); });
    w.RunFor(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "fast", "slow"}));
}

TEST(MobileAdsTiming, ShuttingDownDropsTheAnswersStillDue) {
    // Lives outside the scope of the world, so a callback run while the engine is torn down could
    // still set it and would be noticed.
    bool called = false;
    {
        AdsTestWorld w;
        MobileAds::Initialize([&called](const auto&) { called = true; });
        InterstitialAd::Load("unit", {}, [&called](auto, auto) { called = true; });
        // Confirms that both requests are waiting when the world goes. Otherwise the check after
        // the scope would pass without proving anything.
        EXPECT_EQ(w.ads.PendingCallbacks(), 2u);
    }
    EXPECT_FALSE(called);
}

// --- loads: fill, failures, faulty answers ---

struct LoadCase {
    std::string Name;
    AdUnitBehaviour Behaviour;
    // Stands apart from ErrorCode because a faulty callback can bring an ad together with an
    // error, or neither of them.
    bool Ad;
    std::optional<int> ErrorCode;
    // The verb the service records for the outcome. A callback with both ad and error counts as
    // LoadFailed, even though an ad was handed over.
    std::string Activity;
};
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.Name; }

class MobileAdsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MobileAdsLoad, AnswersAsTheUnitIsConfigured) {
    const LoadCase& c = GetParam();
    AdsTestWorld w;
    w.ads.Configure(WithUnit("unit", c.Behaviour));
    auto answer = Load<InterstitialAd>(w, "unit");
    // Runs just the latency of the unit, so an answer even one frame late fails the check that
    // follows.
    w.RunFor(c.Behaviour.LoadLatency);

    ASSERT_TRUE(answer->Called);
    EXPECT_EQ(answer->AdObject != nullptr, c.Ad);
    // Compares optionals, so a missing error and an error with code 0 stay different: NoAdNoError
    // expects the first, AdWithError the second.
    EXPECT_EQ(answer->Error ? std::optional<int>{answer->Error->Code} : std::nullopt, c.ErrorCode);
    if (answer->Error) {
        EXPECT_EQ(answer->Error->Response.AdUnitId, "unit");
    }
    EXPECT_EQ(w.ads.ActivityLines(), (Lines{"LoadRequested Interstitial unit", c.Activity + " Interstitial unit"}));
}

const engine::AdError NETWORK_ERROR{2, "engine.ads", "Network error."};

// Code 3 is what an unfilled request reports, while a configured LoadError brings its own code and
// wins even at a fill rate of 1. AdWithError passes code 0 if no LoadError is set, and the code of
// that error, here 2, if one is.
INSTANTIATE_TEST_SUITE_P(
    Cases, MobileAdsLoad,
    ::testing::Values(LoadCase{"Filled", {}, true, std::nullopt, "Loaded"},
                      LoadCase{"NoFill", {.FillRate = 0.0}, false, 3, "LoadFailed"},
                      LoadCase{"Error", {.LoadError = NETWORK_ERROR}, false, 2, "LoadFailed"},
                      LoadCase{"ErrorBeatsFill", {.FillRate = 1.0, .LoadError = NETWORK_ERROR}, false, 2, "LoadFailed"},
                      LoadCase{"AdWithError", {.CallbackFault = LoadCallbackFault::AdWithError}, true, 0, "LoadFailed"},
                      LoadCase{"AdWithItsError",
                               {.LoadError = NETWORK_ERROR, .CallbackFault = LoadCallbackFault::AdWithError}, true, 2,
                               "LoadFailed"},
                      LoadCase{"NoAdNoError",
                               {.FillRate = 0.0, .CallbackFault = LoadCallbackFault::NoAdNoError}, false, std::nullopt,
                               "LoadFailed"}),
    [](const auto& info) { return info.param.Name; });

TEST(MobileAdsLoadUnits, UnlistedUnitsTakeTheDefaultAndTestUnitsAreMarked) {
    AdsTestWorld w;
    AdsConfiguration configuration;
    configuration.DefaultBehaviour.FillRate = 0.0;
    // A listed unit built in code starts from a plain AdUnitBehaviour and not from
    // DefaultBehaviour. It therefore still fills, although the default fill rate was just set to
    // 0.
    configuration.AdUnits["listed"] = {};
    configuration.TestAdUnitIds = {"test-unit"};
    configuration.AdUnits["test-unit"] = {};
    w.ads.Configure(configuration);
    auto unlisted = Load<InterstitialAd>(w, "unlisted");
    auto listed = Load<InterstitialAd>(w, "listed");
    auto test = Load<RewardedAd>(w, "test-unit");
    w.RunFor(1.0f);

    EXPECT_FALSE(unlisted->AdObject);
    ASSERT_TRUE(listed->AdObject && test->AdObject);
    EXPECT_FALSE(listed->AdObject->GetResponseInfo()->IsTestAd);
    EXPECT_TRUE(test->AdObject->GetResponseInfo()->IsTestAd);
    EXPECT_EQ(test->AdObject->GetResponseInfo()->AdUnitId, "test-unit");
    EXPECT_EQ(test->AdObject->Format(), AdFormat::Rewarded);
}

// Sends all requests before running a frame, then gives them one second to be answered. The result
// holds one entry per request in the order of asking, so two runs can be compared element by
// element.
std::vector<bool> Fills(AdsTestWorld& w, int loads) {
    std::vector<std::shared_ptr<LoadAnswer<InterstitialAd>>> answers;
    for (int i = 0; i < loads; ++i) answers.push_back(Load<InterstitialAd>(w, "unit"));
    w.RunFor(1.0f);
    std::vector<bool> fills;
    for (const auto& answer : answers) fills.push_back(answer->AdObject != nullptr);
    return fills;
}

TEST(MobileAdsLoadUnits, AFillRateFillsThatShareAndRepeatsWithItsSeed) {
    AdsTestWorld w;
    AdsConfiguration configuration = WithUnit("unit", {.FillRate = 0.3});
    configuration.Seed = 7;
    w.ads.Configure(configuration);
    const std::vector<bool> first = Fills(w, 400);
    const auto filled = std::count(first.begin(), first.end(), true);
    // A rate of 0.3 over 400 loads averages 120 fills, and the bounds leave 40 on either side. The
    // fixed seed makes the count the same on each run of the test.
    EXPECT_GT(filled, 80);
    EXPECT_LT(filled, 160);

    // Configuring again restarts the random sequence from the seed. Without this step the second
    // batch would carry on where the first one stopped and give a different pattern.
    w.ads.Configure(configuration);
    EXPECT_EQ(Fills(w, 400), first);
}

// --- full-screen ads: showing and its events ---

class MobileAdsShow : public ::testing::Test {
protected:
    // Overwrites latency, show duration, revenue and reward, so tests can expect the same texts
    // and frames throughout. A test therefore sets other fields, such as ViewerClicks or
    // ShowError; its own values for these four would be lost.
    void Configure(AdUnitBehaviour behaviour) {
        behaviour.LoadLatency = 0.0f;
        behaviour.ShowDuration = 1.0f;
        behaviour.Revenue = {2500, "EUR"};
        behaviour.GrantedReward = {"coins", 5.0};
        w.ads.Configure(WithUnit("unit", behaviour));
    }
    template <typename Ad>
    std::shared_ptr<Ad> Loaded() {
        auto ad = LoadNow<Ad>(w, "unit");
        if (ad) journal.Attach(*ad);
        start = w.Frame();
        return ad;
    }
    // Builds the same text as AdEventJournal::Note, with the frame counted from start. If the load
    // ended at frame 1, At("Closed", 60) gives "Closed @61".
    std::string At(const std::string& what, int frames) const { return fmt::format("{} @{}", what, start + frames); }

    AdsTestWorld w;
    AdEventJournal journal{w.engine};
    std::int64_t start = 0;
};

TEST_F(MobileAdsShow, OpensOnTheNextFrameAndClosesAfterTheShowDuration) {
    Configure({});
    auto ad = Loaded<InterstitialAd>();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    // Show raises no event inside the call, yet the ad is spent at once, as the next check
    // requires.
    EXPECT_TRUE(journal.Lines.empty());
    EXPECT_FALSE(ad->CanShowAd());

    w.RunFor(1.0f - DT);
    EXPECT_TRUE(ad->IsShowing());
    w.RunFrames(1);
    EXPECT_FALSE(ad->IsShowing());
    // Without a screen the show duration counts from the call to Show and not from the opening: 1
    // second is 60 frames, so an ad opened at frame 1 closes at frame 60.
    EXPECT_EQ(journal.Lines, (Lines{At("Opened", 1), At("Impression", 1), At("Paid 2500 EUR", 1), At("Closed", 60)}));
}

TEST_F(MobileAdsShow, AClickingViewerClicksAfterTheImpression) {
    Configure({.ViewerClicks = true});
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    w.RunFrames(1);
    EXPECT_EQ(journal.Lines, (Lines{At("Opened", 1), At("Impression", 1), At("Paid 2500 EUR", 1), At("Clicked", 1)}));
}

TEST_F(MobileAdsShow, ARewardedAdGrantsItsRewardJustBeforeClosing) {
    Configure({});
    auto ad = Loaded<RewardedAd>();
    // The reward reaches the journal through this callback, which places it in the same list as
    // the other events and lets the test check their order.
    ad->Show([this](const engine::Reward& reward) { journal.Rewarded(reward); });
    w.RunFor(2.0f);
    EXPECT_EQ(journal.Lines, (Lines{At("Opened", 1), At("Impression", 1), At("Paid 2500 EUR", 1),
                                    At("Rewarded coins 5", 60), At("Closed", 60)}));
    EXPECT_EQ(w.ads.ActivityLines().back(), "Closed Rewarded unit");
}

TEST_F(MobileAdsShow, AShowErrorFailsToOpenAndSpendsTheAd) {
    Configure({.ShowError = engine::AdError{4, "engine.ads", "Display failed."}});
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    w.RunFor(2.0f);
    // The failure takes the place of the opening on the next frame. No impression, payment or
    // closing follows in the two seconds run here.
    EXPECT_EQ(journal.Lines, (Lines{At("Failed 4 Display failed.", 1)}));
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(MobileAdsShow, ShowingAgainFailsAsAlreadyShown) {
    Configure({});
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    w.RunFor(2.0f);
    journal.Lines.clear();
    // Moves the zero point to now, since the first showing has used up 120 frames and the new
    // failure is expected one frame after the second call.
    start = w.Frame();
    ad->Show();
    w.RunFrames(1);
    EXPECT_EQ(journal.Lines, (Lines{At("Failed 1 The ad has already been shown.", 1)}));
}

TEST_F(MobileAdsShow, ADestroyedAdCannotShowAndItsOpenContentStops) {
    Configure({});
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    w.RunFrames(1);
    // Comes after the opening, so the first three events are already noted. The two seconds that
    // follow would contain the closing if destroying did not cancel it.
    ad->Destroy();
    w.RunFor(2.0f);
    EXPECT_EQ(journal.Lines, (Lines{At("Opened", 1), At("Impression", 1), At("Paid 2500 EUR", 1)}));
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_EQ(w.ads.ActivityLines().back(), "Destroyed Interstitial unit");
}

TEST_F(MobileAdsShow, AnAdLetGoWhileShowingStillClosesAndIsFreed) {
    Configure({});
    // Watches the ad without keeping it alive. Once the inner scope ends, the service has to hold
    // the ad until it closes and then let go, or expired() stays false.
    std::weak_ptr<InterstitialAd> weak;
    {
        auto ad = Loaded<InterstitialAd>();
        weak = ad;
        ad->Show();
    }
    w.RunFor(2.0f);
    EXPECT_EQ(journal.Lines.back(), At("Closed", 60));
    EXPECT_TRUE(weak.expired());
}

// --- full-screen ads on a screen: its viewer acts ---

// A screen of 400 x 800 pixels at two pixels a point: the close button is 96 pixels square,
// 16 from the top right corner.
class MobileAdsOnScreen : public MobileAdsShow {
protected:
    void SetUp() override { w.ads.SetScreen(engine::AdScreen{400, 800, 2.0f}); }
    const engine::Vector2 body{200.0f, 400.0f};
    // The centre of the button: 16 pixels of margin and half of the 96 pixel side taken from the
    // top right corner give 336, 736. The y axis points up, so the top edge is at 800.
    const engine::Vector2 closeButton{400.0f - 16.0f - 48.0f, 800.0f - 16.0f - 48.0f};
};

TEST_F(MobileAdsOnScreen, StaysWhileItsViewerActsAndClosesAtTheNextLateStepAfterTheCloseButton) {
    // On a screen ViewerClicks makes no click of its own: the journal below holds a single one,
    // from the press.
    Configure({.ViewerClicks = true});
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    w.RunFor(0.5f);
    EXPECT_EQ(w.ads.ShownAd(), ad.get());
    EXPECT_TRUE(w.ads.Press(body));  // a click, which also starts the show duration again
    // Runs 54 frames, from frame 30 to frame 84. That is past the second the ad would have had
    // without the press, and it leaves 0.1 of the restarted duration.
    w.RunFor(0.9f);
    ASSERT_EQ(w.ads.ShownAd(), ad.get()) << "closed though its viewer acted";
    EXPECT_NEAR(w.ads.ShownAdTimeLeft(), 0.1, 1e-3);

    EXPECT_TRUE(w.ads.Press(closeButton));
    // The ad leaves the screen inside Press, but its Closed event waits for the late step of the
    // next frame, which is frame 85.
    EXPECT_EQ(w.ads.ShownAd(), nullptr);
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_EQ(journal.Lines.back(), At("Clicked", 31));
    w.RunFrames(1);
    EXPECT_EQ(journal.Lines, (Lines{At("Opened", 1), At("Impression", 1), At("Paid 2500 EUR", 1), At("Clicked", 31),
                                    At("Closed", 85)}));
    EXPECT_EQ(w.ads.ActivityLines().back(), "Closed Interstitial unit");
}

// Left alone for the show duration it closes, whether the app runs frames or is paused and
// only the platform's time passes; the closing comes at the next frame's late step.
TEST_F(MobileAdsOnScreen, LeftAloneItClosesByItselfAfterTheShowDuration) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Configure({});
        journal.Lines.clear();
        auto ad = Loaded<InterstitialAd>();
        ad->Show();
        w.RunFrames(1);
        if (paused) {
            // Spends platform time without running a frame, stopping a thousandth of a second
            // short so that the ad must still be there.
            w.ads.AdvanceWhilePaused(1.0 - 1e-3);
            EXPECT_EQ(w.ads.ShownAd(), ad.get());
            w.ads.AdvanceWhilePaused(1e-3);
        } else {
            w.RunFor(1.0f - DT);
            EXPECT_EQ(w.ads.ShownAd(), ad.get());
            w.RunFrames(1);
        }
        EXPECT_EQ(w.ads.ShownAd(), nullptr);
        EXPECT_EQ(journal.Lines.back(), At("Paid 2500 EUR", 1));
        // The ad is gone but its event is still due, hence one frame more. On a screen the
        // duration counts from the opening at frame 1, so the running case leaves at frame 61 and
        // notes Closed at 62; the paused case notes it at 2.
        const int closedAt = static_cast<int>(w.Frame() - start) + 1;
        w.RunFrames(1);
        EXPECT_EQ(journal.Lines.back(), At("Closed", closedAt));
    }
}

TEST_F(MobileAdsOnScreen, ARewardedAdGrantsItsRewardJustBeforeClosing) {
    Configure({});
    auto ad = Loaded<RewardedAd>();
    ad->Show([this](const engine::Reward& reward) { journal.Rewarded(reward); });
    w.RunFrames(1);
    // Closes the ad right after its opening, long before the show duration is over. The reward is
    // still granted, in the same frame as the closing.
    w.ads.Press(closeButton);
    w.RunFrames(1);
    EXPECT_EQ(journal.Lines, (Lines{At("Opened", 1), At("Impression", 1), At("Paid 2500 EUR", 1),
                                    At("Rewarded coins 5", 2), At("Closed", 2)}));
}

TEST_F(MobileAdsOnScreen, ADestroyedAdLeavesTheScreenWithoutClosing) {
    Configure({});
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    w.RunFrames(1);
    ad->Destroy();
    EXPECT_EQ(w.ads.ShownAd(), nullptr);
    // With the ad gone the press belongs to nobody, and false tells the caller so.
    EXPECT_FALSE(w.ads.Press(body));
    w.RunFor(2.0f);
    EXPECT_EQ(journal.Lines.back(), At("Paid 2500 EUR", 1));
}

// Otherwise the one covered would never close.
TEST_F(MobileAdsOnScreen, AnAdOpenedOverAnotherClosesIt) {
    Configure({});
    auto first = Loaded<InterstitialAd>();
    // Loaded without the journal, so the lines checked below come from the first ad alone.
    auto second = LoadNow<InterstitialAd>(w, "unit");
    // Loading the second ad used up frames after Loaded had set the zero point, so it is set again
    // here.
    start = w.Frame();
    first->Show();
    w.RunFrames(1);
    second->Show();
    // The second ad opens in frame 2 and covers the first, whose Closed event follows one frame
    // later, in frame 3.
    w.RunFrames(2);
    EXPECT_EQ(w.ads.ShownAd(), second.get());
    EXPECT_EQ(journal.Lines.back(), At("Closed", 3));
}

// --- banners ---

struct SizeCase {
    std::string Name;
    // Screen and requested width are in points here. FULL_WIDTH asks for the whole screen, and a
    // larger width is cut down to it, as 1000 is to 400.
    int ScreenWidth, ScreenHeight, Width;
    engine::AdSize Expected;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.Name; }

class AdSizeAdaptive : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AdSizeAdaptive, FollowsTheScreenAndItsOrientation) {
    AdsTestWorld w;
    AdsConfiguration configuration;
    configuration.ScreenWidth = GetParam().ScreenWidth;
    configuration.ScreenHeight = GetParam().ScreenHeight;
    w.ads.Configure(configuration);
    EXPECT_EQ(engine::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(GetParam().Width),
              GetParam().Expected);
}

// The heights fit 15 percent of the banner width in portrait and of the screen height in
// landscape, kept within 50 and 90. A width of 400 gives 60, 300 would give 45 and is raised to
// 50, and 800 would give 120 and is lowered to 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSizeAdaptive,
    ::testing::Values(SizeCase{"PortraitFullWidth", 400, 800, engine::AdSize::FULL_WIDTH, {400, 60}},
                      SizeCase{"PortraitNarrow", 300, 800, engine::AdSize::FULL_WIDTH, {300, 50}},
                      SizeCase{"PortraitWide", 800, 1200, engine::AdSize::FULL_WIDTH, {800, 90}},
                      SizeCase{"PortraitGivenWidth", 400, 800, 200, {200, 50}},
                      SizeCase{"WidthBeyondTheScreen", 400, 800, 1000, {400, 60}},
                      SizeCase{"LandscapeFollowsTheHeight", 800, 400, engine::AdSize::FULL_WIDTH, {800, 60}}),
    [](const auto& info) { return info.param.Name; });

// On a screen that shows the ads the size counts its points, not its pixels.
TEST(AdSizeAdaptive, FollowsTheScreenThatShowsTheAdsInItsPoints) {
    AdsTestWorld w;
    // Pixels are divided by the density first: 1080 / 2.625 is 411 points, and 15 percent of that
    // rounds to 62. In the last case 15 percent of 720 would be 108, so the limit of 90 applies.
    const std::pair<engine::AdScreen, engine::AdSize> cases[] = {{{1080, 1920, 2.625f}, {411, 62}},
                                                                {{540, 960, 1.0f}, {540, 81}},
                                                                {{300, 400, 1.0f}, {300, 50}},
                                                                {{1280, 720, 1.0f}, {1280, 90}}};
    for (const auto& [screen, expected] : cases) {
        w.ads.SetScreen(screen);
        EXPECT_EQ(
            engine::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(engine::AdSize::FULL_WIDTH),
            expected)
            << screen.PixelWidth << " x " << screen.PixelHeight;
    }
}

struct PlaceCase {
    std::string Name;
    engine::AdScreen Screen;
    // In points, while Expected is in pixels with its origin at the bottom left corner of the
    // screen.
    engine::AdSize Size;
    engine::AdPosition Position;
    engine::Rect Expected;
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.Name; }

class BannerPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BannerPlace, FollowsItsPositionAndTheScreensDensity) {
    AdsTestWorld w;
    engine::BannerView banner{"banner", GetParam().Size, GetParam().Position};
    // Without a screen a banner has no place, which shows as a size of zero. The banner exists
    // before the screen is set, so its place has to be worked out when asked for.
    EXPECT_EQ(w.ads.PlaceOf(banner).Size, engine::Vector2(0.0f)) << "no screen";
    w.ads.SetScreen(GetParam().Screen);
    const engine::Rect place = w.ads.PlaceOf(banner);
    EXPECT_EQ(place.Min, GetParam().Expected.Min);
    EXPECT_EQ(place.Size, GetParam().Expected.Size);
}

// On a screen of 600 x 800, a banner of 320 x 50 is centred at (600 - 320) / 2 = 140, and at the
// top right starts at 280, 750. A density of 2 doubles both sides. A banner wider than the screen
// loses width but keeps its height, as 540 x 81 becomes 300 x 81.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerPlace,
    ::testing::Values(
        PlaceCase{
            "BottomAcrossTheScreen", {540, 960, 1.0f}, {540, 81}, engine::AdPosition::Bottom, {{0, 0}, {540, 81}}},
        PlaceCase{"TwoPixelsAPoint", {1080, 1920, 2.0f}, {540, 81}, engine::AdPosition::Bottom, {{0, 0}, {1080, 162}}},
        PlaceCase{"NarrowerCentered", {600, 800, 1.0f}, {320, 50}, engine::AdPosition::Bottom, {{140, 0}, {320, 50}}},
        PlaceCase{"TopRight", {600, 800, 1.0f}, {320, 50}, engine::AdPosition::TopRight, {{280, 750}, {320, 50}}},
        PlaceCase{"Center", {600, 800, 1.0f}, {320, 50}, engine::AdPosition::Center, {{140, 375}, {320, 50}}},
        PlaceCase{"WiderThanTheScreen", {300, 480, 1.0f}, {540, 81}, engine::AdPosition::Bottom, {{0, 0}, {300, 81}}}),
    [](const auto& info) { return info.param.Name; });

// A press on a banner is its click, which comes as its other events do; presses elsewhere, or
// where no screen shows the ads, are not the ads'.
TEST(BannerViewTest, APressOnItIsItsClick) {
    AdsTestWorld w;
    engine::BannerView banner{"banner", {200, 50}, engine::AdPosition::Bottom};
    banner.LoadAd({});
    w.RunFor(1.0f);
    int clicks = 0;
    struct Listener {
        int* Clicks;
        void Clicked() { ++*Clicks; }
    } listener{&clicks};
    banner.OnAdClicked.Add<&Listener::Clicked>(&listener);
    EXPECT_FALSE(w.ads.Press({200.0f, 50.0f}));
    w.ads.SetScreen(engine::AdScreen{400, 800, 2.0f});
    // At two pixels a point the banner covers 400 x 100 pixels from the bottom edge, so a height
    // of 101 misses it and 99 hits it.
    EXPECT_FALSE(w.ads.Press({200.0f, 101.0f}));
    EXPECT_TRUE(w.ads.Press({200.0f, 99.0f}));
    // The press was accepted, but the event waits for the next frame.
    EXPECT_EQ(clicks, 0);
    w.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.ads.ActivityLines().back(), "Clicked Banner banner");
    banner.Hide();
    // A point inside the banner as it was placed before. Hidden banners take no presses.
    EXPECT_FALSE(w.ads.Press({200.0f, 50.0f}));
}

TEST(BannerViewTest, ShowsItselfOnceFilledAndLeavesTheScreenWhenDestroyed) {
    AdsTestWorld w;
    w.ads.Configure(WithUnit("banner", {.LoadLatency = 0.5f, .Revenue = {10, "USD"}}));
    engine::BannerView banner{"banner", {400, 60}, engine::AdPosition::Bottom};
    std::vector<std::string> events;
    struct Listener {
        std::vector<std::string>* Events;
        void Loaded() { Events->push_back("Loaded"); }
        void Impression() { Events->push_back("Impression"); }
        void Paid(const engine::AdValue& value) { Events->push_back(fmt::format("Paid {}", value.Value)); }
    } listener{&events};
    banner.OnBannerAdLoaded.Add<&Listener::Loaded>(&listener);
    banner.OnAdImpressionRecorded.Add<&Listener::Impression>(&listener);
    banner.OnAdPaid.Add<&Listener::Paid>(&listener);
    banner.LoadAd({});
    w.RunFor(0.5f - DT);
    // Frame 29 of 30, so the banner is not filled yet. No call to Show follows; the fill alone
    // brings it onto the screen.
    EXPECT_TRUE(w.ads.VisibleBanners().empty());
    w.RunFrames(1);

    EXPECT_EQ(w.ads.VisibleBanners(), (std::vector<const engine::BannerView*>{&banner}));
    // All three events arrive in the one frame that answers the load, in this order.
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Impression", "Paid 10"}));
    ASSERT_TRUE(banner.GetResponseInfo());
    EXPECT_EQ(banner.Position(), engine::AdPosition::Bottom);

    banner.Destroy();
    EXPECT_TRUE(w.ads.VisibleBanners().empty());
    EXPECT_EQ(w.ads.ActivityLines(), (Lines{"BannerCreated Banner banner", "LoadRequested Banner banner",
                                            "Loaded Banner banner", "Shown Banner banner", "Destroyed Banner banner"}));
}

TEST(BannerViewTest, AFailedLoadReportsItsErrorAndShowsNothing) {
    AdsTestWorld w;
    w.ads.Configure(WithUnit("banner", {.FillRate = 0.0}));
    engine::BannerView banner{"banner", {400, 60}, engine::AdPosition::Bottom};
    std::optional<int> code;
    struct Listener {
        std::optional<int>* Code;
        void Failed(const engine::LoadAdError& error) { *Code = error.Code; }
    } listener{&code};
    banner.OnBannerAdLoadFailed.Add<&Listener::Failed>(&listener);
    banner.LoadAd({});
    w.RunFor(1.0f);
    // The same code an interstitial gets if its request is not filled.
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_TRUE(w.ads.VisibleBanners().empty());
}

TEST(BannerViewTest, ABannerFreedBeforeItsAnswerGetsNothing) {
    AdsTestWorld w;
    {
        engine::BannerView banner{"banner", {400, 60}, engine::AdPosition::Top};
        // The banner goes out of scope with this request still waiting, so the answer later finds
        // no banner to deliver to.
        banner.LoadAd({});
    }
    w.RunFor(1.0f);
    EXPECT_TRUE(w.ads.VisibleBanners().empty());
    EXPECT_EQ(w.ads.ActivityLines().back(), "Loaded Banner banner");  // answered, delivered to nobody
}

TEST(BannerViewTest, HidingAndShowingKeepTheLoadedBanner) {
    AdsTestWorld w;
    engine::BannerView banner{"banner", {400, 60}, engine::AdPosition::Bottom};
    banner.LoadAd({});
    w.RunFor(1.0f);
    banner.Hide();
    EXPECT_TRUE(w.ads.VisibleBanners().empty());
    banner.Show();
    // The banner is back at once, without a second LoadAd and without running a frame.
    EXPECT_EQ(w.ads.VisibleBanners().size(), 1u);
}

// --- configuration ---

TEST(AdsConfigurationRead, ReadsTheServiceAndUnitsStartFromTheDefault) {
    const engine::Json json = engine::Json::parse(R"({
        "InitializationLatency": 0.1, "ScreenWidth": 360, "ScreenHeight": 640, "Seed": 9, "LogActivity": true,
        "TestAdUnitIds": ["t1", "t2"],
        "DefaultBehaviour": { "FillRate": 0.5, "LoadLatency": 2, "ViewerClicks": true },
        "AdUnits": {
            "broken": { "LoadError": { "Code": 2, "Message": "Network error." }, "CallbackFault": "AdWithError",
                        "ShowError": { "Code": 4, "Domain": "d", "Message": "m" }, "ShowDuration": 3,
                        "Revenue": { "Value": 7, "CurrencyCode": "EUR" }, "GrantedReward": { "Type": "gems",
                         "Amount": 2.5 } }
        }
    })");
    // The file name is passed along for error messages, as the bad field cases below rely on.
    const AdsConfiguration c = AdsConfiguration::Read(engine::AssetReader{json, "Ads.json"});
    EXPECT_FLOAT_EQ(c.InitializationLatency, 0.1f);
    EXPECT_EQ(c.ScreenWidth, 360);
    EXPECT_EQ(c.ScreenHeight, 640);
    EXPECT_EQ(c.Seed, 9u);
    EXPECT_TRUE(c.LogActivity);
    EXPECT_TRUE(c.IsTestAdUnit("t2"));
    EXPECT_FALSE(c.IsTestAdUnit("broken"));
    EXPECT_DOUBLE_EQ(c.BehaviourOf("other").FillRate, 0.5);
    const AdUnitBehaviour& broken = c.BehaviourOf("broken");
    // The unit leaves out FillRate, LoadLatency and ViewerClicks, so these three come from
    // DefaultBehaviour, unlike a unit that is built in code.
    EXPECT_DOUBLE_EQ(broken.FillRate, 0.5);
    EXPECT_FLOAT_EQ(broken.LoadLatency, 2.0f);
    EXPECT_TRUE(broken.ViewerClicks);
    // The JSON gives no Domain for this error, so "engine.ads" is filled in. ShowError names its
    // own domain and keeps it.
    EXPECT_EQ(broken.LoadError, (engine::AdError{2, "engine.ads", "Network error."}));
    EXPECT_EQ(broken.CallbackFault, LoadCallbackFault::AdWithError);
    EXPECT_EQ(broken.ShowError, (engine::AdError{4, "d", "m"}));
    EXPECT_FLOAT_EQ(broken.ShowDuration, 3.0f);
    EXPECT_EQ(broken.Revenue, (engine::AdValue{7, "EUR"}));
    EXPECT_EQ(broken.GrantedReward, (engine::Reward{"gems", 2.5}));
}

struct BadFieldCase {
    std::string Name;
    std::string Json;
    // The complete text of the error, compared for equality: file name, dotted path of the field,
    // then the rule it breaks.
    std::string Message;
};
void PrintTo(const BadFieldCase& c, std::ostream* out) { *out << c.Name; }

class AdsConfigurationBadField : public ::testing::TestWithParam<BadFieldCase> {};

TEST_P(AdsConfigurationBadField, IsAnErrorNamingFileAndField) {
    const engine::Json json = engine::Json::parse(GetParam().Json);
    try {
        (void)AdsConfiguration::Read(engine::AssetReader{json, "Ads.json"});
        // Reached if the bad field was accepted. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "no error";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(std::string{error.what()}, GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsConfigurationBadField,
    ::testing::Values(
        BadFieldCase{"FillRateAboveOne", R"({"DefaultBehaviour": {"FillRate": 1.5}})",
                     "Ads.json: field 'DefaultBehaviour.FillRate' must be within 0..1"},
        BadFieldCase{"NegativeLatency", R"({"AdUnits": {"u": {"LoadLatency": -1}}})",
                     "Ads.json: field 'AdUnits.u.LoadLatency' must not be negative"},
        BadFieldCase{"UnknownFault", R"({"DefaultBehaviour": {"CallbackFault": "Sometimes"}})",
                     "Ads.json: field 'DefaultBehaviour.CallbackFault' must be one of None, AdWithError, NoAdNoError"},
        BadFieldCase{"TestIdsNotStrings", R"({"TestAdUnitIds": [1]})",
                     "Ads.json: field 'TestAdUnitIds' must be an array of ad-unit identifiers"},
        BadFieldCase{"ErrorWithoutMessage", R"({"DefaultBehaviour": {"LoadError": {"Code": 1}}})",
                     "Ads.json: field 'DefaultBehaviour.LoadError.Message' is missing"},
        BadFieldCase{"NoScreen", R"({"ScreenWidth": 0})", "Ads.json: field 'ScreenWidth' must be positive"}),
    [](const auto& info) { return info.param.Name; });

TEST(MobileAdsSettingsTest, HandsTheSceneDescriptionToTheServiceWhenCreated) {
    // Has to come before the tree is built, because the assembler finds the component by its type
    // name in the JSON.
    engine::RegisterAdComponents();
    AdsTestWorld w;
    const engine::Json object = {
        {"name", "Ads"},
        {"components", engine::Json::array({{{"type", "MobileAdsSettings"},
                                             {"TestAdUnitIds", engine::Json::array({"test-unit"})},
                                             {"AdUnits", {{"test-unit", {{"FillRate", 0.0}}}}}}})}};
    engine::SceneAssembler::BuildTree(w.engine.GetScene(), object, "Scene.json", nullptr);
    // Building the tree leaves the service as it was. The settings take effect with Load, which is
    // why the same question is asked on both sides of it.
    EXPECT_FALSE(w.ads.Configuration().IsTestAdUnit("test-unit"));
    w.engine.GetScene().Load();
    EXPECT_TRUE(w.ads.Configuration().IsTestAdUnit("test-unit"));
    EXPECT_DOUBLE_EQ(w.ads.Configuration().BehaviourOf("test-unit").FillRate, 0.0);
}

TEST(MobileAdsLog, WritesWhatItDoesWhenConfiguredTo) {
    AdsTestWorld w;
    AdsConfiguration configuration;
    configuration.LogActivity = true;
    w.ads.Configure(configuration);
    // A null callback is accepted here and for the load below, and the service still completes and
    // logs both.
    MobileAds::Initialize(nullptr);
    InterstitialAd::Load("unit", {}, nullptr);
    w.RunFor(1.0f);
    // Both requests are logged as they are made, and their answers follow in later frames. That is
    // why LoadRequested stands before Initialized.
    EXPECT_EQ(w.log.Lines(), (Lines{"Ads: Initialize", "Ads: LoadRequested Interstitial unit", "Ads: Initialized",
                                    "Ads: Loaded Interstitial unit"}));
}

TEST(MobileAdsLog, IsSilentByDefault) {
    AdsTestWorld w;
    MobileAds::Initialize(nullptr);
    w.RunFor(1.0f);
    EXPECT_TRUE(w.log.Lines().empty());
    // The activity list is kept whether or not LogActivity is set, so other tests can read it
    // without turning the log on.
    EXPECT_EQ(w.ads.ActivityLines(), (Lines{"Initialize", "Initialized"}));
}

}  // namespace
