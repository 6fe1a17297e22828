/*
 * Runs the window that builds a structure or raises it by one level. Opening stores the
 * structure's entity in the presenter and fires a redraw event; the model's Redraw turns the
 * entity's level and its database record into labels, flags, prices and icons, and the panel
 * copies each changed property into a child widget. A purchase goes to the shop, whose completion
 * callback changes the game world and then redraws or leaves the window. The presenter is the
 * state shared by model and panel, so the entity must be set there before a redraw or purchase.
 * The recipe icons come from a chain of sub providers, of which the first to accept the structure
 * answers.
 */
#include "ui/windows/UpgradeStructure.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::UpgradeStructureWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Extensions::StringExtensions;

namespace {
// The words are copied into a vector because Create takes a span over contiguous strings; the
// vector lives until the call returns.
LocalizationId Key(std::initializer_list<std::string> words) {
    const std::vector<std::string> list(words);
    return LocalizationId::Create(std::span<const std::string>(list));
}
}  // namespace

// ---- rule service

bool UpgradeStructure::IsAvailable(Entity structure) const {
    const Structure& record = _database->GetStructure(_game->Get<StructureId>(structure));
    const int level = _game->Get<Level>(structure).Value;
    // Level is an index into Levels, and the last record has nothing after it. With four records,
    // levels 0 to 2 can be raised and level 3 cannot. The negative test also protects the cast to
    // an unsigned index below.
    if (level < 0 || level + 1 >= static_cast<int>(record.Levels.size())) return false;
    // The requirement is read from the current record, the one being left, and meeting it exactly
    // is enough.
    return _characteristics->Level() >= record.Levels[static_cast<std::size_t>(level)].PlayerLevel;
}

bool UpgradeStructure::IsAvailableAndAffordable(Entity structure) const {
    // Has to come first: it proves that the level is a valid index before the record is read for
    // its price.
    if (!IsAvailable(structure)) return false;
    const Structure& record = _database->GetStructure(_game->Get<StructureId>(structure));
    const auto& price = record.Levels[static_cast<std::size_t>(_game->Get<Level>(structure).Value)].Price;
    return _shop->HasEnoughCurrency(price);
}

// ---- recipe icons

void NextLevelRecipeIconsProvider::GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) {
    // The first match wins, so the order of the providers matters. The manufacture sub provider
    // accepts any id with a manufacture record and would hide a more specific one placed after it.
    for (const auto& provider : _providers)
        if (provider->Accepts(id)) return provider->GetIcons(id, level, icons);
    // Reached when no sub provider accepts the id. A structure shown below its maximum level
    // therefore needs one that does, since Redraw asks for its icons and texts.
    throw std::runtime_error(fmt::format("No sub provider found for '{0}' at level '{1}'", id.ToString(), level));
}

std::pair<LocalizationId, LocalizationId> NextLevelRecipeIconsProvider::GetLocalization(const StructureId& id) {
    for (const auto& provider : _providers)
        if (provider->Accepts(id)) return provider->GetLocalization(id);
    throw std::runtime_error(fmt::format("No sub provider found for '{0}'", id.ToString()));
}

bool UpgradeRecipeIconsSubProvider::Accepts(const StructureId& id) {
    return id == StructureId::Create("Manufacture", "House");
}
// Lists the upgrades that have an entry whose requirement equals this level exactly; those met at
// lower levels are not repeated.
void UpgradeRecipeIconsSubProvider::GetIcons(const StructureId&, int level, std::vector<IconId>& icons) {
    icons.clear();
    for (const Upgrade& upgrade : _database->Upgrades)
        for (const UpgradeLevel& entry : upgrade.Levels)
            if (entry.Requirement == level) {
                icons.push_back(Convert<IconId>(upgrade.Id));
                // One matching entry is enough, so an upgrade with two entries at the same
                // requirement still gives a single icon.
                break;
            }
}
std::pair<LocalizationId, LocalizationId> UpgradeRecipeIconsSubProvider::GetLocalization(const StructureId&) {
    return {Key({"Window", "Upgrade", "Stage", "House"}), Key({"Window", "Upgrade", "Stage", "House", "Description"})};
}

bool ForgeRecipeIconsSubProvider::Accepts(const StructureId& id) {
    return id == StructureId::Create("Manufacture", "Forge");
}
// Shows what each recipe yields at this level, using the first result's id as the icon. Recipes
// without an entry for the level, or with an empty result, are left out; the empty test must
// precede front().
void ForgeRecipeIconsSubProvider::GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) {
    icons.clear();
    for (const ManufactureRecipe& recipe : _database->GetManufacture(Convert<ManufactureId>(id)).Recipes) {
        const ManufactureRecipeLevel* entry = nullptr;
        if (recipe.TryGetForLevel(level, entry) && !entry->Result.empty())
            icons.push_back(Convert<IconId>(entry->Result.front().Id));
    }
}
std::pair<LocalizationId, LocalizationId> ForgeRecipeIconsSubProvider::GetLocalization(const StructureId&) {
    return {Key({"Window", "Upgrade", "Stage", "Forge"}), Key({"Window", "Upgrade", "Stage", "Forge", "Description"})};
}

// Acceptance is a lookup that reports failure instead of throwing, and it also guards GetIcons,
// which fetches the same record directly.
bool ManufactureRecipeIconsSubProvider::Accepts(const StructureId& id) {
    const Manufacture* manufacture = nullptr;
    return _database->TryGetManufacture(Convert<ManufactureId>(id), manufacture);
}
// Unlike the forge variant, the icon is that of the recipe itself and not of its result, so an
// entry with an empty result still counts.
void ManufactureRecipeIconsSubProvider::GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) {
    icons.clear();
    for (const ManufactureRecipe& recipe : _database->GetManufacture(Convert<ManufactureId>(id)).Recipes) {
        const ManufactureRecipeLevel* entry = nullptr;
        if (recipe.TryGetForLevel(level, entry)) icons.push_back(Convert<IconId>(recipe.Id));
    }
}
std::pair<LocalizationId, LocalizationId> ManufactureRecipeIconsSubProvider::GetLocalization(const StructureId&) {
    return {Key({"Window", "Upgrade", "Stage", "Manufacture"}),
            Key({"Window", "Upgrade", "Stage", "Manufacture", "Description"})};
}

// ---- presenter

UpgradeStructurePresenter::UpgradeStructurePresenter() {
    std::vector<Ecs::Game::Price> currency;
    currency.reserve(4);
    Currency.SetValue(std::move(currency));
}

// Each reactive property has to be listed here by hand, so a new one needs its own line.
// BlockedBecauseOfLevel is a plain flag and has nothing to release.
void UpgradeStructurePresenter::Dispose() {
    LevelsLabel.Dispose();
    BlockedLabel.Dispose();
    IsBlocked.Dispose();
    IsBackEnabled.Dispose();
    IsMaximum.Dispose();
    Name.Dispose();
    Price.Dispose();
    Redraw.Dispose();
    Structure.Dispose();
    Currency.Dispose();
    RecipeIcons.Dispose();
    RecipeLabel.Dispose();
    RecipeDescription.Dispose();
}

// ---- model

UpgradeStructureModel::UpgradeStructureModel(Services services)
    : _s(std::move(services)),
      _currencies{ItemId::Create("Resource", "Wood", "Block"), ItemId::Create("Resource", "Stone", "Block"),
                  ItemId::Create("Currency", "Crystal"), ItemId::Create("Resource", "Diamond")} {}

// Localization is optional, and without it texts come out empty instead of failing.
std::string UpgradeStructureModel::Text(const LocalizationId& id) const {
    return _s.Localization ? _s.Localization->Get(id) : std::string();
}

void UpgradeStructureModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

void UpgradeStructureModel::Open(Entity structure) {
    // Set before the event fires, so that whoever handles Redraw already finds the new entity.
    _s.Presenter->Structure.SetValue(structure);
    _s.Presenter->Redraw.Fire();
}

// Recomputes the presenter from the game world. It can be repeated after each purchase because it
// takes level, record and stock afresh each time.
void UpgradeStructureModel::Redraw() {
    UpgradeStructurePresenter& p = *_s.Presenter;
    const Entity entity = p.Structure.Value();
    const StructureId id = _s.Game->Get<StructureId>(entity);
    const Structure& record = _s.Database->GetStructure(id);
    RedrawCurrency();
    const int level = _s.Game->Get<Level>(entity).Value;
    const int count = static_cast<int>(record.Levels.size());
    // Back is offered only once the structure has been built, that is from level 1 on.
    p.IsBackEnabled.SetValue(level > 0);
    const std::string format = Text(Key({"Window", "Upgrade", "Level"}));
    // The last record has no successor to buy, so the price is cleared and the purchase button is
    // hidden through IsMaximum. With four records this is level 3.
    if (level + 1 >= count) {
        p.LevelsLabel.SetValue(StringExtensions::FormatFrom(format, {"MAX"}));
        p.Price.SetValue(std::nullopt);
        p.IsMaximum.SetValue(true);
        return;
    }
    // Must stay ahead of the cast below, where a negative level would turn into a huge index.
    if (level < 0) throw Platform::ArgumentOutOfRangeException("Level", std::to_string(level));
    const StructureLevel& current = record.Levels[static_cast<std::size_t>(level)];
    // The top is count - 1 because level 0 means not yet built. With four records, a structure at
    // level 1 reads 1/3.
    p.LevelsLabel.SetValue(StringExtensions::FormatFrom(format, {fmt::format("{0}/{1}", level, count - 1)}));
    p.Price.SetValue(current.Price);
    p.Name.SetValue(Text(GameExtensions::Localization(id)));
    p.IsMaximum.SetValue(false);
    // Starts as a copy of the icons shown before; the sub providers clear it before they append,
    // so none of the old ones remain.
    std::vector<IconId> icons = p.RecipeIcons.Value();
    // The level passed is the current one, not the one about to be bought.
    _s.Icons->GetIcons(id, level, icons);
    const auto [label, description] = _s.Icons->GetLocalization(id);
    p.RecipeIcons.SetValue(std::move(icons));
    p.RecipeLabel.SetValue(Text(label));
    p.RecipeDescription.SetValue(Text(description));
    CheckPlayerLevel(current);
    // A missing player level takes precedence: leaving here keeps its label from being replaced by
    // the one about currency.
    if (p.IsBlocked.Value()) return;
    // Only the price can block from here on. BlockedBecauseOfLevel is already false, which lets a
    // click on the blocked button go on to OnPurchase.
    p.IsBlocked.SetValue(!_s.Shop->HasEnoughCurrency(current.Price));
    if (p.IsBlocked.Value()) p.BlockedLabel.SetValue(Text(Key({"Window", "Upgrade", "Build", "Button"})));
}

// Decides the level part of the block and keeps IsBlocked and BlockedBecauseOfLevel in agreement;
// OnBlocked later relies on the second to tell the two reasons apart.
void UpgradeStructureModel::CheckPlayerLevel(const StructureLevel& level) {
    UpgradeStructurePresenter& p = *_s.Presenter;
    if (_s.Characteristics->Level() >= level.PlayerLevel) {
        p.IsBlocked.SetValue(false);
        p.BlockedBecauseOfLevel = false;
        return;
    }
    // Player levels count from 0 in the data and from 1 on screen, so a requirement of 4 is shown
    // as 5.
    p.BlockedLabel.SetValue(StringExtensions::FormatFrom(Text(Key({"Window", "Upgrade", "Level", "Requirements"})),
                                                         {std::to_string(level.PlayerLevel + 1)}));
    p.IsBlocked.SetValue(true);
    p.BlockedBecauseOfLevel = true;
}

void UpgradeStructureModel::RedrawCurrency() {
    // Works on a copy and stores it through SetValue, since editing the property's vector directly
    // would bypass its subscribers.
    std::vector<Ecs::Game::Price> list = _s.Presenter->Currency.Value();
    GameExtensions::CountCurrencyInBase(list, _currencies);
    _s.Presenter->Currency.SetValue(std::move(list));
}

// Checks level range and player level again on the click itself, as the button's state dates from
// the last redraw. Currency is not checked here; the shop reports a shortage to the callback.
void UpgradeStructureModel::OnPurchase() {
    Click();
    const Entity entity = _s.Presenter->Structure.Value();
    const Structure& record = _s.Database->GetStructure(_s.Game->Get<StructureId>(entity));
    const int level = _s.Game->Get<Level>(entity).Value;
    if (level < 0 || level + 1 >= static_cast<int>(record.Levels.size())) return;
    const StructureLevel& current = record.Levels[static_cast<std::size_t>(level)];
    if (_s.Characteristics->Level() < current.PlayerLevel) return;
    // The current record holds the price and the next one is what is bought. From level 1 this
    // pays the price in Levels[1] and hands Levels[2] to the callback.
    _s.Shop->Purchase<StructureLevel>(current.Price, record.Levels[static_cast<std::size_t>(level) + 1],
                                      [this](const StructureLevel& bought, EPurchaseState state, Bag bag) {
                                          OnCompletePurchase(bought, state, std::move(bag));
                                      });
}

// Applies a finished purchase to the game world. The entity and its level are read again here, so
// this relies on the presenter still pointing to the structure that was paid for.
void UpgradeStructureModel::OnCompletePurchase(const StructureLevel& bought, EPurchaseState state, Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        // On a shortage nothing in the world changes; the bag goes to the popup.
        NotEnoughCurrency(std::move(bag));
        return;
    }
    const Entity entity = _s.Presenter->Structure.Value();
    Ecs::World& game = *_s.Game;
    const StructureId id = game.Get<StructureId>(entity);
    const int level = game.Get<Level>(entity).Value;
    if (const auto* view = game.TryGet<ViewReference>(entity)) {
        // Copied out of the component, so the code below does not depend on the view pointer once
        // Add has changed the world.
        const Entity instance = view->View.Entity;
        // A new look is requested only if the view's entity is alive and its prefab differs from
        // the bought one. The liveness test must come before components are read from it.
        if (view->View.IsAlive() && game.Has<Prefab>(instance) && game.Get<Prefab>(instance).Id != bought.Prefab) {
            // A request still waiting on the instance is overwritten, so the latest bought prefab
            // wins.
            if (auto* upgrade = game.TryGet<PrefabUpgrade>(instance))
                upgrade->NewId = bought.Prefab;
            else
                game.Add(instance, PrefabUpgrade{bought.Prefab});
        }
    }
    GameExtensions::Increment(*_s.Statistics, id, "Upgrade", 1.0);
    // The first purchase builds the structure instead of improving it: it marks it as built,
    // counts it as produced and goes back, with no redraw and no progress report.
    if (level == 0) {
        if (auto* structureState = game.TryGet<EStructureState>(entity))
            *structureState = EStructureState::Built;
        else
            game.Add(entity, EStructureState::Built);
        game.Get<Level>(entity).Value = 1;
        GameExtensions::Increment(*_s.Statistics, id, "Produced", 1.0);
        if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
        return;
    }
    game.Get<Level>(entity).Value = level + 1;
    // Structures without this component are skipped. The first build returned earlier, so the
    // value grows from the second purchase on.
    if (auto* manufacture = game.TryGet<ManufactureLevel>(entity)) ++manufacture->Value;
    // Fires after the levels are raised, because a redraw reads them from the world.
    _s.Presenter->Redraw.Fire();
    if (_s.Progress) _s.Progress->PlayerBuild(id, level + 1);
    const Structure& record = _s.Database->GetStructure(id);
    // Here level is still the old value, so level + 1 is the new one and this asks whether that is
    // the last. With four records, going from 2 to 3 gives 4 >= 4 and leaves the window; going
    // from 1 to 2 gives 3 and stays.
    if (level + 2 >= static_cast<int>(record.Levels.size()) && _s.Windows)
        Ecs::Game::GameScope::Run(_s.Windows->Back());
}

void UpgradeStructureModel::NotEnoughCurrency(Bag bag) {
    if (_s.Input == nullptr) return;
    // The popup is requested as an entity in the input world, and the shop's bag is attached to it
    // as the popup's data.
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    _s.Input->Add(request, std::move(bag));
}

// With too little currency the click still goes through the purchase, whose failure opens the
// popup. If the player level is the reason, the click does nothing.
void UpgradeStructureModel::OnBlocked() {
    if (!_s.Presenter->BlockedBecauseOfLevel) OnPurchase();
}

void UpgradeStructureModel::OnClose() {
    Click();
    // Goes to the root, whereas OnBack leaves just one step.
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Root());
}

void UpgradeStructureModel::OnBack() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

}  // namespace Ui::UpgradeStructureWindow

namespace Ui::UpgradeStructureWindow {

using Tolvar::Quendle::Callback;

void DrawIconsBehaviour::Redraw(const std::vector<IconId>& icons) {
    // A database set on the behaviour takes precedence over the authored one looked up by name.
    // Both may be null, which the sprite lookup below allows for.
    const IIconsDatabase* db = _db ? _db : Ui::Common::AuthoredIcons::Find("IconsDatabase");
    const std::size_t count = icons.size();
    // Loops over the authored slots, not the icons: three icons in five slots leave two hidden,
    // and seven icons in five slots lose the last two.
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        Platform::Ui::Image* image = _icons[i].Get();
        // A slot whose image is gone is skipped but still uses up its index, so the icon at that
        // position is not moved to the next slot.
        if (image == nullptr) continue;
        if (i >= count) {
            image->GetGameObject().SetActive(false);
            continue;
        }
        image->GetGameObject().SetActive(true);
        const Icon* icon = nullptr;
        // An icon unknown to the database leaves the slot active with an empty sprite name, which
        // also replaces the sprite of an earlier redraw.
        image->SetSprite(db && db->TryGetIcon(icons[i], icon) ? icon->Image : std::string());
    }
}

// A cloned row would otherwise keep pointing to the images of the row it was copied from.
void DrawIconsBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto& image : _icons) Platform::RemapReference(image, map);
}

UpgradeStructurePanel::UpgradeStructurePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                             std::shared_ptr<UpgradeStructureModel> model,
                                             std::shared_ptr<UpgradeStructurePresenter> presenter,
                                             std::shared_ptr<Ui::Common::IPriceProvider> prices,
                                             std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("UpgradeStructure", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _prices(std::move(prices)) {}

// Ties each presenter property to its widget callback. Hold takes over the subscription, so the
// callbacks stay bound when the buttons are unsubscribed.
void UpgradeStructurePanel::Bindings() {
    UpgradeStructurePresenter& p = *_presenter;
    using Self = UpgradeStructurePanel;
    auto bind = [this](auto& property, auto callback) { Hold(property.Subscribe(callback)); };
    using Text = Callback<void(const std::string&)>;
    using Flag = Callback<void(const bool&)>;
    bind(p.Price, Callback<void(const Prices&)>::Bind<&Self::OnPrice>(this));
    bind(p.LevelsLabel, Text::Bind<&Self::OnLevels>(this));
    bind(p.Name, Text::Bind<&Self::OnName>(this));
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnRedraw>(this));
    bind(p.BlockedLabel, Text::Bind<&Self::OnBlockedLabel>(this));
    bind(p.IsBlocked, Flag::Bind<&Self::OnBlocked>(this));
    bind(p.IsBackEnabled, Flag::Bind<&Self::OnBackEnabled>(this));
    bind(p.IsMaximum, Flag::Bind<&Self::OnMaximum>(this));
    bind(p.Currency, Callback<void(const std::vector<Price>&)>::Bind<&Self::OnCurrency>(this));
    bind(p.RecipeIcons, Callback<void(const std::vector<IconId>&)>::Bind<&Self::OnRecipeIcons>(this));
    bind(p.RecipeLabel, Text::Bind<&Self::OnRecipeLabel>(this));
    bind(p.RecipeDescription, Text::Bind<&Self::OnRecipeDescription>(this));
}

void UpgradeStructurePanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    Bindings();
}

void UpgradeStructurePanel::Open(const Ecs::Entity& request) {
    _request = request;
    // The request carries the id of its own world, and its EntityReference names the structure to
    // show. A request without that component does not meet what this method needs.
    Ecs::World& input = *Ecs::World::Get(request.WorldId);
    _model->Open(input.Get<Ecs::EntityReference>(request).Entity);
}

void UpgradeStructurePanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
    WindowPanels::Bind(*this, "Back", [m = _model.get()] { m->OnBack(); });
    WindowPanels::Bind(*this, "Purchase", [m = _model.get()] { m->OnPurchase(); });
    WindowPanels::Bind(*this, "Blocked", [m = _model.get()] { m->OnBlocked(); });
}

void UpgradeStructurePanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // These names must match those bound in Subscribe; a button added there needs its name here
    // too.
    for (const char* button : {"Close", "Back", "Purchase", "Blocked"}) WindowPanels::Unbind(*this, button);
}

void UpgradeStructurePanel::SetLabel(const std::string& child, const std::string& text) {
    const Ecs::Entity widget = WindowPanels::Child(*this, child);
    // The text is stored as a component of the widget's entity, and the refresh after it makes the
    // widget take up the new value.
    Ecs::ArchExtensions::Replace(widget, Ecs::Quendle::LabelText(text));
    Ecs::Quendle::QuendleResources::Refresh(widget);
}

void UpgradeStructurePanel::OnPrice(const Prices& price) {
    auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Price");
    if (drawer == nullptr) return;
    if (price)
        drawer->Initialize(std::span<const Price>(*price), _prices);
    else
        drawer->Initialize(std::nullopt, _prices);
}

void UpgradeStructurePanel::OnBlocked(const bool& value) { WindowPanels::SetChildActive(*this, "Blocked", value); }
void UpgradeStructurePanel::OnBackEnabled(const bool& value) { WindowPanels::SetChildActive(*this, "Back", value); }
// Inverted: the purchase button shows only below the maximum level.
void UpgradeStructurePanel::OnMaximum(const bool& value) { WindowPanels::SetChildActive(*this, "Purchase", !value); }

void UpgradeStructurePanel::OnCurrency(const std::vector<Price>& currency) {
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Currency"))
        drawer->Initialize(std::span<const Price>(currency));
}

void UpgradeStructurePanel::OnRecipeIcons(const std::vector<IconId>& icons) {
    if (auto* row = WindowPanels::ChildBehaviour<DrawIconsBehaviour>(*this, "RecipesCollection")) row->Redraw(icons);
}

// Registers the pieces from the inside out: icon sub providers, their chain, the price provider,
// the presenter, the rule service, then panel and window.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    auto database = [](Resolver& r) { return r.Resolve<GameDatabase>(); };
    builder
        .Register<UpgradeRecipeIconsSubProvider>(
            [database](Resolver& r) { return std::make_shared<UpgradeRecipeIconsSubProvider>(database(r)); })
        .AsSelfAnd<INextLevelRecipeIconsSubProvider>();
    builder
        .Register<ForgeRecipeIconsSubProvider>(
            [database](Resolver& r) { return std::make_shared<ForgeRecipeIconsSubProvider>(database(r)); })
        .AsSelfAnd<INextLevelRecipeIconsSubProvider>();
    // Comes after the house and forge sub providers because it accepts any id with a manufacture
    // record. The chain asks in the order it is given, so the general one belongs last.
    builder
        .Register<ManufactureRecipeIconsSubProvider>(
            [database](Resolver& r) { return std::make_shared<ManufactureRecipeIconsSubProvider>(database(r)); })
        .AsSelfAnd<INextLevelRecipeIconsSubProvider>();
    builder
        .Register<NextLevelRecipeIconsProvider>([](Resolver& r) {
            return std::make_shared<NextLevelRecipeIconsProvider>(r.ResolveAll<INextLevelRecipeIconsSubProvider>());
        })
        .AsSelfAnd<INextLevelRecipeIconsProvider>();
    builder
        .Register<Ui::Common::BaseInventoryVsPriceProvider>([](Resolver& r) {
            return std::make_shared<Ui::Common::BaseInventoryVsPriceProvider>(
                r.Resolve<Tolvar::Hoardwell::IStackManipulator>());
        })
        .AsSelfAnd<Ui::Common::IPriceProvider>();
    builder.Register<UpgradeStructurePresenter>().AsSelf();
    builder
        .Register<UpgradeStructure>([](Resolver& r) {
            return std::make_shared<UpgradeStructure>(r.Resolve<GameDatabase>(), r.Resolve<PlayerCharacteristics>(),
                                                      r.Resolve<InventoryShop>(),
                                                      r.Resolve<Ecs::Game::GameContext>()->World);
        })
        .AsSelf();
    Ext::RegisterPanel<UpgradeStructurePanel, UpgradeStructureModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<UpgradeStructurePanel>> loader, Resolver& r) {
            return std::make_shared<UpgradeStructurePanel>(loader, r.Resolve<UpgradeStructureModel>(),
                                                           r.Resolve<UpgradeStructurePresenter>(),
                                                           r.Resolve<Ui::Common::BaseInventoryVsPriceProvider>(),
                                                           r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            UpgradeStructureModel::Services s;
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            // Must be the same instance that the panel resolves, or the model would write to
            // properties nobody displays.
            s.Presenter = r.Resolve<UpgradeStructurePresenter>();
            s.Database = r.Resolve<GameDatabase>();
            s.Shop = r.Resolve<InventoryShop>();
            // Input and Game are plain addresses of worlds inside their contexts, so both contexts
            // have to outlive the model.
            s.Input = &r.Resolve<Ecs::Input::InputContext>()->World;
            s.Game = &r.Resolve<Ecs::Game::GameContext>()->World;
            s.Statistics = r.Resolve<Tolvar::Statistics::IStatistics>();
            // Localization, sound and progress analytics are looked up as optional; the model
            // tests each for null before using it.
            s.Localization = r.Owner().TryResolve<Tolvar::Localization::ILocalization>();
            s.Characteristics = r.Resolve<PlayerCharacteristics>();
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.Icons = r.Resolve<NextLevelRecipeIconsProvider>();
            s.Progress = r.Owner().TryResolve<Ecs::Game::Analytics::IProgressAnalytics>();
            return std::make_shared<UpgradeStructureModel>(std::move(s));
        });
    Ext::RegisterWindow<UpgradeStructureWindow>(builder, "UpgradeStructure");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    registry.Register<DrawIconsBehaviour>(
        "DrawIconsBehaviour",
        [](DrawIconsBehaviour& row, const Platform::Json& fields, Platform::DocumentContext& ctx) {
            // Fills the slots from the document's "icons" field; their order there decides which
            // slot shows which icon.
            Platform::Fields::ReadReferences(fields, "icons", row._icons, ctx);
        });
}

}  // namespace Ui::UpgradeStructureWindow
