// Component text forms, template-name equality, the heading's rotation, and bags over the shared
// array pool.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/world/Bag.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/WorldComponents.hpp"

using namespace Ecs::Game;

namespace {

struct TextCase {
    std::string Text;
    std::string Expected;
};

// Rounding is part of the form: 1.26 becomes 1.3, 89.6 degrees become 90, and -0.4 becomes 0
// without a minus sign. CustomButton prints three of its five texts, leaving out the second and
// the fourth.
TEST(GameComponents, TextFormsAreExact) {
    const TextCase cases[] = {
        {Position(Platform::Vector3{1.26f, -2.0f, 3.04f}).ToString(), "Position[(1.3, -2.0, 3.0)]"},
        {Normal(Platform::Vector3{0.0f, 1.0f, 0.0f}).ToString(), "Normal[(0.0, 1.0, 0.0)]"},
        {Angle(89.6f).ToString(), "Angle[90]"},
        {Angle(-0.4f).ToString(), "Angle[0]"},
        {Prefab("Agent.Boar").ToString(), "Prefab[Agent.Boar]"},
        {WorldButton{2.5f}.ToString(), "WorldButton[2.50]"},
        {CustomButton{"Var", "Screen", "Pressed", "Tried", "Bought"}.ToString(), "CustomButton[Var,Pressed,Bought]"},
        {SignalData{true, 0.5f}.ToString(), "ActiveObject[Bool:True, Float:0.50]"},
        {SignalData{false, 0.0f}.ToString(), "ActiveObject[Bool:False, Float:0.00]"},
        {Progress{0.5f}.ToString(), "Progress[50.0%]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Text, c.Expected);
}

TEST(GameComponents, PrefabsCompareByNameAndANamelessOneHashesToZero) {
    // One name is a literal and the other is joined at run time, so equality must come from the
    // characters and not from the pointer.
    EXPECT_EQ(Prefab("Resource.Oak"), Prefab(std::string("Resource.") + "Oak"));
    EXPECT_NE(Prefab("Resource.Oak"), Prefab("Resource.Rock"));
    EXPECT_EQ(Prefab(), Prefab(""));
    // The nameless form has a fixed hash of 0, as the standard library does not promise one for an
    // empty string.
    EXPECT_EQ(Prefab().GetHashCode(), 0u);
    EXPECT_EQ(std::hash<Prefab>{}(Prefab("A")), std::hash<std::string>{}("A"));
}

TEST(GameComponents, AHeadingTurnsForwardAboutTheUpAxisOnly) {
    // A quarter turn takes forward, the z axis, to positive x. The half turn below pins the axis
    // the other way round, at z = -1.
    const Platform::Vector3 east = Angle(90.0f).ToQuaternion() * Platform::Vector3::Forward();
    EXPECT_NEAR(east.x, 1.0f, 1e-6f);
    EXPECT_NEAR(east.y, 0.0f, 1e-6f);
    EXPECT_NEAR(east.z, 0.0f, 1e-6f);
    const Platform::Vector3 back = Angle(180.0f).ToQuaternion() * Platform::Vector3::Forward();
    EXPECT_NEAR(back.z, -1.0f, 1e-6f);
}

TEST(Bag, DisposingReturnsTheArrayForTheNextBagAndAnEmptyBagDisposesQuietly) {
    Bag{}.Dispose();
    // The pool is shared by the whole program, so the test compares with this count instead of
    // expecting a fixed number.
    const std::size_t free = BagItemArrayPool::FreeCount();
    auto array = BagItemArrayPool::Rent(3);
    // A rented array may be longer than requested. The bag is therefore told its item count, here
    // 1, and Items shows only that many.
    ASSERT_GE(array.size(), 3u);
    array[0] = BagItem(ItemId{}, 10.0);
    Bag bag(array, 1, 2.5f);
    EXPECT_EQ(bag.Items().size(), 1u);
    bag.Dispose();
    EXPECT_EQ(BagItemArrayPool::FreeCount(), free + 1);
    const auto again = BagItemArrayPool::Rent(4);
    // Getting the same array for a request of 4 shows that the one rented for 3 had room to spare.
    EXPECT_EQ(again.data(), array.data());
    // Not cleared: the next holder overwrites what it uses.
    EXPECT_DOUBLE_EQ(again[0].Quantity, 10.0);
    // This array was rented directly and has no bag to dispose it, so it is returned by hand.
    BagItemArrayPool::Return(again);
}

TEST(Bag, ASecondDisposeOrAForeignArrayIsRefused) {
    // A bag with no items still holds a rented array, and its first Dispose gives that back.
    Bag bag(BagItemArrayPool::Rent(2), 0, 0.0f);
    bag.Dispose();
    EXPECT_THROW(bag.Dispose(), std::logic_error);
    // This array lives on the stack. Had the pool accepted it, a later renter would receive memory
    // that is gone when the test ends.
    BagItem own[2];
    EXPECT_THROW(BagItemArrayPool::Return(own), std::logic_error);
}

TEST(GameComponents, RecordsAndTagsLiveOnEntities) {
    Ecs::World& world = Ecs::World::Create();
    const Ecs::Entity e = world.Create(Position(Platform::Vector3{1, 2, 3}), Health{30, 40}, Dead{-100.0, 3.0f, 0, 0},
                                       Catchable{}, Shape(EShape::Points, false));
    EXPECT_DOUBLE_EQ(world.Get<Health>(e).Maximum, 40.0);
    EXPECT_DOUBLE_EQ(world.Get<Dead>(e).Timestamp, -100.0);
    EXPECT_TRUE(world.Has<Catchable>(e));
    EXPECT_EQ(world.Get<Shape>(e).Type, EShape::Points);
    EXPECT_EQ(Ecs::TypeOf<Catchable>().ByteSize(), 0u) << "a tag takes no storage";
    // The world was made by this test and is destroyed by it; the entity and component references
    // must not be used afterwards.
    Ecs::World::Destroy(world);
}

}  // namespace
