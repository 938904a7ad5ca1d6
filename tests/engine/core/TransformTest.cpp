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

}  // namespace
