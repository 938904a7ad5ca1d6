/*
 * Builds a running combat arena from JSON written at construction and steps it by hand, so that a
 * test can shoot, spawn and read results at chosen frames. The constructor goes from templates and
 * assets to settings, then to the pools made from those settings, then to the scene and the
 * game-start event; each stage uses what earlier ones made. Tests then reach the parts through
 * public pointers and may change the settings members in place, because the registered services
 * are those same objects. After construction, frames pass when Tick or RunFor is called.
 */
#pragma once

#include <string>

#include "Scene/ArenaScene.h"
#include "Data/Character/CharacterData.h"
#include "Data/EnemyType.h"
#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/PlayerAttackHandler.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/Weapon/Bullet.h"
#include "GameElements/Weapon/Weapon.h"
#include "Settings/EnemySettings.h"
#include "Settings/PlayerSettings.h"
#include "Settings/VFXSettings.h"
#include "Settings/WeaponSettings.h"
#include "Utilities/Events.h"
#include "Utilities/Pool.h"
#include "Utilities/ServiceLocator.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/ParticleSystem.h"
#include "game/Data/AssetFolder.h"

// The player as the arena builds it (with its attack handler and weapon), real enemies from
// their pool, the bullet and blood pools on the shipped templates, the services they resolve,
// and a main camera for the health bars. The game has started; levels start and end through
// the game-state events, as the game's states raise them. The player stands at its spawn point
// looking along +z; the barrel point lies 1 unit ahead of it, at the same height. Frames are 1/60 s.
class CombatScene {
public:
    static constexpr float DT = 1.0f / 60.0f;
    // Has to equal MaxHealth in the TestEnemy asset written below, because SpawnEnemy works out
    // its damage from this constant and does not ask the enemy.
    static constexpr int ENEMY_MAX_HEALTH = 100;
    // Places the player in the scene file and is also the origin of SpawnEnemy's offsets, so both
    // follow when the spawn point changes.
    static constexpr engine::Vector3 PLAYER_POSITION = PlayerSystem::SPAWN_POSITION;

    // `properties` is the JSON of the player's PlayerProperties asset.
    explicit CombatScene(const std::string& properties = DefaultProperties()) {
        // Component types and templates are registered first because the later steps refer to them
        // by name: the JSON names types such as "Weapon", and the pool settings look up templates
        // such as "Bullet_Default".
        ArenaScene::RegisterComponents();
        engine::SceneAssembler::RegisterTemplates(std::string{ARENA_ASSETS_DIR} + "/Templates");
        WriteAssets(properties);
        AddEnemyTemplate();
        // The order of these two calls matters: the pools are constructed in RegisterServices from
        // the settings filled here, and the entries filled here need the enemy template that was
        // added just before.
        FillPoolSettings();
        RegisterServices();

        // Assembled before the scene loads, so the player is a service before any creation runs.
        engine::Scene& scene = _engine.GetScene();
        engine::SceneAssembler::AssembleScene(scene, _assets.Write("CombatScene", SceneFile()));
        engine::GameObject& player = *scene.Find("Player");
        Player = player.GetComponent<PlayerSystem>();
        Handler = player.GetComponent<PlayerAttackHandler>();
        PlayerAnimator = player.GetComponent<engine::Animator>();
        Indicator = scene.Find("TargetIndicator");
        // Children are taken by index, so their order in SceneFile is part of the contract: the
        // player's child 0 is Weapon and its child 1 is HealthHolder, and the weapon's child 0 is
        // Barrel. A child inserted ahead of them would make these lookups land on another object.
        PlayerHealth = player.GetTransform().GetChild(1)->GetGameObject().GetComponent<Health>();
        engine::Transform& weapon = *player.GetTransform().GetChild(0);
        Gun = weapon.GetGameObject().GetComponent<Weapon>();
        Barrel = weapon.GetChild(0);
        Muzzle = Barrel->GetGameObject().GetComponent<engine::ParticleSystem>();
        ShootSound = Barrel->GetGameObject().GetComponent<engine::AudioSource>();
        ServiceLocator::Register<PlayerSystem>(Player);
        _engine.GetScene().Load();

        // The pools are initialised after the scene has loaded and before the game starts, so a
        // test can shoot or spawn as soon as the constructor returns.
        Bullets->Initialize();
        Effects->Initialize();
        Enemies->Initialize();
        Events::GameStates::OnGameStarted.Raise();
    }
    // The template library is reached through static calls and outlives this object, so its
    // contents are removed here; the next CombatScene registers the same names again in its
    // constructor.
    ~CombatScene() { engine::TemplateLibrary::Clear(); }
    // The service locator is given the addresses of this object's settings members, and a copy
    // would have members at other addresses, so copying is ruled out.
    CombatScene(const CombatScene&) = delete;
    CombatScene& operator=(const CombatScene&) = delete;

    // Static because the constructor's default argument calls it before there is an object. A test
    // that needs other values passes its own JSON with the same keys.
    static std::string DefaultProperties() {
        return R"({"type": "PlayerProperties", "MaxHealth": 100, "Damage": 25, "AttackRange": 6.0,
                   "AttackRateInSeconds": 0.5, "BulletNumberPerShot": 1, "BulletSpeed": 10.0})";
    }

    void StartLevel() { Events::GameStates::OnLevelStarted.Raise(); }
    void EndLevel(bool won = false) { Events::GameStates::OnLevelEnd.Raise(won); }

    // A living enemy at `offset` from the player's spawn point with `health` hit points left. Its behaviour tree is
    // held still (the component is disabled), so it neither moves nor strikes; hits still reach it.
    Enemy& SpawnEnemy(engine::Vector3 offset, int health = ENEMY_MAX_HEALTH) {
        // The spawn position is relative to the player: an offset of {0, 0, 4.5} puts the enemy
        // 4.5 units ahead of it, which is 3.5 units ahead of the barrel.
        Enemy& enemy =
            *Enemies->Spawn(EnemyType::Normal, Enemy::SpawnData{PLAYER_POSITION + offset, PLAYER_POSITION, 0.0f});
        enemy.SetEnabled(false);
        // The pool hands out an enemy at full health, so a lower value is reached by dealing the
        // difference: for `health` 30 the enemy takes 70. A value of 100 or more deals nothing and
        // leaves the enemy at 100.
        if (health < ENEMY_MAX_HEALTH) enemy.TakeDamage(ENEMY_MAX_HEALTH - health, engine::Vectors::Zero, 10.0f);
        return enemy;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) _engine.Tick(DT);
    }
    // Follows the game clock instead of counting frames, so it returns only if ticking moves game
    // time forward. Zero or negative `seconds` runs no frame.
    void RunFor(float seconds) {
        // The microsecond taken off absorbs rounding in the summed frame times; without it a sum
        // that falls just short of the target would cost one more frame. With the clock advancing
        // by DT, 0.5 s is 30 frames: after 29 it stands near 0.483.
        const double end = GameTime() + seconds - 1e-6;
        while (GameTime() < end) _engine.Tick(DT);
    }
    double GameTime() { return _engine.GetClock().GameTime(); }

    engine::Engine& Engine() { return _engine; }

    // Builds an object tree at the root of the running scene; its creation runs at once.
    engine::GameObject& Build(const std::string& json) {
        return engine::SceneAssembler::BuildTree(_engine.GetScene(), engine::Json::parse(json), "CombatScene.json",
                                                 nullptr);
    }

    // Declared first, so it is constructed before the engine and destroyed after it, and is there
    // for whatever is logged in between.
    engine::LogCapture Log;
    // The settings live in this object and are registered by address. They are declared before the
    // engine, so they are still there while the engine is being destroyed.
    PlayerSettings PlayerSettingsAsset;
    WeaponSettings WeaponSettingsAsset;
    VFXSettings VFXSettingsAsset;
    EnemySettings EnemySettingsAsset;
    // Observing pointers: ownership of the pools goes to the service locator in RegisterServices.
    Bullet::Pool* Bullets = nullptr;
    Pool<ParticleType>* Effects = nullptr;
    Enemy::Pool* Enemies = nullptr;

    // Looked up once in the constructor and not refreshed. They point into the engine's scene, so
    // they must not be used after this object is gone.
    PlayerSystem* Player = nullptr;
    PlayerAttackHandler* Handler = nullptr;
    engine::Animator* PlayerAnimator = nullptr;
    engine::GameObject* Indicator = nullptr;
    Health* PlayerHealth = nullptr;
    Weapon* Gun = nullptr;
    engine::Transform* Barrel = nullptr;
    engine::ParticleSystem* Muzzle = nullptr;
    engine::AudioSource* ShootSound = nullptr;

private:
    // The paths written here are the ones SceneFile and the enemy template refer to, so renaming
    // an asset means changing both places.
    void WriteAssets(const std::string& properties) {
        _assets.Write("Data/Player/TestProperties", properties);
        _assets.Write("Data/Enemies/TestEnemy", R"({"type": "EnemyData", "MaxHealth": 100, "Damage": 5,
            "AttackRange": 1.0, "AttackRateInSeconds": 1.0, "Type": "Normal", "SpeedMultiplier": 1.0,
            "Mass": 1.0, "AttackType": "Attack1"})");
        _assets.Write("Animation/Player", R"({"type": "AnimatorController", "parameters": [
            {"name": "MoveSpeed", "kind": "float"}, {"name": "Direction", "kind": "float"},
            {"name": "IsDead", "kind": "bool"}, {"name": "IsAiming", "kind": "float"}], "clips": []})");
        _assets.Write("Animation/Enemy", R"({"type": "AnimatorController", "parameters": [
            {"name": "MoveSpeed", "kind": "float"}, {"name": "Direction", "kind": "float"},
            {"name": "Attack", "kind": "trigger"}, {"name": "AttackType", "kind": "int", "default": 1},
            {"name": "Die", "kind": "trigger"}, {"name": "Attack1_Speed", "kind": "float", "default": 1.0},
            {"name": "Attack2_Speed", "kind": "float", "default": 1.0}, {"name": "Hit", "kind": "trigger"}],
            "clips": [{"name": "Attack1", "length": 1.0}, {"name": "Attack2", "length": 1.4}]})");
    }

    // On the enemy layer, with a sphere collider of radius 0.5 around its position.
    static void AddEnemyTemplate() {
        // Parsed once per process and kept, which lets the builder below use it without a capture
        // and lets each later CombatScene share it. Paths in this tree start below the root, as in
        // "HealthHolder/Bar", while those in SceneFile start with the root's name, as in
        // "Player/HealthHolder/Bar".
        static const engine::Json tree = engine::Json::parse(R"({"name": "TestEnemy", "layer": 6, "components": [
            {"type": "NavMeshAgent"}, {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5},
            {"type": "Animator", "controller": "Animation/Enemy"},
            {"type": "EnemyAnimatorController", "_agent": ".", "_animator": "."},
            {"type": "Enemy", "Data": "Data/Enemies/TestEnemy", "Animator": ".", "_health": "HealthHolder",
             "_agent": ".", "_rb": ".", "_collider": "."}],
            "children": [{"name": "HealthHolder", "position": [0, 2, 0], "components": [{"type": "Health",
                "_barObj": "HealthHolder/Bar", "_fillBox": "HealthHolder/Bar/Fill",
                 "_fillSprite": "HealthHolder/Bar/Fill",
                "_onDeath": [{"target": "/", "method": "OnDead"}]}],
              "children": [{"name": "Bar", "children": [{"name": "Fill",
               "components": [{"type": "SpriteRenderer"}]}]}]}]})");
        engine::TemplateLibrary::Add(
            {"TestEnemy", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                 return engine::SceneAssembler::BuildTree(scene, tree, "TestEnemy.json", parent);
             }});
    }

    void FillPoolSettings() {
        // The template is looked up by name at this moment, so it has to be in the library
        // already.
        auto entry = [](const char* name, int expansion) {
            return PoolProperties{engine::TemplateLibrary::Find(name), true, expansion};
        };
        WeaponSettingsAsset.PoolSettings.Properties = {{BulletType::Default, entry("Bullet_Default", 2)},
                                                       {BulletType::Shotgun, entry("Bullet_Shotgun", 5)}};
        VFXSettingsAsset.PoolSettings.Properties = {{ParticleType::Blood_Enemy, entry("Blood_Enemy", 2)},
                                                    {ParticleType::Blood_Player, entry("Blood_Player", 1)},
                                                    {ParticleType::Blood_Explosion, entry("Blood_Explosion", 1)}};
        EnemySettingsAsset.PoolSettings.Properties = {{EnemyType::Normal, entry("TestEnemy", 1)}};
        // Hits push nothing, so enemies stay where a test put them.
        EnemySettingsAsset.BaseImpulseDistance = 0.0f;
    }

    void RegisterServices() {
        // Settings are registered as plain pointers and stay owned by this object, whereas the
        // pools below are handed over as unique pointers.
        ServiceLocator::Register<PlayerSettings>(&PlayerSettingsAsset);
        ServiceLocator::Register<WeaponSettings>(&WeaponSettingsAsset);
        ServiceLocator::Register<VFXSettings>(&VFXSettingsAsset);
        ServiceLocator::Register<EnemySettings>(&EnemySettingsAsset);
        auto bullets = std::make_unique<Bullet::Pool>(WeaponSettingsAsset.PoolSettings);
        // The raw pointer is taken before the move, because `bullets` is empty afterwards. The
        // same holds for the two pools that follow.
        Bullets = bullets.get();
        ServiceLocator::Register<Bullet::Pool>(std::move(bullets));
        auto effects = std::make_unique<Pool<ParticleType>>(VFXSettingsAsset.PoolSettings);
        Effects = effects.get();
        ServiceLocator::Register<Pool<ParticleType>>(std::move(effects));
        auto enemies = std::make_unique<Enemy::Pool>(EnemySettingsAsset.PoolSettings);
        Enemies = enemies.get();
        ServiceLocator::Register<Enemy::Pool>(std::move(enemies));
    }

    // The arena's player at its spawn point, and the target indicator, which stands apart: as a
    // child of the player it would swing with each turn after it has been placed.
    static std::string SceneFile() {
        // The coordinates are pasted into the JSON as text with six decimals, for example 1.5 as
        // 1.500000. The weapon sits 0.5 ahead of the player and the barrel 0.5 ahead of the
        // weapon, which adds up to the 1 unit the tests count on.
        const engine::Vector3 p = PLAYER_POSITION;
        return R"({"objects": [
            {"name": "MainCamera", "position": [0, 10, -40], "components": [{"type": "Camera"}]},
            {"name": "Player", "position": [)" +
               std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + R"(], "components": [
                {"type": "PlayerSystem", "Properties": "Data/Player/TestProperties", "_agent": ".", "_animator": ".",
                 "_movementController": ".", "_attackHandler": ".", "_weapon": "Player/Weapon",
                 "_health": "Player/HealthHolder"},
                {"type": "NavMeshAgent", "speed": 4.5, "angularSpeed": 720, "updateRotation": true,
                 "updateUpAxis": false},
                {"type": "InputActionSet", "actions": [{"name": "Move", "binding": "<Gamepad>/leftStick"}]},
                {"type": "MovementController", "_movementInputActionRef": "Move", "_agent": "."},
                {"type": "Animator", "controller": "Animation/Player"},
                {"type": "CharacterAnimatorController", "_agent": ".", "_animator": "."},
                {"type": "PlayerAttackHandler", "_weapon": "Player/Weapon", "_animator": ".", "_agent": ".",
                 "_targetIndicator": "TargetIndicator"}],
             "children": [
                {"name": "Weapon", "position": [0, 0, 0.5], "components": [
                    {"type": "Weapon", "_barrelPoint": "Player/Weapon/Barrel", "_muzzle": "Player/Weapon/Barrel",
                     "_shootSound": "Player/Weapon/Barrel"}],
                 "children": [{"name": "Barrel", "position": [0, 0, 0.5], "components": [
                    {"type": "ParticleSystem", "looping": false, "duration": 0.1},
                    {"type": "AudioSource", "clip": "Shot"}]}]},
                {"name": "HealthHolder", "position": [0, 2.2, 0], "components": [{"type": "Health",
                    "_barObj": "Player/HealthHolder/Bar", "_fillBox": "Player/HealthHolder/Bar/Fill",
                    "_fillSprite": "Player/HealthHolder/Bar/Fill", "_onDeath": [{"target": "Player",
                     "method": "OnDead"}]}],
                 "children": [{"name": "Bar", "children": [{"name": "Fill",
                  "components": [{"type": "SpriteRenderer"}]}]}]}]},
            {"name": "TargetIndicator", "active": false}]})";
    }

    // Declared before the engine, so the folder object is destroyed after the engine that was
    // given files from it.
    AssetFolder _assets;
    engine::Engine _engine;
};
