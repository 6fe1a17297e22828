// Timed buffs on the sheet and the premium potion: the potion's wall-clock cooldown, its buffs' play
// time, the rest of a running buff after a restart, and the buff list's timers.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/player/Buffs.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace {

using namespace Ecs::Game;

// Runs the potion's processor, the list of running buffs and the timers over one sheet, with two
// times that move independently. This clock supplies the wall time through Timestamp, which the
// cooldown and the rest of a loaded buff are worked out from, while the loop's DeltaTime is the
// play time that uses up running buffs. DoBuffs or Load starts the buffs, and Play then advances
// them frame by frame without touching Now. A test that wants the cooldown to move therefore has
// to set Now itself.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return Now; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    double Now = 0.0;
};

class BuffsTest : public PlayerTest::SheetFixture {
protected:
    BuffsTest() {
        potion.Id = ItemId::Create("Premium", "Boost", "Potion");
        potion.Cooldown = 3600;
        potion.Duration = 600;
        // No flat amount and +50 %, so the base speed of 4 becomes 4 × 1.5 = 6 while the potion
        // works.
        potion.ItemBuffs = {{ECharacteristic::Speed, 0.0f, 0.5f}};
        // The database gets its own copy, so later changes to potion do not reach the data the
        // processor looks up.
        database->Consumables.push_back(potion);
        AddPlayer(100, 100);
        sheet.Set(ECharacteristic::Speed, 4.0);
        sheet.Reset();
    }
    // Runs the two features as the frame does, `seconds` of play in one frame.
    void Play(float seconds) {
        // The whole span goes into a single frame, so 599 s of play pass in one Execute while the
        // wall clock stands still.
        loop.Time().DeltaTime = seconds;
        processor.Execute(game);
        runtime.Execute(game);
    }
    double Speed() const { return sheet.Get(ECharacteristic::Speed).Amount; }

    Consumable potion;
    Clock clock;
    Platform::PlayerLoop loop;
    // Members are built in this order and destroyed in reverse. The sheet, loop and clock must
    // come before the buffs, processor and timers that are handed them.
    PlayerCharacteristics sheet{game, *database};
    RuntimeBuffs runtime{sheet, &loop};
    PremiumBuffProcessor processor{*database, runtime, clock};
    BuffTimerProvider timers{runtime};
};

TEST_F(BuffsTest, APotionBuffsForItsPlayTimeAndCoolsDownOnTheWallClock) {
    // -1 means there is no record at all, which differs from 0, a record whose cooldown has just
    // run down.
    EXPECT_EQ(processor.GetCooldown(), -1.0f) << "no potion used yet";
    EXPECT_TRUE(processor.Ready());
    // The fraction is there to be cut: the record below holds 1000000, and the full 3600 s remain
    // because the current time is cut to whole seconds as well.
    clock.Now = 1000000.7;
    processor.DoBuffs();
    EXPECT_EQ(processor.Data(), (PremiumBuffProcessor::Record{potion.Id, 600.0f, 1000000}));
    EXPECT_EQ(processor.GetCooldown(), 3600.0f);
    EXPECT_FALSE(processor.Ready());
    EXPECT_NEAR(Speed(), 6.0, 1e-5) << "+50 %";
    // Only source and characteristic identify a buff, so the value 0.0 is just a filler for the
    // lookup.
    const Buff speed(EBuffSource::Premium, ECharacteristic::Speed, 0.0);
    EXPECT_EQ(timers.GetDuration(speed), 600.0f);

    Play(599.0f);
    EXPECT_NEAR(timers.GetDuration(speed), 1.0f, 1e-3);
    EXPECT_NEAR(Speed(), 6.0, 1e-5);
    Play(1.0f);
    EXPECT_NEAR(Speed(), 4.0, 1e-5) << "600 s of play";
    EXPECT_TRUE(runtime.Entries().empty());
    EXPECT_EQ(timers.GetDuration(speed), 0.0f);
    EXPECT_FALSE(processor.Ready()) << "the wall clock has not moved";

    // Exactly at the end of the cooldown it is not ready yet; that frame clears the record.
    clock.Now = 1003600.2;
    // 1003600.2 is cut to 1003600, which is 1000000 + 3600, so exactly 0 s are left. Ready still
    // needs the record to be gone.
    EXPECT_EQ(processor.GetCooldown(), 0.0f);
    EXPECT_FALSE(processor.Ready());
    Play(0.016f);
    EXPECT_EQ(processor.Data().BuffItem, ItemId::None());
    EXPECT_EQ(processor.GetCooldown(), -1.0f);
    EXPECT_TRUE(processor.Ready());
}

TEST_F(BuffsTest, ARestartGivesBackTheRestOfTheBuffAndARunOutBuffOnlyItsCooldown) {
    // The record holds the item, the buff's 600 s and the whole second at which the potion was
    // used.
    const PremiumBuffProcessor::Record saved{potion.Id, 600.0f, 1000000};
    clock.Now = 1000100.4;
    processor.Load(&saved);
    const Buff speed(EBuffSource::Premium, ECharacteristic::Speed, 0.0);
    // 1000100.4 counts as 100 s since use, leaving 600 - 100 = 500 s of the buff and 3600 - 100 =
    // 3500 s of the cooldown.
    EXPECT_EQ(timers.GetDuration(speed), 500.0f);
    EXPECT_NEAR(Speed(), 6.0, 1e-5);
    EXPECT_EQ(processor.GetCooldown(), 3500.0f);

    // A second sheet with its own buff list, because the first one already carries the restored
    // buff.
    PlayerCharacteristics other{game, *database};
    other.Set(ECharacteristic::Speed, 4.0);
    RuntimeBuffs otherBuffs{other, &loop};
    PremiumBuffProcessor restarted{*database, otherBuffs, clock};
    clock.Now = 1000600.0;  // the buff's whole time has passed on the wall clock
    // 600 s have passed, so the rest of the buff is 600 - 600 = 0 and no entry is made, while 3600
    // - 600 = 3000 s of cooldown remain.
    restarted.Load(&saved);
    EXPECT_TRUE(otherBuffs.Entries().empty());
    EXPECT_EQ(restarted.GetCooldown(), 3000.0f) << "the cooldown is kept";

    restarted.Load(nullptr);
    EXPECT_EQ(restarted.Data(), PremiumBuffProcessor::Record{}) << "no record: a new one";
    EXPECT_TRUE(restarted.Ready());
}

TEST_F(BuffsTest, TwoEntriesOfOneBuffShareOneSheetBuffWhichTheFirstToEndTakesOff) {
    Consumable shortOne = potion;
    shortOne.Duration = 10;
    Consumable longOne = potion;
    longOne.Duration = 20;
    // +100 % makes 4 × 2 = 8, so the sheet shows which of the two values is in force.
    longOne.ItemBuffs = {{ECharacteristic::Speed, 0.0f, 1.0f}};
    runtime.AddBuff(shortOne, EBuffSource::Premium);
    runtime.AddBuff(longOne, EBuffSource::Premium);
    EXPECT_EQ(runtime.Entries().size(), 2u);
    EXPECT_EQ(sheet.Buffs.size(), 1u) << "one speed buff";
    EXPECT_NEAR(Speed(), 8.0, 1e-5) << "the second value replaced the first";
    BuffTime time;
    ASSERT_TRUE(runtime.TryGet(Buff(EBuffSource::Premium, ECharacteristic::Speed, 0.0), time));
    EXPECT_EQ(time.Duration, 10.0f) << "the first entry in list order";

    // Both entries lose 10 s: the short one ends at 0 and the long one keeps 20 - 10 = 10. Taking
    // off the short one's buff also removes the long one's +100 %, since both match the same sheet
    // buff.
    loop.Time().DeltaTime = 10.0f;
    runtime.Execute(game);
    // The sheet holds one buff per source and characteristic; saved balance keeps this removal.
    EXPECT_NEAR(Speed(), 4.0, 1e-5);
    ASSERT_EQ(runtime.Entries().size(), 1u);
    EXPECT_EQ(runtime.Entries()[0].Duration, 10.0f);
    // A failed lookup resets the output, so the 10 s found earlier do not linger in time.
    EXPECT_FALSE(runtime.TryGet(Buff(EBuffSource::Bonus, ECharacteristic::Speed, 0.0), time));
    EXPECT_EQ(time.Duration, 0.0f);
    EXPECT_EQ(time.Source, EBuffSource::Undefined);
}

TEST_F(BuffsTest, OnlyPremiumBuffsRunOutAndAnUnknownPotionOrClockFailsClearly) {
    EXPECT_EQ(timers.GetDuration(Buff(EBuffSource::Character, ECharacteristic::HealthMaximum, 0.0)),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(timers.GetDuration(Buff(EBuffSource::Weapon, ECharacteristic::Damage, 0.0)),
              std::numeric_limits<float>::infinity());

    const ItemId unknown = ItemId::Create("Premium", "Boost");
    try {
        // The id was never added to the consumables, and the message has to name it in its dotted
        // form.
        processor.GetBuff(unknown);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Item [Premium.Boost] is not consumable (not found in db)");
    }
    const PremiumBuffProcessor::Record saved{unknown, 600.0f, 1000000};
    // The record stays in place although Load throws, which is why the next Execute fails on it
    // too.
    EXPECT_THROW(processor.Load(&saved), std::out_of_range);
    EXPECT_THROW(processor.Execute(game), std::out_of_range) << "the record names a consumable the data lacks";

    EXPECT_EQ(PremiumBuffProcessor::WholeSeconds(std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(PremiumBuffProcessor::WholeSeconds(std::nan("")), std::numeric_limits<std::int64_t>::min());
    // The fraction is cut towards zero, giving -12 where rounding down would give -13.
    EXPECT_EQ(PremiumBuffProcessor::WholeSeconds(-12.9), -12);
    // Drops the record with the unknown item, so that DoBuffs starts from an empty one.
    processor.Load(nullptr);
    clock.Now = 1000.0;
    processor.DoBuffs();
    // An infinite clock becomes the lowest 64-bit value, and 1000 + 3600 minus that value would
    // exceed the 64-bit range.
    clock.Now = std::numeric_limits<double>::infinity();
    EXPECT_GT(processor.GetCooldown(), 0.0f) << "held to the 64-bit range, not wrapped";
}

}  // namespace
