/*
 * Checks the entity helpers against a real world: lookups by component, by parent and by cached
 * value, plus add-or-set, archetype prewarming and the debug text. Fixture tests each build their
 * entities in a world of their own, which is destroyed afterwards. Lookups that return a pooled
 * list are followed by Dispose, so that the list goes back to the shared pool, whose size one test
 * compares.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/InstanceId.hpp"
#include "app/ecs/SingleEntityCache.hpp"
#include "foundation/text/StringFast.hpp"

using namespace Ecs;

namespace {
// The text-carrying component of these tests; the cache's error messages quote its value, as in
// 'Window'.
struct Tag {
    std::string Value;
    std::string ToString() const { return Value; }
    friend bool operator==(const Tag&, const Tag&) = default;
};
// Its single int is what the debug text reports as [4b].
struct Health {
    int Value = 0;
};
// Has no fields, so it serves as a pure marker: the debug text prints NULL for it instead of a
// size.
struct Complete {};
}  // namespace

// Lets a Tag act as a hash key. A specialisation of std::hash cannot sit inside the unnamed
// namespace, which is why that is closed above and reopened below, and it has to precede the first
// use that instantiates it. Equal tags hash alike because Value is their only field.
template <>
struct std::hash<Tag> {
    std::size_t operator()(const Tag& t) const noexcept { return std::hash<std::string>()(t.Value); }
};

namespace {
class ArchExtensionsTest : public ::testing::Test {
protected:
    void TearDown() override { World::Destroy(w); }
    World& w = World::Create();
};
}  // namespace

// The exact numbers hold only while nothing earlier in the process has drawn an id, so a test
// added ahead of this one must not call GetNext.
TEST(InstanceIdTest, CountsFrom1001AndPrints) {
    EXPECT_EQ(static_cast<int>(InstanceId::GetNext()), 1001);
    EXPECT_EQ(static_cast<int>(InstanceId::GetNext()), 1002);
    EXPECT_EQ(InstanceId::None.ToString(), "#-1");
    EXPECT_EQ(static_cast<std::string>(InstanceId(1001)), "#1001");
    EXPECT_EQ(InstanceId(5), InstanceId(5));
    EXPECT_NE(InstanceId(5), InstanceId::None);
    EXPECT_EQ(std::hash<InstanceId>()(InstanceId(42)), 42u);
}

TEST_F(ArchExtensionsTest, ReplaceAndEnsureAddOrSet) {
    std::vector<std::string> seen;
    w.SubscribeAdded<Health>([&](Entity, Health& h) { seen.push_back("added " + std::to_string(h.Value)); });
    w.SubscribeSet<Health>([&](Entity, Health& h) { seen.push_back("set " + std::to_string(h.Value)); });
    Entity e = w.Create(Tag{"a"});
    // The entity starts without Health, so the first Replace adds it and returns true; the second
    // finds it, sets it and returns false.
    EXPECT_TRUE(ArchExtensions::Replace<Health>(e, Health{1}));
    EXPECT_FALSE(ArchExtensions::Replace<Health>(e, Health{2}));
    ArchExtensions::Ensure<Health>(e, Health{3});
    ArchExtensions::Ensure<Complete>(e);  // switches a tag on
    EXPECT_EQ(seen, (std::vector<std::string>{"added 1", "set 2", "set 3"}));
    EXPECT_TRUE(w.Has<Complete>(e));
    EXPECT_EQ(&ArchExtensions::GetWorld(e), &w);
    EXPECT_TRUE(ArchExtensions::IsNull(Entity::Null));
    ArchExtensions::Destroy(e);
    EXPECT_FALSE(w.IsAlive(e));
}

TEST_F(ArchExtensionsTest, SingleInstanceLookupsTakeTheFirstTheWorldYields) {
    // Nothing matching gives the null entity rather than an error, and two matches below give one
    // of them. The strict constructor further down throws instead.
    EXPECT_EQ(ArchExtensions::GetSingleInstanceEntityOrNull<Tag>(w), Entity::Null);
    Entity first = w.Create(Tag{"a"});
    Entity second = w.Create(Tag{"b"});
    // Entities last to first: the newer one is yielded first, and stays so while nothing changes.
    EXPECT_EQ(ArchExtensions::GetSingleInstanceEntityOrNull<Tag>(w), second);
    EXPECT_EQ(ArchExtensions::GetSingleInstanceEntityOrNull<Tag>(w), second);
    EXPECT_EQ(ArchExtensions::FindFirstEntityWith<Tag>(w), second);
    // Both components are required on one entity, and neither has Health.
    EXPECT_EQ((ArchExtensions::GetSingleInstanceEntityOrNull<Tag, Health>(w)), Entity::Null);
    EntityPooledList& all = ArchExtensions::FindEntitiesWith<Tag>(w);
    EXPECT_EQ(all.List(), (std::vector<Entity>{second, first}));
    all.Dispose();

    QueryDescription missing;
    missing.WithAll<Health, Tag>().WithNone<Complete>();
    try {
        SingleInstanceEntity strict(missing, w);
        // Reached only if the constructor did not throw; FAIL records the failure and leaves the
        // test.
        FAIL();
    } catch (const EntityNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Entity not found for Query All: [Health, Tag] Any: [] None: [Complete] Exclusive: []");
    }
}

TEST_F(ArchExtensionsTest, FindEntitiesWithParentComparesTheVersion) {
    Entity owner = w.Create(Tag{"owner"});
    const EntityReference oldRef = w.Reference(owner);
    w.Destroy(owner);
    Entity reborn = w.Create(Tag{"reborn"});  // same id, next version
    // The test rests on the id being reused. With a different id the stale parent would be
    // rejected even by a comparison that ignored versions.
    ASSERT_EQ(reborn.Id, owner.Id);
    // This parent names the right id with the destroyed owner's version, so it must stay out of
    // the result.
    Entity stale = w.Create(Parent(oldRef));
    Entity child = w.Create(Parent(reborn));
    // Carries a bare reference instead of a Parent, so only the second lookup should find it.
    w.Create(w.Reference(reborn));
    EntityPooledList& kids = ArchExtensions::FindEntitiesWithParent(w, w.Reference(reborn));
    EXPECT_EQ(kids.List(), (std::vector<Entity>{child}));
    kids.Dispose();
    EntityPooledList& refs = ArchExtensions::FindEntitiesWithEntityReference(w, w.Reference(reborn));
    EXPECT_EQ(refs.List().size(), 1u);
    refs.Dispose();
    (void)stale;
}

TEST_F(ArchExtensionsTest, ArchetypeArraysAndPrewarm) {
    const ComponentTypes a = ArchExtensions::Archetype<Health, Tag, Complete>();
    EXPECT_EQ(a, (ComponentTypes{TypeOf<Health>(), TypeOf<Tag>(), TypeOf<Complete>()}));
    const ComponentTypes b = ArchExtensions::Archetype<Health, Tag, Complete>();
    EXPECT_EQ(a, b);
    // Equal contents at different addresses: each call builds its own array, so changing one
    // leaves the other alone.
    EXPECT_NE(a.data(), b.data());
    const std::size_t before = w.ArchetypeCount();
    ArchExtensions::PrewarmArchetypes(w, {a, ArchExtensions::Archetype<Tag>()});
    EXPECT_EQ(w.ArchetypeCount(), before + 2);
    // Uses a combination prewarmed above, so creating the entity must not add a third archetype.
    w.Create(Health{}, Tag{}, Complete{});
    EXPECT_EQ(w.ArchetypeCount(), before + 2);
}

TEST_F(ArchExtensionsTest, DebugDescribesTheEntity) {
    auto& text = Tolvar::Text::StringFast::Shared();
    // The marker text shows whether Debug wrote anything: for a null entity, and for a destroyed
    // one below, it must survive.
    text.Clear().Append("untouched");
    ArchExtensions::Debug(Entity::Null);
    EXPECT_EQ(text.ToString(), "untouched");
    Entity e = w.Create(Health{7}, Complete{});
    ArchExtensions::Debug(e, "hero");
    const ComponentType h = TypeOf<Health>();
    const ComponentType c = TypeOf<Complete>();
    const std::string healthLine = "ID" + std::to_string(h.Id) + " [4b]\tHealth Health\n";
    // Type ids are handed out at run time, so the order of the two lines is not fixed. With
    // Health's id lower, Complete is at index 1 and printed second; otherwise it is at 0 and
    // first.
    const std::string tagLine = "NULL at [" + std::string(h.Id < c.Id ? "1" : "0") + "] Complete\n";
    const std::string head = "Entity_" + std::to_string(w.Id()) + "." + std::to_string(e.Id) + " hero\n";
    EXPECT_EQ(text.ToString(), head + (h.Id < c.Id ? healthLine + tagLine : tagLine + healthLine));
    w.Destroy(e);
    text.Clear().Append("kept");
    ArchExtensions::Debug(e);
    EXPECT_EQ(text.ToString(), "kept");
}

TEST_F(ArchExtensionsTest, SingleEntityCacheAnswersForTheOldValueWhileAlive) {
    SingleEntityCache<Tag> cache([](const Tag& c, const Tag& v) { return c.Value == v.Value; });
    Entity door = w.Create(Tag{"Door"});
    EXPECT_EQ(cache.FindSingleEntity(w, Tag{"Door"}), door);
    // Changes the component in place, so a fresh search for "Door" would find nothing; the next
    // lookup can only succeed from the cache.
    w.Get<Tag>(door).Value = "Gate";
    EXPECT_EQ(cache.FindSingleEntity(w, Tag{"Door"}), door);  // kept on purpose
    w.Destroy(door);
    // The cached entity is dead by now, so the lookup has to search again and find the new one.
    Entity newDoor = w.Create(Tag{"Door"});
    EXPECT_EQ(cache.GetSingleEntity(w, Tag{"Door"}), newDoor);
    // Taken after the successful lookups, so the comparison below covers the failing ones, where a
    // list could be lost to the exception.
    const std::size_t pooled = EntityPooledList::PoolCount();
    try {
        cache.GetSingleEntity(w, Tag{"Window"});
        FAIL();
    } catch (const EntityLookupException& e) {
        EXPECT_STREQ(e.what(), "Found none (0) Entities with 'Window'!");
    }
    // Only "Door" is remembered. Caching the failed "Window" would hide an entity created with
    // that value later.
    EXPECT_EQ(cache.CachedCount(), 1u);
    EXPECT_EQ(cache.FindSingleEntity(w, Tag{"Window"}), Entity::Null);
    w.Create(Tag{"Twin"});
    w.Create(Tag{"Twin"});
    try {
        cache.FindSingleEntity(w, Tag{"Twin"});
        FAIL();
    } catch (const EntityLookupException& e) {
        EXPECT_STREQ(e.what(), "Found more than one (2) Entities with 'Twin'!");
    }
    EXPECT_EQ(EntityPooledList::PoolCount(), pooled);  // the lists went back, error or not
    EXPECT_EQ(cache.CachedCount(), 1u);
}

TEST_F(ArchExtensionsTest, SingleEntityCacheFilter) {
    // The filter drops the completed Minion after the value has matched, leaving one candidate
    // where two would be ambiguous.
    SingleEntityCache<Tag> cache([](const Tag& c, const Tag& v) { return c.Value == v.Value; },
                                 [this](Entity e) { return !w.Has<Complete>(e); });
    w.Create(Tag{"Minion"}, Complete{});
    Entity free = w.Create(Tag{"Minion"});
    EXPECT_EQ(cache.GetSingleEntity(w, Tag{"Minion"}), free);
}
