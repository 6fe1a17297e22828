// The manufacture rows over a clock the test sets: states from the start times, the level that
// applies, starting, speeding up and collecting, and the counts the rows show.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "game/player/Structures.hpp"
#include "ui/windows/ManufactureWindow.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::ManufactureWindow;

// Timestamp is the one reading a test can move, through Now; the others return fixed values.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return Now; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    // Well away from 0, because a stored start time of 0 marks a sped-up production.
    double Now = 1000.0;
};

// The completion reminders pending, by the production each names.
class Reminders final : public Ecs::Notifications::IGameNotifications {
public:
    using Group = Ecs::Notifications::ENotificationGroup;
    using LocalizationId = Tolvar::Localization::LocalizationId;
    std::vector<std::string> Pending;
    void Send(const LocalizationId&, const LocalizationId&, Group, Platform::DateTime) override {}
    void SendRepeat(const LocalizationId&, const LocalizationId&, Group, Platform::DateTime, std::int64_t) override {}
    void SendOrReplace(const LocalizationId&, const LocalizationId&, Group, Platform::DateTime,
                       const std::string& tag) override {
        // Erasing first keeps a tag pending at most once, so sending it again replaces the
        // reminder.
        std::erase(Pending, tag);
        Pending.push_back(tag);
    }
    // The group is ignored here and in RemoveAll: the pending tags are kept in one list.
    bool Has(Group) const override { return !Pending.empty(); }
    void RemoveAll(Group) override { Pending.clear(); }
    void RemoveTagged(Group, const std::string& tag) override { std::erase(Pending, tag); }
    Platform::Notifications::AuthorizationStatus PermissionStatus() const override {
        return Platform::Notifications::AuthorizationStatus::Granted;
    }
};

// Runs the model over one workshop with an open and a locked recipe. Tests write start times into
// the structure's component, set the clock, then click or refresh and read the presenter's rows.
class ManufactureWindowTest : public WindowsTest::WindowsFixture {
protected:
    ManufactureWindowTest() {
        Manufacture workshop;
        workshop.Id = ManufactureId::Create("Manufacture", "Workshop");
        // Hides the fixture's ItemId member of the same name for the rest of this constructor.
        ManufactureRecipe plank;
        plank.Id = ItemId::Create("Resource", "Plank");
        // From level 1, five wood give one plank in 125 s; from level 3, four wood give two planks
        // and a coal in 60 s. The structure's manufacture level is 2, so the first entry applies.
        plank.Levels = {{1, {{plank.Id, 1}}, {{wood, 5}}, 125.0f}, {3, {{plank.Id, 2}, {coal, 1}}, {{wood, 4}}, 60.0f}};
        workshop.Recipes.push_back(plank);
        ManufactureRecipe coals;
        coals.Id = coal;
        // Requires level 4, above the structure's 2, which makes this the locked row.
        coals.Levels = {{4, {{coal, 1}}, {{stone, 1}}, 10.0f}};
        workshop.Recipes.push_back(coals);
        database->Manufactures.push_back(workshop);
        Structure record;
        record.Id = StructureId::Create("Manufacture", "Workshop");
        record.Levels = {{"W.0", 0, {}}, {"W.1", 0, {}}};
        database->Structures.push_back(record);
        structure = game.Create(workshop.Id, record.Id, Level{1}, ManufactureLevel{2},
                                RecipeTimestamps(std::map<ItemId, double>{}));
        texts->Values["Window.Manufacture.RequireLevel"] = "Level {0}";
        // As the panel binds them.
        kept.push_back(presenter->RedrawActive.Subscribe(
            Tolvar::Quendle::Callback<void()>::Bind<&ManufactureModel::CalculateCurrency>(&model)));
        // Comes last: it needs the recipes, the structure entity and the texts in place, and the
        // subscription lets the model recount the currency when a redraw is asked for.
        model.Open(structure);
    }
    ~ManufactureWindowTest() override { presenter->Dispose(); }
    // Holds the subscription handles for as long as the test runs.
    std::vector<Platform::Subscription> kept;

    ManufactureModel::Services Services() {
        ManufactureModel::Services s;
        s.Presenter = presenter;
        s.Database = database;
        s.Shop = shop;
        s.Time = clock;
        s.Input = &input;
        s.Game = &game;
        s.Statistics = statistics;
        s.Localization = texts;
        s.Reminders = reminders;
        return s;
    }
    const ManufactureRecipeRecord& Row(int i) const {
        // Reads the presenter's present list at each call, so a test sees the rows of the latest
        // refresh; at() throws on a row that does not exist.
        return presenter->Recipes.Value().at(static_cast<std::size_t>(i));
    }
    // The start times by recipe id, as a reference into the structure's component. No entry means
    // not started, and 0 means sped up.
    std::map<ItemId, double>& Starts() { return game.Get<RecipeTimestamps>(structure).Dictionary(); }

    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::shared_ptr<Reminders> reminders = std::make_shared<Reminders>();
    std::shared_ptr<ManufacturePresenter> presenter = std::make_shared<ManufacturePresenter>();
    // Must stay below the clock, the reminders and the presenter, whose pointers Services() copies
    // while the members are being built.
    ManufactureModel model{Services()};
    Ecs::Entity structure;
    ItemId plank = ItemId::Create("Resource", "Plank");
};

TEST(ManufacturePriceTest, OneCrystalPerTwentySecondsBegun) {
    // Seconds divided by twenty, rounded up, with a minimum of one: 20.5 / 20 = 1.025 gives 2,
    // 3600 / 20 gives 180, and 0 is raised to 1.
    EXPECT_EQ(ManufactureModel::GetSpeedUpPrice(20.0), 1.0);
    EXPECT_EQ(ManufactureModel::GetSpeedUpPrice(20.5), 2.0);
    EXPECT_EQ(ManufactureModel::GetSpeedUpPrice(3600.0), 180.0);
    EXPECT_EQ(ManufactureModel::GetSpeedUpPrice(0.5), 1.0);
    EXPECT_EQ(ManufactureModel::GetSpeedUpPrice(0.0), 1.0);
}

TEST_F(ManufactureWindowTest, TheLowerLevelAppliesAndARecipeAboveIsLocked) {
    ASSERT_EQ(presenter->Recipes.Value().size(), 2u);
    EXPECT_EQ(Row(0).State, ERecipeState::NotStarted);
    EXPECT_EQ(Row(0).Recipe.RequiredLevel, 1) << "manufacture level 2 lies between 1 and 3";
    EXPECT_EQ(Row(0).Duration, 125.0f);
    EXPECT_TRUE(Row(0).IsNew);
    EXPECT_EQ(Row(1).State, ERecipeState::Blocked);
    // Stored levels count from 0 and the label from 1, so the required 4 is shown as 5.
    EXPECT_EQ(Row(1).BlockedLabel, "Level 5");
    EXPECT_EQ(presenter->Header.Value().ToString(), "Manufacture.Workshop");
}

TEST_F(ManufactureWindowTest, StatesFollowTheStartTimeAndTheClock) {
    // Started at 1000 for 125 s, it ends at 1125. At 1100 that leaves 25 s, and 25 / 20 = 1.25
    // rounds up to two crystals.
    Starts()[plank] = 1000.0;
    clock->Now = 1100.0;
    model.Refresh();
    EXPECT_EQ(Row(0).State, ERecipeState::InProgress);
    EXPECT_FLOAT_EQ(Row(0).Duration, 25.0f);
    EXPECT_EQ(Row(0).SpeedUpPrice, 2.0);
    clock->Now = 1124.95;
    model.Refresh();
    EXPECT_EQ(Row(0).State, ERecipeState::Finished) << "under 0.1 s left";
    // A start of 0 lies so far before 1000 that the 125 s are long over.
    Starts()[plank] = 0.0;
    clock->Now = 1000.0;
    model.Refresh();
    EXPECT_EQ(Row(0).State, ERecipeState::Finished) << "a sped-up production";
}

TEST_F(ManufactureWindowTest, StartingPaysAndStoresTheStartTime) {
    // One start costs five: 12 - 5 = 7, in the storage and in the counts shown.
    PutInBase(0, wood, 12);
    presenter->OnClicked.Fire(0);
    EXPECT_EQ(InBase(wood), 7);
    EXPECT_EQ(Starts().at(plank), 1000.0);
    EXPECT_EQ(Row(0).State, ERecipeState::InProgress);
    EXPECT_EQ(presenter->Currency.at(wood), 7.0);
}

TEST_F(ManufactureWindowTest, StartingShortPaysNothingAndStoresNoTime) {
    PutInBase(0, wood, 2);
    presenter->OnClicked.Fire(0);
    EXPECT_EQ(InBase(wood), 2);
    EXPECT_TRUE(Starts().empty());
    const auto [name, bag] = PopUp();
    EXPECT_EQ(name, "NotEnoughResources");
    // The pop-up carries the shortfall and not the price: 5 needed less 2 held is 3.
    EXPECT_EQ(bag, (std::vector<BagItem>{{wood, 3.0}}));
}

TEST_F(ManufactureWindowTest, APressWhileTimeIsLeftBuysTheSpeedUpFromTheTimeLeftNow) {
    Starts()[plank] = 1000.0;
    PutInBase(0, crystal, 10);
    // No refresh follows, so the press must work out the time itself. The 0.05 s left would be
    // drawn as finished, yet the press still counts them as time left: it charges a crystal and
    // gives no plank.
    clock->Now = 1124.95;
    presenter->OnClicked.Fire(0);
    EXPECT_EQ(InBase(crystal), 9) << "0.05 s left costs one crystal";
    EXPECT_EQ(Starts().at(plank), 0.0);
    EXPECT_EQ(InBase(plank), 0);
}

// Two productions running, each with its reminder: speeding one up cancels its own reminder only.
TEST_F(ManufactureWindowTest, ASpeedUpCancelsOnlyItsOwnProductionsReminder) {
    Starts()[plank] = 1000.0;
    Starts()[coal] = 1000.0;
    // A reminder's tag is the manufacture id, a slash and the recipe id, which keeps two recipes
    // of one workshop apart.
    reminders->Pending = {"Manufacture.Workshop/Resource.Plank", "Manufacture.Workshop/" + coal.ToString()};
    PutInBase(0, crystal, 10);
    clock->Now = 1100.0;
    presenter->OnClicked.Fire(0);
    ASSERT_EQ(Starts().at(plank), 0.0) << "sped up";
    EXPECT_EQ(reminders->Pending, std::vector<std::string>{"Manufacture.Workshop/" + coal.ToString()});
}

TEST_F(ManufactureWindowTest, CollectingGivesTheResultsCountsThemAndClearsTheStart) {
    // The sped-up mark makes the press a collection.
    Starts()[plank] = 0.0;
    presenter->OnClicked.Fire(0);
    EXPECT_EQ(InBase(plank), 1);
    EXPECT_TRUE(Starts().empty());
    // Three separate totals: pieces of the item, runs of the recipe and uses of the workshop. Each
    // is 1 here because the recipe gives one plank.
    EXPECT_EQ(statistics->Totals["Resource.Plank.Produced"], 1.0);
    EXPECT_EQ(statistics->Totals["Resource.Plank.Recipe"], 1.0);
    EXPECT_EQ(statistics->Totals["Manufacture.Workshop.Used"], 1.0);
    EXPECT_FALSE(Row(0).IsNew);
    EXPECT_EQ(Row(0).State, ERecipeState::NotStarted);
}

TEST_F(ManufactureWindowTest, TheCountsShowEverythingTheStorageHolds) {
    // The wood is split over two cells with an empty one between, 3 + 4 = 7, so a count that
    // stopped at the first cell would show 3.
    PutInBase(0, wood, 3);
    PutInBase(2, wood, 4);
    model.CalculateCurrency();
    model.RedrawCurrency();
    EXPECT_EQ(presenter->Currency.at(wood), 7.0) << "both cells, not the first only";
    ASSERT_EQ(presenter->Currencies.Value().size(), 4u);
    // A currency the storage lacks is still listed, with 0.
    EXPECT_EQ(presenter->Currencies.Value()[2], (Price{crystal, 0}));
}

TEST_F(ManufactureWindowTest, ALockedRowOpensTheUpgradePopUp) {
    presenter->OnClicked.Fire(1);
    // Asks for both components, so the request must also say which manufacture is to be upgraded.
    Ecs::EntityPooledList& popups = GameExtensions::GetEntitiesWith<Ecs::Input::PopUpWindow, ManufactureId>(input);
    const std::size_t count = popups.List().size();
    // The count is copied out first, as the pooled list must not be read once it is handed back.
    popups.Dispose();
    EXPECT_EQ(count, 1u);
}

}  // namespace
