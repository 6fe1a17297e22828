/*
 * Checks the transform tree: child order, lookup by name and path, refused cycles, and conversion
 * between local and world poses. The fixture creates objects through one scene manager and hands
 * out their transforms, so tests read as small trees. Reparenting is checked for its effect on the
 * pose and on the scene that a subtree belongs to. Component lookups are covered here too, using
 * the transform itself as the component to find.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.hpp"

namespace Platform {
namespace {

// Compares axis by axis with a tolerance, since rotations through sines and cosines leave small
// float errors that exact equality would reject.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return scenes.CreateGameObject(name, parent).GetTransform();
    }
    SceneManager scenes;
};

struct SiblingCase {
    int index;
    std::vector<std::string> order;
};

// Adds the parameter through WithParamInterface because TransformTest already derives from the
// gtest Test class; TestWithParam would bring in a second copy of that base.
class SiblingIndexTest : public TransformTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingIndexTest, MovesTheFirstChildAndClampsOutOfRangeToLast) {
    Transform& root = Make("Root");
    for (const char* n : {"A", "B", "C"}) Make(n, &root);
    // The index is the child's position after the move: moving A to 1 gives B, A, C. Both 1000 and
    // -1 put it last, so a negative index does not mean first.
    root.GetChild(0).SetSiblingIndex(GetParam().index);
    std::vector<std::string> order;
    for (int i = 0; i < root.GetChildCount(); ++i) order.push_back(root.GetChild(i).GetName());
    EXPECT_EQ(order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Indices, SiblingIndexTest,
                         ::testing::Values(SiblingCase{0, {"A", "B", "C"}}, SiblingCase{1, {"B", "A", "C"}},
                                           SiblingCase{2, {"B", "C", "A"}}, SiblingCase{1000, {"B", "C", "A"}},
                                           SiblingCase{-1, {"B", "C", "A"}}));

TEST_F(TransformTest, FindsChildrenByNameAndPath) {
    Transform& root = Make("Root");
    Transform& a = Make("A", &root);
    Transform& b = Make("B", &a);
    EXPECT_EQ(root.FindChild("A"), &a);
    // FindChild looks at direct children, so the grandchild B is not found from the root; Find
    // reaches it through the path A/B.
    EXPECT_EQ(root.FindChild("B"), nullptr);
    EXPECT_EQ(root.Find("A/B"), &b);
    EXPECT_EQ(root.Find("A/X"), nullptr);
    EXPECT_THROW(root.GetChild(1), std::out_of_range);
    EXPECT_EQ(b.GetRoot().GetName(), "Root");
}

TEST_F(TransformTest, RefusesCycles) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    // Making a transform a child of its own descendant, or of itself in the next check, would
    // leave a loop with no root.
    EXPECT_THROW(root.SetParent(&child), std::invalid_argument);
    EXPECT_THROW(root.SetParent(&root), std::invalid_argument);
}

TEST_F(TransformTest, WorldPoseFollowsParentChain) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // +90 about Y turns +Z to +X; scale 2 doubles the offset.
    ExpectNear(child.GetPosition(), {12, 0, 0});
    // Forward stays a unit direction: the parent's scale of 2 lengthens offsets but not this
    // vector.
    ExpectNear(child.Forward(), {1, 0, 0});
    child.SetPosition({10, 5, 0});
    // The world offset from the parent is 0, 5, 0. The yaw leaves Y alone and dividing by the
    // scale of 2 gives 2.5.
    ExpectNear(child.GetLocalPosition(), {0, 2.5f, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalLayout) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({5, 0, 0});
    Transform& kept = Make("Kept");
    kept.SetLocalPosition({1, 1, 1});
    // By default the world pose is kept, so the local position is recomputed: 1 - 5 = -4 on X.
    kept.SetParent(&parent);
    ExpectNear(kept.GetPosition(), {1, 1, 1});
    ExpectNear(kept.GetLocalPosition(), {-4, 1, 1});
    Transform& layout = Make("Layout");
    layout.SetLocalPosition({1, 1, 1});
    // With false the local values are kept instead, and the object shifts in the world: 1 + 5 = 6
    // on X.
    layout.SetParent(&parent, false);
    ExpectNear(layout.GetLocalPosition(), {1, 1, 1});
    ExpectNear(layout.GetPosition(), {6, 1, 1});
    layout.ResetLocalPose();
    ExpectNear(layout.GetPosition(), {5, 0, 0});
}

TEST_F(TransformTest, ChildOfAnotherSceneMovesWithItsParent) {
    auto other = scenes.CreateScene("Other");
    Transform& a = Make("A");
    scenes.MoveGameObjectToScene(a.GetGameObject(), *other);
    Transform& b = Make("B");
    Transform& c = Make("C", &b);
    // Parenting B under A must carry the whole subtree into A's scene, so C is checked although it
    // was not touched directly. B joins as a child, which leaves A as the single root there.
    b.SetParent(&a);
    EXPECT_EQ(&c.GetGameObject().GetScene(), other.get());
    EXPECT_EQ(other->GetRootCount(), 1);
}

TEST_F(TransformTest, ComponentLookupsWalkChildrenAndParents) {
    Transform& root = Make("Root");
    Transform& mid = Make("Mid", &root);
    Transform& leaf = Make("Leaf", &mid);
    EXPECT_EQ(root.GetGameObject().GetComponentInChildren<Transform>(), &root);
    EXPECT_EQ(leaf.GetGameObject().GetComponentInParent<Transform>(), &leaf);
    mid.GetGameObject().SetActive(false);
    // The search starts at the object itself, and by default an inactive starting object is
    // skipped too. Passing true includes inactive ones.
    EXPECT_EQ(mid.GetGameObject().GetComponentInChildren<Transform>(), nullptr);
    EXPECT_EQ(mid.GetGameObject().GetComponentInChildren<Transform>(true), &mid);
}

}  // namespace
}  // namespace Platform
