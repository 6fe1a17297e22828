/*
 * Runs the tutorial steps of quest graphs: locking structures, pointing arrows at things in the
 * world or the interface, and showing HUD parts. World arrows are entities found again through the
 * brain's entity store under a key; the pointing actions keep a live arrow that already fits and
 * otherwise retire it and create another. Create also records each arrow with its brain, so arrows
 * disappear with the brain even if no removal action ran. Interface arrows, blocked structures and
 * button visibility are shared state not tied to a brain, so they last until another action
 * changes them or their owner goes.
 */
#include "game/quests/Tutorial.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "app/game/UiButtons.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "fsm/Blackboard.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Errors.hpp"

namespace Ecs::Game {

namespace {
using Fsm::BlackboardReference;
using Fsm::FsmExtensions;
using Quendle::EArrowPointer;

constexpr std::initializer_list<const char*> CompassTypes = {"Object", "Structure", "Position",
                                                             "Home",   "Resource",  "Agent"};
constexpr std::initializer_list<const char*> PointerTypes = {"Default", "Name", "Index", "IndexName", "UpgradeElement"};
constexpr std::initializer_list<const char*> Quadrants = {
    "Right", "RightForward", "Forward", "LeftForward", "Left", "LeftBackward", "Backward", "RightBackward", "Center"};

World& GameWorld() {
    if (!GameContext::Static()) throw Tolvar::Extensions::NullReferenceException("No game world is running");
    return *GameContext::Static();
}

// A colour written as its red, green and blue; read back opaque.
void VisitColor(Fsm::FieldVisitor& fields, const char* name, Platform::Color& color) {
    Platform::Vector3 rgb{color.r, color.g, color.b};
    fields.Vector3(name, rgb, rgb);
    // Only reading assigns the colour, so writing out a document leaves the alpha of the colour in
    // memory as it was.
    if (fields.Reading()) color = {rgb.x, rgb.y, rgb.z, 1.0f};
}

// Retires the arrows a brain made when the brain goes, as nothing could reach them afterwards.
class BrainArrows final : public Fsm::IFsmBrainChild {
public:
    // Entries are not taken out when an arrow is removed earlier. That is fine because Retire
    // ignores arrows that are gone or already marked Dead.
    void Add(const EntityReference& arrow) { _arrows.push_back(arrow); }
    void Destroy(Entity) override {
        for (const EntityReference& arrow : _arrows) TutorialArrows::Retire(arrow);
        _arrows.clear();
    }

private:
    std::vector<EntityReference> _arrows;
};

// Finds the brain's one BrainArrows among its children, or adds it with the first arrow. The child
// is held by shared pointer, so the returned reference stays valid when Children grows.
BrainArrows& ArrowsOf(Entity brain) {
    Fsm::FsmBrain& record = Fsm::FsmResources::GetBrain(brain);
    for (const auto& child : record.Children)
        if (auto* arrows = dynamic_cast<BrainArrows*>(child.get())) return *arrows;
    auto arrows = std::make_shared<BrainArrows>();
    record.Children.push_back(arrows);
    return *arrows;
}

// Whether the live arrow points at the target: by agent id or by item id; other types are out of range.
bool PointsAt(const Compass& compass, ECompassType type, const std::string& target) {
    switch (type) {
        case ECompassType::Agent:
            return compass.AgentId == AgentId::Parse(target);
        case ECompassType::Resource:
            return compass.ItemId == ItemId::Parse(target);
        default:
            throw Platform::IndexOutOfRangeException(
                fmt::format("A compass arrow of type {} cannot point at '{}'", static_cast<int>(type), target));
    }
}

// Joins the named bits: for two names with the values 1 and 4, the text "first|second" gives 5.
// Empty text gives 0 and a trailing '|' is ignored. Names are not trimmed, so a space around '|'
// becomes part of the name and the lookup fails.
EHudButtons ParseButtons(const Fsm::FieldVisitor& fields, const std::string& text) {
    std::int32_t bits = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        const auto value = Tolvar::Extensions::FindEnumByName<EHudButtons>(name);
        // The next line dereferences `value`, so this relies on Fail not returning.
        if (!value) fields.Fail(fmt::format("field 'buttons' names the unknown button '{}'", name));
        bits |= static_cast<std::int32_t>(*value);
        start = end + 1;
    }
    return static_cast<EHudButtons>(bits);
}
std::string ButtonsText(EHudButtons buttons) {
    std::string text;
    for (const auto& entry : Tolvar::Extensions::EnumNames<EHudButtons>::Entries) {
        const auto bit = static_cast<std::int32_t>(entry.Value);
        // The zero entry would match any set, and All would be added to the list of its own parts,
        // so both are left out of the loop.
        if (bit == 0 || entry.Value == EHudButtons::All) continue;
        // Compares with the whole value, not with zero, so an entry made of several bits is named
        // only when all of them are set.
        if ((static_cast<std::int32_t>(buttons) & bit) == bit)
            text += (text.empty() ? "" : "|") + std::string(entry.Name);
    }
    // The complete set is written as one word, replacing the list gathered above.
    if (buttons == EHudButtons::All) text = "All";
    return text;
}

// The buttons written as their names joined by '|'.
void VisitButtons(Fsm::FieldVisitor& fields, EHudButtons& buttons) {
    std::string text = ButtonsText(buttons);
    fields.Text("buttons", text);
    if (fields.Reading()) buttons = ParseButtons(fields, text);
}
}  // namespace

// ---------------------------------------------------------------- structures

namespace {
// GameState finds its data by type, so this wrapper gives the list an identity of its own, apart
// from any other vector of structure ids.
struct BlockedList {
    std::vector<StructureId> Structures;
};
}  // namespace

// The game scope's: a reloaded game scene locks what its own save and tutorial say.
std::vector<StructureId>& TutorialVariables::BlockedStructures() { return GameState::Of<BlockedList>().Structures; }

// Keeps each id in the list at most once, which is why a single erase is enough. Blocks are not
// counted: blocking twice and unblocking once leaves the structure unblocked, and repeating a call
// changes nothing.
void TutorialVariables::SetStructureBlock(const StructureId& id, bool isBlocked) {
    std::vector<StructureId>& blocked = BlockedStructures();
    const auto it = std::find(blocked.begin(), blocked.end(), id);
    if (isBlocked && it == blocked.end()) blocked.push_back(id);
    if (!isBlocked && it != blocked.end()) blocked.erase(it);
}

void SetStructureBlock::Execute(Entity brain) {
    // The type needs its namespace here, because the action's own StructureId field hides the
    // name.
    const Game::StructureId id = Game::StructureId::Parse(FsmExtensions::GetVariable<std::string>(brain, StructureId));
    TutorialVariables::SetStructureBlock(id, FsmExtensions::GetVariable<bool>(brain, IsBlocked));
}
void SetStructureBlock::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<std::string>("structureId", StructureId);
    fields.Reference<bool>("isBlocked", IsBlocked);
}

// ---------------------------------------------------------------- world arrows

bool TutorialArrows::TryGetLive(Entity brain, const std::string& key, EntityReference& arrow) {
    // A dead arrow's entry is dropped on the way, so the key is free again and the caller can
    // simply create a new arrow. On that path `arrow` is reset to Null and does not keep the dead
    // reference.
    auto& store = Fsm::BlackboardStorage<>::Entities();
    if (!store.TryGet(brain, key, arrow)) return false;
    if (arrow.IsAlive()) return true;
    store.Remove(brain, key);
    arrow = EntityReference::Null;
    return false;
}

// Marks the arrow Dead and leaves the entity in the world. The same arrow can arrive twice, once
// from Remove and again when its brain is destroyed; the two early returns make the second call do
// nothing.
void TutorialArrows::Retire(const EntityReference& arrow) {
    if (!arrow.IsAlive()) return;
    World& world = ArchExtensions::GetWorld(arrow.Entity);
    if (world.Has<Dead>(arrow.Entity)) return;
    world.Add(arrow.Entity, Dead{-100.0, 3.0f, 0, 0});
}

// Retires whatever entity is stored under the key. Entity searches keep their results in the same
// store, so a key must name an arrow and not a variable that holds a found entity.
void TutorialArrows::Remove(Entity brain, const std::string& key) {
    auto& store = Fsm::BlackboardStorage<>::Entities();
    EntityReference arrow;
    if (!store.TryGet(brain, key, arrow)) return;
    Retire(arrow);
    store.Remove(brain, key);
}

// Overwrites the entry under the key without retiring an arrow already there, so callers run
// Remove first. The store lets later actions find the arrow by key; the brain's own record lets it
// be retired when the brain goes.
Entity TutorialArrows::Create(Entity brain, const std::string& key, const Compass& compass) {
    World& game = GameWorld();
    const Entity arrow = game.Create(compass, Position(), Prefab("CompassArrow"));
    const EntityReference reference = game.Reference(arrow);
    Fsm::BlackboardStorage<>::Entities().Set(brain, key, reference);
    ArrowsOf(brain).Add(reference);
    return arrow;
}

void PointAt::Point(Entity brain, Entity target, const Platform::Color& color, const BlackboardReference& icon) {
    // No target means no change: an arrow already shown under the key stays, still pointing at its
    // old target.
    if (target == Entity::Null) return;
    EntityReference arrow;
    if (TutorialArrows::TryGetLive(brain, TutorialArrows::Key, arrow)) {
        // The arrow's target is an EntityReference component on the arrow itself; arrows made by
        // PointAtType carry none, so they never match and are replaced. An arrow that does match
        // is kept as it is, without taking over a new colour or icon.
        World& world = ArchExtensions::GetWorld(arrow.Entity);
        const EntityReference* pointed = world.TryGet<EntityReference>(arrow.Entity);
        if (world.Get<Compass>(arrow.Entity).Type == ECompassType::Object && pointed && pointed->Entity == target)
            return;
        TutorialArrows::Remove(brain, TutorialArrows::Key);
    }
    Compass compass;
    compass.Type = ECompassType::Object;
    compass.Color = color;
    if (icon.HasValue()) compass.IconId = IconId::Parse(FsmExtensions::GetVariable<std::string>(brain, icon));
    const Entity made = TutorialArrows::Create(brain, TutorialArrows::Key, compass);
    World& targetWorld = ArchExtensions::GetWorld(target);
    // Added after Create, which makes only the parts common to all arrows. Without this reference
    // the comparison above could not recognise the arrow on the next run and would replace it each
    // time.
    GameWorld().Add(made, targetWorld.Reference(target));
}

void PointAt::Execute(Entity brain) {
    Point(brain, FsmExtensions::GetVariable<Entity>(brain, TargetEntity), Color, Icon);
}
void PointAt::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<Entity>("targetEntity", TargetEntity);
    VisitColor(fields, "color", Color);
    fields.Reference<std::string>("icon", Icon);
}

void PointAts::Execute(Entity brain) {
    // Points at the target of the first flag equal to _isPointAtIf: with flags true, false, false
    // and _isPointAtIf false, that is target 1. If no flag matches, nothing is done and an earlier
    // arrow stays.
    for (std::size_t i = 0; i < IsCompleted.size(); ++i) {
        if (FsmExtensions::GetVariable<bool>(brain, IsCompleted[i]) != _isPointAtIf) continue;
        // Tested only for the chosen index, so a shorter target list is accepted as long as no
        // flag beyond it is picked.
        if (i >= TargetEntities.size())
            throw Platform::IndexOutOfRangeException(fmt::format("PointAts has no target {}", i));
        PointAt::Point(brain, FsmExtensions::GetVariable<Entity>(brain, TargetEntities[i]), Color, Icon);
        return;
    }
}
void PointAts::VisitFields(Fsm::FieldVisitor& fields) {
    fields.References<Entity>("targetEntities", TargetEntities);
    fields.References<bool>("isCompleted", IsCompleted);
    VisitColor(fields, "color", Color);
    fields.Reference<std::string>("icon", Icon);
    fields.Bool("isPointAtIf", _isPointAtIf, true);
}

// The key decides which arrow is replaced: PointAtType uses the shared one, PointAtTypes a key for
// each flag. An arrow with the same type and target is kept, so running the action again does not
// recreate it, and a changed colour alone is not applied.
void PointAtType::Point(Entity brain, const std::string& key, ECompassType type, const std::string& target,
                        const Platform::Color& color) {
    EntityReference arrow;
    if (TutorialArrows::TryGetLive(brain, key, arrow)) {
        const Compass& current = ArchExtensions::GetWorld(arrow.Entity).Get<Compass>(arrow.Entity);
        if (current.Type == type && PointsAt(current, type, target)) return;
        TutorialArrows::Remove(brain, key);
    }
    Compass compass;
    compass.Type = type;
    // The text is parsed both as an agent and as an item whatever the type; PointsAt later
    // compares only the id that the type selects.
    compass.AgentId = AgentId::Parse(target);
    compass.ItemId = ItemId::Parse(target);
    compass.Color = color;
    TutorialArrows::Create(brain, key, compass);
}

void PointAtType::Execute(Entity brain) {
    Point(brain, TutorialArrows::Key, Type, FsmExtensions::GetVariable<std::string>(brain, TargetId), _color);
}
void PointAtType::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Choice("type", CompassTypes, Type);
    fields.Reference<std::string>("targetId", TargetId);
    VisitColor(fields, "color", _color);
}

// Uses each flag's variable name as an arrow key and leaves at most one of these arrows. With
// flags false, true, true and _isPointAtIf true, the arrow of flag 0 is removed, flag 1 gets one,
// and that of flag 2 is removed without reading the flag. If none matches, all are removed, unlike
// in PointAts.
void PointAtTypes::Execute(Entity brain) {
    bool pointed = false;
    for (std::size_t i = 0; i < IsCompleted.size(); ++i) {
        const std::string& key = IsCompleted[i].Variable;
        if (!pointed && FsmExtensions::GetVariable<bool>(brain, IsCompleted[i]) == _isPointAtIf) {
            if (i >= TargetsId.size())
                throw Platform::IndexOutOfRangeException(fmt::format("PointAtTypes has no target {}", i));
            PointAtType::Point(brain, key, Type, FsmExtensions::GetVariable<std::string>(brain, TargetsId[i]), _color);
            pointed = true;
        } else {
            TutorialArrows::Remove(brain, key);
        }
    }
}
void PointAtTypes::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Choice("type", CompassTypes, Type);
    fields.References<std::string>("targetsId", TargetsId);
    fields.References<bool>("isCompleted", IsCompleted);
    fields.Bool("isPointAtIf", _isPointAtIf, false);
    VisitColor(fields, "color", _color);
}

void RemoveArrows::Execute(Entity brain) {
    // Only the variables' names are used, as keys, and never their values. Naming the flags of a
    // PointAtTypes action removes its arrows.
    for (const BlackboardReference& arrow : _arrows) TutorialArrows::Remove(brain, arrow.Variable);
}
void RemoveArrows::VisitFields(Fsm::FieldVisitor& fields) { fields.References<void>("arrows", _arrows); }

// ---------------------------------------------------------------- interface arrows

Quendle::ArrowPointer PointAtUi::Pointer(Entity brain, EArrowPointer type, const BlackboardReference& path,
                                         const BlackboardReference& name, const BlackboardReference& index) {
    // Used for both showing and stopping, so the two build their pointer by the same rules. Fields
    // that the type does not need keep their defaults, and the variables behind them are not read.
    Quendle::ArrowPointer pointer;
    pointer.Type = type;
    pointer.Path = Quendle::Path::Parse(FsmExtensions::GetVariable<std::string>(brain, path));
    switch (type) {
        case EArrowPointer::Default:
            break;
        case EArrowPointer::Name:
            pointer.Name = FsmExtensions::GetVariable<std::string>(brain, name);
            break;
        case EArrowPointer::Index:
        case EArrowPointer::UpgradeElement:
            pointer.Index = FsmExtensions::GetVariable<int>(brain, index);
            break;
        case EArrowPointer::IndexName:
            pointer.Name = FsmExtensions::GetVariable<std::string>(brain, name);
            pointer.Index = FsmExtensions::GetVariable<int>(brain, index);
            break;
        default:
            throw Platform::IndexOutOfRangeException(fmt::format("IDK [{}]", static_cast<int>(type)));
    }
    return pointer;
}

void PointAtUi::Execute(Entity brain) {
    Quendle::ArrowPointer pointer = Pointer(brain, _type, _path, _name, _index);
    pointer.Quadrant = static_cast<std::int32_t>(_quadrant);
    pointer.Rotation = _rotation;
    auto& pointers = Quendle::QuendleResources::Pointers();
    // An equal pointer is not added twice, so an action that runs repeatedly shows one arrow.
    if (std::find(pointers.begin(), pointers.end(), pointer) == pointers.end()) pointers.push_back(pointer);
}
void PointAtUi::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Choice("type", PointerTypes, _type);
    fields.Reference<std::string>("path", _path);
    fields.Reference<std::string>("name", _name);
    fields.Reference<int>("index", _index);
    fields.Choice("quadrant", Quadrants, _quadrant);
    fields.Float("rotation", _rotation);
}

void StopPointAtUi::Execute(Entity brain) {
    const Quendle::ArrowPointer pointer = PointAtUi::Pointer(brain, _type, _path, _name, _index);
    auto& pointers = Quendle::QuendleResources::Pointers();
    // Erases every equal pointer; when none is listed, the list stays as it is.
    pointers.erase(std::remove(pointers.begin(), pointers.end(), pointer), pointers.end());
}
void StopPointAtUi::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Choice("type", PointerTypes, _type);
    fields.Reference<std::string>("path", _path);
    fields.Reference<std::string>("name", _name);
    fields.Reference<int>("index", _index);
}

// ---------------------------------------------------------------- HUD

void SetUiButtonVisibility::Execute(Entity brain) {
    const auto bits = static_cast<std::int32_t>(_buttons);
    auto visible = static_cast<std::int32_t>(Tolvar::UiButtons::Visible());
    // Changes only the named buttons. With visible 0110 and bits 0011, showing gives 0111 and
    // hiding gives 0100.
    visible = FsmExtensions::GetVariable<bool>(brain, _isVisible) ? (visible | bits) : (visible & ~bits);
    Tolvar::UiButtons::Visible() = static_cast<EHudButtons>(visible);
}
void SetUiButtonVisibility::VisitFields(Fsm::FieldVisitor& fields) {
    VisitButtons(fields, _buttons);
    fields.Reference<bool>("isVisible", _isVisible);
}

void ShowMovementTutorial::Execute(Entity) {
    // The hint lives in the window world, not the game world, so it has its own null check.
    World* ui = Quendle::QuendleContext::Static();
    if (!ui) throw Tolvar::Extensions::NullReferenceException("No window world is running");
    const Entity hint =
        Quendle::QuendleExtensions::GetSingleEntityWithPath(*ui, Quendle::Path::Create("Tutorial.Movement"));
    // The hint entity stays in place and only its Alive component is replaced, so the same action
    // with the opposite `enabled` undoes it.
    ArchExtensions::Replace(hint, Alive{_enabled});
}
void ShowMovementTutorial::VisitFields(Fsm::FieldVisitor& fields) { fields.Bool("enabled", _enabled); }

}  // namespace Ecs::Game
