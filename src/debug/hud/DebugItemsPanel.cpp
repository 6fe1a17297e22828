/*
 * Keeps a row of pooled icon widgets in step with the player's container while the panel is
 * subscribed to window updates. Each update finds the player's container in the game world,
 * compares it with the list drawn last, and on a difference rebuilds that list and the widgets.
 * The list therefore serves both as the input for drawing and as the memory for the next
 * comparison.
 */
#include "debug/hud/DebugItemsPanel.hpp"

#include <cmath>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::HudWindow {

using Ecs::Game::Price;
using Ecs::Quendle::QuendleResources;
using Tolvar::Quendle::EWindowEvent;
using Tolvar::Quendle::WindowBus;
using Tolvar::Text::StringFast;

namespace {

// Without a player loop the frame is 0, which NeedRedraw treats as too early, so nothing is
// redrawn.
int CurrentFrame() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? loop->Time().FrameCount : 0;
}

}  // namespace

// The world references are taken from the context members, which must stay declared ahead of them.
// Neither context may be null.
DebugItemsPanel::DebugItemsPanel(std::shared_ptr<Ecs::Quendle::QuendleContext> quendle,
                                 std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                 std::shared_ptr<Ecs::Game::GameContext> game,
                                 std::shared_ptr<Ecs::Game::IIconsDatabase> icons)
    : AArchPanel("DebugItems", std::move(loader)),
      _quendleContext(std::move(quendle)),
      _quendle(_quendleContext->World()),
      _gameContext(std::move(game)),
      _game(_gameContext->World),
      _icons(std::move(icons)) {}

void DebugItemsPanel::Subscribe(WindowBus& bus, Ecs::Quendle::UiContext&) {
    // The pool is made at the first subscription and kept for later ones. Without the "Factory"
    // child there is nothing to make widgets from, hence the exception.
    if (!_pool) {
        if (!Children || !Children->contains("Factory"))
            throw std::out_of_range("The panel 'DebugItems' has no child 'Factory'.");
        _pool.emplace(QuendleResources::GetFactory(Children->at("Factory")));
    }
    _update = bus.Subscribe(EWindowEvent::OnUpdate, WindowBus::Listener::Bind<&DebugItemsPanel::OnUpdate>(this));
}

// The drawn widgets and the list stay, so a new subscription with an unchanged bag does not
// redraw.
void DebugItemsPanel::Unsubscribe(WindowBus&, Ecs::Quendle::UiContext&) { _update.Reset(); }

void DebugItemsPanel::OnUpdate() {
    const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(_game);
    if (player.IsNull() || !_game.Has<Ecs::Game::ContainerHandle>(player)) return;
    const Ecs::Game::ContainerSlot* slot =
        Ecs::Game::GameResources::Containers().TryGet(_game.Get<Ecs::Game::ContainerHandle>(player));
    if (slot == nullptr || !slot->Value) return;
    const Tolvar::Hoardwell::Container cells = slot->Value->View();
    if (!NeedRedraw(cells)) return;
    _items.clear();
    // Must skip the same cells as NeedRedraw, which compares by position in this filtered list.
    for (const auto& cell : cells)
        if (cell && !cell->IsEmpty())
            _items.push_back(Price{cell->Item()->ItemId, static_cast<double>(cell->Quantity())});
    Redraw(_items);
}

bool DebugItemsPanel::NeedRedraw(Tolvar::Hoardwell::Container container) {
    const int frame = CurrentFrame();
    if (frame - _redrawedAt < 3) return false;
    // Stamped before comparing, whatever the outcome: after a comparison in frame 10, frames 11
    // and 12 return false and 13 compares again.
    _redrawedAt = frame;
    std::size_t compared = 0;
    for (const auto& cell : container) {
        if (!cell || cell->IsEmpty()) continue;
        if (compared >= _items.size()) return true;
        const Price& drawn = _items[compared];
        if (static_cast<double>(cell->Quantity()) != std::trunc(drawn.Quantity) || cell->Item()->ItemId != drawn.Id)
            return true;
        ++compared;
    }
    // Catches items removed from the end: two matching cells against three drawn entries differ.
    // An item moved between slots without changing the order of items does not count.
    return compared != _items.size();
}

void DebugItemsPanel::Redraw(const std::vector<Price>& items) {
    // Widgets destroyed in the meantime have an empty weak reference and are skipped.
    for (const auto& widget : _reserved)
        if (Platform::GameObject* object = widget.Get()) _pool->Return(*object);
    _reserved.clear();
    StringFast& text = StringFast::Shared();
    for (const Price& entry : items) {
        Platform::GameObject& widget = _pool->Get();
        const Ecs::Game::Icon& icon = _icons->GetIcon(Ecs::Game::Convert<Ecs::Game::IconId>(entry.Id));
        int length = 0;
        // The text builder is shared, so the characters are handed to the drawer before the next
        // entry clears it.
        const std::span<char> quantity = text.Clear().Append(entry.Quantity, 2).ToCharArrayAndClear(length);
        if (auto* drawer = widget.GetComponent<Ui::Common::PriceDrawerBehaviour>())
            drawer->Set(icon.Image, quantity.data(), length);
        _reserved.push_back(Platform::Weak<Platform::GameObject>::From(&widget));
    }
}

void DebugItemsPanel::RedrawText(const std::vector<Price>& items) {
    StringFast& text = StringFast::Shared();
    text.Clear();
    for (const Price& entry : items)
        text.Append(' ').Append(entry.Id.ToString()).Append(": ").Append(entry.Quantity, 1).Eol();
    const Ecs::Entity label =
        Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(_quendle, Ecs::Quendle::Path::Create(Path, "Label"));
    // The shared builder already holds the lines, so it is emptied even when there is no label to
    // take them.
    if (label.IsNull()) {
        text.Clear();
        return;
    }
    Ecs::ArchExtensions::Replace(label, Ecs::Quendle::LabelText(text.ToStringAndClear()));
    QuendleResources::Refresh(label);
}

}  // namespace Ui::HudWindow
