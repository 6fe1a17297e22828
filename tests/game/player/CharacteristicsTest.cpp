// The sheet's value algebra: operations and their operators, buffs matched by source and
// characteristic, tool tables.
#include <gtest/gtest.h>

#include "game/player/Characteristics.hpp"
#include "platform/core/Errors.hpp"

namespace {

using namespace Ecs::Game;

// Checks the arithmetic of operations first, then how buffs, tool tables and whole sheets build on
// it. This helper fills the six fields in one call, so inputs and expected results can be written
// side by side as literals. An operation that changes nothing has Multiply and Final at 1 and the
// other fields at 0, which is also what the default constructor gives. On a sheet, base amounts
// become operations first and turn into plain amounts only when they are flattened.
Operation Op(double add, double sub, float multiply, double flat, double final, double amount) {
    Operation o;
    o.Add = add;
    o.Sub = sub;
    o.Multiply = multiply;
    o.Flat = flat;
    o.Final = final;
    o.Amount = amount;
    return o;
}

TEST(OperationTest, ConstructorsAndValue) {
    EXPECT_EQ(Operation(), Op(0, 0, 1, 0, 1, 0));
    EXPECT_EQ(Operation(4.0), Op(0, 0, 1, 0, 1, 4));
    // The second argument is a bonus on top of 1, so 0.25 is stored as a multiplier of 1.25.
    EXPECT_EQ(Operation(4.0, 0.25f), Op(0, 0, 1.25f, 0, 1, 4));
    // Final × (Add − Sub + (Amount + Flat) × Multiply)
    EXPECT_DOUBLE_EQ(Op(3, 1, 2, 1, 0.5, 4).Value(), 0.5 * (3 - 1 + (4 + 1) * 2));
    // (4 + 1) × 2 = 10, plus 3 - 1 = 2, makes 12, and the final factor 0.5 halves it to 6.
    EXPECT_EQ(Op(3, 1, 2, 1, 0.5, 4).ToString(), "6.00 = 0.50 * ((4.00 + 1.00) * 2.00 + (3.00 - 1.00))");
}

// One row of the operator table: Sign picks the operator that joins A and B, and Expected is
// compared with the result field by field.
struct OperatorCase {
    const char* Name;
    char Sign;
    Operation A, B, Expected;
};

// GoogleTest finds this by name and prints the row's name in a failure instead of its raw bytes.
void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.Name; }

class OperatorTest : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(OperatorTest, CombinesFieldByField) {
    const OperatorCase& c = GetParam();
    // Any sign other than + and * is taken as a difference.
    const Operation r = c.Sign == '+' ? c.A + c.B : c.Sign == '*' ? c.A * c.B : c.A - c.B;
    EXPECT_DOUBLE_EQ(r.Add, c.Expected.Add);
    EXPECT_DOUBLE_EQ(r.Sub, c.Expected.Sub);
    // Multiply is a float, unlike the other five, so it is compared with float tolerance.
    EXPECT_FLOAT_EQ(r.Multiply, c.Expected.Multiply);
    EXPECT_DOUBLE_EQ(r.Flat, c.Expected.Flat);
    EXPECT_DOUBLE_EQ(r.Final, c.Expected.Final);
    EXPECT_DOUBLE_EQ(r.Amount, c.Expected.Amount);
}

// Sums keep one neutral 1: multipliers give 1.5 + 1.5 - 1 = 2 and finals 2 + 3 - 1 = 4. The
// product differs from the sum only in these two fields, 1.5 × 1.5 = 2.25 and 2 × 3 = 6. In a
// difference the multiplier is 1.5 - 3 + 1 = -0.5, while finals are clipped before the 1 is added
// back, so 1 - 2 becomes 0 and then 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperatorTest,
    ::testing::Values(
        // Multipliers and finals stack additively: +50 % and +50 % make +100 %.
        OperatorCase{"Sum", '+', Op(1, 2, 1.5f, 3, 2, 4), Op(5, 6, 1.5f, 7, 3, 8), Op(6, 8, 2.0f, 10, 4, 12)},
        OperatorCase{"Product", '*', Op(1, 2, 1.5f, 3, 2, 4), Op(5, 6, 1.5f, 7, 3, 8), Op(6, 8, 2.25f, 10, 6, 12)},
        // Sums clip at 0, the multiplier does not.
        OperatorCase{"Difference", '-', Op(5, 1, 1.5f, 3, 3, 4), Op(1, 2, 3.0f, 7, 1, 1), Op(4, 0, -0.5f, 0, 3, 3)},
        OperatorCase{"DifferenceOfFinals", '-', Op(0, 0, 1, 0, 1, 0), Op(0, 0, 1, 0, 2, 0), Op(0, 0, 1, 0, 1, 0)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OperationTest, AnAmountPlusAnOperationIsTheValueOfTheirSum) {
    // b.Final × (b.Add − b.Sub + (amount + b.Amount + b.Flat) × b.Multiply)
    EXPECT_DOUBLE_EQ(10.0 + Op(1, 2, 1.5f, 3, 2, 4), 2 * (1 - 2 + (10 + 4 + 3) * 1.5));
    // The neutral operation hands the amount back unchanged.
    EXPECT_DOUBLE_EQ(10.0 + Operation(), 10.0);
}

TEST(BuffTest, BuffsAreTheSameBuffBySourceAndCharacteristicOnly) {
    const Buff a(EBuffSource::Premium, ECharacteristic::Speed, 1.0);
    EXPECT_EQ(a.Value, Operation(1.0));
    EXPECT_FALSE(a.IsUnique());
    EXPECT_EQ(a, Buff(EBuffSource::Premium, ECharacteristic::Speed, Operation(5.0, 0.5f)));
    EXPECT_FALSE(a == Buff(EBuffSource::Bonus, ECharacteristic::Speed, 1.0));
    EXPECT_FALSE(a == Buff(EBuffSource::Premium, ECharacteristic::Weight, 1.0));

    // A running timer knows no value, so the buff made from it serves for matching. Its operation
    // is zero in every field, Multiply and Final included, and so differs from the neutral one.
    const Buff matching = BuffTime{ECharacteristic::Speed, EBuffSource::Premium, 30.0f}.ToBuff();
    EXPECT_EQ(matching, a);
    EXPECT_EQ(matching.Value, Op(0, 0, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(matching.Value.Value(), 0.0);
}

TEST(CharacteristicTest, ConvertsToAndFromADoubleAndPrintsTwoDecimals) {
    // Both directions convert implicitly, so a characteristic can stand where a plain number is
    // expected.
    const Characteristic c = 1.5;
    const double back = c;
    EXPECT_EQ(back, 1.5);
    EXPECT_EQ(c.ToString(), "CH[1.50]");
}

TEST(ToolCharacteristicsTest, GetsSetsOverridesAndComputesDps) {
    ToolCharacteristics tool;
    // Gives every base characteristic a value first; the lines below then replace those that
    // matter for the damage rate.
    for (ECharacteristic type : ToolCharacteristics::Base) tool.Set(type, 1.0);
    tool.Set(ECharacteristic::Damage, 10.0);
    tool.Set(ECharacteristic::DamageMultiplier, 1.5);
    tool.Set(ECharacteristic::AnimationDuration, 0.5);
    // The 0.5 passed to Dps halves this to 0.5 s, which with 0.5 s of animation makes a strike
    // each second: 10 × 1.5 / 1 = 15.
    tool.Set(ECharacteristic::Cooldown, 1.0);
    // 10 × 1.5 / (0.5 + 1 × (1 − 0.5))
    EXPECT_DOUBLE_EQ(tool.Dps(0.5f), 15.0);
    // Speed is not among a tool's base characteristics. Get throws for a missing entry, whereas
    // TryGet reports it as false.
    EXPECT_THROW(tool.Get(ECharacteristic::Speed), Platform::KeyNotFoundException);
    Characteristic value;
    EXPECT_FALSE(tool.TryGet(ECharacteristic::Speed, value));
    ASSERT_TRUE(tool.TryGet(ECharacteristic::Damage, value));
    EXPECT_EQ(value.Amount, 10.0);

    ToolCharacteristics other;
    other.Set(ECharacteristic::Range, 3.0);
    // The whole table is replaced, not merged: Damage and the others are gone and only Range is
    // left.
    tool.OverrideBy(other);
    EXPECT_EQ(tool.Characteristics.size(), 1u);
    EXPECT_EQ(tool.Get(ECharacteristic::Range).Amount, 3.0);
}

TEST(CharacteristicsTest, OverrideTakesBaseAmountsAsOperationsAndFlattenEvaluatesThem) {
    // The flag decides whether the sheet holds operations, one for each characteristic, or plain
    // amounts only.
    Characteristics base(false), effective(true);
    EXPECT_TRUE(base.Operations.empty());
    ASSERT_EQ(effective.Operations.size(), CharacteristicCount);
    base.Array[2] = 4.0;
    // Index 2 is Speed. The 99 is a leftover that must not survive the override.
    effective.Array[2] = 99.0;
    effective.OverrideBy(base);
    // The amount reads 0 between OverrideBy and Flatten, because the 4 now sits in the operation.
    EXPECT_EQ(effective.Get(ECharacteristic::Speed), 0.0);
    EXPECT_EQ(effective.Operations[2], Operation(4.0));
    effective.Operations[2].Multiply = 2.0f;
    // Evaluates 4 × 2 = 8 into the amount. The increment after it works on that result and gives
    // 9.
    effective.Flatten();
    EXPECT_EQ(effective.Get(ECharacteristic::Speed), 8.0);
    effective.Increment(ECharacteristic::Speed, 1.0);
    EXPECT_EQ(effective.Get(ECharacteristic::Speed), 9.0);
    // LastCharacteristic is a bound and not a slot, so reading it is out of range.
    EXPECT_THROW(effective.Get(ECharacteristic::LastCharacteristic), Platform::IndexOutOfRangeException);
    EXPECT_THROW(effective.Increment(static_cast<ECharacteristic>(200), 1.0), Platform::IndexOutOfRangeException);

    // A tool only the effective side has must be in the base too.
    effective.Tools[EInstrumentType::Axe] = ToolCharacteristics();
    EXPECT_THROW(effective.OverrideBy(base), Platform::KeyNotFoundException);
}

}  // namespace
