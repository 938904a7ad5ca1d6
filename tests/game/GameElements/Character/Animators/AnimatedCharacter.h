/*
 * Builds one animated character in a private engine, so that a test can steer its agent and read
 * the resulting animator parameters. The constructor writes a controller asset, loads the scene
 * and then builds the object from JSON, after which the public pointers give access to its
 * components. Move is the one method here that advances time.
 */
#pragma once

#include <string>

#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "game/Data/AssetFolder.h"

// A character as its template builds it: agent, animator with its controller and the driver
// TDriver wired to both, on one object of a loaded scene, so creation has run.
template <typename TDriver>
class AnimatedCharacter {
public:
    // `clips` is the JSON array of the controller's clips.
    explicit AnimatedCharacter(const std::string& clips = "[]", const std::string& driverData = "") {
        engine::RegisterAnimationComponents();
        engine::SceneAssembler::RegisterComponent<engine::NavMeshAgent>("NavMeshAgent");
        engine::SceneAssembler::RegisterComponent<CharacterAnimatorController>("CharacterAnimatorController");
        engine::SceneAssembler::RegisterComponent<EnemyAnimatorController>("EnemyAnimatorController");
        // The asset must exist before BuildTree, since the Animator below refers to it by this
        // path. The two speed parameters default to 1.0, which lets a test tell an untouched speed
        // from a written one.
        _assets.Write("Animation/Character", R"({"type": "AnimatorController", "parameters": [
            {"name": "MoveSpeed", "kind": "float"}, {"name": "Direction", "kind": "float"},
            {"name": "IsDead", "kind": "bool"}, {"name": "IsAiming", "kind": "float"},
            {"name": "Attack", "kind": "trigger"}, {"name": "AttackType", "kind": "int"},
            {"name": "Die", "kind": "trigger"},
            {"name": "Attack1_Speed", "kind": "float", "default": 1.0},
            {"name": "Attack2_Speed", "kind": "float", "default": 1.0}],
            "clips": )" + clips + "}");
        _engine.GetScene().Load();
        // Any driver type other than EnemyAnimatorController is built as a
        // CharacterAnimatorController, and Driver is then looked up by TDriver.
        const std::string driverType = std::is_same_v<TDriver, EnemyAnimatorController> ? "EnemyAnimatorController"
                                                                                        : "CharacterAnimatorController";
        // driverData is appended directly after the last field of the driver, so a non-empty value
        // has to begin with a comma. With updateRotation off the agent does not turn the object,
        // so it can move backwards relative to its facing.
        const auto tree = engine::Json::parse(R"({"name": "Character", "components": [
            {"type": "NavMeshAgent", "updateRotation": false},
            {"type": "Animator", "controller": "Animation/Character"},
            {"type": ")" + driverType + R"(", "_agent": ".", "_animator": ".")" + driverData + "}]}");
        engine::GameObject& object =
            engine::SceneAssembler::BuildTree(_engine.GetScene(), tree, "Character.json", nullptr);
        Agent = object.GetComponent<engine::NavMeshAgent>();
        Animator = object.GetComponent<engine::Animator>();
        Driver = object.GetComponent<TDriver>();
    }

    // Frames of dt seconds with the agent moving at `velocity` during each.
    void Move(engine::Vector3 velocity, float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Set again before every tick, so a change the agent makes to its velocity in one
            // frame does not carry into the next.
            Agent->SetVelocity(velocity);
            _engine.Tick(dt);
        }
    }

    float MoveSpeed() const { return Animator->GetFloat("MoveSpeed"); }
    float Direction() const { return Animator->GetFloat("Direction"); }

    // First member, hence destroyed last: it still captures what the engine logs while shutting
    // down.
    engine::LogCapture Log;
    // These three pointers are borrowed from the scene and are valid as long as this object lives.
    engine::NavMeshAgent* Agent = nullptr;
    engine::Animator* Animator = nullptr;
    TDriver* Driver = nullptr;

private:
    // Declared before the engine so that the asset folder is created first and removed after the
    // engine is gone.
    AssetFolder _assets;
    engine::Engine _engine;
};
