/*
 * Shows the recipes of one structure as a pooled list and lets the player start, speed up and
 * collect productions. Opening the panel hands the structure to the model, whose Refresh turns
 * recipes, level and stored start times into records and then fires Redraw or RedrawActive. The
 * panel's handlers recount the currencies and update the list. A row counts down by itself between
 * refreshes and reports a press only as its recipe index; the model then decides from the start
 * times what the press means. Structure and CurrentManufacture must be set before a refresh.
 */
#include "ui/windows/ManufactureWindow.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/player/Structures.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/ViewFields.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::ManufactureWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Extensions::StringExtensions;
using Tolvar::Localization::LocalizationId;

namespace {
// The words are copied into strings because Create takes a span of strings; the list needs to live
// only until that call returns.
LocalizationId Key(std::initializer_list<std::string_view> words) {
    std::vector<std::string> list(words.begin(), words.end());
    return LocalizationId::Create(std::span<const std::string>(list));
}
// Productions with less than this left count as finished.
constexpr float FinishedBelow = 0.1f;
}  // namespace

// Duration is the time that was left at Timestamp, not the recipe's full length. With Duration 30
// taken at 100, a call at 112 gives 18, and from 130 on it gives 0.
float ManufactureRecipeRecord::GetCurrent(double now) const {
    return std::max(Duration - static_cast<float>(now - Timestamp), 0.0f);
}

ManufacturePresenter::ManufacturePresenter() {
    std::vector<ManufactureRecipeRecord> records;
    records.reserve(32);
    Recipes.SetValue(std::move(records));
    // Records point at this map, so it is cleared and refilled in place and not replaced by
    // another one.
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
    // A plain map and not a property, so it is emptied here instead of disposed.
    Currency.clear();
}

// The four ids fix which currencies the top row shows and in what order; RedrawCurrency walks them
// as listed.
ManufactureModel::ManufactureModel(Services services)
    : _s(std::move(services)),
      _currencies{ItemId::Create("Resource", "Wood", "Block"), ItemId::Create("Resource", "Stone", "Block"),
                  ItemId::Create("Currency", "Crystal"), ItemId::Create("Resource", "Diamond")} {
    // The callback is bound to this object's address, so the model must not be copied or moved
    // while the subscription lasts.
    _clicked = _s.Presenter->OnClicked.Subscribe(
        Tolvar::Quendle::Callback<void(const int&)>::Bind<&ManufactureModel::OnSelected>(this));
}

// One crystal for each started 20 seconds and at least one: 45 seconds give 2.25 and so 3, exactly
// 20 give 1, and 0 still gives 1.
double ManufactureModel::GetSpeedUpPrice(double duration) { return std::max(std::ceil(duration / 20.0), 1.0); }

std::string ManufactureModel::Text(const LocalizationId& id) const {
    return _s.Localization ? _s.Localization->Get(id) : std::string();
}

void ManufactureModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

// Start times by recipe for the structure now open. No entry means not started; an entry means
// running, or finished and not yet collected. The result refers to the component itself, so
// writing to it changes the game state. It is fetched anew in each method because the open
// structure may be another one by then.
std::map<ItemId, double>& ManufactureModel::Timestamps() const {
    return _s.Game->Get<RecipeTimestamps>(_s.Presenter->Structure.Value()).Dictionary();
}

// Structure is set first because Refresh and the redraw handlers find the level, the start times
// and the currencies through it. CurrentManufacture holds a pointer to the database entry and not
// a copy.
void ManufactureModel::Open(Entity structure) {
    ManufacturePresenter& p = *_s.Presenter;
    p.Structure.SetValue(structure);
    p.Header.SetValue(GameExtensions::Localization(_s.Game->Get<StructureId>(structure)));
    p.CurrentManufacture.SetValue(&_s.Database->GetManufacture(_s.Game->Get<ManufactureId>(structure)));
    RedrawFull();
}

// The records are rebuilt before the event fires, since the handlers read them. This variant also
// redraws the header and refreshes the whole list.
void ManufactureModel::RedrawFull() {
    Refresh();
    _s.Presenter->Redraw.Fire();
}

// Used after a start, a speed-up or a collection, where the set of recipes stays the same. It
// leaves the header out and has the list update only its active elements.
void ManufactureModel::RedrawActive() {
    Refresh();
    _s.Presenter->RedrawActive.Fire();
}

// Builds one record for each recipe of the current manufacture and publishes them together at the
// end. The records are snapshots: later changes to level, stock or start times show after the next
// refresh.
void ManufactureModel::Refresh() {
    ManufacturePresenter& p = *_s.Presenter;
    std::vector<ManufactureRecipeRecord> records = p.Recipes.Value();
    records.clear();
    const Entity structure = p.Structure.Value();
    const int level = _s.Game->Get<ManufactureLevel>(structure).Value;
    const auto& timestamps = Timestamps();
    // The clock is read once, so the times of all records belong to the same moment.
    const double now = _s.Time->Timestamp();
    const std::string requireLevel = Text(Key({"Window", "Manufacture", "RequireLevel"}));
    const auto& recipes = p.CurrentManufacture.Value()->Recipes;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const ManufactureRecipe& recipe = recipes[i];
        const ManufactureRecipeLevel* applies = nullptr;
        // `applies` must be set even when the result is false, because a blocked recipe's record
        // still takes its ingredients, duration and required level from it.
        const bool hasLevel = recipe.TryGetForLevel(level, applies);
        ManufactureRecipeRecord record;
        // The record's place in the list equals the recipe's place in the database entry.
        // OnSelected depends on this when it looks a recipe up by the index a row sends.
        record.Index = static_cast<int>(i);
        record.Recipe = *applies;
        float left = applies->Duration;
        if (!hasLevel) {
            record.State = ERecipeState::Blocked;
        } else if (const auto started = timestamps.find(recipe.Id); started != timestamps.end()) {
            // The subtraction is done in double and only its result becomes a float, which could
            // not hold a large timestamp to the second. A 60 second recipe started at 100 has 30
            // left at 130, and at 200 the clamp gives 0, which counts as finished.
            left = std::max(applies->Duration - static_cast<float>(now - started->second), 0.0f);
            record.State = left < FinishedBelow ? ERecipeState::Finished : ERecipeState::InProgress;
        } else {
            record.State = ERecipeState::NotStarted;
        }
        record.Currency = &p.Currency;
        // Time left and moment of reading are stored as a pair, so that GetCurrent can work out
        // the later time left. For a recipe that is not running this is its full duration.
        record.Duration = left;
        record.Timestamp = now;
        record.SpeedUpPrice = GetSpeedUpPrice(left);
        // New means without a "Recipe" statistic. OnSelected raises that statistic when a result
        // is collected, so merely starting a recipe does not end its being new.
        record.IsNew = !_s.Statistics->Has(GameExtensions::Create(recipe.Id, "Recipe"));
        record.HasEnoughResources = _s.Shop->HasEnoughCurrency(applies->Requirements);
        // The stored level counts from zero and the text from one, so a RequiredLevel of 4 is
        // shown as 5. Recipes that are open get an empty label.
        record.BlockedLabel =
            hasLevel ? "" : StringExtensions::FormatFrom(requireLevel, {std::to_string(applies->RequiredLevel + 1)});
        records.push_back(std::move(record));
    }
    p.Recipes.SetValue(std::move(records));
}

// Prepares what the rows need for their held amounts and must run before they are drawn. Without
// the upgrade service HasUpgrade is simply false.
void ManufactureModel::CalculateCurrency() {
    ManufacturePresenter& p = *_s.Presenter;
    p.HasUpgrade.SetValue(_s.Upgrade && _s.Upgrade->IsAvailableAndAffordable(p.Structure.Value()));
    // This scratch list gathers each required item once, unlike `_currencies` with its fixed four.
    // Recipes needing wood and stone, and wood alone, lead to two counts and not three.
    _currency.clear();
    for (const ManufactureRecipeRecord& record : p.Recipes.Value())
        for (const Price& price : record.Recipe.Requirements)
            if (std::find(_currency.begin(), _currency.end(), price.Id) == _currency.end())
                _currency.push_back(price.Id);
    // The whole storage is counted, not only its first cell of an item: the row shows what the player holds.
    p.Currency.clear();
    for (const ItemId& id : _currency) p.Currency[id] = _s.Shop->Count(id);
}

// An item the player does not hold stays in the row with a count of 0, so the row keeps its length
// and order.
void ManufactureModel::RedrawCurrency() {
    std::vector<Price> list = _s.Presenter->Currencies.Value();
    list.clear();
    for (const ItemId& id : _currencies) list.push_back({id, static_cast<double>(_s.Shop->Count(id))});
    _s.Presenter->Currencies.SetValue(std::move(list));
}

// Level counts from zero, so the last of five levels is 4: level 3 gives 4 >= 5, false, and level
// 4 gives 5 >= 5, true. The panel hides the upgrade button on true.
void ManufactureModel::RedrawHeader() {
    const Entity structure = _s.Presenter->Structure.Value();
    const Structure& record = _s.Database->GetStructure(_s.Game->Get<StructureId>(structure));
    _s.Presenter->MaxLevel.SetValue(_s.Game->Get<Level>(structure).Value + 1 >= static_cast<int>(record.Levels.size()));
}

void ManufactureModel::OnAfterShow() { WindowPanels::ShowAdvertisement(_s.Ads.get(), _s.Premium); }

std::unique_ptr<ManufactureScrollRectMediator> ManufactureModel::GetMediator(
    ManufactureDrawerBehaviourFactory factory) {
    return std::make_unique<ManufactureScrollRectMediator>(std::move(factory), _s.Presenter);
}

void ManufactureModel::OnClose() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

// Besides the upgrade button, a press on a blocked recipe ends here. The popup finds its subject
// on the request entity, which lives in the input world; the structure belongs to the game world
// and so travels as a reference.
void ManufactureModel::OnUpgrade() {
    Click();
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "UpgradeStructure");
    _s.Input->Add(request, _s.Presenter->CurrentManufacture.Value()->Id);
    _s.Input->Add(request, _s.Game->Reference(_s.Presenter->Structure.Value()));
}

// Works out the recipe's state anew and does not rely on the row that was pressed. A blocked
// recipe leads to the upgrade, one without a start time to a purchase, a running one to a speed-up
// and a finished one to its result.
void ManufactureModel::OnSelected(const int& index) {
    ManufacturePresenter& p = *_s.Presenter;
    const ManufactureRecipe& recipe = p.CurrentManufacture.Value()->Recipes.at(static_cast<std::size_t>(index));
    const ManufactureRecipeLevel* level = nullptr;
    if (!recipe.TryGetForLevel(_s.Game->Get<ManufactureLevel>(p.Structure.Value()).Value, level)) {
        // OnUpgrade plays the click itself, so this branch returns before the Click below;
        // otherwise the sound would be asked for twice.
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
        // The purchase callback sends the reminder prepared here, so this has to come before
        // Purchase. The cast cuts to whole seconds: 90.5 becomes 90.
        if (_s.Notifications) _s.Notifications->PrepareManufacture(static_cast<int>(level->Duration));
        // The start time is not written here but in the callback, so a recipe that could not be
        // paid for does not begin.
        _s.Shop->Purchase<ItemId>(
            level->Requirements, recipe.Id,
            [this](const ItemId& id, EPurchaseState state, Bag bag) { OnCompletePurchase(id, state, std::move(bag)); });
        return;
    }
    const float left = level->Duration - static_cast<float>(_s.Time->Timestamp() - started->second);
    if (left > 0.0f) {
        // The price follows the time left at the press: with 50 seconds to go it is 3 crystals.
        SpeedUp(GetSpeedUpPrice(left), recipe);
        return;
    }
    _s.Shop->Give(level->Result);
    // Removing the start time makes the recipe startable again. It must happen before
    // RedrawActive, or the new record would still say finished.
    timestamps.erase(recipe.Id);
    // Each produced item is counted by its quantity, while the recipe and the structure count one
    // for every collection.
    for (const Price& result : level->Result)
        GameExtensions::Increment(*_s.Statistics, result.Id, "Produced", result.Quantity);
    GameExtensions::Increment(*_s.Statistics, recipe.Id, "Recipe", 1.0);
    GameExtensions::Increment(*_s.Statistics, _s.Game->Get<StructureId>(p.Structure.Value()), "Used", 1.0);
    RedrawActive();
}

// Sending and removing a reminder must use the same tag. The structure is part of it, so one
// recipe under two structure ids gives two different tags.
std::string ManufactureModel::ReminderTag(const ItemId& recipe) const {
    return StructureOf().ToString() + "/" + recipe.ToString();
}

// The price and the recipe id travel together as the product, because the callback needs both. The
// span covers a single local price and is valid only during the call.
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
    // From here on the recipe counts as running, so this comes before the redraw that builds the
    // new records.
    Timestamps()[recipeId] = _s.Time->Timestamp();
    // A recipe under one whole second gets no reminder: it is done before one could be shown.
    if (_s.Notifications) {
        // The ingredients are paid and the start time is stored by now. A logic error from the
        // reminder is therefore only logged, so that the redraw and the analytics below still run.
        try {
            _s.Notifications->SendManufacture(ReminderTag(recipeId));
        } catch (const std::logic_error& e) {
            Platform::Log::Warning(std::string("No production reminder: ") + e.what());
        }
    }
    RedrawActive();
    if (_s.Progress) _s.Progress->PlayerCraft(StructureOf(), recipeId, 1);
}

void ManufactureModel::OnSpeedUpPurchase(const std::pair<Price, ItemId>& product, EPurchaseState state, Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        CantPurchase(std::move(bag));
        return;
    }
    // A start time of zero lies so far back that nothing is left: with a duration of 600 and a
    // clock at 1000000 the difference is clamped to 0. The entry stays in place, so the player
    // still has to collect the result.
    Timestamps()[product.second] = 0.0;
    // The production is done now: its reminder would come late. The other productions keep theirs.
    if (_s.Reminders)
        _s.Reminders->RemoveTagged(Ecs::Notifications::ENotificationGroup::Manufacture, ReminderTag(product.second));
    // The cast loses nothing here, as GetSpeedUpPrice has already rounded the price up to a whole
    // number.
    if (_s.Balance)
        _s.Balance->CraftBoost(fmt::format("{0}", StructureOf().ToString()),
                               fmt::format("{0}", product.second.ToString()),
                               static_cast<std::int32_t>(product.first.Quantity));
    RedrawActive();
}

StructureId ManufactureModel::StructureOf() const { return _s.Game->Get<StructureId>(_s.Presenter->Structure.Value()); }

// The bag from the failed purchase moves onto the popup's request entity. Without an input world
// there is no popup and the bag is dropped.
void ManufactureModel::CantPurchase(Bag bag) {
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    _s.Input->Add(request, std::move(bag));
}

}  // namespace Ui::ManufactureWindow

// ---- the rows' texts

namespace Ui::ManufactureWindow {

// A missing localization or a missing entry leads to the item's id as text, so a row does not end
// up with an empty name.
std::string RecipeTexts::Lookup(const LocalizationId& id, const ItemId& fallback) const {
    std::string text;
    if (_localization && _localization->TryGet(id, text)) return text;
    return fallback.ToString();
}

// Looks both texts up on first use and keeps them, fallbacks included, until Clear. The returned
// reference points into the cache and must not be held beyond that.
const std::pair<std::string, std::string>& RecipeTexts::Of(const ItemId& item) {
    auto it = _items.find(item);
    if (it == _items.end())
        it = _items
                 .emplace(item, std::make_pair(Lookup(GameExtensions::Localization(item, "Name"), item),
                                               Lookup(GameExtensions::Localization(item, "Description"), item)))
                 .first;
    return it->second;
}

const std::string& RecipeTexts::Caption(ECaption caption) {
    auto& cached = _captions[static_cast<std::size_t>(caption)];
    if (!cached) {
        // The array is indexed with ECaption, so its words must stand in the order of the enum's
        // values; a new caption needs its word at the matching place.
        static const std::array<const char*, 4> words{"SpeedUp", "Ingredients", "Create", "Take"};
        const LocalizationId id = Key({"Window", "Manufacture", words[static_cast<std::size_t>(caption)]});
        // Without a localization the key itself is shown.
        cached = _localization ? _localization->Get(id) : id.ToString();
    }
    return *cached;
}

// The caches hold translated text, so they would keep showing the old language if they were not
// emptied.
void RecipeTexts::Clear() {
    _items.clear();
    for (auto& caption : _captions) caption.reset();
}

// ---- row view

namespace {

using Platform::Ui::Label;
using Tolvar::Text::StringFast;

// The text is set only when it differs, so redrawing an unchanged row leaves its labels alone.
void WriteText(const Platform::Weak<Label>& label, std::string_view text) {
    if (Label* l = label.Get(); l != nullptr && l->GetText() != text) l->SetText(text);
}

void WriteBuilder(const Platform::Weak<Label>& label, StringFast& builder) {
    int length = 0;
    // The characters are taken out even when the label is gone, so the shared builder is emptied
    // either way.
    const std::span<char> chars = builder.ToCharArrayAndClear(length);
    if (Label* l = label.Get()) l->SetCharArray(chars.data(), length);
}

template <class T>
void Show(const Platform::Weak<T>& component, bool active) {
    if (T* c = component.Get()) c->GetGameObject().SetActive(active);
}

}  // namespace

const Ecs::Game::IIconsDatabase* ManufactureDrawerBehaviour::Icons() const {
    return Ui::Common::AuthoredIcons::Find(_icons);
}

// The row is filled before it is made visible, so a reused row does not appear with its former
// recipe.
void ManufactureDrawerBehaviour::Activate(const ManufactureRecipeRecord& record) {
    FillRegular(record);
    if (auto* body = _regularContainer.Get()) body->SetActive(true);
    GetGameObject().SetActive(true);
}

// Copies what the row needs later, such as index, state and time left, so that Update and
// OnClicked work without the record.
void ManufactureDrawerBehaviour::FillRegular(const ManufactureRecipeRecord& record) {
    _hasEnoughResources = record.HasEnoughResources;
    // No time of zero or more rounds up to -1, so the next timer redraw sees a change.
    _countdownInt = -1;
    _index = record.Index;
    _state = record.State;
    if (record.State == ERecipeState::InProgress) {
        const auto& clock = Ecs::Game::GameDependencies::Time();
        // A row can scroll into view long after the record was made, so the time since then is
        // taken off: 30 seconds recorded at 100 become 18 at 112. Without a clock the record's own
        // timestamp is used, which leaves its duration unchanged.
        _countdown = record.GetCurrent(clock ? clock->Timestamp() : record.Timestamp);
    } else {
        _countdown = record.Duration;
    }
    _speedUpPriceValue = record.SpeedUpPrice;
    WriteText(_blockedLabel, record.BlockedLabel);
    // Name and description are those of the first result; a recipe with no result leaves both
    // labels as they are.
    if (_texts && !record.Recipe.Result.empty()) {
        const auto& [name, description] = _texts->Of(record.Recipe.Result.front().Id);
        WriteText(_recipeName, name);
        WriteText(_recipeDescription, description);
    }
    FillDemand(record.Recipe.Requirements, record.Currency);
    FillResult(record.Recipe.Result);
    if (_texts) {
        WriteText(_speedUpLabel, _texts->Caption(RecipeTexts::ECaption::SpeedUp));
        WriteText(_ingredientsLabel, _texts->Caption(RecipeTexts::ECaption::Ingredients));
    }
    // Comes last because it reads the countdown, the price and the resource flag stored above.
    Fill(record.State, record.IsNew);
}

// The number of slots is fixed by the view. With four slots and two prices the last two are
// hidden, which matters when the row showed a longer recipe before; prices beyond the last slot
// are not drawn.
void ManufactureDrawerBehaviour::FillDemand(const std::vector<Price>& prices,
                                            const std::unordered_map<ItemId, double>* currency) {
    const Ecs::Game::IIconsDatabase* icons = Icons();
    for (std::size_t i = 0; i < _price.size(); ++i) {
        Ui::Common::PriceDrawerBehaviour* slot = _price[i].Get();
        if (slot == nullptr) continue;
        if (i >= prices.size()) {
            slot->GetGameObject().SetActive(false);
            continue;
        }
        if (icons) slot->SetIcon(*icons, Convert<IconId>(prices[i].Id));
        // An item missing from the map, or no map at all, counts as 0 held.
        double held = 0.0;
        if (currency)
            if (const auto it = currency->find(prices[i].Id); it != currency->end()) held = it->second;
        StringFast& builder = StringFast::Shared();
        builder.Clear();
        Ui::Common::AppendHeldOfNeeded(builder, held, prices[i].Quantity);
        slot->SetText(builder);
    }
}

// Works slot by slot as FillDemand does, but writes the plain quantity because there is nothing
// held to compare with.
void ManufactureDrawerBehaviour::FillResult(const std::vector<Price>& prices) {
    const Ecs::Game::IIconsDatabase* icons = Icons();
    for (std::size_t i = 0; i < _result.size(); ++i) {
        Ui::Common::PriceDrawerBehaviour* slot = _result[i].Get();
        if (slot == nullptr) continue;
        if (i >= prices.size()) {
            slot->GetGameObject().SetActive(false);
            continue;
        }
        if (icons) slot->SetIcon(*icons, Convert<IconId>(prices[i].Id));
        StringFast& builder = StringFast::Shared();
        builder.Clear();
        builder.Price(prices[i].Quantity);
        slot->SetText(builder);
    }
}

// Rows are reused and change state in place, so each case sets both what it shows and what it
// hides. A part left out would keep the look of the previous recipe or state. `isNew` matters only
// for a recipe not yet started.
void ManufactureDrawerBehaviour::Fill(ERecipeState state, bool isNew) {
    using ECaption = RecipeTexts::ECaption;
    auto caption = [this](ECaption which) {
        if (_texts) WriteText(_craftLabel, _texts->Caption(which));
    };
    switch (state) {
        case ERecipeState::NotStarted:
            caption(ECaption::Create);
            SetCraftSprite(_craftButtonSprite);
            // Must follow SetCraftSprite, which makes the button pressable again; in the other
            // order a recipe without enough resources could be pressed.
            SetCraftInteractable(_hasEnoughResources);
            Show(_speedUp, false);
            Show(_blocked, false);
            if (isNew)
                SetExclamation(0);
            else
                Show(_exclamation, false);
            RedrawTimer(true);
            Show(_duration, true);
            return;
        case ERecipeState::InProgress:
            Show(_craft, false);
            Show(_speedUp, true);
            if (_speedUpPrice) {
                StringFast& builder = StringFast::Shared();
                builder.Clear();
                builder.Price(_speedUpPriceValue);
                WriteBuilder(_speedUpPrice, builder);
            }
            Show(_blocked, false);
            Show(_exclamation, false);
            RedrawTimer(true);
            Show(_duration, true);
            return;
        case ERecipeState::Finished:
            caption(ECaption::Take);
            SetCraftSprite(_completeButtonSprite);
            Show(_speedUp, false);
            Show(_blocked, false);
            // The argument is a position in `_exclamationTypes`: 0 marks a new recipe, 1 a
            // finished one.
            SetExclamation(1);
            WriteText(_duration, "");
            Show(_duration, false);
            return;
        case ERecipeState::Blocked:
            caption(ECaption::Create);
            Show(_craft, true);
            SetCraftInteractable(false);
            Show(_speedUp, false);
            Show(_blocked, true);
            Show(_exclamation, false);
            RedrawTimer(true);
            Show(_duration, true);
            return;
    }
    // Reached only with a value outside the four states, as every case above returns.
    throw Platform::ArgumentOutOfRangeException("state", std::to_string(static_cast<int>(state)));
}

void ManufactureDrawerBehaviour::SetCraftSprite(const std::string& sprite) {
    // The sprite is stored first because SetCraftInteractable picks the picture from this field.
    _craftSprite = sprite;
    SetCraftInteractable(true);
    Show(_craft, true);
}

// The button shows the disabled sprite while it cannot be pressed, as its sprite states would.
void ManufactureDrawerBehaviour::SetCraftInteractable(bool interactable) {
    Platform::Ui::Button* button = _craft.Get();
    if (button == nullptr) return;
    button->SetInteractable(interactable);
    auto* image = dynamic_cast<Platform::Ui::Image*>(button->targetGraphic.Get());
    if (image == nullptr) return;
    // The whole `||` is the condition: the normal sprite is used when the button can be pressed or
    // when no disabled sprite was authored.
    const std::string& sprite = interactable || _disabledButtonSprite.empty() ? _craftSprite : _disabledButtonSprite;
    if (!sprite.empty() && image->GetSprite() != sprite) image->SetSprite(sprite);
}

void ManufactureDrawerBehaviour::SetExclamation(std::size_t type) {
    Platform::Ui::Image* image = _exclamation.Get();
    if (image == nullptr) return;
    // The authored texts are parsed on first use and kept. Only the sizes are compared, so a
    // changed list of the same length would not be parsed again.
    if (_exclamationIds.size() != _exclamationTypes.size()) {
        _exclamationIds.clear();
        for (const std::string& text : _exclamationTypes) _exclamationIds.push_back(IconId::Parse(text));
    }
    const Ecs::Game::IIconsDatabase* icons = Icons();
    // Without a database, or with a type past the list's end, the mark keeps its present picture
    // and is still shown.
    if (icons && type < _exclamationIds.size()) {
        const std::string& sprite = icons->GetIcon(_exclamationIds[type]).Image;
        if (image->GetSprite() != sprite) image->SetSprite(sprite);
    }
    image->GetGameObject().SetActive(true);
}

bool ManufactureDrawerBehaviour::RedrawTimer(bool force) {
    // Rounding up keeps 1 on display until the time has fully run out: 12.3 shows as 13 and 0.2 as
    // 1. The result is true when a new second was due or the call was forced, so Update does no
    // label work in the frames between.
    const int t = static_cast<int>(std::ceil(_countdown));
    if (!force && t == _countdownInt) return false;
    _countdownInt = t;
    Label* label = _duration.Get();
    if (label == nullptr) return true;
    int length = 0;
    const std::span<char> text =
        Tolvar::DateAndTime::TimeFormatExtensions::AsTime(t, Tolvar::DateAndTime::ETimeFormat::Smart, length);
    // Under a minute only the number of seconds shows.
    if (t < 60 && length > 0) --length;
    label->SetCharArray(text.data(), length);
    return true;
}

void ManufactureDrawerBehaviour::Update() {
    if (_state != ERecipeState::InProgress) return;
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    // Without a player loop the countdown stands still.
    _countdown -= loop ? loop->Time().DeltaTime : 0.0f;
    if (_countdown > 0.0f) {
        if (RedrawTimer(false)) Show(_duration, true);
        return;
    }
    // The state is set before the row is redrawn, so the next Update returns at once. This changes
    // only the row: the start time stays stored, and the model finds out for itself on the press
    // that the production is over.
    _state = ERecipeState::Finished;
    Fill(ERecipeState::Finished, false);
}

// All three buttons report the same index, as the model decides what a press means. The event is
// kept by pointer and must outlive the subscription.
void ManufactureDrawerBehaviour::Subscribe(Tolvar::Quendle::EventProperty<int>& onClick) {
    _onClick = &onClick;
    for (const auto* button : {&_craft, &_speedUp, &_blocked})
        if (auto* b = button->Get()) b->onClick.AddListener([this] { OnClicked(); });
}

void ManufactureDrawerBehaviour::Unsubscribe() {
    // Removes every listener of these buttons, not only the ones Subscribe added.
    for (const auto* button : {&_craft, &_speedUp, &_blocked})
        if (auto* b = button->Get()) b->onClick.RemoveAllListeners();
    _onClick = nullptr;
}

void ManufactureDrawerBehaviour::OnClicked() {
    // The index is the one from the last fill, so a row redrawn for another recipe reports that
    // recipe without a new subscription.
    if (_onClick) _onClick->Fire(_index);
}

// Each authored reference has to be listed here, or a cloned row would go on writing to the
// widgets of the row it was copied from. A new reference field needs its entry as well.
void ManufactureDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    using Platform::RemapReference;
    for (auto* label : {&_duration, &_recipeName, &_recipeDescription, &_ingredientsLabel, &_speedUpPrice, &_craftLabel,
                        &_speedUpLabel, &_blockedLabel})
        RemapReference(*label, map);
    for (auto* button : {&_craft, &_speedUp, &_blocked}) RemapReference(*button, map);
    for (auto& slot : _price) RemapReference(slot, map);
    for (auto& slot : _result) RemapReference(slot, map);
    RemapReference(_exclamation, map);
    RemapReference(_regularContainer, map);
}

// ---- list mediator

using Drawer = Tolvar::PooledScrollList::IElementDrawer<ManufactureRecipeRecord>;

Drawer* ManufactureScrollRectMediator::GetElement(int index) {
    ManufactureDrawerBehaviour* row = _rewardsPool.Take();
    if (row == nullptr) row = &_factory.Create();
    row->Activate(_presenter->Recipes.Value().at(static_cast<std::size_t>(index)));
    row->SetParent(_factory.Parent.Require(), index);
    // Done on every hand-out, since ReturnElement unsubscribes the row.
    row->Subscribe(_presenter->OnClicked);
    return row;
}

void ManufactureScrollRectMediator::ReturnElement(int, Drawer* drawer) {
    auto* row = static_cast<ManufactureDrawerBehaviour*>(drawer);
    row->SetParent(_factory.NullParent.Require(), 0);
    row->Deactivate();
    // Without this a reused row would carry its listeners twice, and one press would be reported
    // two times: the first could start a production and the second ask to speed it up.
    row->Unsubscribe();
    _rewardsPool.Park(row);
}

// The row stays subscribed and in its place here; only its content and index change.
void ManufactureScrollRectMediator::RedrawElement(Drawer& drawer, int index) {
    static_cast<ManufactureDrawerBehaviour&>(drawer).Activate(
        _presenter->Recipes.Value().at(static_cast<std::size_t>(index)));
}

// ---- panel

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowEvent;

ManufacturePanel::ManufacturePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                   std::shared_ptr<ManufactureModel> model,
                                   std::shared_ptr<ManufacturePresenter> presenter,
                                   std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                   std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Manufacture", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _texts(std::make_shared<RecipeTexts>(std::move(localization))) {}

void ManufacturePanel::Bindings() {
    ManufacturePresenter& p = *_presenter;
    auto bind = [this](auto& property, auto callback) { Hold(property.Subscribe(callback)); };
    using Self = ManufacturePanel;
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnCalculateCurrency>(this));
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnRedrawCurrencyCounts>(this));
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnRedrawHeader>(this));
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnFullRefresh>(this));
    bind(p.RedrawActive, Callback<void()>::Bind<&Self::OnCalculateCurrency>(this));
    // In both groups the count comes before the list update, because the rows read the held
    // amounts from the map that OnCalculateCurrency refills.
    bind(p.RedrawActive, Callback<void()>::Bind<&Self::OnRedrawCurrencyCounts>(this));
    bind(p.RedrawActive, Callback<void()>::Bind<&Self::OnUpdateActive>(this));
    bind(p.Header, Callback<void(const LocalizationId&)>::Bind<&Self::OnHeader>(this));
    bind(p.HasUpgrade, Callback<void(const bool&)>::Bind<&Self::OnHasUpgrade>(this));
    bind(p.Currencies, Callback<void(const std::vector<Price>&)>::Bind<&Self::OnRedrawCurrency>(this));
    bind(p.MaxLevel, Callback<void(const bool&)>::Bind<&Self::OnMaxLevel>(this));
}

void ManufacturePanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    const Ecs::Entity elements = WindowPanels::Child(*this, "Elements");
    _list = Ecs::Quendle::QuendleResources::GetBehaviour<ManufacturePooledScrollRectBehaviour>(elements);
    if (_list == nullptr)
        throw std::logic_error("The manufacture's child 'Elements' has no ManufacturePooledScrollRectBehaviour.");
    // The row factory shares the panel's text cache, so the Clear in Open reaches every row.
    _mediator = _model->GetMediator(ManufactureDrawerBehaviourFactory(elements, _texts));
    _list->Initialize(*_mediator);
    // Redraw is not bound yet at this point, so the list is told directly to show the records it
    // can already find.
    _list->FullRefresh();
    Bindings();
}

void ManufacturePanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    Hold(bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&ManufacturePanel::OnBack>(this)));
    Hold(bus.Subscribe(EWindowEvent::OnAfterShow, Callback<void()>::Bind<&ManufacturePanel::OnAfterShow>(this)));
}

// The texts are cleared before the model opens, because opening fires Redraw and the rows then
// look their texts up again. The request must carry a reference to the structure.
void ManufacturePanel::Open(const Ecs::Entity& request) {
    // The language may have changed since the last showing.
    _texts->Clear();
    Ecs::World& input = *Ecs::World::Get(request.WorldId);
    _model->Open(input.Get<Ecs::EntityReference>(request).Entity);
    _request = request;
}

void ManufacturePanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
    WindowPanels::Bind(*this, "Upgrade", [m = _model.get()] { m->OnUpgrade(); });
}

void ManufacturePanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
    WindowPanels::Unbind(*this, "Upgrade");
}

void ManufacturePanel::OnShowing() { _model->OnShow(); }

void ManufacturePanel::OnFullRefresh() {
    if (_list) _list->FullRefresh();
}

void ManufacturePanel::OnUpdateActive() {
    if (_list) _list->UpdateActiveElements();
}

void ManufacturePanel::OnHeader(const LocalizationId& header) {
    const Ecs::Entity widget = WindowPanels::Child(*this, "Header");
    // Replacing the component changes only the data; the Refresh after it makes the widget take
    // the new header over.
    Ecs::ArchExtensions::Replace(widget, header);
    Ecs::Quendle::QuendleResources::Refresh(widget);
}

void ManufacturePanel::OnHasUpgrade(const bool& isAvailable) {
    WindowPanels::SetChildActive(*this, "HasUpgrade", isAvailable);
}

void ManufacturePanel::OnRedrawCurrency(const std::vector<Price>& price) {
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Currency"))
        drawer->Initialize(std::span<const Price>(price));
}

void ManufacturePanel::OnMaxLevel(const bool& maxLevel) { WindowPanels::SetChildActive(*this, "Upgrade", !maxLevel); }

// ---- composition

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // Model and panel must get the same presenter: one writes the records and fires the events,
    // the other listens and draws.
    builder.Register<ManufacturePresenter>().AsSelf();
    Ext::RegisterPanel<ManufacturePanel, ManufactureModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<ManufacturePanel>> loader, Resolver& r) {
            return std::make_shared<ManufacturePanel>(loader, r.Resolve<ManufactureModel>(),
                                                      r.Resolve<ManufacturePresenter>(),
                                                      r.Owner().TryResolve<Tolvar::Localization::ILocalization>(),
                                                      r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            ManufactureModel::Services s;
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            s.Presenter = r.Resolve<ManufacturePresenter>();
            s.Database = r.Resolve<GameDatabase>();
            s.Shop = r.Resolve<InventoryShop>();
            s.Time = r.Resolve<Tolvar::ITime>();
            // Plain pointers into the contexts, which the model does not own, so both contexts
            // must outlive it.
            s.Input = &r.Resolve<Ecs::Input::InputContext>()->World;
            s.Game = &r.Resolve<Ecs::Game::GameContext>()->World;
            s.Statistics = r.Resolve<Tolvar::Statistics::IStatistics>();
            s.Upgrade = r.Resolve<UpgradeStructureWindow::UpgradeStructure>();
            // From here on the services are optional except for none being assumed present:
            // TryResolve may leave them null, and the model tests for that before using them.
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.Notifications = r.Owner().TryResolve<Ecs::Notifications::Notifications>();
            s.Reminders = r.Owner().TryResolve<Ecs::Notifications::IGameNotifications>();
            s.Ads = r.Owner().TryResolve<Tolvar::Advertising::IAds>();
            s.Localization = r.Owner().TryResolve<Tolvar::Localization::ILocalization>();
            s.Premium = r.Owner().TryResolve<Ui::PremiumProvider>();
            s.Progress = r.Owner().TryResolve<Ecs::Game::Analytics::IProgressAnalytics>();
            s.Balance = r.Owner().TryResolve<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>();
            return std::make_shared<ManufactureModel>(std::move(s));
        });
    Ext::RegisterWindow<ManufactureWindow>(builder, "Manufacture");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    using namespace Ui::ViewFields;
    namespace Fields = Platform::Fields;
    registry.Register<ManufactureDrawerBehaviour>(
        "ManufactureDrawerBehaviour",
        [](ManufactureDrawerBehaviour& row, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadReference(f, "duration", row._duration, ctx);
            ReadReference(f, "recipeName", row._recipeName, ctx);
            ReadReference(f, "recipeDescription", row._recipeDescription, ctx);
            ReadReference(f, "ingredientsLabel", row._ingredientsLabel, ctx);
            ReadReference(f, "speedUpPrice", row._speedUpPrice, ctx);
            ReadReference(f, "craftLabel", row._craftLabel, ctx);
            ReadReference(f, "speedUpLabel", row._speedUpLabel, ctx);
            ReadReference(f, "blockedLabel", row._blockedLabel, ctx);
            ReadReference(f, "craft", row._craft, ctx);
            ReadReference(f, "speedUp", row._speedUp, ctx);
            ReadReference(f, "blocked", row._blocked, ctx);
            ReadReferences(f, "price", row._price, ctx);
            ReadReferences(f, "result", row._result, ctx);
            ReadReference(f, "exclamation", row._exclamation, ctx);
            row._icons = Fields::GetString(f, "icons", row._icons, ctx);
            // The field may be absent, but when present it needs exactly two ids, because Fill
            // asks for positions 0 and 1.
            if (auto it = f.find("exclamationTypes"); it != f.end()) {
                if (!it->is_array() || it->size() != 2)
                    ctx.Fail("field 'exclamationTypes' is not a list of two icon ids");
                for (const auto& id : *it) {
                    if (!id.is_string() || id.get<std::string>().empty())
                        ctx.Fail("an entry of 'exclamationTypes' is not an icon id");
                    row._exclamationTypes.push_back(id.get<std::string>());
                }
            }
            ReadObject(f, "regularContainer", row._regularContainer, ctx);
            row._craftButtonSprite = Fields::GetString(f, "craftButtonSprite", "", ctx);
            row._completeButtonSprite = Fields::GetString(f, "completeButtonSprite", "", ctx);
            // An absent disabled sprite becomes an empty string, which makes SetCraftInteractable
            // keep the normal picture.
            row._disabledButtonSprite = Fields::GetString(f, "disabledButtonSprite", "", ctx);
        });
    registry.Register<ManufacturePooledScrollRectBehaviour>("ManufacturePooledScrollRectBehaviour",
                                                            &ReadRowList<ManufacturePooledScrollRectBehaviour>);
}

}  // namespace Ui::ManufactureWindow
