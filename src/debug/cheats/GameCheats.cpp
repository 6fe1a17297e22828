/*
 * Builds the controls of the cheats panel and carries out their clicks. Each Create adds controls
 * to the drawer in the order they are to appear and binds them to lambdas, most of which capture
 * this, so a cheat must outlive its controls. Handlers that need the player look it up anew at
 * each click, because the entity may be missing or replaced. Changes to buffs or tools end with a
 * Reset of the characteristics. Where a coroutine here waits, it waits on the cheat's own token,
 * which the destructor cancels.
 */
#include "debug/cheats/GameCheats.hpp"

#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "combat/DamageFeature.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ui::Cheats {

using Ecs::Entity;
using Ecs::Game::Buff;
using Ecs::Game::EBuffSource;
using Ecs::Game::ECharacteristic;
using Ecs::Game::GameExtensions;
using Ecs::Game::Operation;
using Tolvar::Hoardwell::ItemId;
using Tolvar::Identifier::LocalizationId;
using ALayoutBuilder = Tolvar::Cheats::ALayoutBuilder;

namespace {

// A task with nothing to await, for the Create methods that add all their controls at once.
Platform::Task<void> Done() { co_return; }

// A unit vector of a random direction flattened onto the ground (not normalised again).
Platform::Vector3 Flat(Platform::Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// ---- language

Platform::Task<void> LocalizationCheat::Create(CheatPanelDrawer& drawer) {
    // The lambda holds its own shared pointer to the settings, so this button does not depend on
    // the cheat staying alive.
    drawer.AddButton("Toggle Localization", [settings = _settings] { settings->NextLanguage(); });
    return Done();
}

// ---- the player's strength

ImmortalityCheat::ImmortalityCheat(std::shared_ptr<Ecs::Game::GameContext> game,
                                   std::shared_ptr<Ecs::Notifications::IGameNotifications> notifications,
                                   std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                                   std::shared_ptr<Tolvar::ITime> time)
    : _notifications(std::move(notifications)),
      _context(std::move(game)),
      _game(_context->World),
      _characteristics(std::move(characteristics)),
      _time(std::move(time)) {}

Platform::Task<void> ImmortalityCheat::Create(CheatPanelDrawer& drawer) {
    drawer.BeginHorizontalGroup("");
    drawer.AddButton("Fragile", [this] { OnFragile(); });
    drawer.AddButton("Weakling", [this] { OnWeakling(); });
    // The first label belongs to the off state and the second to the on state; the other toggles
    // here follow the same order.
    drawer.AddToggle({"Immortality: OFF", "Immortality: ON"}, [this](bool on) { OnToggleImmortality(on); });
    drawer.EndGroup();
    drawer.AddButton("SlowShooter", [this] { OnSlowShooter(); });
    return Done();
}

void ImmortalityCheat::OnFragile() {
    const Entity player = GameExtensions::GetPlayer(_game);
    if (player.IsNull()) return;
    Ecs::Game::Health& health = _game.Get<Ecs::Game::Health>(player);
    // The maximum is carried over and only the current health falls: 80 of 100 becomes 1 of 100.
    _game.Set(player, Ecs::Game::Health{1.0, health.Maximum});
}

void ImmortalityCheat::OnWeakling() {
    // These two go through AddOrReplaceBuff, unlike the speed buffs, which are appended to the
    // list.
    _characteristics->AddOrReplaceBuff(Buff(EBuffSource::Undefined, ECharacteristic::DamageMultiplier, -0.99));
    _characteristics->AddOrReplaceBuff(Buff(EBuffSource::Undefined, ECharacteristic::ProductionMultiplier, 0.01));
    // Reset comes last so that it sees both buffs.
    _characteristics->Reset();
}

void ImmortalityCheat::OnToggleImmortality(bool immortal) {
    const Entity player = GameExtensions::GetPlayer(_game);
    if (player.IsNull()) return;
    if (immortal) {
        // Has decides between Set and Add, so switching on twice does not add the component a
        // second time.
        if (_game.Has<Ecs::Game::Immortal>(player))
            _game.Set(player, Ecs::Game::Immortal{});
        else
            _game.Add(player, Ecs::Game::Immortal{});
    } else if (_game.Has<Ecs::Game::Immortal>(player)) {
        // Reached only when the component is present, so switching off twice changes nothing.
        _game.Remove<Ecs::Game::Immortal>(player);
    }
}

void ImmortalityCheat::OnSlowShooter() {
    auto bow = _characteristics->Source.Tools.find(Ecs::Game::EInstrumentType::Bow);
    // Without a bow among the tools nothing changes and the Reset is skipped too.
    if (bow == _characteristics->Source.Tools.end()) return;
    // This overwrites the bow's own value in Source instead of adding a buff, so clearing the buff
    // list would not undo it.
    bow->second.Set(ECharacteristic::AnimationDuration, 10.0);
    _characteristics->Reset();
}

void ImmortalityCheat::OnScheduleNotification() {
    // The current time is made local before the 15 seconds are added: at 12:00:00 local time the
    // reminder is due at 12:00:15.
    _notifications->Send(LocalizationId::Parse("Quest.Beginning.Gather.Resource.Name"),
                         LocalizationId::Parse("Quest.Beginning.Gather.Resource.Description"),
                         Ecs::Notifications::ENotificationGroup::Offers,
                         _time->DateTime().ToLocalTime().AddSeconds(15));
}

// ---- speed and drawing

DamageCheat::DamageCheat(std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                         Platform::SceneManager& scenes)
    : _characteristics(std::move(characteristics)), _scenes(scenes) {}

Platform::Task<void> DamageCheat::Create(CheatPanelDrawer& drawer) {
    drawer.BeginHorizontalGroup("Speed");
    drawer.AddButton("SpeedUp", [this] { OnSpeed(1); });
    drawer.AddButton("x3", [this] { OnSpeed(3); });
    drawer.AddButton("x10", [this] { OnSpeed(10); });
    drawer.EndGroup();
    drawer.BeginHorizontalGroup("Optimization");
    // The index is passed on unchanged, so the labels must stay in the order of the modes
    // OnShadows takes.
    drawer.AddEnumToggle(
        {"Shadows:\nNone", "Shadows\nHard", "Shadows\nSoft"}, [this](int mode) { OnShadows(mode); }, 0, 3);
    // The off state reads "Enabled", so the flag means hide and not show. The number is the child
    // index within each chunk renderer.
    drawer.AddToggle({"Grass:Enabled", "Grass:Disabled"}, [this](bool hide) { OnChunkMeshes(1, hide); });
    drawer.AddToggle({"Solid:Enabled", "Solid:Disabled"}, [this](bool hide) { OnChunkMeshes(0, hide); });
    drawer.EndGroup();
    return Done();
}

void DamageCheat::OnSpeed(double amount) {
    // Each press appends another buff: pressing x3 twice leaves two entries of 3 in the list, and
    // nothing in this class takes them out again.
    _characteristics->Buffs.emplace_back(EBuffSource::Undefined, ECharacteristic::Speed, Operation(amount));
    _characteristics->Reset();
}

Platform::GameObject* DamageCheat::FindRoot(const std::string& name) const {
    // The sun and the chunk renderers are looked for by their own names in every loaded scene (then the
    // one kept across scenes), not in one scene of a fixed name: ours are named apart.
    for (int i = 0; i < _scenes.GetSceneCount(); ++i)
        for (Platform::GameObject* root : _scenes.GetSceneAt(i)->GetRootGameObjects())
            if (root != nullptr && root->GetName() == name) return root;
    // Reached only when no loaded scene has a match, so an object there wins over a kept one of
    // the same name. Only root objects are compared, not their children.
    for (Platform::GameObject* root : _scenes.GetKeepScene().GetRootGameObjects())
        if (root != nullptr && root->GetName() == name) return root;
    // Both callers take null as nothing to change and return.
    return nullptr;
}

void DamageCheat::OnShadows(int mode) {
    // The check must come before the cast below, which turns the number straight into the light's
    // enum; 0 to 2 must therefore match the order of its values.
    if (mode < 0 || mode > 2) return;
    Platform::GameObject* sun = FindRoot("Directional Light");
    if (sun == nullptr) return;
    if (auto* light = sun->GetComponent<Platform::Render::Light>())
        light->shadows = static_cast<Platform::Render::Light::Shadows>(mode);
}

void DamageCheat::OnChunkMeshes(int index, bool hide) {
    Platform::GameObject* container = FindRoot("ChunksRenderers");
    if (container == nullptr) return;
    Platform::Transform& renderers = container->GetTransform();
    // Only the renderers present at the moment of the click are changed; one added later keeps its
    // own state until the next click.
    for (int i = 0; i < renderers.GetChildCount(); ++i) {
        Platform::Transform& renderer = renderers.GetChild(i);
        // A renderer without a child at that index is passed over: with index 1, one that has a
        // single child fails 1 > 1 and is left alone.
        if (renderer.GetChildCount() > index) renderer.GetChild(index).GetGameObject().SetActive(!hide);
    }
}

void DamageCheat::OnToggleImmortality(bool drawFullDamage) {
    // The accessor returns a reference, so this writes the shared setting itself. Immortality is
    // not touched.
    Ecs::Game::DamageFeature::DrawFullDamage() = drawFullDamage;
}

// ---- resources

ResourceCheat::ResourceCheat(std::shared_ptr<Tolvar::Hoardwell::IItemsDatabase> items,
                             std::shared_ptr<Ecs::Game::IIconsDatabase> icons,
                             std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                             std::shared_ptr<Ecs::Game::GameContext> game,
                             std::shared_ptr<Ecs::Game::MiningHelper> mining)
    : _items(std::move(items)),
      _icons(std::move(icons)),
      _stackManipulator(std::move(stackManipulator)),
      _context(std::move(game)),
      _game(_context->World),
      _mining(std::move(mining)) {}

Platform::Task<void> ResourceCheat::Create(CheatPanelDrawer& drawer) {
    drawer.BeginFolder("Resources", ALayoutBuilder::DefaultGroup, false);
    drawer.BeginHorizontalGroup("");
    drawer.AddButton("Add all resources", [this] { OnAddAll(); });
    drawer.AddButton("Spawn some", [this] { OnSpawnSome(); });
    drawer.EndGroup();
    drawer.BeginHorizontalGroup("");
    // The label index is stored as the destination, so the order of the labels must match the
    // numbers that Cells and OnGive test.
    drawer.AddEnumToggle(
        {_labels.begin(), _labels.end()}, [this](int value) { SetDestination(value); }, 0, 3, 18);
    // Counts and _countsLabels are paired by index: the third button reads "10k" and sets 10000.
    // The amount is captured by value because the button outlives the loop.
    for (std::size_t i = 0; i < Counts.size(); ++i)
        drawer.AddButton(_countsLabels[i], [this, count = Counts[i]] { ResourceCount(count); });
    drawer.EndGroup();
    int inRow = 0;
    drawer.BeginHorizontalGroup("");
    for (const Tolvar::Hoardwell::Item& item : _items->All()) {
        // Keys get no button. Skipped items never reach the row counter, so they leave no gaps in
        // a row.
        if (item.Type == Tolvar::Hoardwell::EItemType::Key) continue;
        const Ecs::Game::Icon* icon = nullptr;
        // An item without an icon is left out as well; the null test guards the read of the image
        // below.
        if (!_icons->TryGetIcon(Ecs::Game::Convert<Ecs::Game::IconId>(item.Id), icon) || icon == nullptr) continue;
        drawer.AddButtonSprite(icon->Image, [this, id = item.Id] { OnGive(id); });
        // A new row after every fifth icon; the last one is closed after the list, empty or not.
        if (++inRow == 5) {
            // Twelve icons make rows of 5, 5 and 2; ten make two full rows and an empty third.
            drawer.EndGroup();
            drawer.BeginHorizontalGroup("");
            inRow = 0;
        }
    }
    drawer.EndGroup();
    drawer.EndFolder();
    return Done();
}

// Resolves the destination at each call, so a change of destination holds from the next click on.
Tolvar::Hoardwell::Container ResourceCheat::Cells() const {
    if (_toInventory == 0)
        return Ecs::Game::GameResources::BaseContainer() ? Ecs::Game::GameResources::BaseContainer()->View()
                                                         : Tolvar::Hoardwell::Container{};
    // Any value other than 0 and 1 ends here with an empty container, which callers take as
    // nowhere to put items.
    if (_toInventory != 1) return {};
    const Entity player = GameExtensions::GetPlayer(_game);
    if (player.IsNull() || !_game.Has<Ecs::Game::ContainerHandle>(player)) return {};
    // The player carries only a handle; the container itself sits in a shared table. The slot may
    // be missing or hold no value, and both cases give an empty result.
    const Ecs::Game::ContainerSlot* slot =
        Ecs::Game::GameResources::Containers().TryGet(_game.Get<Ecs::Game::ContainerHandle>(player));
    return slot && slot->Value ? slot->Value->View() : Tolvar::Hoardwell::Container{};
}

Platform::Vector3 ResourceCheat::PlayerPosition() const {
    const Entity player = GameExtensions::GetPlayer(_game);
    // Without a player a default vector is returned, so the spawning methods need no check of
    // their own.
    return player.IsNull() ? Platform::Vector3{} : _game.Get<Ecs::Game::Position>(player).Vector;
}

void ResourceCheat::OnGive(const ItemId& item) {
    if (_toInventory == 2) {
        if (!_mining) return;
        // The chosen amount is not read in this branch: a click makes one CreateItems call with
        // one drop.
        const Ecs::Game::BlockResource drop{item, 1.0f, 1.0, 10.0};
        // The drop lands at most 3 units away along the ground and starts 2 above the player.
        // Flattening shortens the vector: a direction of (0.6, 0.8, 0) keeps a length of 0.6 and
        // lands 1.8 units away.
        const Platform::Vector3 at =
            PlayerPosition() + Flat(Platform::Random::Shared().OnUnitSphere()) * 3.0f + Platform::Vector3{0, 2, 0};
        // The span points at the local drop, so it is valid only until this call returns.
        _mining->CreateItems(std::span<const Ecs::Game::BlockResource>(&drop, 1), at);
        return;
    }
    const Tolvar::Hoardwell::Container cells = Cells();
    // What the cells cannot take is not given; a developer sees it missing.
    if (!cells.empty()) (void)_stackManipulator->PutAny(cells, item, _count);
}

void ResourceCheat::OnAddAll() {
    // Adding everything works only for the two containers; for the scene the button does nothing.
    if (_toInventory == 2) return;
    const Tolvar::Hoardwell::Container cells = Cells();
    if (cells.empty()) return;
    // The filter is the icon alone, without the test for keys made in Create, so a key that has an
    // icon is put in too. Each item is tried with the full chosen amount.
    for (const Tolvar::Hoardwell::Item& item : _items->All()) {
        const Ecs::Game::Icon* icon = nullptr;
        if (!_icons->TryGetIcon(Ecs::Game::Convert<Ecs::Game::IconId>(item.Id), icon) || icon == nullptr) continue;
        (void)_stackManipulator->PutAny(cells, item.Id, _count);
    }
}

// Drops into the scene whatever destination is selected, and does nothing without a mining helper.
void ResourceCheat::OnSpawnSome() {
    if (!_mining) return;
    static const std::array<const char*, 5> kinds{"Resource.Wood.Block", "Resource.Stone.Block", "Resource.Diamond",
                                                  "Currency.Crystal", "Resource.Experience"};
    Platform::Vector3 at = PlayerPosition();
    Platform::Random& random = Platform::Random::Shared();
    for (int i = 0; i < 24; ++i) {
        // The position carries over from one turn to the next, so the drops follow a random walk
        // from the player and not a ring around it. Each turn climbs 2 units, which puts the 24th
        // drop 48 above the start.
        at = at + Flat(random.OnUnitSphere()) + Platform::Vector3{0, 2, 0};
        // The bound 5 is the size of kinds; change both together, or the index leaves the array or
        // misses an entry.
        const Ecs::Game::BlockResource drop{ItemId::Parse(kinds[static_cast<std::size_t>(random.Range(0, 5))]), 1.0f,
                                            1.0, 1.0};
        _mining->CreateItems(std::span<const Ecs::Game::BlockResource>(&drop, 1), at);
    }
}

// ---- teleportation

TeleportationCheat::TeleportationCheat(std::shared_ptr<Ecs::Game::GameContext> game)
    : _context(std::move(game)), _game(_context->World) {}

Platform::Task<void> TeleportationCheat::Create(CheatPanelDrawer& drawer) {
    // The drawer is held by reference across this wait, so the caller must keep it alive until the
    // task ends.
    const bool waited = co_await Platform::Frames(20, _alive.Token());
    // False means the token was cancelled, as the destructor does; returning at once keeps the
    // rest from using a destroyed cheat.
    if (!waited) co_return;
    drawer.BeginFolder("Teleportation", ALayoutBuilder::DefaultGroup, false);
    Ecs::QueryDescription points;
    points.WithAll<Ecs::Game::ResourceDisposalPoint>();
    std::vector<Entity> found;
    _game.GetEntities(points, found);
    for (const Entity point : found) {
        // The button lives on after this scan, so it keeps a reference that can be checked at the
        // click. If the point has gone by then, nothing happens; otherwise its position is read
        // afresh.
        const Ecs::EntityReference reference = _game.Reference(point);
        drawer.AddButton("To Village", [this, reference] {
            if (!_game.IsAlive(reference)) return;
            TeleportTo(_game.Get<Ecs::Game::Position>(reference.Entity).Vector);
        });
    }
    AddPositions(drawer);
    AddStructures(drawer);
    drawer.EndFolder();
}

void TeleportationCheat::AddPositions(CheatPanelDrawer& drawer) {
    drawer.BeginFolder("Positions", ALayoutBuilder::DefaultGroup, false);
    Ecs::QueryDescription markers;
    markers.WithAll<Ecs::Game::EPosition, Ecs::Game::Position>();
    // Markers are gathered first and handled after the query, so the lookups and the building of
    // buttons do not run inside the iteration.
    std::vector<std::pair<Entity, Ecs::Game::EPosition>> found;
    _game.ForEach<Ecs::Game::EPosition>(
        markers, [&](Entity entity, Ecs::Game::EPosition& kind) { found.emplace_back(entity, kind); });
    for (const auto& [entity, kind] : found) {
        // The position is copied now: a button leads to where its marker stood when the panel was
        // built, even if the marker moves.
        const Platform::Vector3 at = _game.Get<Ecs::Game::Position>(entity).Vector;
        switch (kind) {
            // These two kinds are known but get no button.
            case Ecs::Game::EPosition::Dungeon:
            case Ecs::Game::EPosition::Tutorial:
                break;
            case Ecs::Game::EPosition::Start:
                drawer.AddButton("To Start", [this, at] { TeleportTo(at); });
                break;
            case Ecs::Game::EPosition::Cheat:
            case Ecs::Game::EPosition::Agent: {
                Ecs::Game::AArchBehaviour* behaviour = nullptr;
                // The label is the name of the marker's game object; without a behaviour it is
                // empty, but the button still works.
                const std::string name = Ecs::Game::GameResources::TryGetArchBehaviour(_game, entity, behaviour)
                                             ? behaviour->GetGameObject().GetName()
                                             : std::string();
                drawer.AddButton(name, [this, at] { TeleportTo(at); });
                break;
            }
            default:
                // A new kind of position needs a case above. Otherwise this throw leaves Create
                // midway, with the folders still open and the structures not added.
                throw Tolvar::Extensions::ArgumentOutOfRangeException("position",
                                                                      std::to_string(static_cast<int>(kind)));
        }
    }
    drawer.EndFolder();
}

void TeleportationCheat::AddStructures(CheatPanelDrawer& drawer) {
    drawer.BeginFolder("Structures", ALayoutBuilder::DefaultGroup, false);
    Ecs::QueryDescription structures;
    structures.WithAll<Ecs::Game::StructurePoint, Ecs::Game::Position>();
    std::vector<std::pair<std::string, Platform::Vector3>> found;
    _game.ForEach<Ecs::Game::StructurePoint, Ecs::Game::Position>(
        structures, [&](Ecs::Game::StructurePoint& point, Ecs::Game::Position& position) {
            // Name and position are copied out, because the component references are meant for use
            // inside the query only.
            found.emplace_back(point.Id.ToString(), position.Vector);
        });
    // Each button owns a copy of its position, since the list is gone by the time of a click.
    for (const auto& [name, at] : found) drawer.AddButton(name, [this, at = at] { TeleportTo(at); });
    drawer.EndFolder();
}

void TeleportationCheat::TeleportTo(Platform::Vector3 position) {
    const Entity player = GameExtensions::GetPlayer(_game);
    // Without a player the click is ignored.
    if (!player.IsNull()) GameExtensions::TeleportPlayer(_game, player, position);
}

// ---- saving

Platform::Task<void> SaveCheat::Create(CheatPanelDrawer& drawer) {
    // The off state means saving is enabled, so the flag is inverted before it is passed on.
    drawer.AddToggle({"Save: ENABLED", "SAVE: DISABLED"}, [this](bool disabled) { SetSaving(!disabled); });
    drawer.AddButton("DELETE SAVE", [this] { OnDelete(); });
    // The controls are already in place, so the result is ignored: a cancelled wait has nothing
    // left to skip.
    co_await Platform::NextFrame(_alive.Token());
}

void SaveCheat::SetSaving(bool enabled) {
    // The service is switched only by flipping, and this relies on Toggle returning the state it
    // has just entered. If saving is on and on is wanted, the first call turns it off, the result
    // differs, and the second turns it on again.
    if (_save->Toggle() != enabled) _save->Toggle();
}

void SaveCheat::OnDelete() {
    // Saving goes off before the deletion; in the other order a new save could be written after
    // the old one is removed.
    SetSaving(false);
    _save->Delete();
}

// ---- window tests

WindowTestCheat::WindowTestCheat(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                 std::shared_ptr<Ecs::Input::InputContext> input)
    : _windows(std::move(windows)), _input(std::move(input)) {}

Platform::Task<void> WindowTestCheat::Create(CheatPanelDrawer& drawer) {
    drawer.AddButton("Player stats", [this] { OnPlayerStats(); });
    drawer.AddButton("OpenAdsWindow", [this] { OnOpenAdsWindow(); });
    drawer.AddButton("Show all buttons", [this] { OnShowAllButtons(); });
    // A click handler cannot await, so the task is started and let go; the token ends its wait if
    // the cheat is destroyed.
    drawer.AddButton("Wait window", [this] { OnWaitWindow().Forget(); });
    drawer.AddButton("Dialog", [this] { OnDialog(); });
    drawer.AddButton("ShowPremStat", [] {});
    return Done();
}

void WindowTestCheat::OnPlayerStats() {
    Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "Characteristics");
}

void WindowTestCheat::OnOpenAdsWindow() {
    Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, std::string("AdvertiseOffer"));
}

// The accessor returns a reference, so this replaces the shared set of visible buttons, and
// nothing in this class restores it.
void WindowTestCheat::OnShowAllButtons() { Tolvar::UiButtons::Visible() = Tolvar::EHudButtons::All; }

Platform::Task<> WindowTestCheat::OnWaitWindow() {
    Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "Wait");
    const bool waited = co_await Platform::DelayRealtime(3.0, _alive.Token());
    // After a cancelled wait the cheat may be gone, so the window controller must not be reached
    // through it.
    if (!waited) co_return;
    auto back = _windows->Back();
    co_await back;
}

void WindowTestCheat::OnDialog() {
    // The call returns the request's entity, and the texts are attached to it in the same step, so
    // that they are there when the request is handled.
    const Entity request = Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, std::string("Dialog"));
    const LocalizationId name = LocalizationId::Parse("Resource.Stone.Block.Name");
    _input->World.Add(
        request, Ecs::Game::DialogData{name, name, LocalizationId::Parse("Resource.Stone.Block.Description"), name});
}

// ---- the unregistered one

Platform::Task<void> WindowCheat::Create(CheatPanelDrawer& drawer) {
    // Captures the input context and not the cheat, so the button works without the cheat.
    drawer.AddButton("Open DeathWindow", [input = _input] {
        Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, std::string("Death"));
    });
    return Done();
}

}  // namespace Ui::Cheats
