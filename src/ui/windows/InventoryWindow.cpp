#include "ui/windows/InventoryWindow.hpp"

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"

namespace Ui::InventoryWindow {

using namespace Ecs::Game;

InventoryPresenter::InventoryPresenter() {
    Cells cells;
    cells.reserve(32);
    Container.SetValue(std::move(cells));
}

void InventoryPresenter::Dispose() {
    AxeIcon.Dispose();
    SwordIcon.Dispose();
    PickaxeIcon.Dispose();
    HelmetIcon.Dispose();
    PetIcon.Dispose();
    Redraw.Dispose();
    Weight.Dispose();
}

void InventoryModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

void InventoryModel::OnRedraw() {
    InventoryPresenter& p = *_s.Presenter;
    const Ecs::Entity player = GameExtensions::GetPlayer(*_s.Game);
    const InventoryContainer& bag = GameResources::GetContainer(*_s.Game, player);
    Cells cells = p.Container.Value();
    cells.clear();
    for (const auto& cell : bag.Cells)
        if (cell && !cell->IsEmpty()) cells.push_back(cell);
    p.Container.SetValue(std::move(cells));
    // The weight carried, so the label tells how full the bag is.
    p.Weight.SetValue(_s.StackManipulator ? _s.StackManipulator->Weight(bag.View()) : 0.0);
    const auto& tools = _s.Characteristics->Source.Tools;
    auto icon = [&](EInstrumentType type) { return &_s.Icons->GetIcon(Convert<IconId>(tools.at(type).Id)); };
    p.AxeIcon.SetValue(icon(EInstrumentType::Axe));
    p.SwordIcon.SetValue(icon(EInstrumentType::Sword));
    p.PickaxeIcon.SetValue(icon(EInstrumentType::Pickaxe));
}

void InventoryModel::OnClose() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

void InventoryModel::OnCharacteristics() {
    Click();
    if (_s.Input) Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "Characteristics");
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

}  // namespace Ui::InventoryWindow
