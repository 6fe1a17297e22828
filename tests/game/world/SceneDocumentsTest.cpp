// Scene documents with the game's scene types: parts read in order with their fields, references
// resolved, and broken documents reported without leaving objects behind.

#include <nlohmann/json.hpp>

#include "SceneFixture.hpp"
#include "game/world/SceneRegistrations.hpp"
#include "game/world/SceneSubs.hpp"
#include "game/world/SignalObjects.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/Scene.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using nlohmann::json;

class SceneDocumentsTest : public SceneFixture {
protected:
    // Load hands this registry to the reader, so the types a document names have to be registered
    // before the first load.
    SceneDocumentsTest() {
        Platform::Render::RegisterRenderComponents(registry);
        Platform::Physics::RegisterPhysicsComponents(registry);
        RegisterSceneObjectComponents(registry);
    }
    // A scene of one root object "Root" listing `objects` (each an object entry) as children.
    std::shared_ptr<Platform::Scene> Load(json objects) {
        // Only objects with an id can be referenced, so only they enter the root's "behaviours"
        // list; an object without one would still become a child.
        json ids = json::array();
        for (const json& o : objects)
            if (o.contains("id")) ids.push_back(o["id"]);
        json doc = {{"format", "vv-scene"},
                    {"version", 1},
                    {"objects",
                     {{{"name", "Root"},
                       {"components", {{{"type", "RootBehaviour"}, {"fields", {{"behaviours", ids}}}}}},
                       {"children", objects}}}}};
        // The scene exists before the reader fills it. A broken document throws out of LoadScene,
        // so the caller gets the error and no scene.
        auto scene = scenes.CreateScene("Test");
        Platform::DocumentReader(scenes, registry).LoadScene(doc, "Test", *scene);
        return scene;
    }
    // Name and id are the same text, so "Spot" serves both. The parts are passed on unchecked,
    // which lets a test hand in a malformed list.
    static json Arch(const char* id, json subs, json extra = json::array()) {
        // Appended last, so the extra components come before the ArchBehaviour in the document.
        extra.push_back({{"type", "ArchBehaviour"}, {"fields", {{"sceneUid", 150}, {"subs", subs}}}});
        return {{"name", id}, {"id", id}, {"components", extra}};
    }

    Platform::ComponentRegistry registry;
};

TEST_F(SceneDocumentsTest, PartsAreReadInOrderWithTheirFieldsAndReferences) {
    // The object refers to itself: its signal part and its extra component both name "Spot". Such
    // references can be resolved only once the object and its components exist.
    auto scene = Load(json::array(
        {Arch("Spot",
              {{{"type", "StructurePointSub"}, {"fields", {{"structure", "Manufacture.House"}, {"radius", 4}}}},
               {{"type", "PositionSub"}, {"fields", {{"type", "Cheat"}}}},
               {{"type", "SignalObjectSub"}, {"fields", {{"bool", true}, {"behaviour", "Spot"}}}},
               {{"type", "BoundsSub"}, {"fields", {{"center", {1, 2, 3}}, {"extents", {0.5, 1, 2}}}}}},
              {{{"type", "SetActiveSignalObjectBehaviour"}, {"fields", {{"target", "Spot"}, {"invert", true}}}}})}));
    Platform::GameObject* root = scene->GetRootGameObjects()[0];
    // The authored object is the root's first child, because Load nests the entries under "Root".
    auto* spot = root->GetTransform().GetChild(0).GetGameObject().GetComponent<ArchBehaviour>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetSceneUid(), 150);
    // Asserted, not expected, since the lines below index up to 3.
    ASSERT_EQ(spot->Subs().size(), 4u);
    // The casts check the order: part 0 must be the structure point, as listed first. Later parts
    // use reference casts, which throw on a wrong type where a pointer cast gives null.
    auto* point = dynamic_cast<StructurePointSub*>(spot->Subs()[0].get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->_structure, StructureId::Create("Manufacture", "House"));
    EXPECT_EQ(point->_radius, 4.0f);
    EXPECT_EQ(dynamic_cast<PositionSub&>(*spot->Subs()[1])._type, EPosition::Cheat);
    auto& signal = dynamic_cast<SignalObjectSub&>(*spot->Subs()[2]);
    EXPECT_TRUE(signal._default.BoolValue);
    // "Spot" carries two components, and the reference has to arrive at the signal one, not the
    // ArchBehaviour.
    EXPECT_NE(dynamic_cast<SetActiveSignalObjectBehaviour*>(signal._behaviour.Get()), nullptr);
    const Platform::Bounds box = dynamic_cast<BoundsSub&>(*spot->Subs()[3]).Bounds;
    EXPECT_EQ(box.center, Platform::Vector3(1, 2, 3));
    EXPECT_EQ(box.extents, Platform::Vector3(0.5f, 1, 2));
    auto* rootBehaviour = root->GetComponent<RootBehaviour>();
    ASSERT_EQ(rootBehaviour->_behaviours.size(), 1u);
    // Pointer equality: the root refers to the very component found through the hierarchy.
    EXPECT_EQ(rootBehaviour->_behaviours[0].Get(), spot);
}

TEST_F(SceneDocumentsTest, BrokenPartsFailTheDocumentWithTheirPlace) {
    // `what` labels a failing row. `message` is just a fragment to be found in the error, so the
    // text around it may change.
    struct Case {
        const char* what;
        json subs;
        const char* message;
    };
    // The last two rows differ in what is absent: "Nowhere" matches no object at all, while "Spot"
    // exists but holds only an ArchBehaviour, which the signal part cannot use.
    const Case cases[] = {
        {"unknown part", {{{"type", "FlyingSub"}}}, "unknown part type 'FlyingSub'"},
        {"part without type", {{{"fields", json::object()}}}, "every part needs a text 'type'"},
        {"subs not a list", json::object(), "field 'subs' must be a list"},
        {"fields not an object", {{{"type", "AddTagSub"}, {"fields", 3}}}, "must be an object"},
        {"word outside the list",
         {{{"type", "CreateSpawnerSub"}, {"fields", {{"spawner", "Spawner.Moon"}}}}},
         "spawner"},
        {"unknown position", {{{"type", "PositionSub"}, {"fields", {{"type", "Sky"}}}}}, "unknown position kind 'Sky'"},
        {"wrong field type", {{{"type", "AddAngleSub"}, {"fields", {{"angle", "north"}}}}}, "angle"},
        {"missing reference", {{{"type", "TriggerSub"}, {"fields", {{"collider", "Nowhere"}}}}}, "Nowhere"},
        {"reference without the component",
         {{{"type", "SignalObjectSub"}, {"fields", {{"behaviour", "Spot"}}}}},
         "has no such component"},
    };
    // ADD_FAILURE records and carries on, so one bad row does not hide the others. Only
    // DocumentError is caught; any other exception ends the test as a failure.
    for (const Case& c : cases) {
        try {
            Load(json::array({Arch("Spot", c.subs)}));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Platform::DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace WorldTest
