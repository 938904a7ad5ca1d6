#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// World values straight from the local ones, composed up the chain at every read.
glm::mat4 ReferenceMatrix(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4{1.0f}, t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4{1.0f}, t.LocalScale());
    return t.Parent() ? ReferenceMatrix(*t.Parent()) * local : local;
}

Quaternion ReferenceRotation(const Transform& t) {
    return t.Parent() ? ReferenceRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

bool IsAncestorOrSelf(const Transform* a, const Transform* b) {
    for (; b; b = b->Parent())
        if (a == b) return true;
    return false;
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Kept world values follow every write, wherever in the hierarchy it is made and whatever was
// read before; the change count moves whenever a world value does.
TEST(Transform, WorldValuesFollowEveryWriteWhateverWasReadBefore) {
    Engine engine;
    Scene& scene = engine.GetScene();
    std::vector<Transform*> nodes;
    // A container that leaves things where they are, as a pool's does, and a few trees.
    nodes.push_back(&scene.CreateGameObject("Container").GetTransform());
    for (int i = 1; i < 24; ++i) {
        Transform* parent = i % 4 == 0 ? nullptr : nodes[static_cast<std::size_t>((i * 7) % i)];
        nodes.push_back(&scene.CreateGameObject("Node", parent).GetTransform());
    }

    std::mt19937 random{3};
    std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
    std::uniform_int_distribution<int> kind(0, 7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::uniform_real_distribution<float> scale(0.5f, 2.0f);
    auto someVector = [&] { return Vector3{value(random), value(random), value(random)}; };
    auto someRotation = [&] { return Math::Euler(angle(random), angle(random), angle(random)); };

    // What each node's world was, and its change count, when it was last read.
    std::vector<glm::mat4> readMatrix(nodes.size());
    std::vector<std::uint32_t> readCount(nodes.size());
    std::vector<bool> read(nodes.size(), false);

    for (int step = 0; step < 3000; ++step) {
        Transform& node = *nodes[pick(random)];
        // The container stays the identity most of the time, as pools leave theirs.
        if (&node == nodes[0] && step % 50 != 0) continue;
        switch (kind(random)) {
            case 0: node.SetLocalPosition(someVector()); break;
            case 1: node.SetLocalRotation(someRotation()); break;
            case 2: node.SetLocalScale({scale(random), scale(random), scale(random)}); break;
            case 3: node.SetPosition(someVector()); break;
            case 4: node.SetRotation(someRotation()); break;
            case 5: {
                Transform* parent = random() % 3 == 0 ? nullptr : nodes[pick(random)];
                if (parent && IsAncestorOrSelf(&node, parent)) break;
                node.SetParent(parent, random() % 2 == 0);
                break;
            }
            case 6:
                node.SetLocalPosition(Vectors::Zero);
                node.SetLocalRotation(IdentityRotation());
                break;
            default: break;  // a frame in which only reads happen
        }
        // Reads of a few nodes, each asking for another world value.
        for (int r = 0; r < 4; ++r) {
            const std::size_t i = pick(random);
            const Transform& t = *nodes[i];
            const glm::mat4 expected = ReferenceMatrix(t);
            if (read[i] && expected != readMatrix[i]) {
                EXPECT_NE(t.ChangeCount(), readCount[i]) << "node " << i << " moved unannounced at step " << step;
            }
            const Vector3 local = someVector();
            switch (r % 4) {
                case 0: ExpectNear(t.Position(), Vector3{expected[3]}, "position"); break;
                case 1: ExpectNear(t.TransformPoint(local), Vector3{expected * glm::vec4{local, 1.0f}}, "point"); break;
                case 2:
                    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), ReferenceRotation(t))), 1.0f, 1e-4f) << "rotation";
                    break;
                default:
                    ExpectNear(t.InverseTransformPoint(Vector3{expected * glm::vec4{local, 1.0f}}), local, "inverse");
                    break;
            }
            readMatrix[i] = expected;
            readCount[i] = t.ChangeCount();
            read[i] = true;
        }
    }
}

// A copy of a node's chain made from its local values alone, so that nothing has been kept.
Transform& FreshCopy(Scene& scene, const Transform& t) {
    Transform* parent = t.Parent() ? &FreshCopy(scene, *t.Parent()) : nullptr;
    Transform& copy = scene.CreateGameObject("Copy", parent).GetTransform();
    copy.SetLocalPosition(t.LocalPosition());
    copy.SetLocalRotation(t.LocalRotation());
    copy.SetLocalScale(t.LocalScale());
    return copy;
}

// Random placements and picks, from one seed.
struct RandomPlacements {
    std::mt19937 random{11};
    float Between(float lo, float hi) { return std::uniform_real_distribution<float>{lo, hi}(random); }
    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>{0, n - 1}(random); }
    Vector3 Offset() { return {Between(-3.0f, 3.0f), Between(-3.0f, 3.0f), Between(-3.0f, 3.0f)}; }
    Quaternion Turn() {
        return Math::Euler(Between(-180.0f, 180.0f), Between(-180.0f, 180.0f), Between(-180.0f, 180.0f));
    }
    Vector3 Scale() {
        if (Below(2) == 0) return Vector3{Between(0.5f, 2.0f)};
        return {Between(0.5f, 2.0f), Between(0.5f, 2.0f), Between(0.5f, 2.0f)};
    }
};

// Whatever was written and read before, and in whatever order, a read gives exactly what the
// same read gives on a chain that has never kept a value: no change is missed on its way down.
TEST(Transform, EveryReadEqualsAFreshlyComputedOne) {
    Engine engine;
    Scene& scene = engine.GetScene();
    // A parent with many children, some of them read and some not, and chains below them.
    std::vector<Transform*> nodes{&scene.CreateGameObject("Root").GetTransform()};
    for (std::size_t i = 1; i < 12; ++i)
        nodes.push_back(&scene.CreateGameObject("Node", i < 6 ? nodes[0] : nodes[i - 5]).GetTransform());
    RandomPlacements some;

    for (int step = 0; step < 600; ++step) {
        Transform& node = *nodes[some.Below(nodes.size())];
        switch (some.Below(7)) {
            case 0: node.SetLocalPosition(some.Offset()); break;
            case 1: node.SetRotation(some.Turn()); break;
            case 2: node.SetLocalScale(some.Scale()); break;
            case 3: node.SetPosition(some.Offset()); break;
            case 4: {
                Transform* parent = some.Below(4) == 0 ? nullptr : nodes[some.Below(nodes.size())];
                if (!parent || !IsAncestorOrSelf(&node, parent)) node.SetParent(parent, some.Below(2) == 0);
                break;
            }
            default: break;  // only reads
        }
        for (int r = 0; r < 3; ++r) {
            const Transform& t = *nodes[some.Below(nodes.size())];
            const Transform& fresh = FreshCopy(scene, t);
            const Vector3 point = some.Offset();
            switch (some.Below(4)) {
                case 0:
                    EXPECT_EQ(t.Position(), fresh.Position()) << "step " << step;
                    EXPECT_EQ(t.LossyScale(), fresh.LossyScale()) << "step " << step;
                    break;
                case 1: EXPECT_EQ(t.Rotation(), fresh.Rotation()) << "step " << step; break;
                case 2: EXPECT_EQ(t.LocalToWorldMatrix(), fresh.LocalToWorldMatrix()) << "step " << step; break;
                default:
                    EXPECT_EQ(t.InverseTransformPoint(point), fresh.InverseTransformPoint(point)) << "step " << step;
            }
        }
    }
}

}  // namespace
