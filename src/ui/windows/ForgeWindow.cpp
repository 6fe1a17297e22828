/*
 * Offers the next upgrade for the player's tools at a forge and sells it. ForgeModel::OnBack
 * compares the held tools with the recipes of the current structure and publishes one row for each
 * recipe that still has a next level; it draws nothing by itself, so its caller fires Redraw
 * afterwards. The panel answers Redraw by refreshing the list and the header, and the list draws
 * its rows through ForgeScrollRectMediator, which recycles them. A click travels from the row
 * through the presenter's OnClicked to ForgeModel::OnSelected, and a completed purchase changes
 * the tool, rebuilds the rows and fires Redraw again. Open must come first, because it sets the
 * structure and recipes that the other steps read.
 */
#include "ui/windows/ForgeWindow.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/EGrade.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/ViewFields.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::ForgeWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Extensions::StringExtensions;
using Tolvar::Localization::LocalizationId;

namespace {
// LocalizationId::Create is given strings here, so both overloads copy the views first; the second
// exists so that callers can write the words in braces.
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
// The first entry must stay Window.Damage: CacheLocalizations compares the cached text of that
// name with the text of the table's front. The grade entries carry no prefix because GradeName
// looks them up by the name that AsString returns for a grade.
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

// The click subscription lives as long as the model and is bound to this address, so rows need to
// know only the presenter's event, not the model.
ForgeModel::ForgeModel(Services services) : _s(std::move(services)) {
    _clicked = _s.Presenter->OnClicked.Subscribe(
        Tolvar::Quendle::Callback<void(const int&)>::Bind<&ForgeModel::OnSelected>(this));
}

std::string ForgeModel::Text(const LocalizationId& id) const {
    return _s.Localization ? _s.Localization->Get(id) : std::string();
}

void ForgeModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

// Looks up all captions once and keeps them between openings. The damage caption serves as a
// probe: if its cached text still equals what the localization returns, the cache is kept; if the
// language has changed it, the whole table is read again.
void ForgeModel::CacheLocalizations() {
    const auto damage = _localizations.find("Window.Damage");
    if (damage != _localizations.end() && damage->second == Text(Key(Captions().front().Words))) return;
    // The map is emptied and refilled, not replaced, because the rows keep a pointer to it.
    _localizations.clear();
    for (const CaptionKey& caption : Captions()) _localizations[caption.Name] = Text(Key(caption.Words));
}

// The order is needed: OnBack reads both Structure and Current and gives the rows a pointer to the
// captions. Nothing is drawn yet, as OnBack does not fire Redraw.
void ForgeModel::Open(Entity structure) {
    CacheLocalizations();
    _s.Presenter->Structure.SetValue(structure);
    // Current points into the database's own record, so that record must stay in place while the
    // window is in use.
    _s.Presenter->Current.SetValue(&_s.Database->GetManufacture(_s.Game->Get<ManufactureId>(structure)));
    OnBack();
}

// Finds the level whose first result is the given tool. Levels without a result are passed over,
// and -1 means that the tool does not come from this recipe.
int ForgeModel::GetCurrentLevel(const std::vector<ManufactureRecipeLevel>& levels, const ItemId& previousId) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].Result.empty() && levels[i].Result.front().Id == previousId) return static_cast<int>(i);
    return -1;
}

// Gives the level the player holds and the one to buy, or -1 when there is none left. With ten
// levels, holding level 3 gives {3, 4}, holding level 9 gives {9, -1}, and a tool unknown to the
// recipe gives {-1, 0}, so the first level is offered. The held tool's id goes out through
// oldToolId in all these cases. A recipe without levels throws.
std::pair<int, int> ForgeModel::GetLevels(const ManufactureRecipe& recipe, ItemId& oldToolId) const {
    // The first level's first result decides which tool type the whole recipe belongs to, so the
    // levels of a recipe are expected to share one type.
    const EInstrumentType type = _s.Database->GetTool(recipe.Levels.at(0).Result.at(0).Id).Type;
    oldToolId = _s.Characteristics->Characteristics.Tools.at(type).Id;
    const int current = GetCurrentLevel(recipe.Levels, oldToolId);
    if (current + 1 < static_cast<int>(recipe.Levels.size())) return {current, current + 1};
    return {current, -1};
}

std::string ForgeModel::GetName(const Tool& current, int level) const {
    const std::string type = Tolvar::Extensions::EnumToString(current.Type);
    const std::string grade(Tolvar::Hoardwell::EGradeExtensions::AsString(current.Grade));
    // Numbers run from 1 to 5 and start over: level 4 is shown as 5, level 5 as 1 and level 7 as
    // 3. A tool outside the recipe, level -1, is shown as 0.
    const std::string number = level < 0 ? "0" : std::to_string(level % 5 + 1);
    return StringExtensions::FormatFrom(Text(Key({"Forge", type, grade})), {number});
}

// Picks one block for each required grade, namely the first in database order, among the blocks
// this tool type works on. The pointers refer to the database's own list and stay valid only while
// that list is unchanged.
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

// Rebuilds the rows from the current state. It runs on opening, when the window gains focus and
// after a purchase, so it must not rely on the previous rows.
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
        // A finished recipe gets no row, so a row's position and its recipe's position can differ.
        // With three recipes and the second finished, rows 0 and 1 carry RecipeIndex 0 and 2.
        if (next < 0) continue;
        const ManufactureRecipeLevel& level = recipe.Levels[static_cast<std::size_t>(next)];
        ForgeRecipe row;
        row.RecipeIndex = static_cast<int>(i);
        row.Tool = oldToolId;
        // Levels count from 0 here, while the text below shows them from 1: with RequiredLevel 2
        // and a structure at level 1 the row is disabled and its text names level 3.
        row.IsEnabled = manufactureLevel >= level.RequiredLevel;
        row.Recipe = level;
        row.Blocked = StringExtensions::FormatFrom(blockedFormat, {std::to_string(level.RequiredLevel + 1)});
        row.Current = &_s.Database->GetTool(oldToolId);
        row.Reward = &_s.Database->GetTool(level.Result.at(0).Id);
        row.ItemName = GetName(*row.Current, current);
        // The blocks are chosen by the reward's type, and DrawTool then compares their grades with
        // the reward's grade, so the row shows what the upgrade will be able to mine.
        row.Blocks = GetBlocks(*row.Reward);
        // Affordability is fixed at this moment. If the storage changes later, the row keeps the
        // old answer until the next rebuild.
        row.HasEnoughCurrency = _s.Shop->HasEnoughCurrency(level.Requirements);
        row.Localizations = &_localizations;
        rows.push_back(std::move(row));
    }
    // Nothing listens to the rows themselves: the callers fire Redraw when the list must be drawn.
    p.Recipes.SetValue(std::move(rows));
}

// Refreshes the upgrade mark and the currency header. It reads the published rows, so OnBack must
// have run before it.
void ForgeModel::Redraw() {
    ForgePresenter& p = *_s.Presenter;
    p.HasUpgrade.SetValue(_s.Upgrade && _s.Upgrade->IsAvailableAndAffordable(p.Structure.Value()));
    _currency.clear();
    // Gathers each price id once, in order of first appearance. Rows asking for wood and iron,
    // then iron and gold, give wood, iron, gold. Recipes that are finished have no row and add
    // nothing.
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
    // The level counts from 0, so with three levels a value of 2 is the last: 2 + 1 >= 3.
    _s.Presenter->MaxLevel.SetValue(_s.Game->Get<Level>(structure).Value + 1 >= static_cast<int>(record.Levels.size()));
}

void ForgeModel::OnAfterShow() { WindowPanels::ShowAdvertisement(_s.Ads.get(), _s.Premium); }

void ForgeModel::OnClose() {
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

// Opens the upgrade popup. The request entity carries the manufacture id and a reference to the
// structure, the same kind of reference ForgePanel::Open reads from its own request. It is reached
// from the button and from a click on a blocked row.
void ForgeModel::OnUpgrade() {
    Click();
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "UpgradeStructure");
    _s.Input->Add(request, _s.Presenter->Current.Value()->Id);
    _s.Input->Add(request, _s.Game->Reference(_s.Presenter->Structure.Value()));
}

void ForgeModel::OnSelected(const int& index) {
    Click();
    // The row is copied because a purchase can run OnBack, which replaces the list this element
    // lives in.
    const ForgeRecipe row = _s.Presenter->Recipes.Value().at(static_cast<std::size_t>(index));
    // A row blocked by the structure's level leads to upgrading the structure instead of buying.
    if (!row.IsEnabled) {
        OnUpgrade();
        return;
    }
    const ManufactureRecipe& recipe =
        _s.Presenter->Current.Value()->Recipes.at(static_cast<std::size_t>(row.RecipeIndex));
    ItemId oldToolId;
    // The level is worked out again from the tool held now, not taken from the row, so a row drawn
    // earlier cannot sell a level the player already has.
    const int next = GetLevels(recipe, oldToolId).second;
    if (next < 0) return;
    const ManufactureRecipeLevel& level = recipe.Levels[static_cast<std::size_t>(next)];
    using Data = std::pair<ItemId, ManufactureRecipeLevel>;
    _s.Shop->Purchase<Data>(
        level.Requirements, Data{recipe.Id, level},
        [this](const Data& data, EPurchaseState state, Bag bag) { OnCompletePurchase(data, state, std::move(bag)); });
}

// Anything other than a lack of currency is treated as a success, so a new purchase state would
// need its own branch here.
void ForgeModel::OnCompletePurchase(const std::pair<ItemId, ManufactureRecipeLevel>& recipe, EPurchaseState state,
                                    Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        CantPurchase(std::move(bag));
        return;
    }
    const ItemId tool = recipe.second.Result.at(0).Id;
    // The tool must be set before OnBack below, which reads the held tools to find the next level;
    // otherwise the level just bought would be offered again.
    _s.Characteristics->SetTool(tool);
    _s.Characteristics->Reset();
    // One purchase raises three counters by one: the recipe, the tool and the structure used.
    GameExtensions::Increment(*_s.Statistics, recipe.first, "Produced", 1.0);
    GameExtensions::Increment(*_s.Statistics, tool, "Produced", 1.0);
    GameExtensions::Increment(*_s.Statistics, _s.Game->Get<StructureId>(_s.Presenter->Structure.Value()), "Used", 1.0);
    OnBack();
    _s.Presenter->Redraw.Fire();
    if (_s.Progress) _s.Progress->PlayerWeapon(tool);
    if (!_s.Balance) return;
    const std::string station =
        fmt::format("{0}", _s.Game->Get<StructureId>(_s.Presenter->Structure.Value()).ToString());
    // Only the diamond part of the price is reported. A price of 200 wood and 5 diamonds makes one
    // report of 5, and a price without diamonds makes none.
    for (const Price& price : recipe.second.Requirements)
        if (price.Id == Tolvar::Hoardwell::ItemIdConstants::Diamond())
            _s.Balance->CraftTool(station, fmt::format("{0}", tool.ToString()),
                                  static_cast<std::int32_t>(price.Quantity));
}

// The mediator shares the presenter, so it reads the same rows that OnBack publishes.
std::unique_ptr<ForgeScrollRectMediator> ForgeModel::GetMediator(ForgeDrawerBehaviourFactory factory) {
    return std::make_unique<ForgeScrollRectMediator>(std::move(factory), _s.Presenter);
}

void ForgeModel::CantPurchase(Bag bag) {
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    _s.Input->Add(request, std::move(bag));
}

// ---- row view

namespace {

using Platform::Ui::Label;
using Tolvar::Text::StringFast;

// Moves the built text into the label and leaves the shared builder empty. The characters come
// from the builder, so they are passed on before anything else writes to it.
void Write(Label& label, StringFast& builder) {
    int length = 0;
    const std::span<char> chars = builder.ToCharArrayAndClear(length);
    label.SetCharArray(chars.data(), length);
}

void WriteText(const Platform::Weak<Label>& label, std::string_view text) {
    // A missing label is ignored, and a text that is already shown is not set again.
    if (Label* l = label.Get(); l != nullptr && l->GetText() != text) l->SetText(text);
}

void Show(const Platform::Weak<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.Get()) o->SetActive(active);
}

// A grade's cached name; a grade the cache lacks shows its own name.
std::string_view GradeName(const TextCache& cache, EGrade grade) {
    const std::string_view name = Tolvar::Hoardwell::EGradeExtensions::AsString(grade);
    const auto it = cache.find(name);
    return it == cache.end() ? name : std::string_view(it->second);
}

// A missing caption shows its key instead. The returned view points into the cache or at the key
// itself, so use it at once and do not keep it past a rebuild of the cache.
std::string_view Cached(const TextCache& cache, std::string_view key) {
    const auto it = cache.find(key);
    return it == cache.end() ? key : std::string_view(it->second);
}

constexpr std::string_view Arrow = " <sprite name=ArrowRightGreen> ";

}  // namespace

const Ecs::Game::IIconsDatabase* ForgeDrawerBehaviour::Icons() const { return Ui::Common::AuthoredIcons::Find(_icons); }

// Fills a row for a list position, both when it is taken from the pool and when it is redrawn in
// place. The index is stored because OnClicked reports it, and the object is switched on last,
// when its content is ready.
void ForgeDrawerBehaviour::Activate(int index, const ForgeRecipe& recipe) {
    if (auto* tool = _nextTool.Get()) tool->SetForcedRarity();
    SetAsRegular(recipe);
    _index = index;
    GetGameObject().SetActive(true);
}

void ForgeDrawerBehaviour::SetAsRegular(const ForgeRecipe& recipe) {
    const Ecs::Game::IIconsDatabase* icons = Icons();
    if (auto* tool = _nextTool.Get(); tool != nullptr && icons != nullptr)
        tool->SetIcon(*icons, Convert<IconId>(recipe.Tool));
    FillPrice(recipe.Recipe.Requirements);
    // The buy button needs both a sufficient structure level and enough currency. A row short of
    // currency has it disabled, while a row short of level shows the blocked button, whose click
    // leads to the structure upgrade.
    if (auto* button = _button.Get()) button->SetInteractable(recipe.IsEnabled && recipe.HasEnoughCurrency);
    if (auto* blocked = _blocked.Get()) blocked->GetGameObject().SetActive(!recipe.IsEnabled);
    WriteText(_blockedLabel, recipe.Blocked);
    WriteText(_recipeLabel, recipe.ItemName);
    // The held tool's type chooses the layout: a bow gets the weapon part, an axe or a pickaxe the
    // tool part. For any other type, or with no tool record, both parts are hidden.
    const EInstrumentType type = recipe.Current ? recipe.Current->Type : EInstrumentType::None;
    const bool weapon = type == EInstrumentType::Bow;
    const bool tool = type == EInstrumentType::Axe || type == EInstrumentType::Pickaxe;
    Show(_weaponContainer, weapon);
    Show(_toolContainer, tool);
    if (weapon) DrawWeapon(recipe);
    if (tool) DrawTool(recipe);
    if (recipe.Localizations) WriteText(_buttonLabel, Cached(*recipe.Localizations, "Button"));
}

// Walks the slots, not the prices, so the number of slots in the view limits how many prices can
// be shown. With three slots and two prices the third slot is hidden.
void ForgeDrawerBehaviour::FillPrice(const std::vector<Price>& prices) {
    const Ecs::Game::IIconsDatabase* icons = Icons();
    for (std::size_t i = 0; i < _price.size(); ++i) {
        Ui::Common::PriceDrawerBehaviour* slot = _price[i].Get();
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

// Writes the caption, the old value, an arrow and the new value in the UpgradeGreen style, all in
// one label: damage 10 and 12 read as Damage: 10, arrow, 12.
void ForgeDrawerBehaviour::SetValue(Label& text, std::string_view caption, double current, double next) {
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    builder.A(caption).A(": ").A(current, 2).A(Arrow).A("<style=UpgradeGreen>").A(next, 2).A("</style>");
    Write(text, builder);
}

// The style is named after the grade's own name, while the visible word comes from the captions,
// so translating a grade does not affect its colour style. The arrow and second grade are added
// only if the upgrade changes the grade.
void ForgeDrawerBehaviour::SetQuality(Label& text, const Tool& current, const Tool& next, const TextCache& cache) {
    const std::string_view g1 = Tolvar::Hoardwell::EGradeExtensions::AsString(current.Grade);
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    builder.A(Cached(cache, "Window.Quality"))
        .A(": <style=")
        .A(g1)
        .A(">")
        .A(GradeName(cache, current.Grade))
        .A("</style>");
    if (current.Grade != next.Grade) {
        const std::string_view g2 = Tolvar::Hoardwell::EGradeExtensions::AsString(next.Grade);
        builder.A(Arrow).A("<style=").A(g2).A(">").A(GradeName(cache, next.Grade)).A("</style>");
    }
    Write(text, builder);
}

void ForgeDrawerBehaviour::DrawWeapon(const ForgeRecipe& recipe) {
    // Both tool records and the captions are needed for a comparison. If one is absent, the labels
    // are left as they are.
    if (!recipe.Current || !recipe.Reward || !recipe.Localizations) return;
    const Tool& a = *recipe.Current;
    const Tool& b = *recipe.Reward;
    const TextCache& cache = *recipe.Localizations;
    if (Label* l = _weaponDamage.Get()) SetValue(*l, Cached(cache, "Window.Damage"), a.Damage, b.Damage);
    if (Label* l = _weaponCritChance.Get())
        SetValue(*l, Cached(cache, "Window.CritChance"), a.CriticalChance, b.CriticalChance);
    if (Label* l = _weaponCritDamage.Get())
        SetValue(*l, Cached(cache, "Window.CritDamage"), a.CriticalChanceMultiplier, b.CriticalChanceMultiplier);
    if (Label* l = _weaponSpeed.Get())
        SetValue(*l, Cached(cache, "Window.Speed"), a.AnimationDuration, b.AnimationDuration);
    if (Label* l = _weaponQuality.Get()) SetQuality(*l, a, b, cache);
}

void ForgeDrawerBehaviour::DrawTool(const ForgeRecipe& recipe) {
    if (!recipe.Current || !recipe.Reward || !recipe.Localizations) return;
    const TextCache& cache = *recipe.Localizations;
    if (Label* l = _toolSpeed.Get())
        SetValue(*l, Cached(cache, "Tool.Speed"), recipe.Current->Damage, recipe.Reward->Damage);
    if (Label* l = _toolQuality.Get()) SetQuality(*l, *recipe.Current, *recipe.Reward, cache);
    WriteText(_toolResources, Cached(cache, "Tool.AllowToMine"));
    const Ecs::Game::IIconsDatabase* icons = Icons();
    // Blocks and images are paired by position, and the shorter list sets the limit: five blocks
    // and four images draw four.
    const std::size_t count = std::min(recipe.Blocks.size(), _toolImageList.size());
    for (std::size_t k = 0; k < count; ++k) {
        Platform::Ui::Image* image = _toolImageList[k].Get();
        if (image == nullptr) continue;
        const auto& [grade, block] = recipe.Blocks[k];
        const Icon* icon = nullptr;
        const bool found = icons && block && icons->TryGetIcon(Convert<IconId>(block->Id), icon) && icon;
        const std::string_view sprite = found ? std::string_view(icon->Image) : std::string_view();
        // The sprite is set only when it differs, so redrawing the list does not assign the same
        // picture again.
        if (image->GetSprite() != sprite) image->SetSprite(sprite);
        const bool mines = Tolvar::Hoardwell::EGradeExtensions::IsAccept(recipe.Reward->Grade, grade);
        // Blocks the upgraded tool still cannot mine stay visible at half opacity.
        image->SetColor(Platform::Color(1.0f, 1.0f, 1.0f, mines ? 1.0f : 0.5f));
    }
}

// Both buttons report to the same event, and the model decides what the click means. Listeners are
// added, not replaced, so each call must be matched by Unsubscribe before the row is used again,
// or one click would fire twice.
void ForgeDrawerBehaviour::Subscribe(Tolvar::Quendle::EventProperty<int>& onClick) {
    _onClick = &onClick;
    if (auto* button = _button.Get()) button->onClick.AddListener([this] { OnClicked(); });
    if (auto* blocked = _blocked.Get()) blocked->onClick.AddListener([this] { OnClicked(); });
}

// Removes every listener of the two buttons, including any added elsewhere, and forgets the event
// so that a parked row no longer points at the presenter.
void ForgeDrawerBehaviour::Unsubscribe() {
    if (auto* button = _button.Get()) button->onClick.RemoveAllListeners();
    if (auto* blocked = _blocked.Get()) blocked->onClick.RemoveAllListeners();
    _onClick = nullptr;
}

void ForgeDrawerBehaviour::OnClicked() {
    if (_onClick) _onClick->Fire(_index);
}

// A cloned row starts with references to the template's children, and this turns them to the
// clone's own. A new reference field must be added here as well as in RegisterComponents, or
// clones would draw into the template.
void ForgeDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    using Platform::RemapReference;
    RemapReference(_recipeLabel, map);
    RemapReference(_button, map);
    RemapReference(_blocked, map);
    RemapReference(_blockedLabel, map);
    RemapReference(_buttonLabel, map);
    for (auto& slot : _price) RemapReference(slot, map);
    RemapReference(_nextTool, map);
    RemapReference(_regularBlock, map);
    RemapReference(_weaponContainer, map);
    RemapReference(_weaponDamage, map);
    RemapReference(_weaponCritChance, map);
    RemapReference(_weaponCritDamage, map);
    RemapReference(_weaponSpeed, map);
    RemapReference(_weaponQuality, map);
    RemapReference(_toolContainer, map);
    RemapReference(_toolSpeed, map);
    RemapReference(_toolQuality, map);
    RemapReference(_toolResources, map);
    for (auto& image : _toolImageList) RemapReference(image, map);
}

// ---- list mediator

using Drawer = Tolvar::PooledScrollList::IElementDrawer<ForgeRecipe>;

// Reuses a parked row or creates one if the pool is empty. The row is filled before it is placed
// under the list, and subscribed here because ReturnElement removed its listeners. An index beyond
// the rows throws.
Drawer* ForgeScrollRectMediator::GetElement(int index) {
    ForgeDrawerBehaviour* row = _rewardsPool.Take();
    if (row == nullptr) row = &_factory.Create();
    row->Activate(index, _presenter->Recipes.Value().at(static_cast<std::size_t>(index)));
    row->SetParent(_factory.Parent.Require(), index);
    row->Subscribe(_presenter->OnClicked);
    return row;
}

void ForgeScrollRectMediator::ReturnElement(int, Drawer* drawer) {
    // The cast relies on GetElement, which hands out rows of this one type.
    auto* row = static_cast<ForgeDrawerBehaviour*>(drawer);
    row->SetParent(_factory.NullParent.Require(), 0);
    row->Deactivate();
    row->Unsubscribe();
    // Parked last, once the row is hidden and has no listeners, so the pool holds only rows ready
    // for reuse.
    _rewardsPool.Park(row);
}

// The row is still subscribed from GetElement, so only its content and index are renewed;
// subscribing again would double its clicks.
void ForgeScrollRectMediator::RedrawElement(Drawer& drawer, int index) {
    static_cast<ForgeDrawerBehaviour&>(drawer).Activate(
        index, _presenter->Recipes.Value().at(static_cast<std::size_t>(index)));
}

// ---- panel

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowEvent;

ForgePanel::ForgePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ForgeModel> model,
                       std::shared_ptr<ForgePresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Forge", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)) {}

// Redraw has three listeners, so a single Fire covers the model's figures, the list and the
// header. The remaining bindings pass on values that the model publishes in response.
void ForgePanel::Bindings() {
    ForgePresenter& p = *_presenter;
    auto bind = [this](auto& property, auto callback) { Hold(property.Subscribe(callback)); };
    bind(p.Redraw, Callback<void()>::Bind<&ForgePanel::OnRedraw>(this));
    bind(p.Redraw, Callback<void()>::Bind<&ForgePanel::OnRedrawList>(this));
    bind(p.Redraw, Callback<void()>::Bind<&ForgePanel::OnRedrawHeader>(this));
    bind(p.Currency, Callback<void(const std::vector<Price>&)>::Bind<&ForgePanel::OnRedrawCurrency>(this));
    bind(p.HasUpgrade, Callback<void(const bool&)>::Bind<&ForgePanel::OnHasUpgrade>(this));
    bind(p.MaxLevel, Callback<void(const bool&)>::Bind<&ForgePanel::OnMaxLevel>(this));
}

void ForgePanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    const Ecs::Entity elements = WindowPanels::Child(*this, "Elements");
    _list = Ecs::Quendle::QuendleResources::GetBehaviour<ForgePooledScrollRectBehaviour>(elements);
    // The window cannot work without its list, so a view lacking it fails at build time and not at
    // the first redraw.
    if (_list == nullptr) throw std::logic_error("The forge's child 'Elements' has no ForgePooledScrollRectBehaviour.");
    _mediator = _model->GetMediator(ForgeDrawerBehaviourFactory(elements));
    // The list receives the mediator by reference while the panel keeps it in a member, so the
    // mediator must stay alive as long as the list uses it.
    _list->Initialize(*_mediator);
    _list->FullRefresh();
    Bindings();
}

void ForgePanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    // Gaining focus rebuilds the rows, which brings in changes made while another window was in
    // front, such as a structure upgraded in the popup.
    Hold(bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&ForgePanel::OnBack>(this)));
    Hold(bus.Subscribe(EWindowEvent::OnAfterShow, Callback<void()>::Bind<&ForgePanel::OnAfterShow>(this)));
}

void ForgePanel::Open(const Ecs::Entity& request) {
    // The request lives in the input world, found by the id it carries; the reference stored on it
    // names the structure in the game world.
    Ecs::World& input = *Ecs::World::Get(request.WorldId);
    _model->Open(input.Get<Ecs::EntityReference>(request).Entity);
    _request = request;
}

void ForgePanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
    WindowPanels::Bind(*this, "Upgrade", [m = _model.get()] { m->OnUpgrade(); });
}

void ForgePanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
    WindowPanels::Unbind(*this, "Upgrade");
}

void ForgePanel::OnShowing() { _model->OnShow(); }

void ForgePanel::OnBack() {
    _model->OnBack();
    // The model's OnBack only publishes the rows, so the drawing is started here. The order
    // matters, as the Redraw listeners read those rows.
    _presenter->Redraw.Fire();
}

void ForgePanel::OnRedrawList() {
    if (_list) _list->FullRefresh();
}

void ForgePanel::OnRedrawCurrency(const std::vector<Price>& price) {
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Currency"))
        drawer->Initialize(std::span<const Price>(price));
}

void ForgePanel::OnHasUpgrade(const bool& isAvailable) {
    WindowPanels::SetChildActive(*this, "HasUpgrade", isAvailable);
}

// The flag is inverted: the upgrade button disappears once the structure has reached its last
// level.
void ForgePanel::OnMaxLevel(const bool& maxLevel) { WindowPanels::SetChildActive(*this, "Upgrade", !maxLevel); }

// ---- composition

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // Panel and model both resolve this presenter, which is how the rows published by one reach
    // the other.
    builder.Register<ForgePresenter>().AsSelf();
    Ext::RegisterPanel<ForgePanel, ForgeModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<ForgePanel>> loader, Resolver& r) {
            return std::make_shared<ForgePanel>(loader, r.Resolve<ForgeModel>(), r.Resolve<ForgePresenter>(),
                                                r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            ForgeModel::Services s;
            s.Presenter = r.Resolve<ForgePresenter>();
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            s.Database = r.Resolve<GameDatabase>();
            s.Characteristics = r.Resolve<PlayerCharacteristics>();
            s.Shop = r.Resolve<InventoryShop>();
            // Only the address of the world is kept, here and for the game world below, so the two
            // contexts must outlive the model.
            s.Input = &r.Resolve<Ecs::Input::InputContext>()->World;
            s.Game = &r.Resolve<Ecs::Game::GameContext>()->World;
            s.Statistics = r.Resolve<Tolvar::Statistics::IStatistics>();
            // Services fetched with TryResolve are optional and may be null; those fetched with
            // Resolve are required for the window to be made.
            s.Localization = r.Owner().TryResolve<Tolvar::Localization::ILocalization>();
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.Upgrade = r.Resolve<UpgradeStructureWindow::UpgradeStructure>();
            s.Ads = r.Owner().TryResolve<Tolvar::Advertising::IAds>();
            s.Premium = r.Owner().TryResolve<Ui::PremiumProvider>();
            s.Progress = r.Owner().TryResolve<Ecs::Game::Analytics::IProgressAnalytics>();
            s.Balance = r.Owner().TryResolve<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>();
            return std::make_shared<ForgeModel>(std::move(s));
        });
    Ext::RegisterWindow<ForgeWindow>(builder, "Forge");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    using namespace Ui::ViewFields;
    namespace Fields = Platform::Fields;
    // Binds the field names of the view document to the row's members. These names are part of the
    // document format, so renaming one here means changing the views too.
    registry.Register<ForgeDrawerBehaviour>(
        "ForgeDrawerBehaviour", [](ForgeDrawerBehaviour& row, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadReference(f, "recipeLabel", row._recipeLabel, ctx);
            ReadReference(f, "button", row._button, ctx);
            ReadReference(f, "blocked", row._blocked, ctx);
            ReadReference(f, "blockedLabel", row._blockedLabel, ctx);
            ReadReference(f, "buttonLabel", row._buttonLabel, ctx);
            ReadReferences(f, "price", row._price, ctx);
            ReadReference(f, "nextTool", row._nextTool, ctx);
            row._icons = Fields::GetString(f, "icons", row._icons, ctx);
            ReadObject(f, "regularBlock", row._regularBlock, ctx);
            ReadObject(f, "weaponContainer", row._weaponContainer, ctx);
            ReadReference(f, "weaponDamage", row._weaponDamage, ctx);
            ReadReference(f, "weaponCritChance", row._weaponCritChance, ctx);
            ReadReference(f, "weaponCritDamage", row._weaponCritDamage, ctx);
            ReadReference(f, "weaponSpeed", row._weaponSpeed, ctx);
            ReadReference(f, "weaponQuality", row._weaponQuality, ctx);
            ReadObject(f, "toolContainer", row._toolContainer, ctx);
            ReadReference(f, "toolSpeed", row._toolSpeed, ctx);
            ReadReference(f, "toolQuality", row._toolQuality, ctx);
            ReadReference(f, "toolResources", row._toolResources, ctx);
            ReadReferences(f, "toolImageList", row._toolImageList, ctx);
        });
    registry.Register<ForgePooledScrollRectBehaviour>("ForgePooledScrollRectBehaviour",
                                                      &ReadRowList<ForgePooledScrollRectBehaviour>);
}

}  // namespace Ui::ForgeWindow
