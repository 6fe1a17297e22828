// The kinds differ only by their None rule, parsing rule and optional members.

#include <gtest/gtest.h>

#include "foundation/identifier/AgentId.hpp"
#include "foundation/identifier/AudioClipId.hpp"
#include "foundation/identifier/BlockId.hpp"
#include "foundation/identifier/CharacterId.hpp"
#include "foundation/identifier/IconId.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/identifier/ManufactureId.hpp"
#include "foundation/identifier/Path.hpp"
#include "foundation/identifier/QuestId.hpp"
#include "foundation/identifier/QuestQueueId.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "foundation/identifier/SpawnerId.hpp"
#include "foundation/identifier/StructureId.hpp"
#include "foundation/identifier/TestWords.hpp"
#include "foundation/identifier/UpgradeId.hpp"

using namespace Tolvar::Identifier;

namespace {

template <class T>
concept HasNone = requires {
    T::None();
};
template <class T>
concept CanParse = requires {
    T::Parse("A");
};
template <class T>
concept HasLength = requires(T id) {
    id.Length();
    id.SetLength(1);
};

// The table of kinds, checked at compile time.
static_assert(HasNone<ItemId> && HasNone<BlockId> && HasNone<AgentId> && HasNone<ManufactureId> && HasNone<SpawnerId> &&
              HasNone<StructureId> && HasNone<UpgradeId> && HasNone<QuestId> && HasNone<QuestQueueId> &&
              HasNone<IconId> && HasNone<SoundEventId> && HasNone<AudioClipId>);
static_assert(!HasNone<CharacterId> && !HasNone<Path>);
static_assert(CanParse<ItemId> && CanParse<BlockId> && CanParse<AgentId> && CanParse<StructureId> &&
              CanParse<QuestId> && CanParse<IconId> && CanParse<SoundEventId> && CanParse<AudioClipId> &&
              CanParse<Path>);
static_assert(!CanParse<CharacterId> && !CanParse<ManufactureId> && !CanParse<SpawnerId> && !CanParse<UpgradeId> &&
              !CanParse<QuestQueueId>);
static_assert(HasLength<ItemId> && HasLength<SoundEventId> && HasLength<AudioClipId> && HasLength<Path>);
static_assert(!HasLength<IconId> && !HasLength<BlockId>);
static_assert(sizeof(ItemId) == 16);
static_assert(!std::is_same_v<ItemId, IconId>, "kinds are different types");
static_assert(std::is_same_v<Tolvar::Hoardwell::ItemId, ItemId>);

template <class T>
class WordNoneKinds : public testing::Test {};
using WordNoneTypes =
    testing::Types<BlockId, AgentId, ManufactureId, SpawnerId, StructureId, UpgradeId, QuestId, QuestQueueId, IconId>;
TYPED_TEST_SUITE(WordNoneKinds, WordNoneTypes);

TYPED_TEST(WordNoneKinds, NoneIsTheWordNoneAppendedWhenMissing) {
    TestWords::Database database(200);
    DoubleIdFactory<typename TypeParam::Kind> factory(database);
    const auto size = factory.List().size();
    const TypeParam none = TypeParam::None();
    EXPECT_EQ(factory.List().size(), size + 1);
    EXPECT_EQ(factory.List().back(), "None");
    EXPECT_EQ(DoubleIdExtensions::GetLength(none), 1);
    EXPECT_EQ(none.ToString(), "None");
    EXPECT_EQ(TypeParam::None(), none);
    EXPECT_EQ(factory.List().size(), size + 1) << "appended once";
}

template <class T>
class EmptyNoneKinds : public testing::Test {};
using EmptyNoneTypes = testing::Types<ItemId, SoundEventId, AudioClipId>;
TYPED_TEST_SUITE(EmptyNoneKinds, EmptyNoneTypes);

TYPED_TEST(EmptyNoneKinds, NoneIsTheEmptyIdWithLengthZero) {
    TestWords::Database database(200);
    DoubleIdFactory<typename TypeParam::Kind> factory(database);
    EXPECT_EQ(TypeParam::None(), TypeParam{});
    EXPECT_EQ(TypeParam::None().ToString(), "[Empty]");
    EXPECT_EQ(TypeParam::None().Length(), 0);
    EXPECT_EQ(factory.List().size(), database.IdParts().size());
}

TEST(IconIdKind, NoneIsNotNull) {
    TestWords::Database database(200);
    IconIdFactory factory(database);
    EXPECT_FALSE(IconId::None().IsNull());
    EXPECT_TRUE(IconId{}.IsNull());
    IconId onlyB{0, 5};
    EXPECT_TRUE(onlyB.IsNull()) << "B is not looked at";
}

TEST(ItemIdKind, LengthRewritesOnlyTheCount) {
    TestWords::Database database(200);
    ItemIdFactory factory(database);
    ItemId id = ItemId::Create("A", "B", "C");
    EXPECT_EQ(id.Length(), 3);
    id.SetLength(2);
    EXPECT_EQ(id.ToString(), "A.B");
    EXPECT_NE(id, ItemId::Create("A", "B")) << "part 2 stays in A";
}

TEST(ItemIdKind, CreateTwiceAppendsOnce) {
    TestWords::Database database(200);
    ItemIdFactory factory(database);
    const auto size = factory.List().size();
    EXPECT_EQ(ItemId::Create("Currency", "Crystal"), ItemId::Create("Currency", "Crystal"));
    EXPECT_EQ(factory.List().size(), size + 2);
    try {
        ItemId::Create(std::vector<std::string>(3, "A"), 9);
    } catch (const IdentifierException& e) {
        EXPECT_STREQ(e.what(), "Array exceeds size 3 of Tolvar.Hoardwell.ItemId 8!");
    }
}

TEST(IdKinds, IdsMoveBetweenKindsByCopyingTheWords) {
    TestWords::Database database;
    ItemIdFactory items(database);
    IconIdFactory icons(database);
    const ItemId item = ItemId::Create("Manufacture", "House");
    std::uint64_t a = 0, b = 0;
    items.Deconstruct(item, a, b);
    EXPECT_EQ(icons.Create(a, b).ToString(), "Manufacture.House");
}

}  // namespace

namespace {

struct CustomTextKind : KindDefaults {
    static constexpr std::string_view TypeName = "CustomText";
    static constexpr std::string_view FactoryName = "CustomTextFactory";
    static constexpr NoneRule None = NoneRule::Empty;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
    static std::string ToString(const DoubleId<CustomTextKind>& id) { return id.A == 0 ? "<NULL>" : "custom"; }
};

TEST(IdKinds, AKindMayGiveItsOwnTextForm) {
    EXPECT_EQ(DoubleId<CustomTextKind>{}.ToString(), "<NULL>");
    EXPECT_EQ((DoubleId<CustomTextKind>{1, 0}).ToString(), "custom");
}

}  // namespace
