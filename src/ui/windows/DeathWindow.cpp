/*
 * Settles what a player's death costs and lets the player pay or accept it. Opening the panel runs
 * DeathModel::OnOpen, which publishes the description lines, and then fires the presenter's
 * Redraw, which returns through the panel to DeathModel::Redraw and publishes the price and the
 * lost list. The panel draws what the presenter's properties publish and holds no figures of its
 * own. The two buttons lead to two exits: OnPurchase ends in OnCompletePurchase, while OnClose
 * hands AcceptDeath to the fade window. Redraw and DropResources work out the loss separately with
 * the same formula, so a change to one must be made in the other.
 */
#include "ui/windows/DeathWindow.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/ecs/EntityPooledList.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/player/Mining.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/EngineComponents.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::DeathWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Ecs::EntityPooledList;

namespace {
// The goods a fainted player leaves behind fly off as the mining helper's pickups.
class MiningResourceDrop final : public IResourceDrop {
public:
    explicit MiningResourceDrop(std::shared_ptr<MiningHelper> mining) : _mining(std::move(mining)) {}
    void CreateItems(std::span<const BlockResource> items, Platform::Vector3 position) override {
        _mining->CreateItems(items, position);
    }

private:
    std::shared_ptr<MiningHelper> _mining;
};

std::vector<Ecs::Game::Price> WithCapacity(std::size_t capacity) {
    std::vector<Ecs::Game::Price> list;
    list.reserve(capacity);
    return list;
}
}  // namespace

DeathPresenter::DeathPresenter() : Lost(WithCapacity(5)) {}

void DeathPresenter::Dispose() {
    Price.Dispose();
    Lost.Dispose();
    Redraw.Dispose();
    Data.Dispose();
}

// The crystal id is built once here, and Redraw reuses it for each revive price it publishes.
DeathModel::DeathModel(Services services) : _currency(ItemId::Create("Currency", "Crystal")), _s(std::move(services)) {}

int DeathModel::RevivePrice(int level) {
    // Single precision in this order: the prices players have seen (level 48 costs 981, not 980).
    const float levels = static_cast<float>(std::max(level + 1, 1));
    const float price = std::ceil(levels / 1.5f * 30.0f);
    // 2147483520 is the largest float below 2^31. Clamping to it keeps the cast defined, since
    // converting a float outside the int range is undefined behaviour.
    return static_cast<int>(std::min(price, 2147483520.0f));
}

// Starts a new death: clearing the flag lets the next OnClose open the fade again. Price and lost
// goods are not computed here; they follow when the panel fires Redraw right after this call.
void DeathModel::OnOpen() {
    _deathCounted = false;
    SetAnimationIsDead(GameExtensions::GetPlayer(*_s.Game), true);
    RefreshWindow();
    Play("Ui", "Death");
}

// Without a localization service the text is empty, so the lines still appear, just without
// captions.
std::string DeathModel::Text(std::span<const std::string> words) const {
    if (!_s.Localization) return {};
    return _s.Localization->Get(Tolvar::Localization::LocalizationId::Create(words));
}

void DeathModel::RefreshWindow() {
    // The lines are put together in a local copy and published with one SetValue, so subscribers
    // don't see a half-filled list.
    std::vector<LineElementData> lines = _s.Presenter->Data.Value();
    lines.clear();
    static const std::string heal[] = {"Death", "Offer", "Description", "Heal"};
    static const std::string items[] = {"Death", "Offer", "Description", "Items"};
    const double maximum = _s.Characteristics->Get(ECharacteristic::HealthMaximum);
    // The current health is written as a literal 0, since the window stands for a dead player; the
    // maximum is rounded to a whole number, so 119.6 reads 0/120.
    lines.push_back({true, Text(heal), fmt::format("<color=#FF0000>0</color>/{:.0f}", maximum)});
    lines.push_back({true, Text(items), ""});
    _s.Presenter->Data.SetValue(std::move(lines));
}

void DeathModel::Redraw() {
    const Entity player = GameExtensions::GetPlayer(*_s.Game);
    _itemsToRemove.clear();
    const InventoryContainer& bag = GameResources::GetContainer(*_s.Game, player);
    // The price is set even when nothing is lost, so a first death below the multiplier never offers
    // a revive for nothing.
    _s.Presenter->Price.SetValue(
        Ecs::Game::Price{_currency, static_cast<double>(RevivePrice(_s.Characteristics->Level()))});
    const double m = _s.Characteristics->Get(ECharacteristic::ResourceLostMultiplier);
    if (m < 0.01) return;
    std::vector<Ecs::Game::Price> lost = _s.Presenter->Lost.Value();
    lost.clear();
    for (const auto& cell : bag.Cells) {
        if (!cell || cell->IsEmpty()) continue;
        // Rounding up means that even a small stack loses something: with a multiplier of 0.1 a
        // stack of 25 gives 2.5 and loses 3, and a stack of 1 gives 0.1 and loses 1. Each cell is
        // rounded on its own, so two stacks of the same item make two entries.
        const double count = std::ceil(m * cell->Quantity());
        if (count < 1.0) continue;
        lost.push_back({cell->Item()->ItemId, static_cast<double>(static_cast<std::int32_t>(count))});
    }
    // Largest loss first; the stable sort keeps bag order among equal amounts, so losses of 3, 12
    // and 3 are listed as 12, 3, 3 with the two threes in their old order.
    std::stable_sort(lost.begin(), lost.end(), [](const auto& x, const auto& y) { return y.Quantity < x.Quantity; });
    _s.Presenter->Lost.SetValue(std::move(lost));
}

void DeathModel::OnPurchase() {
    Play("Ui", "Click");
    const Ecs::Game::Price price = _s.Presenter->Price.Value();
    // The span views the local price and is valid only until this method returns. The callback
    // therefore takes its price from the argument it is given and captures nothing but the model.
    _s.Shop->Purchase<Ecs::Game::Price>(std::span<const Ecs::Game::Price>(&price, 1), price,
                                        [this](const Ecs::Game::Price& p, EPurchaseState state, Bag bag) {
                                            OnCompletePurchase(p, state, std::move(bag));
                                        });
}

// Ends the paid exit. Success revives on the spot: health goes to the maximum, position and bag
// are left alone, and the window goes back. A refusal leaves the player dead with this window's
// state unchanged, so another attempt or acceptance is still possible. A state outside the two
// cases throws.
void DeathModel::OnCompletePurchase(const Ecs::Game::Price& price, EPurchaseState state, Bag bag) {
    switch (state) {
        case EPurchaseState::NotEnoughCurrency:
            NotEnoughCurrency(std::move(bag));
            return;
        case EPurchaseState::Success: {
            const Entity player = GameExtensions::GetPlayer(*_s.Game);
            Health& health = _s.Game->Get<Health>(player);
            health.Amount = health.Maximum;
            SetAnimationIsDead(player, false);
            Revive(player);
            Back();
            Play("Ui", "Death", "Decline");
            if (_s.Funnel) _s.Funnel->DeathReviveCrystal();
            if (_s.Balance) _s.Balance->DeathBuy(static_cast<std::int32_t>(price.Quantity));
            return;
        }
    }
    throw Platform::ArgumentOutOfRangeException("state", std::to_string(static_cast<int>(state)));
}

// The bag handed over by the shop travels on the request entity, which is how the popup receives
// its contents. Without an input world there is nowhere to put a request and the call does
// nothing.
void DeathModel::NotEnoughCurrency(Bag bag) {
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    _s.Input->Add(request, std::move(bag));
}

void DeathModel::OnClose() {
    Back();
    Play("Ui", "Click");
    // The button can be pressed again while the stack hides the window: one death, one fade. The death
    // itself was counted in "Player.Death" as it happened (the progress analytics hears it), once.
    if (_deathCounted) return;
    // Set before the fade is requested, so a second press still goes back and clicks but cannot
    // queue a second AcceptDeath, which would take the lost share from the bag twice. OnOpen is
    // where it is cleared.
    _deathCounted = true;
    if (_s.Input != nullptr)
        Ecs::Input::InputExtensions::OpenDefferedWindow(*_s.Input, "Fade", [this] { AcceptDeath(); });
}

// Ends the unpaid exit, called by the fade window. The order matters: the place of death must be
// read before the position is overwritten, because the teleport and the dropped goods both need
// it.
void DeathModel::AcceptDeath() {
    const Entity player = GameExtensions::GetPlayer(*_s.Game);
    SetAnimationIsDead(player, false);
    Health& health = _s.Game->Get<Health>(player);
    health.Amount = health.Maximum * 0.5;
    const Platform::Vector3 previous = _s.Game->Get<Position>(player).Vector;
    const Platform::Vector3 target = GetRevivePoint();
    _s.Game->Get<Position>(player).Vector = target;
    // A player with a NavAgent is also teleported through the helper, which is given both the new
    // and the old position; writing Position covers the player without one.
    if (_s.Game->Has<NavAgent>(player)) GameExtensions::TeleportPlayer(*_s.Game, player, target, previous);
    Revive(player);
    // The goods appear two units above the place of death, not at the revive point: a death at (4,
    // 0, 7) drops them from (4, 2, 7).
    DropResources(player, previous + Platform::Vector3(0.0f, 2.0f, 0.0f));
    Play("Ui", "Death", "Accept");
    // Without an ads service the report says that no rewarded advertisement was ready.
    if (_s.Funnel) _s.Funnel->DeathReviveAds(_s.Ads && _s.Ads->IsReadyRewarded());
}

void DeathModel::OnShow() {
    if (_s.Funnel) _s.Funnel->DeathShow();
}

Platform::Vector3 DeathModel::GetRevivePoint() {
    EntityPooledList& points = GameExtensions::GetEntitiesWith<ResourceDisposalPoint>(*_s.Game);
    // The pooled list has to be given back on both ways out, the return and the throw below, so a
    // destructor does it.
    struct Dispose {
        EntityPooledList& List;
        ~Dispose() { List.Dispose(); }
    } dispose{points};
    if (points.List().empty()) throw std::logic_error("There is no delivery point to revive the player at.");
    // The first point is the fallback; the loop replaces it with the first one whose flag is true
    // and stops there, so further flagged points are ignored.
    Entity chosen = points.List().front();
    for (const Entity point : points.List())
        if (const auto* main = _s.Game->TryGet<MainDisposalPoint>(point); main && main->Value) {
            chosen = point;
            break;
        }
    return _s.Game->Get<Position>(chosen).Vector + _s.Game->Get<ResourceDisposalPoint>(chosen).ReviveOffset;
}

// Takes the lost share out of the bag and turns it into pickups. The drop service is checked
// before anything is removed, because goods removed without it would have no pickup to return as.
void DeathModel::DropResources(Entity player, Platform::Vector3 position) {
    if (!_s.Drop) {
        Platform::Log::Warning("No drop service: the bag keeps what death would take.");
        return;
    }
    InventoryContainer& bag = GameResources::GetContainer(*_s.Game, player);
    const double m = _s.Characteristics->Get(ECharacteristic::ResourceLostMultiplier);
    if (m < 0.01) return;
    for (std::size_t i = 0; i < bag.Cells.size(); ++i) {
        const auto& cell = bag.Cells[i];
        if (!cell || cell->IsEmpty()) continue;
        // Same rounding and same skips as in Redraw, so the amounts taken match the list the
        // player saw as long as the bag and the multiplier have not changed in between.
        const double count = std::ceil(m * cell->Quantity());
        if (count < 1.0) continue;
        // The id is copied out before Remove, because cell refers into the bag that Remove is
        // about to change.
        const ItemId id = cell->Item()->ItemId;
        _itemsToRemove.push_back({id, 100.0f, count, count});
        _s.StackManipulator->Remove(bag.View(), id, static_cast<std::int32_t>(count));
    }
    if (_itemsToRemove.empty()) return;
    _s.Drop->CreateItems(_itemsToRemove, position);
    // The list is a member that keeps its storage between deaths. It must be emptied here, or the
    // next death would drop these goods again.
    _itemsToRemove.clear();
    Tolvar::UiButtons::TooMuchToHandleDispose() = false;
}

// Three things may be missing: the handle on the entity, its slot, or the animator the slot refers
// to. In each case the call quietly does nothing, so reviving does not depend on a visible model.
void DeathModel::SetAnimationIsDead(Entity player, bool isDead) {
    const auto* handle = _s.Game->TryGet<AnimatorHandle>(player);
    if (handle == nullptr) return;
    if (const AnimatorSlot* slot = GameResources::Animators().TryGet(*handle))
        if (auto* animator = slot->Value.Get()) animator->SetBool("IsDead", isDead);
}

// Works from any starting state: Dead is removed only if present, and Alive is updated in place or
// added. Both exits end the death through here.
void DeathModel::Revive(Entity player) {
    if (_s.Game->Has<Dead>(player)) _s.Game->Remove<Dead>(player);
    if (auto* alive = _s.Game->TryGet<Alive>(player))
        alive->IsYes = true;
    else
        _s.Game->Add(player, Alive{true});
}

void DeathModel::Back() {
    // Back yields an operation that is handed to GameScope to run; the code after this call does
    // not wait for it.
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

void DeathModel::Play(std::string_view a, std::string_view b, std::string_view c) {
    if (!_s.Sound) return;
    if (c.empty())
        _s.Sound->Play(a, b);
    else
        _s.Sound->Play(a, b, c);
}

}  // namespace Ui::DeathWindow

// ---- panel and composition

namespace Ui::DeathWindow {

using Tolvar::Quendle::Callback;

DeathPanel::DeathPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<DeathModel> model,
                       std::shared_ptr<DeathPresenter> presenter,
                       std::shared_ptr<const Ecs::Game::IIconsDatabase> icons)
    : AFadingPanel("Death", std::move(loader), nullptr),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _icons(std::move(icons)) {}

void DeathPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    Hold(_presenter->Price.Subscribe(Callback<void(const Ecs::Game::Price&)>::Bind<&DeathPanel::RefreshPrice>(this)));
    Hold(_presenter->Lost.Subscribe(
        Callback<void(const std::vector<Ecs::Game::Price>&)>::Bind<&DeathPanel::RefreshLost>(this)));
    Hold(_presenter->Redraw.Subscribe(Callback<void()>::Bind<&DeathPanel::OnRedraw>(this)));
    Hold(_presenter->Data.Subscribe(
        Callback<void(const std::vector<LineElementData>&)>::Bind<&DeathPanel::OnData>(this)));
}

// OnOpen comes first, so the description lines are published before Redraw adds the price and the
// lost list.
void DeathPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _model->OnOpen();
    _presenter->Redraw.Fire();
}

void DeathPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // The handlers capture a bare model pointer, which is sound because the panel shares ownership
    // of the model. Unsubscribe must unbind the same two names.
    WindowPanels::Bind(*this, "Close", [model = _model.get()] { model->OnClose(); });
    WindowPanels::Bind(*this, "Purchase", [model = _model.get()] { model->OnPurchase(); });
}

void DeathPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
    WindowPanels::Unbind(*this, "Purchase");
}

void DeathPanel::OnShowing() { _model->OnShow(); }

void DeathPanel::OnData(const std::vector<LineElementData>& lines) {
    if (auto* list = WindowPanels::ChildBehaviour<Ui::Common::ListElementsBehaviour>(*this, "Lines")) list->Set(lines);
}

void DeathPanel::RefreshLost(const std::vector<Ecs::Game::Price>& prices) {
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Lost"))
        drawer->Initialize(std::span<const Ecs::Game::Price>(prices));
}

void DeathPanel::RefreshPrice(const Ecs::Game::Price& price) {
    auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::PriceDrawerBehaviour>(*this, "Price");
    if (drawer == nullptr) return;
    // A default id names no item, so no icon is looked up for it; the amount is still written.
    if (_icons && price.Id != Ecs::Game::ItemId{}) drawer->SetIcon(*_icons, Convert<IconId>(price.Id));
    Tolvar::Text::StringFast& text = Tolvar::Text::StringFast::Shared();
    // The builder is shared with other code, so it is cleared before use or leftover text would
    // precede the price.
    text.Clear();
    text.A(price.Quantity, 2);
    drawer->SetText(text);
}

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    builder.Register<DeathPresenter>().AsSelf();
    Ext::RegisterPanel<DeathPanel, DeathModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<DeathPanel>> loader, Resolver& r) {
            return std::make_shared<DeathPanel>(loader, r.Resolve<DeathModel>(), r.Resolve<DeathPresenter>(),
                                                r.Resolve<Ecs::Game::IIconsDatabase>());
        },
        [](Resolver& r) {
            DeathModel::Services s;
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            s.Presenter = r.Resolve<DeathPresenter>();
            s.Shop = r.Resolve<Ecs::Game::InventoryShop>();
            // The model keeps bare pointers to this world and to the game world below, so both
            // contexts must outlive it.
            s.Input = &r.Resolve<Ecs::Input::InputContext>()->World;
            s.Statistics = r.Resolve<Tolvar::Statistics::IStatistics>();
            s.Characteristics = r.Resolve<Ecs::Game::PlayerCharacteristics>();
            s.StackManipulator = r.Resolve<Tolvar::Hoardwell::IStackManipulator>();
            // A registered drop service wins; otherwise the mining helper is wrapped as one. With
            // neither, Drop stays null and DropResources leaves the bag untouched. The services
            // fetched with TryResolve may be null, and the model checks them before use.
            s.Drop = r.Owner().TryResolve<IResourceDrop>();
            if (!s.Drop)
                if (auto mining = r.Owner().TryResolve<Ecs::Game::MiningHelper>())
                    s.Drop = std::make_shared<MiningResourceDrop>(std::move(mining));
            s.Game = &r.Resolve<Ecs::Game::GameContext>()->World;
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.Localization = r.Owner().TryResolve<Tolvar::Localization::ILocalization>();
            s.Funnel = r.Owner().TryResolve<Ecs::Game::Analytics::IFunnelAnalytics>();
            s.Balance = r.Owner().TryResolve<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>();
            s.Ads = r.Owner().TryResolve<Tolvar::Advertising::IAds>();
            return std::make_shared<DeathModel>(std::move(s));
        });
    Ext::RegisterWindow<DeathWindow>(builder, "Death");
}

}  // namespace Ui::DeathWindow
