/*
 * Gives enemy tests a small running game: an engine, a scene with camera and player, the pools and
 * the services they look up. The constructor writes the shipped assets and loads the scene; a test
 * may then change Settings or loaded data before calling Start once, which builds pools and
 * player. After that Spawn and Despawn go through the enemy pool and Tick advances everything by
 * whole frames. StrikeTarget takes the player's place and records strikes. Deaths are noted in
 * statics shared by all worlds, so only one world should live at a time.
 */
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "Scene/ArenaScene.h"
#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Player/MovementController.h"
#include "GameElements/Character/Player/PlayerAttackHandler.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/Weapon/Bullet.h"
#include "GameElements/Weapon/Weapon.h"
#include "Settings/EnemySettings.h"
#include "Settings/PlayerSettings.h"
#include "Settings/WeaponSettings.h"
#include "Utilities/Events.h"
#include "Utilities/Pool.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/build/NavMeshSourceBox.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/navigation/world/NavMeshData.h"
#include "engine/physics/Collider.h"
#include "engine/presentation/Camera.h"
#include "game/Data/AssetFolder.h"
#include "support/ForgetScene.h"

// A living player that notes every strike it takes instead of taking it.
class StrikeTarget final : public PlayerSystem {
public:
    // Speed is empty when the striker passes none. Time is game time in seconds, so tests can
    // compare it with EnemyWorld::Now.
    struct Strike {
        int Damage;
        engine::Vector3 Direction;
        std::optional<float> Speed;
        double Time;
    };

    // Does not call the base class, so strikes cost the player no health and it outlives any
    // number of them. The clock is the current engine's, so an engine must exist.
    void TakeDamage(int damage, engine::Vector3 hitDirection, std::optional<float> hitSpeed = std::nullopt) override {
        Strikes.push_back({damage, hitDirection, hitSpeed, engine::Engine::Current().GetClock().GameTime()});
    }

    std::vector<Strike> Strikes;
};

// Enemies from the shipped templates and data in a scene of their own: a main camera for the
// health bars, the player, the enemy and particle pools and the services they resolve. The
// settings are the code defaults with the shipped hit times until Start, which takes them.
// Frames are 1/64 s, so that game times add up exactly.
class EnemyWorld {
    // Being the first member, it is constructed before the engine, the assets and the pools and
    // destroyed after all of them.
    ForgetScene _forget;

public:
    // A power of two is exact in a float, so 64 frames sum to exactly 1 s. With 1/60 the sums
    // would drift and tests that check the very frame of an event could miss by one.
    static constexpr float DT = 1.0f / 64.0f;
    // Static because the event is given NoteDeath as a plain function without an instance. The
    // constructor clears both records, so counts start from 0 in each world.
    static inline int DeadEvents = 0;
    static inline std::vector<engine::Vector3> PositionsAtDeath;

    EnemyWorld() {
        DeadEvents = 0;
        PositionsAtDeath.clear();
        Settings.HitTimePerAnimation = {{EnemyAttackType::Attack1, 0.45f}, {EnemyAttackType::Attack2, 0.6f}};
        // Copies the shipped files under their own resource paths, so loading by path yields the
        // shipped values and a test can change the loaded data without touching the originals.
        for (const char* path : {"Data/Enemies/EnemyData_Normal", "Data/Enemies/EnemyData_Elite",
                                 "Data/Enemies/EnemyData_Boss", "Animation/EnemyAnimator", "Animation/EnemyPoses"})
            _assets.Write(path, Shipped(path));
        // Component types are registered before the templates and trees that refer to them by
        // name.
        ArenaScene::RegisterComponents();
        engine::SceneAssembler::RegisterComponent<StrikeTarget>("StrikeTarget");
        engine::SceneAssembler::RegisterTemplates(std::string{ARENA_ASSETS_DIR} + "/Templates");
        engine::Scene& scene = _engine.GetScene();
        engine::GameObject& camera = scene.CreateGameObject("MainCamera");
        camera.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
        camera.AddComponent<engine::Camera>();
        scene.Load();
        Events::Enemies::OnEnemyDead.Subscribe<&EnemyWorld::NoteDeath>();
    }
    // The event is global and outlives this world; a subscription left behind would carry over
    // into the next test.
    ~EnemyWorld() { Events::Enemies::OnEnemyDead.Unsubscribe<&EnemyWorld::NoteDeath>(); }

    // Builds the pools with the settings as they are now, registers the services and brings
    // the player to life, far away from the origin.
    void Start() {
        // Appends to the settings, so a second Start would list every type twice. Template names
        // are composed from the enum name, such as "Enemy_Normal".
        for (auto type : {EnemyType::Normal, EnemyType::Elite, EnemyType::Boss})
            Settings.PoolSettings.Properties.push_back(
                {type, {engine::TemplateLibrary::Find("Enemy_" + std::string{EnumName(type)}), false, 1}});
        _vfxSettings.Properties.push_back(
            {ParticleType::Blood_Explosion, {engine::TemplateLibrary::Find("Blood_Explosion"), false, 1}});
        // Registered by address: the world keeps ownership and must outlive every lookup.
        ServiceLocator::Register<EnemySettings>(&Settings);
        ServiceLocator::Register<PlayerSettings>(&_playerSettings);
        ServiceLocator::Register<WeaponSettings>(&_weaponSettings);
        _bulletPool = std::make_unique<Bullet::Pool>(_weaponSettings.PoolSettings);
        ServiceLocator::Register<Bullet::Pool>(_bulletPool.get());
        _particlePool = std::make_unique<Pool<ParticleType>>(_vfxSettings);
        ServiceLocator::Register<Pool<ParticleType>>(_particlePool.get());
        EnemyPool = std::make_unique<Enemy::Pool>(Settings.PoolSettings);
        ServiceLocator::Register<Enemy::Pool>(EnemyPool.get());
        // The pools are already registered here but not yet filled. Filling them waits until the
        // player is registered too, so that instances can look up any of these services while they
        // are created.
        BuildPlayer();
        _particlePool->Initialize();
        EnemyPool->Initialize();
        Player->Initialize();
        Player->Reinitialize();
        // So far away that the enemies' trees keep their agents off until a test moves the player
        // closer.
        PlacePlayer({0.0f, 0.0f, 100.0f});
    }

    // Call after Start, since both the pool and the player are null before it. The pool keeps
    // ownership of the returned enemy.
    Enemy& Spawn(engine::Vector3 position = engine::Vectors::Zero, EnemyType type = EnemyType::Normal,
                 float difficultyMultiplier = 0.5f) {
        return *EnemyPool->Spawn(type, Enemy::SpawnData{position, Player->Position(), difficultyMultiplier});
    }
    // The enemy's data names the pool it goes back to, so its type must be the one it was spawned
    // with.
    void Despawn(Enemy& enemy) { EnemyPool->Despawn(&enemy, enemy.Data->Type); }

    // Leaving out `forward` turns the player to the world's forward; it does not keep the current
    // facing.
    void PlacePlayer(engine::Vector3 position, engine::Vector3 forward = engine::Vectors::Forward) {
        Player->SetPosition(position);
        Player->SetForward(forward);
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) _engine.Tick(DT);
    }
    // Rounds to the nearest whole frame: 0.45 s is 28.8 frames and runs 29, while 1.5 s less DT
    // runs exactly 95.
    void RunFor(float seconds) { Tick(static_cast<int>(seconds / DT + 0.5f)); }
    double Now() { return _engine.GetClock().GameTime(); }

    // Level ground whose top lies at y = 0, walkable from `min` to `max` on x and z.
    void BuildGround(engine::Vector2 min, engine::Vector2 max) {
        engine::GameObject& ground = _engine.GetScene().CreateGameObject("Ground");
        // The box is 1 high, so a centre at y = -0.5 puts its top at 0. For -10 to 10 the centre
        // is 0 and the size 20.
        ground.GetTransform().SetPosition({(min.x + max.x) * 0.5f, -0.5f, (min.y + max.y) * 0.5f});
        ground.AddComponent<engine::NavMeshSourceBox>().SetSize({max.x - min.x, 1.0f, max.y - min.y});
        std::vector<engine::NavMeshBuildSource> sources;
        engine::NavMeshBuilder::CollectSources(&ground.GetTransform(), -1,
                                               engine::NavMeshCollectGeometry::PhysicsColliders, 0, {}, sources);
        // The data is added while still empty and filled by the update below. There is one such
        // member, so build one ground for each world.
        engine::NavMesh::AddNavMeshData(_ground);
        // Twice the box's height around the same centre: the build volume reaches from y = -1.5 to
        // 0.5 and leaves room above the walkable top.
        const engine::Vector3 size{max.x - min.x, 2.0f, max.y - min.y};
        engine::NavMeshBuilder::UpdateNavMeshData(_ground, {}, sources, {ground.GetTransform().Position(), size});
    }

    static engine::NavMeshAgent& Agent(const Enemy& enemy) { return *enemy.GetComponent<engine::NavMeshAgent>(); }
    static engine::Collider& Collider(const Enemy& enemy) { return *enemy.GetComponent<engine::Collider>(); }
    // Finds the health holder by position: it must stay the first child in the enemy templates.
    static ::Health& HealthOf(const Enemy& enemy) {
        return *enemy.GetTransform().GetChild(0)->GetGameObject().GetComponent<::Health>();
    }
    // Keeps the enemy where it is: neither its agent nor its straight walk moves it.
    static void Hold(Enemy& enemy) { Agent(enemy).SetSpeed(0.0f); }

    // The blood explosion effects in the scene that are out of their pool.
    std::vector<engine::Transform*> ActiveExplosions() {
        std::vector<engine::Transform*> found;
        // Matches by object name, so the effect's template must keep the name "Blood_Explosion".
        for (const auto& object : _engine.GetScene().Objects())
            if (object->Name() == "Blood_Explosion" && object->ActiveSelf()) found.push_back(&object->GetTransform());
        return found;
    }

    // Declared ahead of the engine, so it captures from before the engine is built until after it
    // is gone.
    engine::LogCapture Log;
    EnemySettings Settings;
    // Null until Start; the scene owns it.
    StrikeTarget* Player = nullptr;
    std::unique_ptr<Enemy::Pool> EnemyPool;

private:
    static void NoteDeath(Enemy* enemy) {
        ++DeadEvents;
        // Copied during the event itself, because the push can move the enemy before TakeDamage
        // returns.
        PositionsAtDeath.push_back(enemy->Position());
    }

    static std::string Shipped(const std::string& resourcePath) {
        std::ifstream file(std::string{ARENA_ASSETS_DIR} + "/Resources/" + resourcePath + ".json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The parts the player's life cycle needs; its attack range of 0 keeps it from shooting.
    void BuildPlayer() {
        _assets.Write("Data/Player/StrikeTarget", R"({"type": "PlayerProperties", "MaxHealth": 100, "Damage": 0,
            "AttackRange": 0.0, "AttackRateInSeconds": 1.0, "BulletNumberPerShot": 1, "BulletSpeed": 10.0})");
        _assets.Write("Animation/StrikeTarget", R"({"type": "AnimatorController", "parameters": [
            {"name": "MoveSpeed", "kind": "float"}, {"name": "Direction", "kind": "float"},
            {"name": "IsDead", "kind": "bool"}, {"name": "IsAiming", "kind": "float"}], "clips": []})");
        // Added before the tree is built, since its MovementController refers to this action by
        // name.
        engine::InputSystem::Current().AddAction("StrikeTargetMove", "<Gamepad>/leftStick");
        // Paths start at the root of this tree: the Weapon component calls its own object
        // "Weapon", and "." is used only on the root.
        const auto tree = engine::Json::parse(R"({"name": "Player", "components": [
            {"type": "StrikeTarget", "Properties": "Data/Player/StrikeTarget", "_agent": ".", "_animator": ".",
             "_movementController": ".", "_attackHandler": ".", "_weapon": "Weapon", "_health": "HealthHolder"},
            {"type": "NavMeshAgent", "updateRotation": false},
            {"type": "Animator", "controller": "Animation/StrikeTarget"},
            {"type": "CharacterAnimatorController", "_agent": ".", "_animator": "."},
            {"type": "MovementController", "_movementInputActionRef": "StrikeTargetMove", "_agent": "."},
            {"type": "PlayerAttackHandler", "_weapon": "Weapon", "_animator": ".", "_agent": ".",
             "_targetIndicator": "TargetIndicator"}],
            "children": [
                {"name": "Weapon", "components": [{"type": "Weapon", "_barrelPoint": "Weapon", "_muzzle": "Weapon",
                    "_shootSound": "Weapon"}, {"type": "ParticleSystem"}, {"type": "AudioSource"}]},
                {"name": "TargetIndicator", "active": false},
                {"name": "HealthHolder", "components": [{"type": "Health", "_barObj": "HealthHolder/Bar",
                    "_fillBox": "HealthHolder/Bar", "_fillSprite": "HealthHolder/Bar"}],
                 "children": [{"name": "Bar", "components": [{"type": "SpriteRenderer"}]}]}]})");
        engine::Scene& scene = _engine.GetScene();
        scene.BeginBatch();
        engine::GameObject& player = engine::SceneAssembler::BuildTree(scene, tree, "StrikeTarget.json", nullptr);
        Player = player.GetComponent<StrikeTarget>();
        // Its parts resolve the player when they are created, at the end of the batch.
        ServiceLocator::Register<PlayerSystem>(Player);
        scene.EndBatch(&player);
    }

    // Declared before the engine so that the asset files outlive it. The pools come last and are
    // destroyed before the settings they were built from.
    AssetFolder _assets;
    engine::Engine _engine;
    engine::NavMeshData _ground;
    PlayerSettings _playerSettings;
    WeaponSettings _weaponSettings;
    PoolSettingsOf<ParticleType> _vfxSettings;
    std::unique_ptr<Bullet::Pool> _bulletPool;
    std::unique_ptr<Pool<ParticleType>> _particlePool;
};
