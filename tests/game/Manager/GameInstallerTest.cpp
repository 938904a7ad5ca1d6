/*
 * Checks what the game has set up by the time its scene is loaded, and how it behaves when paused,
 * quit or installed twice. A TestWorld loads the scene, after which services are looked up through
 * the static ServiceLocator, and ticks or panel presses move the game on. Loading and starting are
 * separate steps: services and pools exist after Load, while the game-start event waits for the
 * first tick.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemySpawner.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/Level/LevelSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "GameElements/Weapon/Bullet.h"
#include "GameStateManagement/GameStateManager.h"
#include "Services/SaveSystem.h"
#include "Settings/GameSettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/writer/FileWriter.h"
#include "support/TestWorld.h"

namespace {

// A plain function with a global counter, because the subscription takes the handler as a template
// argument. The test resets it, as the count would otherwise carry over within one process.
int gameStarts = 0;
void CountGameStart() { ++gameStarts; }

TEST(GameInstaller, RegistersTheFourteenServicesAndFillsThePoolsBeforeTheGameStarts) {
    gameStarts = 0;
    TestWorld world;
    Events::GameStates::OnGameStarted.Subscribe<&CountGameStart>();
    world.Load();
    EXPECT_NE(ServiceLocator::Resolve<SaveSettings>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<PlayerSettings>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<LevelSettings>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<WeaponSettings>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<EnemySettings>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<VFXSettings>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<Bullet::Pool>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<Enemy::Pool>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<Pool<ParticleType>>(), nullptr);
    // For components of the scene the comparison also proves that the registered service is the
    // scene's own instance, not a second one.
    EXPECT_EQ(ServiceLocator::Resolve<PlayerSystem>(), world.Scene().FindObjectOfType<PlayerSystem>());
    EXPECT_NE(ServiceLocator::Resolve<SaveSystem>(), nullptr);
    EXPECT_NE(ServiceLocator::Resolve<EnemySpawner>(), nullptr);
    EXPECT_EQ(ServiceLocator::Resolve<LevelSystem>(), world.Scene().FindObjectOfType<LevelSystem>());
    EXPECT_EQ(ServiceLocator::Resolve<GameStateManager>(), world.Scene().FindObjectOfType<GameStateManager>());

    // Found only under the types they were registered as.
    EXPECT_THROW(ServiceLocator::Resolve<IPool>(), std::logic_error);
    using EnemyPoolBase = Pool<Enemy, EnemyType>;
    EXPECT_THROW(ServiceLocator::Resolve<EnemyPoolBase>(), std::logic_error);

    // The pre-filled instances exist, idle and created, before the game-start state is entered.
    engine::GameObject* container = world.Scene().Find("Pool_Enemy_Normal");
    ASSERT_NE(container, nullptr);
    EXPECT_GT(container->GetTransform().ChildCount(), 0);
    // A pooled instance waits under its container, switched off.
    EXPECT_FALSE(container->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_NE(world.Scene().Find("Pool_Bullet_Default"), nullptr);
    EXPECT_NE(world.Scene().Find("Pool_Transform_Blood_Explosion"), nullptr);
    EXPECT_EQ(gameStarts, 0);

    world.Tick();
    EXPECT_EQ(gameStarts, 1);
    ASSERT_NE(world.OpenPanel(), nullptr);
    // Ten more frames show that the event is raised once, not on every tick.
    world.Tick(10);
    EXPECT_EQ(gameStarts, 1);
}

TEST(GameInstaller, PauseAndQuitSaveTheProgress) {
    TestWorld world;
    world.Load();
    world.Tick();
    world.PressPanel();
    world.RunFor(1.0f);  // the level start saves; remove that file to see the next saves
    // Without this wait a write still under way could put the file back after its removal, and the
    // check after Pause(false) would fail.
    world.Engine().System<engine::FileWriter>().Wait();  // the writer may still be on it
    std::filesystem::remove(world.SaveFile());

    world.Engine().Pause(false);  // coming back raises nothing
    EXPECT_FALSE(std::filesystem::exists(world.SaveFile()));
    world.Engine().Pause(true);
    // No wait is needed here: the file exists as soon as Pause returns.
    EXPECT_TRUE(std::filesystem::exists(world.SaveFile()));

    // Removed again, so that the file found below can come from Quit alone.
    std::filesystem::remove(world.SaveFile());
    world.Engine().Quit();
    EXPECT_TRUE(std::filesystem::exists(world.SaveFile()));
    EXPECT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted);
}

TEST(GameInstaller, ASecondInstallerFailsAtItsFirstRegistration) {
    TestWorld world;
    world.Load();
    const std::string scene = (world.AssetsFolder() / "Scene" / "Arena.json").string();
    engine::Scene second;
    engine::SceneAssembler::AssembleScene(second, scene);
    // The registry is shared between scenes, so the installer in this second scene meets the
    // services of the first. SaveSettings is the first one it registers, hence the name in the
    // message. The error ends up as the engine's failure text instead of leaving Load as an
    // exception.
    second.Load();
    EXPECT_EQ(world.Engine().Failure(),
              std::optional<std::string>{"The game cannot start: Service of type SaveSettings is already registered."});
}

}  // namespace
