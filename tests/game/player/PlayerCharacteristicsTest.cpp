// The player's sheet: Reset's five steps (base, upgrade level, buffs, flatten, the player's health and
// the refresh callbacks), the tool values and the initializer's starting sheet.
#include <gtest/gtest.h>

#include "game/player/PlayerCharacteristics.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "platform/core/Errors.hpp"

namespace {

using namespace Ecs::Game;

// Checks how the player's effective values are worked out from base values, upgrade levels, buffs
// and tools. Setters write only the base side, Source, and Reset recomputes the effective side,
// Characteristics, which Get and GetTool read, so a test sets values, calls Reset and then reads.
// An effective value is the sum of the flat amounts times one plus the sum of the multipliers.
// Reset also updates the Health of the player entity and then runs the refresh callbacks, so a
// player must be added before it. The initializer fills the sheet from the database and resets it.
class SheetTest : public PlayerTest::SheetFixture {
protected:
    PlayerCharacteristics sheet{game, *database};
    PlayerCharacteristicsInitializer initializer{sheet, *database};
};

TEST_F(SheetTest, WithoutBuffsOrUpgradesEveryEffectiveValueIsItsBase) {
    // Runs before AddPlayer on purpose: with no player in the world there is no Health to write,
    // and Reset throws.
    EXPECT_THROW(sheet.Reset(), Ecs::MissingComponentException) << "Reset writes to the player, who must be placed";
    AddPlayer(10, 10);
    sheet.Set(ECharacteristic::Speed, 4.0);
    sheet.Set(ECharacteristic::Weight, 30.0);
    EXPECT_EQ(sheet.Get(ECharacteristic::Speed).Amount, 0.0) << "setters do not recompute";
    sheet.Reset();
    EXPECT_EQ(sheet.Get(ECharacteristic::Speed).Amount, 4.0);
    EXPECT_EQ(sheet.Get(ECharacteristic::Weight).Amount, 30.0);
    EXPECT_EQ(sheet.Get(ECharacteristic::HealthMaximum).Amount, 0.0);
    // LastCharacteristic marks the end of the range and is no valid index, for reading or for
    // writing.
    EXPECT_THROW(sheet.Get(ECharacteristic::LastCharacteristic), Platform::IndexOutOfRangeException);
    EXPECT_THROW(sheet.Set(ECharacteristic::LastCharacteristic, 1.0), Platform::IndexOutOfRangeException);
}

TEST_F(SheetTest, AnUpgradeLevelAndAPremiumBuffMakeTheWorkedExamplesSpeed) {
    AddPlayer(10, 10);
    sheet.Set(ECharacteristic::Speed, 4.0);
    const UpgradeId speed = UpgradeId::Create("Upgrade", "Speed");
    sheet.SetUpgradeLevel(speed, 0);  // level 0 applies its first level entry: Add 1, Multiplier 0.1
    sheet.AddOrReplaceBuff(Buff(EBuffSource::Premium, ECharacteristic::Speed, Operation(0.0, 0.5f)));
    sheet.Reset();
    // Entry 2 belongs to Speed and holds the operation before it is flattened: 1 + 0.1 + 0.5 = 1.6
    // and 4 + 1 = 5, which give 5 * 1.6 = 8.
    EXPECT_FLOAT_EQ(sheet.Characteristics.Operations[2].Multiply, 1.6f);
    EXPECT_DOUBLE_EQ(sheet.Characteristics.Operations[2].Amount, 5.0);
    EXPECT_NEAR(sheet.Get(ECharacteristic::Speed).Amount, 8.0, 1e-5);
    EXPECT_EQ(sheet.GetUpgradeLevel(speed), 0);
    // An upgrade that was never recorded also reads as level 0, so this getter cannot tell whether
    // one was bought. Only a recorded one changes the values.
    EXPECT_EQ(sheet.GetUpgradeLevel(UpgradeId::Create("Upgrade", "Health")), 0);

    // Only the recorded level's values apply, not those of the levels below it.
    sheet.SetUpgradeLevel(speed, 1);
    sheet.Reset();
    // Level 1 gives 4 + 2 = 6 and 1 + 0.2 + 0.5 = 1.7. Adding level 0 on top would give 7 * 1.8
    // instead.
    EXPECT_NEAR(sheet.Get(ECharacteristic::Speed).Amount, 6.0 * 1.7, 1e-5);
    // One upgrade level may change several characteristics: this one also adds 10 to the maximum
    // health, whose base is 0.
    EXPECT_NEAR(sheet.Get(ECharacteristic::HealthMaximum).Amount, 10.0, 1e-9);

    // Setting a level past the last entry is accepted, and the error appears only when Reset looks
    // the level up.
    sheet.SetUpgradeLevel(speed, 2);
    EXPECT_THROW(sheet.Reset(), Platform::IndexOutOfRangeException);
    // The level that is out of range must go first, or Reset could fail on it before reaching the
    // unknown upgrade.
    sheet.Upgrades.clear();
    sheet.SetUpgradeLevel(UpgradeId::Create("Upgrade", "Health"), 0);
    EXPECT_THROW(sheet.Reset(), std::out_of_range) << "an upgrade the database lacks";
}

TEST_F(SheetTest, BuffsOfOneSourceReplaceEachOtherAndBuffsOfTwoSourcesStack) {
    AddPlayer(10, 10);
    sheet.Set(ECharacteristic::Damage, 10.0);
    sheet.AddOrReplaceBuff(Buff(EBuffSource::Weapon, ECharacteristic::Damage, 1.0));
    sheet.AddOrReplaceBuff(Buff(EBuffSource::Premium, ECharacteristic::Damage, Operation(0.0, 0.5f)));
    // Replaces the flat 1.0 of the same source entirely; nothing of it remains in the sums below.
    sheet.AddOrReplaceBuff(Buff(EBuffSource::Weapon, ECharacteristic::Damage, Operation(0.0, 0.2f)));
    ASSERT_EQ(sheet.Buffs.size(), 2u);
    EXPECT_EQ(sheet.Buffs[0].Source, EBuffSource::Weapon) << "the replacement keeps the first one's place";
    EXPECT_EQ(sheet.Buffs[0].Value, Operation(0.0, 0.2f));
    sheet.Reset();
    // Multipliers of different sources are added, not multiplied: 10 * (1 + 0.5 + 0.2) is 17,
    // where 1.5 * 1.2 would give 18.
    EXPECT_NEAR(sheet.Get(ECharacteristic::Damage).Amount, 10.0 * 1.7, 1e-5) << "1.5 and 1.2 make 1.7";

    // A buff is removed without comparing its value: the 0.0 given here still takes out the one
    // holding 0.2.
    sheet.RemoveBuff(Buff(EBuffSource::Weapon, ECharacteristic::Damage, 0.0));
    // Removing a buff that is not in the list changes nothing and does not throw.
    sheet.RemoveBuff(Buff(EBuffSource::Armor, ECharacteristic::Damage, 0.0));
    ASSERT_EQ(sheet.Buffs.size(), 1u);
    sheet.Reset();
    EXPECT_NEAR(sheet.Get(ECharacteristic::Damage).Amount, 15.0, 1e-5);
}

TEST_F(SheetTest, ResetClipsTheHealthToALowerMaximumAndKeepsItUnderAHigherOne) {
    const Ecs::Entity player = AddPlayer(80, 100);
    int refreshed = 0;
    const Platform::Subscription first = sheet.OnRefreshed.Add([&] { ++refreshed; });
    // The two callbacks do not commute, so the result shows their order: (0 + 1) * 10 is 10, while
    // the reverse would leave 1.
    const Platform::Subscription second = sheet.OnRefreshed.Add([&] { refreshed *= 10; });
    sheet.AddOrReplaceBuff(Buff(EBuffSource::Character, ECharacteristic::HealthMaximum, 50.0));
    // The 80 is cut to the new maximum of 50.
    sheet.Reset();
    EXPECT_EQ(game.Get<Health>(player).Maximum, 50.0);
    EXPECT_EQ(game.Get<Health>(player).Amount, 50.0);
    EXPECT_EQ(refreshed, 10) << "every callback, in list order";
    // This takes the place of the 50 from the same source, so the maximum becomes 120 and not 170.
    // A higher maximum does not heal, and the amount stays at 50.
    sheet.AddOrReplaceBuff(Buff(EBuffSource::Character, ECharacteristic::HealthMaximum, 120.0));
    sheet.Reset();
    EXPECT_EQ(game.Get<Health>(player).Maximum, 120.0);
    EXPECT_EQ(game.Get<Health>(player).Amount, 50.0);
}

TEST_F(SheetTest, ARefreshListenerWhoseTokenWentIsNotCalledEvenWhenItDropsItselfWhileCalled) {
    AddPlayer(100, 100);
    int calls = 0;
    {
        // The token ends with this block and takes its listener along. A call would show as 100 in
        // the count.
        const Platform::Subscription gone = sheet.OnRefreshed.Add([&] { calls += 100; });
    }
    // Declared before it is assigned, so that the callback can capture it by reference and reset
    // it from inside.
    Platform::Subscription once;
    once = sheet.OnRefreshed.Add([&] {
        ++calls;
        // Removes the listener while the callbacks are being run, which must neither disturb that
        // run nor leave an entry behind.
        once.Reset();
    });
    sheet.Reset();
    sheet.Reset();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sheet.OnRefreshed.Count(), 0u);
}

TEST_F(SheetTest, TheInitializerStartsTheSheetFromTheFirstLevelAndTheFourStartingTools) {
    const Ecs::Entity player = AddPlayer(100, 100);
    // Values can be read straight afterwards with no Reset by the test, since the initializer does
    // that itself.
    initializer.Initialize();
    EXPECT_EQ(sheet.Get(ECharacteristic::HealthMaximum).Amount, 100.0);
    EXPECT_EQ(sheet.Source.Get(ECharacteristic::HealthMaximum), 0.0) << "the health comes from the Character buff";
    ASSERT_EQ(sheet.Buffs.size(), 1u);
    EXPECT_EQ(sheet.Buffs[0].Source, EBuffSource::Character);
    EXPECT_EQ(game.Get<Health>(player).Maximum, 100.0);
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.Get(ECharacteristic::Speed)), 4.0f);
    EXPECT_EQ(sheet.Get(ECharacteristic::DamageMultiplier).Amount, 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.Get(ECharacteristic::Weight)), 30.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.Get(ECharacteristic::ResistanceMultiplier)), 0.1f);
    EXPECT_EQ(sheet.Get(ECharacteristic::Cooldown).Amount, 0.0);
    EXPECT_EQ(sheet.Level(), 0);

    EXPECT_EQ(sheet.Characteristics.Tools.size(), 4u);
    EXPECT_EQ(sheet.Characteristics.Tools.at(EInstrumentType::Axe).Id, ItemId::Create("Tool", "Axe", "0"));
    EXPECT_EQ(sheet.GetTool(EInstrumentType::Sword, ECharacteristic::Damage).Amount, 6.0);
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.GetTool(EInstrumentType::Pickaxe, ECharacteristic::CriticalMultiplier)),
                    1.5f);
    EXPECT_EQ(sheet.GetTool(EInstrumentType::Bow, ECharacteristic::Grade).Amount, 0.0);
    // A tool the player does not have and a characteristic the tool lacks fail with the same
    // exception.
    EXPECT_THROW(sheet.GetTool(EInstrumentType::Shovel, ECharacteristic::Damage), Platform::KeyNotFoundException);
    EXPECT_THROW(sheet.GetTool(EInstrumentType::Axe, ECharacteristic::Speed), Platform::KeyNotFoundException);

    // The base and the effective tools are separate tables: a new base tool shows after Reset only.
    sheet.SetTool(ItemId::Create("Tool", "Axe", "1"));
    EXPECT_EQ(sheet.GetTool(EInstrumentType::Axe, ECharacteristic::Damage).Amount, 5.0);
    sheet.Reset();
    EXPECT_EQ(sheet.GetTool(EInstrumentType::Axe, ECharacteristic::Damage).Amount, 8.0);
    EXPECT_EQ(sheet.GetTool(EInstrumentType::Axe, ECharacteristic::Grade).Amount, 1.0);
    EXPECT_EQ(sheet.Characteristics.Tools.at(EInstrumentType::Axe).Id, ItemId::Create("Tool", "Axe", "1"));
}

TEST_F(SheetTest, TheInitializerNeedsTheDatabaseAssetWithACharacterLevel) {
    AddPlayer(100, 100);
    // Without levels there is no first level to start from, and the initializer throws where it
    // might have begun with zeros.
    database->Characters.front().Levels.clear();
    EXPECT_THROW(initializer.Initialize(), Platform::IndexOutOfRangeException);
    // A valid IGameDatabase of another concrete type. Its data lookups throw an int, so if
    // FirstLevel called one before its cast, the expectation of InvalidCastException would fail.
    struct OtherDatabase : IGameDatabase {
        const Item& GetItem(const ItemId&) const override { throw 0; }
        const Block& GetBlock(const BlockId&) const override { throw 0; }
        const Character& GetCharacter(const CharacterId&) const override { throw 0; }
        const Tool& GetTool(const ItemId&) const override { throw 0; }
        const Upgrade& GetUpgrade(const UpgradeId&) const override { throw 0; }
        Spawner GetSpawner(const SpawnerId&) const override { throw 0; }
        bool HasSpawner(const SpawnerId&) const override { return false; }
        const Structure& GetStructure(const StructureId&) const override { throw 0; }
        const Agent& GetAgent(const AgentId&) const override { throw 0; }
        const Manufacture& GetManufacture(const ManufactureId&) const override { throw 0; }
        bool TryGetManufacture(const ManufactureId&, const Manufacture*&) const override { return false; }
        const Quest& GetQuest(const QuestId&) const override { throw 0; }
        const QuestQueue& GetQuestQueue(const QuestQueueId&) const override { throw 0; }
    } other;
    EXPECT_THROW(PlayerCharacteristicsInitializer::FirstLevel(other), Platform::InvalidCastException);
}

// Both reductions are fractions of the cooldown, and a case sets both, so that taking the wrong
// one can change the result.
struct CooldownCase {
    const char* Name;
    EInstrumentType Tool;
    double ToolCooldown;
    double CooldownReduction, ProductionCooldownReduction;
    float Expected;
};

void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter in a class of its own, so the plain tests on SheetTest need none.
class ToolFloatTest : public SheetTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(ToolFloatTest, TheCooldownIsShortenedByItsInstrumentsReductionWithinItsFloors) {
    const CooldownCase& c = GetParam();
    AddPlayer(100, 100);
    initializer.Initialize();
    // Written to the base tool after Initialize, which would overwrite it, and before Reset, which
    // carries it over to the effective tool.
    sheet.Source.Tools.at(c.Tool).Set(ECharacteristic::Cooldown, c.ToolCooldown);
    sheet.Set(ECharacteristic::CooldownReduction, c.CooldownReduction);
    sheet.Set(ECharacteristic::ProductionCooldownReduction, c.ProductionCooldownReduction);
    sheet.Reset();
    EXPECT_NEAR(sheet.GetToolFloat(c.Tool, ECharacteristic::Cooldown), c.Expected, 1e-6);
}

// The axe uses the production reduction, 0.4 * (1 - 0.5) = 0.2, and the bow the attack one, 1 * (1
// - 0.5) = 0.5. At least one percent of the cooldown remains, so 10 with a reduction of 1.5 gives
// 0.1. The result is then held at 0.04 or more: 0.4 * 0.01 would be 0.004.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFloatTest,
    ::testing::Values(CooldownCase{"NoReduction", EInstrumentType::Axe, 0.4, 0.0, 0.0, 0.4f},
                      CooldownCase{"ProductionReductionForTools", EInstrumentType::Axe, 0.4, 0.9, 0.5, 0.2f},
                      CooldownCase{"AttackReductionForTheBow", EInstrumentType::Bow, 1.0, 0.5, 0.9, 0.5f},
                      CooldownCase{"OnePercentOfItFromFullReduction", EInstrumentType::Bow, 10.0, 1.5, 0.0, 0.1f},
                      CooldownCase{"NeverBelowFourHundredths", EInstrumentType::Axe, 0.4, 0.0, 1.0, 0.04f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SheetTest, OtherToolValuesAndTheAttackRange) {
    AddPlayer(100, 100);
    initializer.Initialize();
    sheet.Set(ECharacteristic::Range, 0.5);
    sheet.Reset();
    // The bow's range counts whatever is in hand.
    EXPECT_DOUBLE_EQ(sheet.GetAttackRange(), 6.5);
    // Asking for the sword's range gives the same 6.5 as the attack range, with the sheet's own
    // 0.5 included.
    EXPECT_FLOAT_EQ(sheet.GetToolFloat(EInstrumentType::Sword, ECharacteristic::Range), 6.5f);
    EXPECT_FLOAT_EQ(sheet.GetToolFloat(EInstrumentType::Sword, ECharacteristic::Damage), 6.0f);
    EXPECT_FLOAT_EQ(sheet.GetToolFloat(EInstrumentType::Axe, ECharacteristic::Grade), 0.0f);
    // CooldownReduction is refused as an argument, whereas Speed fails as a missing key, so
    // callers see two different exceptions.
    EXPECT_THROW(sheet.GetToolFloat(EInstrumentType::Axe, ECharacteristic::CooldownReduction),
                 Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(sheet.GetToolFloat(EInstrumentType::Axe, ECharacteristic::Speed), Platform::KeyNotFoundException);
    // The level needs no Reset: it can be read at once, here through the interface that trade
    // uses.
    sheet.SetLevel(3);
    const Tolvar::Trade::IPlayerLevelProvider& trade = sheet;
    EXPECT_EQ(trade.Level(), 3);
}

}  // namespace
