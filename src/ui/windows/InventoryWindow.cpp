/*
 * Fills and shows the inventory grid, the tool icons and the weight through a shared presenter.
 * Showing the panel fires Redraw; its first handler lets the model read the player's bag and tools
 * into the presenter, and its second refreshes the pooled list. The list then asks the mediator
 * for drawers, and these read their cells from the presenter by index. Changed icon and weight
 * properties reach their widgets through the panel's own handlers. The container must therefore be
 * refilled before the list is refreshed.
 */
#include "ui/windows/InventoryWindow.hpp"

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/EGrade.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/ViewFields.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::InventoryWindow {

using namespace Ecs::Game;

// The container starts as an empty list, so the mediator can ask for its count before the first
// redraw and gets 0. The 32 is reserved room, not a limit on the number of cells.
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

// Reads everything afresh from the game world and the player's characteristics, so nothing has to
// track bag changes in between. It publishes values only; drawing happens in the panel's handlers.
void InventoryModel::OnRedraw() {
    InventoryPresenter& p = *_s.Presenter;
    const Ecs::Entity player = GameExtensions::GetPlayer(*_s.Game);
    const InventoryContainer& bag = GameResources::GetContainer(*_s.Game, player);
    // The new content is built in a local list and handed over in one step, so Container does not
    // show a half-filled list.
    Cells cells = p.Container.Value();
    cells.clear();
    // Null and empty cells are dropped, so a grid index is a position in this filtered list and
    // not in the bag. A bag of wood, null, an empty cell and stone gives index 0 for wood and 1
    // for stone.
    for (const auto& cell : bag.Cells)
        if (cell && !cell->IsEmpty()) cells.push_back(cell);
    p.Container.SetValue(std::move(cells));
    // The weight carried, so the label tells how full the bag is.
    p.Weight.SetValue(_s.StackManipulator ? _s.StackManipulator->Weight(bag.View()) : 0.0);
    const auto& tools = _s.Characteristics->Source.Tools;
    // The lambda yields the address of the database's own icon, and the properties keep that
    // pointer. The icons must stay in place in the database for as long as they are shown. `at`
    // throws when the characteristics hold no tool of the type.
    auto icon = [&](EInstrumentType type) { return &_s.Icons->GetIcon(Convert<IconId>(tools.at(type).Id)); };
    p.AxeIcon.SetValue(icon(EInstrumentType::Axe));
    p.SwordIcon.SetValue(icon(EInstrumentType::Sword));
    p.PickaxeIcon.SetValue(icon(EInstrumentType::Pickaxe));
}

void InventoryModel::OnClose() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

// The request for the other window is made before this one goes back. Without an input world only
// the going back remains, and without a window controller only the request.
void InventoryModel::OnCharacteristics() {
    Click();
    if (_s.Input) Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "Characteristics");
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

// The mediator gets the same presenter that OnRedraw fills, which is how the grid sees new cells
// without being handed a list.
std::unique_ptr<InventoryScrollRectMediator> InventoryModel::GetMediator(InventoryDrawerBehaviourFactory factory) {
    return std::make_unique<InventoryScrollRectMediator>(std::move(factory), _s.Presenter);
}

// ---- cell drawer

using Tolvar::Text::StringFast;

// Draws one cell into a drawer that may have shown another item before. Without a price drawer it
// returns early and leaves the object's active state as it was.
void InventoryItemDrawerBehaviour::Activate(const ICell& cell) {
    Ui::Common::PriceDrawerBehaviour* price = _price.Get();
    if (price == nullptr) return;
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    // The cast drops any fraction, so 3.7 would show as 3.
    builder.Append(static_cast<int>(cell.Quantity()));
    int length = 0;
    // The span does not own its characters, so the text has to be passed on before anything else
    // writes through the same shared builder.
    const std::span<char> quantity = builder.ToCharArrayAndClear(length);
    const IIconsDatabase* icons = Ui::Common::AuthoredIcons::Find(_icons);
    const Icon* icon = nullptr;
    // The order of the tests matters: the database and the item are checked before either is used,
    // and `icon` is read only after a successful lookup.
    const bool found = icons && cell.Item() && icons->TryGetIcon(Convert<IconId>(cell.Item()->ItemId), icon) && icon;
    if (!found) {
        // Nothing of the cell's previous item may stay on it.
        price->Set("", quantity.data(), length);
        price->NoIcon();
    } else if (const auto* rarity = dynamic_cast<const IconWithRarity*>(icon)) {
        // The rarity marks come in two pictures: "Tool" with the icon's grade for the filled ones
        // and "Tool" with "0" for the empty ones. A grade written as "3" thus pairs "Tool", "3"
        // with "Tool", "0", and Level goes along as the last argument.
        const Icon& filled =
            icons->GetIcon(IconId::Create("Tool", Tolvar::Hoardwell::EGradeExtensions::ToIntString(rarity->Grade)));
        const Icon& empty = icons->GetIcon(IconId::Create("Tool", "0"));
        price->Set(icon->Image, quantity.data(), length, filled.Image, empty.Image, rarity->Level);
    } else {
        price->Set(icon->Image, quantity.data(), length);
    }
    // A parked drawer was deactivated by ReturnElement, so it has to be switched on again once its
    // content is set.
    GetGameObject().SetActive(true);
}

// A clone of the row must draw into its own price drawer; without the remap its reference would
// still lead to the one in the row it was copied from.
void InventoryItemDrawerBehaviour::RemapClonedReferences(const CloneMap& map) { Platform::RemapReference(_price, map); }

// ---- grid mediator

using Drawer = Tolvar::PooledScrollList::IElementDrawer<ICell>;

// `at` throws for an index past the end, and a negative index turns into a huge unsigned one and
// throws as well.
const ICell& InventoryScrollRectMediator::Cell(int index) const {
    return *_presenter->Container.Value().at(static_cast<std::size_t>(index));
}

// Takes a parked drawer when there is one and creates another only when the pool is empty. The
// drawer is filled first and then placed under the list's parent at its index.
Drawer* InventoryScrollRectMediator::GetElement(int index) {
    InventoryItemDrawerBehaviour* drawer = _pool.Take();
    if (drawer == nullptr) drawer = &_factory.Create();
    drawer->Activate(Cell(index));
    drawer->SetParent(_factory.Parent.Require(), index);
    return drawer;
}

// The reverse of GetElement. The cast relies on the list handing back only drawers it got from
// this mediator, as those are all InventoryItemDrawerBehaviour.
void InventoryScrollRectMediator::ReturnElement(int, Drawer* element) {
    auto* drawer = static_cast<InventoryItemDrawerBehaviour*>(element);
    drawer->SetParent(_factory.NullParent.Require(), 0);
    drawer->Deactivate();
    _pool.Park(drawer);
}

void InventoryScrollRectMediator::RedrawElement(Drawer& drawer, int index) {
    static_cast<InventoryItemDrawerBehaviour&>(drawer).Activate(Cell(index));
}

// ---- panel

using Tolvar::Quendle::Callback;

InventoryPanel::InventoryPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                               std::shared_ptr<InventoryModel> model, std::shared_ptr<InventoryPresenter> presenter,
                               std::shared_ptr<const IIconsDatabase> icons,
                               std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Inventory", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _icons(std::move(icons)) {}

void InventoryPanel::Bindings() {
    InventoryPresenter& p = *_presenter;
    auto bind = [this](auto& property, auto callback) { Hold(property.Subscribe(callback)); };
    using Self = InventoryPanel;
    using IconChanged = Callback<void(const IconRef&)>;
    bind(p.AxeIcon, IconChanged::Bind<&Self::OnAxeChanged>(this));
    bind(p.SwordIcon, IconChanged::Bind<&Self::OnSwordChanged>(this));
    bind(p.PickaxeIcon, IconChanged::Bind<&Self::OnPickaxeChanged>(this));
    bind(p.HelmetIcon, IconChanged::Bind<&Self::OnHelmetChanged>(this));
    bind(p.PetIcon, IconChanged::Bind<&Self::OnPetChanged>(this));
    bind(p.Weight, Callback<void(const double&)>::Bind<&Self::OnWeightChanged>(this));
    // OnRedraw is bound ahead of OnFullRefresh because the list reads the cells that OnRedraw
    // stores; the other way round the grid would be drawn from the previous content.
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnRedraw>(this));
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnFullRefresh>(this));
}

void InventoryPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    const Ecs::Entity elements = WindowPanels::Child(*this, "Elements");
    _list = Ecs::Quendle::QuendleResources::GetBehaviour<InventoryPooledScrollRectBehaviour>(elements);
    if (_list == nullptr)
        throw std::logic_error("The inventory's child 'Elements' has no InventoryPooledScrollRectBehaviour.");
    // The list is given a reference to the mediator, so the panel keeps ownership of it. Bindings
    // come last, so no handler can run before the list and mediator are set.
    _mediator = _model->GetMediator(InventoryDrawerBehaviourFactory(elements));
    _list->Initialize(*_mediator);
    Bindings();
}

void InventoryPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // The handlers capture a plain pointer to the model, which the panel's shared pointer keeps
    // alive; Unsubscribe takes them off again by the same child names.
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
    WindowPanels::Bind(*this, "Characteristics", [m = _model.get()] { m->OnCharacteristics(); });
}

void InventoryPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
    WindowPanels::Unbind(*this, "Characteristics");
}

void InventoryPanel::OnShowing() { _presenter->Redraw.Fire(); }

void InventoryPanel::OnFullRefresh() {
    if (_list) _list->FullRefresh();
}

// A missing child drawer, a null icon or a missing database leaves the old picture standing. The
// null test matters because the icon properties are null until set.
void InventoryPanel::ChangeIcon(const std::string& child, const Icon* icon) {
    auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::PriceDrawerBehaviour>(*this, child);
    if (drawer == nullptr || icon == nullptr || !_icons) return;
    drawer->SetIcon(*_icons, *icon);
}

void InventoryPanel::OnWeightChanged(const double& value) {
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    builder.Append(value, 2);
    int length = 0;
    const std::span<char> text = builder.ToCharArrayAndClear(length);
    const Ecs::Entity widget = WindowPanels::Child(*this, "Weight");
    Ecs::ArchExtensions::Replace(
        widget, Ecs::Quendle::LabelText(std::span<const char>(text.data(), static_cast<std::size_t>(length))));
    Ecs::Quendle::QuendleResources::Refresh(widget);
}

// ---- composition

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // Panel and model both resolve this presenter and must receive the same instance, since it is
    // their only channel for the cells and the Redraw event.
    builder.Register<InventoryPresenter>().AsSelf();
    Ext::RegisterPanel<InventoryPanel, InventoryModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<InventoryPanel>> loader, Resolver& r) {
            return std::make_shared<InventoryPanel>(loader, r.Resolve<InventoryModel>(),
                                                    r.Resolve<InventoryPresenter>(), r.Resolve<IIconsDatabase>(),
                                                    r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            InventoryModel::Services s;
            s.Presenter = r.Resolve<InventoryPresenter>();
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            s.Icons = r.Resolve<IIconsDatabase>();
            s.Characteristics = r.Resolve<PlayerCharacteristics>();
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.StackManipulator = r.Resolve<Tolvar::Hoardwell::IStackManipulator>();
            // Both worlds are kept as plain pointers that the model does not own, so the contexts
            // have to outlive it.
            s.Input = &r.Resolve<Ecs::Input::InputContext>()->World;
            s.Game = &r.Resolve<Ecs::Game::GameContext>()->World;
            return std::make_shared<InventoryModel>(std::move(s));
        });
    Ext::RegisterWindow<InventoryWindow>(builder, "Inventory");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    using namespace Ui::ViewFields;
    registry.Register<InventoryItemDrawerBehaviour>(
        "InventoryItemDrawerBehaviour",
        [](InventoryItemDrawerBehaviour& cell, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadReference(f, "price", cell._price, ctx);
            // The current value is passed as the default, so a document without "icons" keeps the
            // name set in the class.
            cell._icons = Platform::Fields::GetString(f, "icons", cell._icons, ctx);
        });
    registry.Register<InventoryPooledScrollRectBehaviour>(
        "InventoryPooledScrollRectBehaviour",
        [](InventoryPooledScrollRectBehaviour& grid, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadRowList(grid, f, ctx);
            ReadReference(f, "grid", grid._grid, ctx);
            grid._autoElementSize = Platform::Fields::GetBool(f, "autoElementSize", grid._autoElementSize, ctx);
        });
}

}  // namespace Ui::InventoryWindow
