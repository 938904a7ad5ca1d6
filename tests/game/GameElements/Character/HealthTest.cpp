/*
 * Tests the Health component in a small scene assembled from JSON: a character, its health holder,
 * the bar and the fill sprite. Every test calls Build first, which loads the scene and sets the
 * pointers the other helpers use; Initialize then sets the maximum. The tests hit, reinitialize or
 * deactivate the holder and read the health, the fill's scale and colour and the bar's visibility.
 * DeathProbe receives the death event and records what health and fill were at that moment, which
 * exposes the order of event and redraw.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFile.h"
#include "GameElements/Character/Health.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/presentation/SpriteRenderer.h"

using namespace engine;

namespace {

// The same numbers stand in Build's JSON and must be changed together. Alpha differs too, so
// blending is checked on all four channels.
const Color MAX_COLOR{0.0f, 1.0f, 0.2f, 1.0f};
const Color MIN_COLOR{1.0f, 0.0f, 0.0f, 0.5f};

// Stands for a character's death handler: notes what the health showed when it was called.
class DeathProbe : public Component {
public:
    // The scene's "_onDeath" entry finds this handler by the name "OnDead". It reads Watched and
    // Fill unchecked, so both must be set before the first death.
    DeathProbe() {
        RegisterMethod("OnDead", [this] {
            Calls.push_back(Call{Watched->CurrentHealth(), Fill->LocalScale().x});
        });
    }
    struct Call {
        int Health;
        float FillScaleAtCall;
    };
    std::vector<Call> Calls;
    Health* Watched = nullptr;
    Transform* Fill = nullptr;
};

class HealthTest : public ::testing::Test {
protected:
    // Can be called again in one test once the scene has been unloaded. Leaving out the handler
    // omits the "_onDeath" entry altogether, so the event has no listener.
    void Build(bool alwaysShow, bool withDeathHandler = true, bool withCamera = true) {
        RegisterPresentationComponents();
        SceneAssembler::RegisterComponent<Health>("Health");
        SceneAssembler::RegisterComponent<DeathProbe>("DeathProbe");
        // The fragment ends in a comma because the Character object follows it in the list.
        const std::string camera =
            withCamera ? R"({"name": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},)" : "";
        const std::string onDeath =
            withDeathHandler ? R"(, "_onDeath": [{"target": "Character", "method": "OnDead"}])" : "";
        const auto file = TestFile("HealthScene.json");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before AssembleScene reads it.
        std::ofstream(file) << R"({"objects": [)" << camera << R"(
            {"name": "Character", "position": [0, 0, 0], "components": [{"type": "DeathProbe"}], "children": [
                {"name": "HealthHolder", "position": [0, 2, 0], "components": [{"type": "Health",
                    "_alwaysShow": )"
                            << (alwaysShow ? "true" : "false") << R"(,
                    "_maxHealthColor": [0, 1, 0.2, 1], "_minHealthColor": [1, 0, 0, 0.5],
                    "_barObj": "Character/HealthHolder/Bar", "_fillBox": "Character/HealthHolder/Bar/Fill",
                    "_fillSprite": "Character/HealthHolder/Bar/Fill")"
                            << onDeath << R"(}],
                 "children": [{"name": "Bar", "children": [{"name": "Fill",
                  "components": [{"type": "SpriteRenderer"}]}]}]}]}]})";
        SceneAssembler::AssembleScene(engine.GetScene(), file.string());
        engine.GetScene().Load();
        GameObject& character = *engine.GetScene().Find("Character");
        // Holder, bar and fill are each found as the first child of the one before, so the nesting
        // in the JSON must stay as it is.
        health = character.GetTransform().GetChild(0)->GetGameObject().GetComponent<Health>();
        bar = &health->GetTransform().GetChild(0)->GetGameObject();
        fill = &bar->GetTransform().GetChild(0)->GetGameObject();
        probe = character.GetComponent<DeathProbe>();
        probe->Watched = health;
        probe->Fill = &fill->GetTransform();
    }
    float FillScale() const { return fill->GetTransform().LocalScale().x; }
    Color FillColor() const { return fill->GetComponent<SpriteRenderer>()->GetColor(); }
    // The fill shrinks on all three axes, not just in width.
    void ExpectUniformScale(float expected) const {
        const Vector3 s = fill->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(s.x, expected);
        EXPECT_FLOAT_EQ(s.y, expected);
        EXPECT_FLOAT_EQ(s.z, expected);
    }

    LogCapture log;
    Engine engine;
    Health* health = nullptr;
    GameObject* bar = nullptr;
    GameObject* fill = nullptr;
    DeathProbe* probe = nullptr;
};

TEST_F(HealthTest, NewHealthHasNothingUntilInitialized) {
    Build(true);
    EXPECT_EQ(health->CurrentHealth(), 0);
    EXPECT_EQ(health->MaxHealth(), 0);
}

TEST_F(HealthTest, InitializeRestoresFullHealthActivatesAndShowsFullBar) {
    Build(false);
    // A hit and a deactivation beforehand make sure that Initialize has something to undo.
    health->TakeDamage(40);
    health->Activate(false);
    health->Initialize(100);
    EXPECT_EQ(health->CurrentHealth(), 100);
    EXPECT_EQ(health->MaxHealth(), 100);
    EXPECT_TRUE(health->GetGameObject().ActiveSelf());
    // Without "_alwaysShow" a full bar stays hidden, yet its fill is already reset for the next
    // time it appears.
    EXPECT_FALSE(bar->ActiveSelf());
    ExpectUniformScale(1.0f);
    EXPECT_EQ(FillColor(), MAX_COLOR);
}

TEST_F(HealthTest, DamageIsClampedBetweenZeroAndMaximum) {
    Build(true);
    struct Case {
        int Start;  // reached from 100 before the hit
        int Damage;
        int Expected;
        bool Death;
    };
    // A hit at 0 health reports a death again, while a negative damage heals up to the maximum.
    // With INT_MIN, 50 minus the damage would be 51 above INT_MAX, so the sum must not be taken in
    // plain int.
    const Case cases[] = {
        {100, 30, 70, false}, {70, 200, 0, true},  {0, 5, 0, true},        {50, 0, 50, false},
        {95, -10, 100, false}, {50, 50, 0, true},  {1, INT_MAX, 0, true},  {50, INT_MIN, 100, false},
        {100, 99, 1, false},
    };
    for (const Case& c : cases) {
        health->Initialize(100);
        // Reaching 70 takes a first hit of 30. Reaching 0 takes one of 100, which already reports
        // a death, hence the clearing of the calls afterwards.
        if (c.Start != 100) health->TakeDamage(100 - c.Start);
        probe->Calls.clear();
        health->TakeDamage(c.Damage);
        EXPECT_EQ(health->CurrentHealth(), c.Expected) << c.Damage << " at " << c.Start;
        EXPECT_EQ(probe->Calls.size(), c.Death ? 1u : 0u) << c.Damage << " at " << c.Start;
        EXPECT_EQ(health->MaxHealth(), 100);
    }
}

TEST_F(HealthTest, HitRedrawsTheFillByTheFractionLeft) {
    Build(false);
    health->Initialize(100);
    health->TakeDamage(30);
    EXPECT_EQ(health->CurrentHealth(), 70);
    EXPECT_TRUE(bar->ActiveSelf());
    ExpectUniformScale(0.7f);
    const Color c = FillColor();
    // At 0.7 the blend runs from the minimum colour towards the maximum: red 0.3, green 0.7, blue
    // 0.14, alpha 0.85.
    EXPECT_FLOAT_EQ(c.r, MIN_COLOR.r + (MAX_COLOR.r - MIN_COLOR.r) * 0.7f);
    EXPECT_FLOAT_EQ(c.g, MIN_COLOR.g + (MAX_COLOR.g - MIN_COLOR.g) * 0.7f);
    EXPECT_FLOAT_EQ(c.b, MIN_COLOR.b + (MAX_COLOR.b - MIN_COLOR.b) * 0.7f);
    EXPECT_FLOAT_EQ(c.a, MIN_COLOR.a + (MAX_COLOR.a - MIN_COLOR.a) * 0.7f);
}

TEST_F(HealthTest, KillingHitCallsTheDeathEventBeforeTheBarIsRedrawn) {
    Build(false);
    health->Initialize(100);
    health->TakeDamage(30);
    health->TakeDamage(200);
    ASSERT_EQ(probe->Calls.size(), 1u);
    EXPECT_EQ(probe->Calls[0].Health, 0);
    // Health is already 0 here, but the fill still shows the 0.7 of the hit before. A handler that
    // reads the bar sees the old state.
    EXPECT_FLOAT_EQ(probe->Calls[0].FillScaleAtCall, 0.7f);
    ExpectUniformScale(0.0f);
    EXPECT_EQ(FillColor(), MIN_COLOR);

    // Health reports every hit at zero, so a listener that must act once for each death has to
    // guard against repeats itself.
    health->TakeDamage(5);
    EXPECT_EQ(probe->Calls.size(), 2u);
    EXPECT_EQ(health->CurrentHealth(), 0);
}

TEST_F(HealthTest, ReachingZeroWithoutHandlersChangesOnlyTheBar) {
    Build(false, false);
    health->Initialize(10);
    health->TakeDamage(10);
    EXPECT_EQ(health->CurrentHealth(), 0);
    ExpectUniformScale(0.0f);
    // An event without listeners is no error and logs nothing.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HealthTest, BarVisibility) {
    struct Case {
        bool AlwaysShow;
        bool AfterInitialize;
        bool AfterHit;
    };
    // Both modes show the bar after a hit; they differ only in whether Initialize hides it again.
    for (const Case& c : {Case{false, false, true}, Case{true, true, true}}) {
        Build(c.AlwaysShow);
        health->Initialize(50);
        EXPECT_EQ(bar->ActiveSelf(), c.AfterInitialize) << c.AlwaysShow;
        health->TakeDamage(1);
        EXPECT_EQ(bar->ActiveSelf(), c.AfterHit) << c.AlwaysShow;
        health->TakeDamage(1);
        EXPECT_TRUE(bar->ActiveSelf()) << c.AlwaysShow;
        health->Initialize(50);
        EXPECT_EQ(bar->ActiveSelf(), c.AfterInitialize) << c.AlwaysShow;
        // Only deactivating the holder hides an always-shown bar.
        health->Activate(false);
        EXPECT_FALSE(bar->ActiveInHierarchy()) << c.AlwaysShow;
        // The next round builds objects with the same names in the same engine, so the old ones
        // have to go first.
        engine.GetScene().Unload();
    }
}

TEST_F(HealthTest, HitsOnADeactivatedHolderCountButShowNothing) {
    Build(false);
    health->Initialize(20);
    health->TakeDamage(20);
    health->Activate(false);
    health->TakeDamage(3);
    // One call for the killing hit and one for the hit on the inactive holder: deactivation hides
    // the bar but does not stop damage. Only Initialize brings the holder back.
    EXPECT_EQ(probe->Calls.size(), 2u);
    EXPECT_FALSE(health->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bar->ActiveInHierarchy());
    health->Initialize(20);
    EXPECT_TRUE(health->GetGameObject().ActiveInHierarchy());
}

TEST_F(HealthTest, HolderFacesTheMainCameraEveryFrame) {
    Build(true);
    health->Initialize(10);
    GameObject& camera = *engine.GetScene().Find("MainCamera");
    // The second place lies off to the side, so a holder that kept its first rotation would fail
    // there.
    for (Vector3 cameraAt : {Vector3{0.0f, 5.0f, -10.0f}, Vector3{8.0f, 2.0f, 0.0f}}) {
        camera.GetTransform().SetPosition(cameraAt);
        engine.Tick(1.0f / 60.0f);
        // Points from the holder to the camera: its forward axis must aim at the camera, not along
        // the camera's view.
        const Vector3 toCamera = Math::Normalize(cameraAt - health->GetTransform().Position());
        const Vector3 forward = health->GetTransform().Forward();
        EXPECT_NEAR(Math::Dot(forward, toCamera), 1.0f, 1e-5f);
        EXPECT_NEAR(health->GetTransform().Right().y, 0.0f, 1e-5f);  // upright: world up is its up axis
    }
    // A deactivated holder stops turning.
    health->Activate(false);
    // Held from the last frame, with the camera at x = 8. The camera then crosses to the other
    // side, so even one more turn would show as a large angle.
    const Quaternion held = health->GetTransform().Rotation();
    camera.GetTransform().SetPosition({-8.0f, 0.0f, 0.0f});
    engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Math::Angle(health->GetTransform().Rotation(), held), 0.0f);
}

TEST_F(HealthTest, WithoutAMainCameraEveryFrameFailsWithAnError) {
    Build(true, true, false);
    health->Initialize(10);
    engine.Tick(1.0f / 60.0f);
    engine.Tick(1.0f / 60.0f);
    // One error for each of the two frames: the failure repeats, and neither assembling nor
    // initializing without a camera logs an error of its own.
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
}

}  // namespace
