// Structure points becoming structures (state, level, recipe bookkeeping, view and button entities) and
// structure views moving onto named agent-position markers.
#include <gtest/gtest.h>

#include "app/ecs/Parent.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "game/player/Structures.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace {

using namespace Ecs::Game;
using Ecs::Entity;

// Checks two reactive systems on a database of four structures made here, which differ in type and
// number of levels. The first turns a created point into a structure on the same entity and adds a
// view entity in the game world and a button entity in the window world. The second takes a
// coordinate set on a view, shows or hides its scene object and moves view, parent point and
// object together. Both are subscribed in the fixture's constructor, and a test then creates or
// changes entities and calls Execute to see the effect. The last test covers the components' text
// forms.
Structure Make(const char* a, const char* b, EStructureType type, int levels) {
    Structure s;
    s.Id = StructureId::Create(a, b);
    s.Type = type;
    // House with three levels gets House.0, House.1 and House.2, so the first level's name ends in
    // 0. With zero levels the list stays empty.
    for (int i = 0; i < levels; ++i) s.Levels.push_back({std::string(b) + "." + std::to_string(i), i, {}});
    return s;
}

class StructuresTest : public PlayerTest::SheetFixture {
protected:
    StructuresTest() {
        // The level counts pick the case: three levels start as NotBuilt, a single one as Built,
        // and none makes the conversion fail. Elder is the Agent, the type that gets no recipe
        // bookkeeping.
        database->Structures = {Make("Manufacture", "House", EStructureType::Manufacture, 3),
                                Make("Landmark", "Well", EStructureType::Landmark, 1),
                                Make("Npc", "Elder", EStructureType::Agent, 1),
                                Make("Landmark", "Empty", EStructureType::Landmark, 0)};
        // Subscribing comes after the database is filled and before a test creates its entities,
        // so the systems hear of those.
        points.Subscribe(game);
        coordinates.Subscribe(game);
    }
    // Gives the point no Angle, so a test that wants a heading adds one before Execute.
    Entity Point(const char* a, const char* b, Platform::Vector3 at) {
        return game.Create(StructurePoint{StructureId::Create(a, b)}, Position(at));
    }
    // A scene object turned into an entity: its behaviour handle and the given components.
    template <class... Ts>
    Entity WithBehaviour(const std::string& name, Ts... components) {
        Platform::GameObject& object = scenes.CreateGameObject(name);
        auto& behaviour = object.AddComponent<ArchBehaviour>();
        return game.Create(
            GameResources::ArchBehaviours().Add(ArchBehaviourSlot{Platform::Weak<AArchBehaviour>::From(&behaviour)}),
            components...);
    }
    // Follows the entity's handle to the scene object, whose active flag and transform are
    // separate from the entity's components.
    Platform::GameObject& ObjectOf(Entity entity) {
        return GameResources::GetArchBehaviour(game, entity).GetGameObject();
    }

    Platform::SceneManager scenes;
    Ecs::Quendle::QuendleContext quendle;
    // Takes the database from the base fixture and the window context declared just above, so
    // `quendle` has to stay ahead of it.
    StructurePointReactive points{*database, quendle};
    StructureCoordinateReactive coordinates;
};

TEST_F(StructuresTest, APointBecomesAStructureWithItsViewAndButton) {
    const Entity house = Point("Manufacture", "House", {1, 0, 2});
    const Entity well = Point("Landmark", "Well", {5, 0, 5});
    // Added after creation but before Execute, and the view still ends up with yaw 90: the heading
    // is read when the point is converted.
    game.Add(well, Angle(90.0f));
    const Entity elder = Point("Npc", "Elder", {7, 0, 7});
    points.Execute(game);

    EXPECT_EQ(game.Get<EStructureState>(house), EStructureState::NotBuilt) << "three levels";
    EXPECT_EQ(game.Get<Level>(house).Value, 0);
    EXPECT_EQ(game.Get<ManufactureLevel>(house).Value, 0);
    EXPECT_EQ(game.Get<EStructureType>(house), EStructureType::Manufacture);
    EXPECT_EQ(game.Get<StructureId>(house), StructureId::Create("Manufacture", "House"));
    EXPECT_EQ(game.Get<ManufactureId>(house), ManufactureId::Create("Manufacture", "House"));
    const RecipeTimestamps& recipes = game.Get<RecipeTimestamps>(house);
    EXPECT_TRUE(recipes.Dictionary().empty());
    // The component carries a handle, and the dictionary itself lives in a shared table. An empty
    // dictionary alone would not show that the handle has an entry there.
    EXPECT_NE(GameResources::RecipeTimestamps().TryGet(recipes.Handle), nullptr) << "registered in the table";

    EXPECT_EQ(game.Get<EStructureState>(well), EStructureState::Built) << "one level";
    EXPECT_FALSE(game.Has<ManufactureLevel>(well));
    EXPECT_EQ(game.Get<EStructureType>(elder), EStructureType::Agent);
    EXPECT_FALSE(game.Has<RecipeTimestamps>(elder));

    const ViewReference& houseViews = game.Get<ViewReference>(house);
    ASSERT_TRUE(houseViews.View.IsAlive());
    const Entity view = houseViews.View.Entity;
    EXPECT_EQ(game.Get<Prefab>(view).Id, "House.0") << "the first level's template";
    EXPECT_EQ(game.Get<Position>(view).Vector, Platform::Vector3(1, 0, 2));
    EXPECT_EQ(game.Get<Angle>(view).Value, 0.0f) << "a point without a heading faces yaw 0";
    EXPECT_EQ(game.Get<Ecs::Parent>(view).Reference, game.Reference(house));
    ASSERT_TRUE(houseViews.Button.IsAlive());
    // The button belongs to another world than the structure, so its components must be read
    // through `windows`. The game world would be the wrong one for that entity.
    Ecs::World& windows = quendle.World();
    EXPECT_EQ(houseViews.Button.Entity.WorldId, windows.Id());
    EXPECT_EQ(windows.Get<Prefab>(houseViews.Button.Entity).Id, "Default");
    EXPECT_EQ(windows.Get<Position>(houseViews.Button.Entity).Vector, Platform::Vector3(1, 0, 2));
    EXPECT_EQ(game.Get<Angle>(game.Get<ViewReference>(well).View.Entity).Value, 90.0f);
}

TEST_F(StructuresTest, APointWithoutLevelsOrRecordFails) {
    // This record exists but has no first level to take a template from, while the next point's id
    // has no record at all. The two cases raise different exceptions.
    Point("Landmark", "Empty", {});
    EXPECT_THROW(points.Execute(game), Platform::IndexOutOfRangeException);
    Point("Landmark", "Missing", {});
    EXPECT_THROW(points.Execute(game), std::out_of_range);
}

TEST_F(StructuresTest, AViewShowsOrHidesAndMovesOntoTheFirstAgentMarkerOfItsName) {
    // The points system is not run here. The view below is built by hand and tied to this entity
    // through Parent, which is what the coordinate system needs to move both.
    const Entity point = Point("Npc", "Elder", {1, 0, 1});
    // Carries the right name but marks a Start position, so it must be passed over although it was
    // created first.
    WithBehaviour("Elder.Home", EPosition::Start, Position({9, 0, 9}));
    // Queries list the newest entity of an archetype first: the marker at (3, 0, 4) is the first listed.
    WithBehaviour("Elder.Home", EPosition::Agent, Position({8, 0, 8}));
    WithBehaviour("Elder.Home", EPosition::Agent, Position({3, 0, 4}));
    const Entity view = WithBehaviour("View", Position({1, 0, 1}), Ecs::Parent(game.Reference(point)));
    game.Add(view, StructureCoordinate{false, "Elder.Home"});
    coordinates.Execute(game);
    EXPECT_FALSE(ObjectOf(view).IsActiveSelf()) << "hidden";
    EXPECT_EQ(game.Get<Position>(view).Vector, Platform::Vector3(3, 0, 4)) << "and still moved";
    EXPECT_EQ(game.Get<Position>(point).Vector, Platform::Vector3(3, 0, 4));
    // The scene object's transform has to follow as well, or the entity and what is drawn would
    // stand in different places.
    EXPECT_EQ(ObjectOf(view).GetTransform().GetPosition(), Platform::Vector3(3, 0, 4));

    // Visibility and movement are separate steps: an unknown marker name skips the move, yet the
    // view is shown again.
    game.Set(view, StructureCoordinate{true, "Nowhere"});
    coordinates.Execute(game);
    EXPECT_TRUE(ObjectOf(view).IsActiveSelf());
    EXPECT_EQ(game.Get<Position>(view).Vector, Platform::Vector3(3, 0, 4)) << "no marker: nothing moves";

    // Not a structure's view: left alone.
    const Entity other = WithBehaviour("Other", Position({0, 0, 0}));
    // The named marker exists, so the missing Parent is what keeps this entity shown and in place.
    game.Add(other, StructureCoordinate{false, "Elder.Home"});
    coordinates.Execute(game);
    EXPECT_TRUE(ObjectOf(other).IsActiveSelf());
    EXPECT_EQ(game.Get<Position>(other).Vector, Platform::Vector3(0, 0, 0));
}

}  // namespace

namespace {

TEST(StructureComponentsTest, TextForms) {
    PlayerTest::Words words;
    // Built over `words`, which must therefore be declared first. Nothing below names this object,
    // yet it has to stay in scope while identifiers are created and printed.
    Ecs::Game::GameIdFactories factories{words};
    EXPECT_EQ(StructurePoint{StructureId::Create("Upgrade", "Speed")}.ToString(), "StructurePoint[Upgrade.Speed]");
    EXPECT_EQ((StructureCoordinate{false, "Elder.Home"}).ToString(), "StructureCoordinate[Elder.Home:Hidden]");
    // An empty name leaves nothing in front of the colon, and the colon itself stays.
    EXPECT_EQ((StructureCoordinate{true, ""}).ToString(), "StructureCoordinate[:Visible]");
    EXPECT_EQ(Level{2}.ToString(), "Level[2]");
    EXPECT_EQ(ManufactureLevel{1}.ToString(), "ManufactureLevel[1]");
    EXPECT_EQ(PrefabUpgrade{"House.1"}.ToString(), "PrefabUpgrade[House.1]");
}

}  // namespace
