// Labels of scene objects: filled the frame after they spawn, refilled after a language change.

#include <map>
#include <stdexcept>

#include "SceneFixture.hpp"
#include "game/world/GameLocalization.hpp"
#include "platform/render/EngineComponents.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Entity;

// Drives label texts from spawn to refresh, with an in-memory table supplying the texts and real
// scene objects carrying the text meshes. A test fills the table, prepares a label, spawns it and
// then runs the feature. Spawning only links the label; its text arrives with the next Execute, or
// directly in OnLanguageChanged. The links sit in one registry reached through
// LocalizationSub::Links, and both despawning and destroying the object must take the label out of
// it.
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const LocalizationId& id) const override { return table.count(id.ToString()) > 0; }
    std::string Get(const LocalizationId& id) const override {
        std::string text;
        if (!TryGet(id, text)) throw Tolvar::Localization::LocalizationNotFoundException(id);
        return text;
    }
    bool TryGet(const LocalizationId& id, std::string& result) const override {
        auto it = table.find(id.ToString());
        if (it == table.end()) return false;
        result = it->second;
        return true;
    }
    // Read again on each call, so replacing its contents between two refreshes acts as a change of
    // language.
    std::map<std::string, std::string> table;
};

class GameLocalizationTest : public SceneFixture {
protected:
    // Subscribes before a test body can spawn its first label.
    GameLocalizationTest() { feature.Subscribe(game); }

    // Prepares a sign but does not spawn it; the caller does that with the behaviour handed back
    // through arch. The returned mesh belongs to the scene object.
    Platform::Render::TextMesh& Label(const char* key, ArchBehaviour*& arch) {
        arch = &MakeBehaviour("Sign");
        auto& text = arch->GetGameObject().AddComponent<Platform::Render::TextMesh>();
        auto sub = AddSub<LocalizationSub>(*arch);
        sub->_label = Platform::Weak<Platform::Render::TextMesh>::From(&text);
        sub->_localization = LocalizationId::Create("Sign", key);
        return text;
    }

    // Label ids are created through this factory, so it has to live as long as the test uses them.
    Tolvar::Identifier::LocalizationIdFactory ids;
    Texts texts;
    GameLocalizationFeature feature{texts};
};

TEST_F(GameLocalizationTest, LabelsShowTheirTextAfterSpawnAndAfterALanguageChange) {
    texts.table = {{"Sign.Farm", "Farm"}, {"Sign.Mine", "Mine"}};
    ArchBehaviour* farmArch;
    ArchBehaviour* mineArch;
    auto& farm = Label("Farm", farmArch);
    auto& mine = Label("Mine", mineArch);
    SpawnNew(*farmArch);
    SpawnNew(*mineArch);
    EXPECT_EQ(farm.text, "");
    feature.Execute(game);
    EXPECT_EQ(farm.text, "Farm");
    EXPECT_EQ(mine.text, "Mine");

    texts.table = {{"Sign.Farm", "Ferme"}, {"Sign.Mine", "Mine d'or"}};
    // No Execute follows, so the new texts must be in place when this call returns.
    feature.OnLanguageChanged(Platform::Language{});
    EXPECT_EQ(farm.text, "Ferme");
    EXPECT_EQ(mine.text, "Mine d'or");
}

TEST_F(GameLocalizationTest, OneLabelPerTextAtATimeAndDespawnReleasesIt) {
    texts.table = {{"Sign.Farm", "Farm"}};
    ArchBehaviour* first;
    ArchBehaviour* second;
    Label("Farm", first);
    Label("Farm", second);
    const Entity entity = SpawnNew(*first);
    // Counted after the first spawn, so an entity left over from the failing one would show.
    const std::size_t entities = game.Size();
    // A second label with the same text id is refused during its spawn, and the first keeps its
    // link.
    EXPECT_THROW(SpawnNew(*second), std::invalid_argument);
    EXPECT_EQ(LocalizationSub::Links().size(), 1u);
    EXPECT_EQ(game.Size(), entities) << "nothing of the failed spawn was played back";
    first->Despawn(game, entity);
    EXPECT_TRUE(LocalizationSub::Links().empty());
    // Despawning must also take the id component off the entity, not just clear the registry.
    EXPECT_FALSE(game.Has<LocalizationId>(entity));
}

TEST_F(GameLocalizationTest, AMissingTextFailsTheRefresh) {
    ArchBehaviour* arch;
    Label("Farm", arch);
    SpawnNew(*arch);
    // The table is empty, so the refresh throws; a label without a text is not silently left
    // blank.
    EXPECT_THROW(feature.Execute(game), Tolvar::Localization::LocalizationNotFoundException);
}

// The scene going away without despawning its labels: a later language change finds none of them.
TEST_F(GameLocalizationTest, ALabelDestroyedWithItsSceneLeavesTheRegistry) {
    texts.table = {{"Sign.Farm", "Farm"}};
    ArchBehaviour* arch;
    Label("Farm", arch);
    SpawnNew(*arch);
    ASSERT_EQ(LocalizationSub::Links().size(), 1u);
    scenes.Destroy(arch->GetGameObject());
    EXPECT_TRUE(LocalizationSub::Links().empty());
    // Must get through without reaching for the destroyed mesh; an exception here would fail the
    // test.
    feature.OnLanguageChanged(Platform::Language{});
}

}  // namespace
}  // namespace WorldTest
