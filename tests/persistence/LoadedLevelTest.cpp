// Loading the bag and the base storage settles the player's level from the stored experience, so the
// first frame after a load announces nothing: no level message, no level analytics.

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "foundation/identifier/Path.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "game/player/LevelUp.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/InventorySave.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;

// Stores an amount of experience as the base storage's record, loads it through InventorySave and
// then runs UpgradePlayerFeature for one frame. The level has to be right when the load completes,
// before the feature runs, because InventorySave is given the level model and settles the level
// through it. This listener and the Hud label are the two places where an announcement would show.
// Experience added after the load must still be announced, so the silence covers the loaded level
// only.
class Levels final : public IPlayerLevelListener {
public:
    void PlayerLevel(int level) override { Heard.push_back(level); }
    std::vector<int> Heard;
};

class LoadedLevelTest : public PlayerTest::SheetFixture {
protected:
    LoadedLevelTest() {
        Tolvar::Hoardwell::Item item;
        item.Id = experience;
        database->Items.push_back(item);
        // Three levels: 10 and 30 experience to leave levels 0 and 1.
        Character& character = database->Characters.front();
        // The added levels are copies of the last one, so the character must come with at least
        // one level. Only the first two thresholds are then set.
        character.Levels.resize(3, character.Levels.back());
        character.Levels[0].NextLevelExperience = 10;
        character.Levels[1].NextLevelExperience = 30;
        AddPlayer(100, 100);
        PlayerCharacteristicsInitializer(sheet, *database).Initialize();
        // The label has to exist for a message to land on it; without it the check for a missing
        // text would prove nothing.
        label = quendle.World().Create(Tolvar::Identifier::Path::Parse("Hud.Message.Label"));
    }

    // A save whose base storage holds `stored` experience.
    void SaveWithExperience(double stored) {
        InventorySave::Data base;
        base.Items = {{experience, stored}};
        // Set replaces the record under this key, so each case starts from its own amount. The bag
        // gets no record here.
        data.Set(InventorySave::BaseKey, base);
    }
    void Load(InventorySave& save) {
        auto load = save.Load(data);
        loop.RunUntilComplete(load, 10);
    }

    Tolvar::Identifier::PathFactory paths;
    Tolvar::Identifier::LocalizationIdFactory keys;
    ItemId experience = ItemId::Create("Resource", "Experience");
    Platform::PlayerLoop loop;
    GameContext context{std::vector<std::shared_ptr<GameContext::Listener>>{}};
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory items{instances};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    std::shared_ptr<Tolvar::Hoardwell::CellsFactory> cells =
        std::make_shared<Tolvar::Hoardwell::CellsFactory>(cellRegistry, items);
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(*database, items);
    Tolvar::DataService::DataHelper data{std::make_shared<Tolvar::DataService::SharedDataStream>()};
    Ecs::Quendle::QuendleContext quendle;
    Ecs::Entity label{};
    // From here on the order of the members matters: the model takes the sheet, and the feature
    // takes the model and the listener, so each must be built before its user.
    PlayerCharacteristics sheet{game, *database};
    PlayerLevelUpModel model{sheet, *database, *stacks};
    std::shared_ptr<Levels> levels = std::make_shared<Levels>();
    UpgradePlayerFeature feature{model, quendle, nullptr, sheet, *database, {levels}};
};

TEST_F(LoadedLevelTest, TheSavedLevelIsSettledAtLoadAndNotAnnouncedAgain) {
    struct Case {
        double stored;
        int level;
    };
    // 9 and 10 lie on either side of the first threshold, and 45 is past both, so one load has to
    // climb two levels.
    for (const Case c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{45, 2}}) {
        SCOPED_TRACE(c.stored);
        SaveWithExperience(c.stored);
        // A new sheet for each case, so that the level comes from this load and not from the case
        // before.
        PlayerCharacteristics loaded{game, *database};
        PlayerCharacteristicsInitializer(loaded, *database).Initialize();
        PlayerLevelUpModel levelUp{loaded, *database, *stacks};
        InventorySave save{context, *database, stacks, &levelUp, cells};
        Load(save);
        // Checked before any feature has run: the load alone has set the level.
        EXPECT_EQ(loaded.Level(), c.level) << "the level the stored experience earns";
        UpgradePlayerFeature first{levelUp, quendle, nullptr, loaded, *database, {levels}};
        first.Execute(game);
        // The listener is shared by all cases and not cleared, so one announcement would fail the
        // later cases as well.
        EXPECT_TRUE(levels->Heard.empty()) << "the first frame announces the saved level again";
        EXPECT_FALSE(quendle.World().Has<Tolvar::Identifier::LocalizationId>(label));
    }
}

TEST_F(LoadedLevelTest, ExperienceGainedAfterTheLoadIsStillAnnounced) {
    SaveWithExperience(10);
    InventorySave save{context, *database, stacks, &model, cells};
    Load(save);
    ASSERT_EQ(sheet.Level(), 1);
    // The thresholds are compared with the total held, not with what was gained since the last
    // level: 10 + 20 = 30 reaches level 2.
    ASSERT_TRUE(stacks->Put(GameResources::BaseContainer()->View(), experience, 20));
    feature.Execute(game);
    EXPECT_EQ(sheet.Level(), 2);
    // The fixture's feature was built before the load, at level 0, and still reports only 2: the
    // step to 1 made by the load is not announced late.
    EXPECT_EQ(levels->Heard, std::vector<int>{2});
}

}  // namespace
}  // namespace PersistenceTest
