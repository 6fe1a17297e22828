/*
 * Lets a graph show and test things on screen: cameras, windows, messages and text on objects in
 * the world. Most nodes read their blackboard inputs, then open a request entity in the input
 * world and attach components that carry the data for the window. The game, input and
 * user-interface worlds are separate, and each must be running when a node needs it. A window can
 * answer back only through a reference to the brain or a callback, both of which allow for the
 * brain being gone.
 */
#include "fsm/nodes/InterfaceNodes.hpp"

#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Fsm {

using namespace Nodes;
using Input::InputExtensions;
using Tolvar::Identifier::LocalizationId;

namespace {
World& GameWorld() {
    if (!Game::GameContext::Static()) throw Tolvar::Extensions::NullReferenceException("No game world is running");
    return *Game::GameContext::Static();
}
// Window requests live in this world, not in the game world; the calling node throws when it is
// not running.
World& InputWorld() {
    if (!Input::InputContext::Static) throw Tolvar::Extensions::NullReferenceException("No input world is running");
    return *Input::InputContext::Static;
}
// The variable holds the id as text, not the text to be shown; it is parsed on each run.
LocalizationId Localization(Entity brain, const BlackboardReference& reference) {
    return LocalizationId::Parse(FsmExtensions::GetVariable<std::string>(brain, reference));
}
}  // namespace

void ShowCamera::Execute(Entity brain) {
    const std::string tag = FsmExtensions::GetVariable<std::string>(brain, _tag);
    const bool enabled = FsmExtensions::GetVariable<bool>(brain, _isEnabled);
    World& game = GameWorld();
    const Entity holder = InputExtensions::FindSingleEntityWithTag(game, tag);
    // Both lookups fail with the tag in the message, because the tag comes from a variable and a
    // wrong one is easiest to find by its name.
    if (holder == Entity::Null) throw Tolvar::Extensions::NullReferenceException("No entity is tagged '" + tag + "'");
    Platform::Render::VirtualCamera* camera =
        Game::GameResources::GetComponent<Platform::Render::VirtualCamera>(game, holder);
    if (!camera) throw Tolvar::Extensions::NullReferenceException("The entity tagged '" + tag + "' has no camera");
    // Fetched before the camera is touched: if no input world runs, the throw leaves priority and
    // enabled state as they were.
    World& input = InputWorld();
    if (enabled) {
        // The priority goes up before the camera is enabled, so it is never enabled with its old
        // priority; hiding uses the opposite value, -100.
        camera->priority = 100;
        camera->SetEnabled(true);
        const Entity request = InputExtensions::OpenDefferedWindow(input, "Camera");
        input.Add<Input::RequestBool>(request, Input::RequestBool(true));
    } else {
        camera->priority = -100;
        camera->SetEnabled(false);
        // Searches for the request under the same name that the enabling branch opened, so the two
        // strings must stay equal.
        const Entity request = InputExtensions::FindSingleEntityWithDefferedWindow(input, "Camera");
        // Hiding does not remove the request here but turns its flag to false; without a request,
        // as when the camera was never shown, only the camera changes.
        if (request != Entity::Null) ArchExtensions::Replace<Input::RequestBool>(request, Input::RequestBool(false));
    }
}
void ShowCamera::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("tag", _tag);
    fields.Reference<bool>("isEnabled", _isEnabled);
}

void ShowDialogueWindow::Execute(Entity brain) {
    // All four ids are parsed before the window is opened, so a throw on one of them leaves no
    // half-filled request behind.
    const Game::DialogData data{Localization(brain, _windowHeader), Localization(brain, _header),
                                Localization(brain, _text), Localization(brain, _buttonLabel)};
    World& input = InputWorld();
    const Entity request = InputExtensions::OpenDefferedWindow(input, "Dialog");
    input.Add(request, data);
    // Tells the window which brain asked; a reference, unlike a plain entity, can be checked for
    // life before it is used.
    input.Add(request, BrainReference(brain));
}
void ShowDialogueWindow::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("windowHeader", _windowHeader);
    fields.Reference<std::string>("header", _header);
    fields.Reference<std::string>("text", _text);
    fields.Reference<std::string>("buttonLabel", _buttonLabel);
}

void ShowFade::Execute(Entity brain) {
    const EntityReference self = BrainReference(brain);
    // The callback holds its own copy of the reference and nothing of this node, so it does not
    // depend on the node still existing. When it runs, it queues the trigger on the brain, where a
    // transition can wait for it.
    InputExtensions::OpenDefferedWindow(InputWorld(), "Fade", [self] {
        // A brain released while the screen faded hears nothing.
        if (self.IsAlive()) FsmResources::GetTransitionTriggers(self.Entity).push_back("OnFade");
    });
}

void ShowMessage::Execute(Entity brain) {
    const LocalizationId key = Localization(brain, _messageLocalizationId);
    // Messages go straight to the user-interface world and, unlike the window nodes, leave no
    // request in the input world.
    World* ui = Quendle::QuendleContext::Static();
    if (!ui) throw Tolvar::Extensions::NullReferenceException("No user-interface world is running");
    Quendle::QuendleExtensions::ShowMessage(*ui, key);
}
void ShowMessage::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("messageLocalizationId", _messageLocalizationId);
}

void ShowStructureWindow::Execute(Entity brain) {
    const Entity structure = FsmExtensions::GetVariable<Entity>(brain, _structure);
    const std::string window = FsmExtensions::GetVariable<std::string>(brain, _window);
    World& world = WorldOf(structure);
    // Id and reference are taken from the structure's own world before the request is opened;
    // handles of one world mean nothing in another, so the request carries a reference instead of
    // the bare entity.
    const Game::StructureId id = world.Get<Game::StructureId>(structure);
    const EntityReference reference = world.Reference(structure);
    World& input = InputWorld();
    const Entity request = InputExtensions::OpenDefferedWindow(input, window);
    input.Add(request, id);
    input.Add(request, reference);
    // Optional flag of the same type that the camera request uses; without _addBool the request
    // has no such component at all.
    if (_addBool) input.Add<Input::RequestBool>(request, Input::RequestBool(true));
}
void ShowStructureWindow::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("structure", _structure);
    fields.Reference<std::string>("window", _window);
    fields.Bool("addBool", _addBool);
}

void SetInGameText::Execute(Entity brain) {
    std::string text = FsmExtensions::GetVariable<std::string>(brain, _text);
    // With the flag set, the variable holds a localization id and is replaced by its translation;
    // otherwise it is shown word for word, and no localization has to be published.
    if (_isLocalized) {
        const auto& localization = Game::GameDependencies::Localization();
        if (!localization) throw Tolvar::Extensions::NullReferenceException("No localization is published");
        text = localization->Get(LocalizationId::Parse(text));
    }
    const Entity target = FsmExtensions::GetVariable<Entity>(brain, _target);
    // The text component sits on the scene object, so the way leads from the entity through its
    // behaviour to that object.
    Game::AArchBehaviour& behaviour = Game::GameResources::GetArchBehaviour(WorldOf(target), target);
    auto* mesh = behaviour.GetGameObject().GetComponent<Platform::Render::TextMesh>();
    if (!mesh)
        throw Tolvar::Extensions::NullReferenceException("The scene object of " + target.ToString() +
                                                         " has no 3D text");
    // Writes the finished string once; a later change of the variable shows only when the action
    // runs again.
    mesh->text = text;
}
void SetInGameText::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("target", _target);
    fields.Bool("isLocalized", _isLocalized);
    fields.Reference<std::string>("text", _text);
}

bool CheckCurrentWindowCondition::CheckCondition(Entity brain, Entity, Entity) {
    const std::string name = FsmExtensions::GetVariable<std::string>(brain, _windowName);
    World& input = InputWorld();
    const Entity request = InputExtensions::FindSingleEntityWithDefferedWindow(input, name);
    if (request == Entity::Null) return false;
    // The structure is an optional filter: with no reference set, an open request of that name is
    // enough.
    if (!_hasStructureId.HasValue()) return true;
    const Game::StructureId* id = input.TryGet<Game::StructureId>(request);
    // A request without a StructureId fails the filter instead of throwing. If the window was
    // opened by ShowStructureWindow for structure A, a check for A passes and one for B does not.
    return id && *id == Game::StructureId::Parse(FsmExtensions::GetVariable<std::string>(brain, _hasStructureId));
}
void CheckCurrentWindowCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("windowName", _windowName);
    fields.Reference<std::string>("hasStructureId", _hasStructureId);
}

}  // namespace Ecs::Fsm
