// The developer panel "DebugItems": the player's bag as icons with quantities, redrawn when the bag's
// contents differ from what was drawn last, compared at most every third frame. It draws through the
// widget pool of its child "Factory" (a PriceDrawerBehaviour per item). The HUD's registrations make it
// (the HUD window does not list it); the developer window shows it. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "app/game/GameContext.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/QuestData.hpp"
#include "inventory/ICell.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::HudWindow {

class DebugItemsPanel final : public Ecs::Quendle::AArchPanel {
public:
    DebugItemsPanel(std::shared_ptr<Ecs::Quendle::QuendleContext> quendle,
                    std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<Ecs::Game::GameContext> game,
                    std::shared_ptr<Ecs::Game::IIconsDatabase> icons);

    void InjectBus(Tolvar::Quendle::WindowBus&) override {}
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    void OnUpdate();
    // Whether the cells holding an item differ from the last drawn list; false within 3 frames of the
    // last comparison.
    bool NeedRedraw(Tolvar::Hoardwell::Container container);
    // Every widget back to the pool, then one per entry: the item's icon and its quantity (at most 2
    // decimals). The icons database's error for an item without an icon.
    void Redraw(const std::vector<Ecs::Game::Price>& items);
    // The entries as " <id>: <quantity F1>" lines into the panel's "Label" widget.
    void RedrawText(const std::vector<Ecs::Game::Price>& items);

    const std::vector<Ecs::Game::Price>& Items() const { return _items; }
    std::size_t Reserved() const { return _reserved.size(); }

private:
    std::optional<Ecs::Quendle::WidgetPool> _pool;
    std::shared_ptr<Ecs::Quendle::QuendleContext> _quendleContext;
    Ecs::World& _quendle;
    std::shared_ptr<Ecs::Game::GameContext> _gameContext;
    Ecs::World& _game;
    std::shared_ptr<Ecs::Game::IIconsDatabase> _icons;
    std::vector<Ecs::Game::Price> _items;
    int _redrawedAt = -1;
    std::vector<Platform::Weak<Platform::GameObject>> _reserved;
    Platform::Subscription _update;  // while the panel has focus; last, so it goes first
};

}  // namespace Ui::HudWindow
