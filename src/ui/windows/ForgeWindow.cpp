#include "ui/windows/ForgeWindow.hpp"

#include <algorithm>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ui::ForgeWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Extensions::StringExtensions;
using Tolvar::Localization::LocalizationId;

namespace {
LocalizationId Key(std::span<const std::string_view> words) {
    std::vector<std::string> list(words.begin(), words.end());
    return LocalizationId::Create(std::span<const std::string>(list));
}
LocalizationId Key(std::initializer_list<std::string_view> words) {
    std::vector<std::string> list(words.begin(), words.end());
    return LocalizationId::Create(std::span<const std::string>(list));
}

// The cached captions in table order: cache key, then the words of the text's key.
struct CaptionKey {
    const char* Name;
    std::vector<std::string_view> Words;
};
const std::vector<CaptionKey>& Captions() {
    static const std::vector<CaptionKey> table{
        {"Window.Damage", {"Window", "Forge", "Weapon", "Damage"}},
        {"Window.CritChance", {"Window", "Forge", "Weapon", "CritChance"}},
        {"Window.CritDamage", {"Window", "Forge", "Weapon", "CritDamage"}},
        {"Window.Speed", {"Window", "Forge", "Weapon", "Speed"}},
        {"Window.Quality", {"Window", "Forge", "Weapon", "Quality"}},
        {"Tool.AllowToMine", {"Window", "Forge", "Tool", "AllowToMine"}},
        {"Tool.Speed", {"Window", "Forge", "Tool", "Speed"}},
        {"Common", {"Grade", "Common"}},
        {"Uncommon", {"Grade", "Uncommon"}},
        {"Rare", {"Grade", "Rare"}},
        {"Epic", {"Grade", "Epic"}},
        {"Legendary", {"Grade", "Legendary"}},
        {"Button", {"Window", "Forge", "Button", "Upgrade"}},
    };
    return table;
}
}  // namespace

void ShowAdvertisementAfterShow(Tolvar::Advertising::IAds* ads, Tolvar::Trade::IPremiumStorage* premium) {
    if (ads == nullptr || (premium != nullptr && premium->GetPremiumState())) return;
    ads->ShowInterstitial([](Tolvar::Advertising::EShowResult) {});
}

ForgePresenter::ForgePresenter() {
    std::vector<ForgeRecipe> rows;
    rows.reserve(8);
    Recipes.SetValue(std::move(rows));
}

void ForgePresenter::Dispose() {
    Structure.Dispose();
    OnClicked.Dispose();
    HasUpgrade.Dispose();
    Currency.Dispose();
    MaxLevel.Dispose();
    Recipes.Dispose();
    Redraw.Dispose();
}

ForgeModel::ForgeModel(Services services) : _s(std::move(services)) {
    _s.Presenter->OnClicked.Subscribe(Tolvar::Quendle::Callback<void(const int&)>::Bind<&ForgeModel::OnSelected>(this));
}

ForgeModel::~ForgeModel() {
    auto& clicked = _s.Presenter->OnClicked;
    const auto self = Tolvar::Quendle::Callback<void(const int&)>::Bind<&ForgeModel::OnSelected>(this);
    // The presenter may have dropped its listeners on dispose already.
    try {
        clicked.Unsubscribe(self);
    } catch (const Tolvar::Quendle::ListenerException&) {}
}

std::string ForgeModel::Text(const LocalizationId& id) const {
    return _s.Localization ? _s.Localization->Get(id) : std::string();
}

void ForgeModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

void ForgeModel::CacheLocalizations() {
    const auto damage = _localizations.find("Window.Damage");
    if (damage != _localizations.end() && damage->second == Text(Key(Captions().front().Words))) return;
    _localizations.clear();
    for (const CaptionKey& caption : Captions()) _localizations[caption.Name] = Text(Key(caption.Words));
}

void ForgeModel::Open(Entity structure) {
    CacheLocalizations();
    _s.Presenter->Structure.SetValue(structure);
    _s.Presenter->Current.SetValue(&_s.Database->GetManufacture(_s.Game->Get<ManufactureId>(structure)));
    OnBack();
}

int ForgeModel::GetCurrentLevel(const std::vector<ManufactureRecipeLevel>& levels, const ItemId& previousId) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].Result.empty() && levels[i].Result.front().Id == previousId) return static_cast<int>(i);
    return -1;
}

std::pair<int, int> ForgeModel::GetLevels(const ManufactureRecipe& recipe, ItemId& oldToolId) const {
    const EInstrumentType type = _s.Database->GetTool(recipe.Levels.at(0).Result.at(0).Id).Type;
    oldToolId = _s.Characteristics->Characteristics.Tools.at(type).Id;
    const int current = GetCurrentLevel(recipe.Levels, oldToolId);
    if (current + 1 < static_cast<int>(recipe.Levels.size())) return {current, current + 1};
    return {current, -1};
}

std::string ForgeModel::GetName(const Tool& current, int level) const {
    const std::string type = Tolvar::Extensions::EnumToString(current.Type);
    const std::string grade(Tolvar::Hoardwell::EGradeExtensions::AsString(current.Grade));
    const std::string number = level < 0 ? "0" : std::to_string(level % 5 + 1);
    return StringExtensions::FormatFrom(Text(Key({"Forge", type, grade})), {number});
}

std::vector<std::pair<EGrade, const Block*>> ForgeModel::GetBlocks(const Tool& tool) const {
    std::vector<std::pair<EGrade, const Block*>> blocks;
    blocks.reserve(5);
    for (const Block& block : _s.Database->Blocks) {
        if (block.InstrumentType != tool.Type) continue;
        const bool known = std::any_of(blocks.begin(), blocks.end(),
                                       [&](const auto& entry) { return entry.first == block.GradeRequired; });
        if (!known) blocks.emplace_back(block.GradeRequired, &block);
    }
    return blocks;
}

void ForgeModel::OnBack() {
    ForgePresenter& p = *_s.Presenter;
    std::vector<ForgeRecipe> rows = p.Recipes.Value();
    rows.clear();
    const Entity structure = p.Structure.Value();
    const int manufactureLevel = _s.Game->Get<ManufactureLevel>(structure).Value;
    const Manufacture& manufacture = *p.Current.Value();
    const std::string blockedFormat = Text(Key({"Window", "Forge", "NeedUpgradeByLevel"}));
    for (std::size_t i = 0; i < manufacture.Recipes.size(); ++i) {
        const ManufactureRecipe& recipe = manufacture.Recipes[i];
        ItemId oldToolId;
        const auto [current, next] = GetLevels(recipe, oldToolId);
        if (next < 0) continue;
        const ManufactureRecipeLevel& level = recipe.Levels[static_cast<std::size_t>(next)];
        ForgeRecipe row;
        row.RecipeIndex = static_cast<int>(i);
        row.Tool = oldToolId;
        row.IsEnabled = manufactureLevel >= level.RequiredLevel;
        row.Recipe = level;
        row.Blocked = StringExtensions::FormatFrom(blockedFormat, {std::to_string(level.RequiredLevel + 1)});
        row.Current = &_s.Database->GetTool(oldToolId);
        row.Reward = &_s.Database->GetTool(level.Result.at(0).Id);
        row.ItemName = GetName(*row.Current, current);
        row.Blocks = GetBlocks(*row.Reward);
        row.HasEnoughCurrency = _s.Shop->HasEnoughCurrency(level.Requirements);
        row.Localizations = &_localizations;
        rows.push_back(std::move(row));
    }
    // Nothing listens to the rows themselves: the callers fire Redraw when the list must be drawn.
    p.Recipes.SetValue(std::move(rows));
}

void ForgeModel::Redraw() {
    ForgePresenter& p = *_s.Presenter;
    p.HasUpgrade.SetValue(_s.Upgrade && _s.Upgrade->IsAvailableAndAffordable(p.Structure.Value()));
    _currency.clear();
    for (const ForgeRecipe& row : p.Recipes.Value())
        for (const Price& price : row.Recipe.Requirements)
            if (std::find(_currency.begin(), _currency.end(), price.Id) == _currency.end())
                _currency.push_back(price.Id);
    // The whole storage is counted, not only its first cell of an item: the header shows what is held.
    std::vector<Price> counts = p.Currency.Value();
    counts.clear();
    for (const ItemId& id : _currency) counts.push_back({id, static_cast<double>(_s.Shop->Count(id))});
    p.Currency.SetValue(std::move(counts));
}

void ForgeModel::RedrawHeader() {
    const Entity structure = _s.Presenter->Structure.Value();
    const Structure& record = _s.Database->GetStructure(_s.Game->Get<StructureId>(structure));
    _s.Presenter->MaxLevel.SetValue(_s.Game->Get<Level>(structure).Value + 1 >= static_cast<int>(record.Levels.size()));
}

void ForgeModel::OnClose() {
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

void ForgeModel::OnUpgrade() {
    Click();
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "UpgradeStructure");
    _s.Input->Add(request, _s.Presenter->Current.Value()->Id);
    _s.Input->Add(request, _s.Game->Reference(_s.Presenter->Structure.Value()));
}

void ForgeModel::OnSelected(const int& index) {
    Click();
    const ForgeRecipe row = _s.Presenter->Recipes.Value().at(static_cast<std::size_t>(index));
    if (!row.IsEnabled) {
        OnUpgrade();
        return;
    }
    const ManufactureRecipe& recipe =
        _s.Presenter->Current.Value()->Recipes.at(static_cast<std::size_t>(row.RecipeIndex));
    ItemId oldToolId;
    const int next = GetLevels(recipe, oldToolId).second;
    if (next < 0) return;
    const ManufactureRecipeLevel& level = recipe.Levels[static_cast<std::size_t>(next)];
    using Data = std::pair<ItemId, ManufactureRecipeLevel>;
    _s.Shop->Purchase<Data>(
        level.Requirements, Data{recipe.Id, level},
        [this](const Data& data, EPurchaseState state, Bag bag) { OnCompletePurchase(data, state, std::move(bag)); });
}

void ForgeModel::OnCompletePurchase(const std::pair<ItemId, ManufactureRecipeLevel>& recipe, EPurchaseState state,
                                    Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        CantPurchase(std::move(bag));
        return;
    }
    const ItemId tool = recipe.second.Result.at(0).Id;
    _s.Characteristics->SetTool(tool);
    _s.Characteristics->Reset();
    GameExtensions::Increment(*_s.Statistics, recipe.first, "Produced", 1.0);
    GameExtensions::Increment(*_s.Statistics, tool, "Produced", 1.0);
    GameExtensions::Increment(*_s.Statistics, _s.Game->Get<StructureId>(_s.Presenter->Structure.Value()), "Used", 1.0);
    OnBack();
    _s.Presenter->Redraw.Fire();
}

void ForgeModel::CantPurchase(Bag bag) {
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    _s.Input->Add(request, std::move(bag));
}

}  // namespace Ui::ForgeWindow
