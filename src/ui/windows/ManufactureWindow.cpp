#include "ui/windows/ManufactureWindow.hpp"

#include <algorithm>
#include <cmath>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "game/player/Structures.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"

namespace Ui::ManufactureWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Extensions::StringExtensions;
using Tolvar::Localization::LocalizationId;

namespace {
LocalizationId Key(std::initializer_list<std::string_view> words) {
    std::vector<std::string> list(words.begin(), words.end());
    return LocalizationId::Create(std::span<const std::string>(list));
}
// Productions with less than this left count as finished.
constexpr float FinishedBelow = 0.1f;
}  // namespace

float ManufactureRecipeRecord::GetCurrent(double now) const {
    return std::max(Duration - static_cast<float>(now - Timestamp), 0.0f);
}

ManufacturePresenter::ManufacturePresenter() {
    std::vector<ManufactureRecipeRecord> records;
    records.reserve(32);
    Recipes.SetValue(std::move(records));
    Currency.reserve(16);
}

void ManufacturePresenter::Dispose() {
    CurrentManufacture.Dispose();
    Structure.Dispose();
    OnClicked.Dispose();
    HasUpgrade.Dispose();
    MaxLevel.Dispose();
    Header.Dispose();
    Currencies.Dispose();
    Recipes.Dispose();
    Redraw.Dispose();
    RedrawActive.Dispose();
    Currency.clear();
}

ManufactureModel::ManufactureModel(Services services)
    : _s(std::move(services)),
      _currencies{ItemId::Create("Resource", "Wood", "Block"), ItemId::Create("Resource", "Stone", "Block"),
                  ItemId::Create("Currency", "Crystal"), ItemId::Create("Resource", "Diamond")} {
    _s.Presenter->OnClicked.Subscribe(
        Tolvar::Quendle::Callback<void(const int&)>::Bind<&ManufactureModel::OnSelected>(this));
}

ManufactureModel::~ManufactureModel() {
    try {
        _s.Presenter->OnClicked.Unsubscribe(
            Tolvar::Quendle::Callback<void(const int&)>::Bind<&ManufactureModel::OnSelected>(this));
    } catch (const Tolvar::Quendle::ListenerException&) {
        // The presenter dropped its listeners when it was disposed.
    }
}

double ManufactureModel::GetSpeedUpPrice(double duration) { return std::max(std::ceil(duration / 20.0), 1.0); }

std::string ManufactureModel::Text(const LocalizationId& id) const {
    return _s.Localization ? _s.Localization->Get(id) : std::string();
}

void ManufactureModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

std::map<ItemId, double>& ManufactureModel::Timestamps() const {
    return _s.Game->Get<RecipeTimestamps>(_s.Presenter->Structure.Value()).Dictionary();
}

void ManufactureModel::Open(Entity structure) {
    ManufacturePresenter& p = *_s.Presenter;
    p.Structure.SetValue(structure);
    p.Header.SetValue(GameExtensions::Localization(_s.Game->Get<StructureId>(structure)));
    p.CurrentManufacture.SetValue(&_s.Database->GetManufacture(_s.Game->Get<ManufactureId>(structure)));
    RedrawFull();
}

void ManufactureModel::RedrawFull() {
    Refresh();
    _s.Presenter->Redraw.Fire();
}

void ManufactureModel::RedrawActive() {
    Refresh();
    _s.Presenter->RedrawActive.Fire();
}

void ManufactureModel::Refresh() {
    ManufacturePresenter& p = *_s.Presenter;
    std::vector<ManufactureRecipeRecord> records = p.Recipes.Value();
    records.clear();
    const Entity structure = p.Structure.Value();
    const int level = _s.Game->Get<ManufactureLevel>(structure).Value;
    const auto& timestamps = Timestamps();
    const double now = _s.Time->Timestamp();
    const std::string requireLevel = Text(Key({"Window", "Manufacture", "RequireLevel"}));
    const auto& recipes = p.CurrentManufacture.Value()->Recipes;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const ManufactureRecipe& recipe = recipes[i];
        const ManufactureRecipeLevel* applies = nullptr;
        const bool hasLevel = recipe.TryGetForLevel(level, applies);
        ManufactureRecipeRecord record;
        record.Index = static_cast<int>(i);
        record.Recipe = *applies;
        float left = applies->Duration;
        if (!hasLevel) {
            record.State = ERecipeState::Blocked;
        } else if (const auto started = timestamps.find(recipe.Id); started != timestamps.end()) {
            left = std::max(applies->Duration - static_cast<float>(now - started->second), 0.0f);
            record.State = left < FinishedBelow ? ERecipeState::Finished : ERecipeState::InProgress;
        } else {
            record.State = ERecipeState::NotStarted;
        }
        record.Currency = &p.Currency;
        record.Duration = left;
        record.Timestamp = now;
        record.SpeedUpPrice = GetSpeedUpPrice(left);
        record.IsNew = !_s.Statistics->Has(GameExtensions::Create(recipe.Id, "Recipe"));
        record.HasEnoughResources = _s.Shop->HasEnoughCurrency(applies->Requirements);
        record.BlockedLabel =
            hasLevel ? "" : StringExtensions::FormatFrom(requireLevel, {std::to_string(applies->RequiredLevel + 1)});
        records.push_back(std::move(record));
    }
    p.Recipes.SetValue(std::move(records));
}

void ManufactureModel::CalculateCurrency() {
    ManufacturePresenter& p = *_s.Presenter;
    p.HasUpgrade.SetValue(_s.Upgrade && _s.Upgrade->IsAvailableAndAffordable(p.Structure.Value()));
    _currency.clear();
    for (const ManufactureRecipeRecord& record : p.Recipes.Value())
        for (const Price& price : record.Recipe.Requirements)
            if (std::find(_currency.begin(), _currency.end(), price.Id) == _currency.end())
                _currency.push_back(price.Id);
    // The whole storage is counted, not only its first cell of an item: the row shows what the player holds.
    p.Currency.clear();
    for (const ItemId& id : _currency) p.Currency[id] = _s.Shop->Count(id);
}

void ManufactureModel::RedrawCurrency() {
    std::vector<Price> list = _s.Presenter->Currencies.Value();
    list.clear();
    for (const ItemId& id : _currencies) list.push_back({id, static_cast<double>(_s.Shop->Count(id))});
    _s.Presenter->Currencies.SetValue(std::move(list));
}

void ManufactureModel::RedrawHeader() {
    const Entity structure = _s.Presenter->Structure.Value();
    const Structure& record = _s.Database->GetStructure(_s.Game->Get<StructureId>(structure));
    _s.Presenter->MaxLevel.SetValue(_s.Game->Get<Level>(structure).Value + 1 >= static_cast<int>(record.Levels.size()));
}

void ManufactureModel::OnAfterShow() {
    if (!_s.Ads || (_s.Premium && _s.Premium->GetPremiumState())) return;
    _s.Ads->ShowInterstitial([](Tolvar::Advertising::EShowResult) {});
}

void ManufactureModel::OnClose() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

void ManufactureModel::OnUpgrade() {
    Click();
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "UpgradeStructure");
    _s.Input->Add(request, _s.Presenter->CurrentManufacture.Value()->Id);
    _s.Input->Add(request, _s.Game->Reference(_s.Presenter->Structure.Value()));
}

void ManufactureModel::OnSelected(const int& index) {
    ManufacturePresenter& p = *_s.Presenter;
    const ManufactureRecipe& recipe = p.CurrentManufacture.Value()->Recipes.at(static_cast<std::size_t>(index));
    const ManufactureRecipeLevel* level = nullptr;
    if (!recipe.TryGetForLevel(_s.Game->Get<ManufactureLevel>(p.Structure.Value()).Value, level)) {
        OnUpgrade();
        return;
    }
    Click();
    auto& timestamps = Timestamps();
    const auto started = timestamps.find(recipe.Id);
    if (started == timestamps.end()) {
        // Checked before anything is paid: a production that could never finish is not started.
        if (!std::isfinite(level->Duration) || level->Duration < 0.0f) {
            Platform::Log::Error("Recipe '" + recipe.Id.ToString() + "' has no valid duration.");
            return;
        }
        if (_s.Notifications) _s.Notifications->PrepareManufacture(static_cast<int>(level->Duration));
        _s.Shop->Purchase<ItemId>(
            level->Requirements, recipe.Id,
            [this](const ItemId& id, EPurchaseState state, Bag bag) { OnCompletePurchase(id, state, std::move(bag)); });
        return;
    }
    const float left = level->Duration - static_cast<float>(_s.Time->Timestamp() - started->second);
    if (left > 0.0f) {
        SpeedUp(GetSpeedUpPrice(left), recipe);
        return;
    }
    _s.Shop->Give(level->Result);
    timestamps.erase(recipe.Id);
    for (const Price& result : level->Result)
        GameExtensions::Increment(*_s.Statistics, result.Id, "Produced", result.Quantity);
    GameExtensions::Increment(*_s.Statistics, recipe.Id, "Recipe", 1.0);
    GameExtensions::Increment(*_s.Statistics, _s.Game->Get<StructureId>(p.Structure.Value()), "Used", 1.0);
    RedrawActive();
}

void ManufactureModel::SpeedUp(double quantity, const ManufactureRecipe& recipe) {
    using Data = std::pair<Price, ItemId>;
    const Price price{ItemId::Create("Currency", "Crystal"), quantity};
    _s.Shop->Purchase<Data>(
        std::span<const Price>(&price, 1), Data{price, recipe.Id},
        [this](const Data& data, EPurchaseState state, Bag bag) { OnSpeedUpPurchase(data, state, std::move(bag)); });
}

void ManufactureModel::OnCompletePurchase(const ItemId& recipeId, EPurchaseState state, Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        CantPurchase(std::move(bag));
        return;
    }
    Timestamps()[recipeId] = _s.Time->Timestamp();
    // A recipe under one whole second gets no reminder: it is done before one could be shown.
    if (_s.Notifications) {
        try {
            _s.Notifications->SendManufacture();
        } catch (const std::logic_error& e) {
            Platform::Log::Warning(std::string("No production reminder: ") + e.what());
        }
    }
    RedrawActive();
}

void ManufactureModel::OnSpeedUpPurchase(const std::pair<Price, ItemId>& product, EPurchaseState state, Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        CantPurchase(std::move(bag));
        return;
    }
    Timestamps()[product.second] = 0.0;
    // The production is done now: its reminder would come late.
    if (_s.Reminders) _s.Reminders->RemoveAll(Ecs::Notifications::ENotificationGroup::Manufacture);
    RedrawActive();
}

void ManufactureModel::CantPurchase(Bag bag) {
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    _s.Input->Add(request, std::move(bag));
}

}  // namespace Ui::ManufactureWindow
