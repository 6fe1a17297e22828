// The "OtherState" record: the HUD button mask and the tutorial's blocked structures, their bytes, version
// and short-record errors, and what loading them does.

#include <gtest/gtest.h>

#include "app/game/UiButtons.hpp"
#include "game/quests/Tutorial.hpp"
#include "game/world/GameIds.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/OtherStateSave.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Tolvar::EHudButtons;
using Tolvar::UiButtons;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Checks the bytes of OtherStateSave's record and what a load does to the two values behind it,
// the HUD button mask and the list of blocked structures. Both values live outside the fixture, so
// a test sets them, saves, changes them and loads to see them return. These words supply the id
// parts, and a word's position in the list is its number in a stored id, so the order must stay as
// it is.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Structure", "Forge", "House"};
};

class OtherStateSaveTest : public ::testing::Test {
protected:
    ~OtherStateSaveTest() override {}
    // Returns how many frames the task took, which lets a test tell a load that waits from one
    // that finishes at once.
    int Run(Platform::Task<> task) {
        const int before = loop.Time().FrameCount;
        loop.RunUntilComplete(task, 10);
        return loop.Time().FrameCount - before;
    }

    Words words;
    GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    DataHelper data{std::make_shared<SharedDataStream>()};
    OtherStateSave save;
    StructureId forge = StructureId::Create("Structure", "Forge");
};

TEST_F(OtherStateSaveTest, TheMaskAndTheBlockedStructuresHaveTheirBytes) {
    OtherStateSave::Data record;
    // The two flags together make 257, or 0x0101, which is why the mask starts with two bytes of 1
    // in little-endian order. The last 0 is the number of blocked structures.
    record.Visible = static_cast<std::int32_t>(EHudButtons::Quests) | static_cast<std::int32_t>(EHudButtons::Shop);
    NetDataWriter writer;
    record.Serialize(writer);
    EXPECT_EQ(std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length()),
              (std::vector<std::uint8_t>{1, 0, 0x01, 0x01, 0, 0, 0}))
        << "257 and no blocked structures: 7 bytes";

    std::vector<std::uint8_t> other{2, 0, 0, 0, 0, 0, 0};
    NetDataReader otherReader(other);
    try {
        record.Deserialize(otherReader);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unsupported version: 2");
    }
    // The mask 5 is complete, but the list promises two structures and the bytes end inside the
    // first.
    std::vector<std::uint8_t> cut{1, 0, 5, 0, 0, 0, 2, 2, 1};
    NetDataReader cutReader(cut);
    EXPECT_THROW(record.Deserialize(cutReader), Tolvar::Serialization::NetDataReaderException);
    // 257 and not 5: the mask is taken over only once the list behind it has been read as well.
    EXPECT_EQ(record.Visible, 257) << "a failed read changes nothing";
}

TEST_F(OtherStateSaveTest, LoadingRestoresBothAWaitsAFrameAndNoRecordChangesNothing) {
    UiButtons::Visible() = EHudButtons::Settings;
    TutorialVariables::BlockedStructures() = {forge};
    save.Save(data);
    // Both are set to something else after the save, so the checks below cannot pass on values
    // that were simply left over.
    UiButtons::Visible() = EHudButtons::All;
    TutorialVariables::BlockedStructures() = {StructureId::Create("Structure", "House")};
    EXPECT_EQ(Run(save.Load(data)), 1);
    EXPECT_EQ(UiButtons::Visible(), EHudButtons::Settings);
    EXPECT_EQ(TutorialVariables::BlockedStructures(), std::vector<StructureId>{forge});

    // A record without blocked structures empties the list.
    OtherStateSave::Data none;
    // A stored record with default values is not the same as no record: it is applied, clearing
    // both the list and the mask.
    data.Set(OtherStateSave::Key, none);
    Run(save.Load(data));
    EXPECT_TRUE(TutorialVariables::BlockedStructures().empty());
    EXPECT_EQ(UiButtons::Visible(), EHudButtons::None);

    UiButtons::Visible() = EHudButtons::Shop;
    DataHelper empty{std::make_shared<SharedDataStream>()};
    // Without a record the load finishes without waiting for a frame and leaves the mask as it
    // was.
    EXPECT_EQ(Run(save.Load(empty)), 0);
    EXPECT_EQ(UiButtons::Visible(), EHudButtons::Shop);
}

}  // namespace
}  // namespace PersistenceTest
