/*
 * Sells player upgrades through a pooled list of rows, with the house's level deciding which rows
 * can be bought. The model writes the rows and flags into the presenter and then fires Redraw; the
 * panel answers by redrawing the header and the list, and the list fetches each row's data back
 * from the model through the mediator. A click travels the other way, from the row to the model by
 * row index, then through the shop and back into the completion handler. The row data runs
 * parallel to the presenter's rows, so it is rebuilt before anything is drawn. The grass generator
 * near the end shares no state with the window.
 */
#include "ui/windows/UpgradeWindow.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Clone.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/windows/ViewFields.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::UpgradeWindow {

using namespace Ecs::Game;
using Ecs::Entity;
using Tolvar::Extensions::StringExtensions;
using Tolvar::Localization::LocalizationId;
using Tolvar::Text::StringFast;

namespace {
// Names the one structure whose level gates the rows: Open looks up its entity by this id, and
// OnUpgrade puts the id into the popup request.
StructureId House() { return StructureId::Create("Manufacture", "House"); }

// The upgrade's level `level`, or its last one.
const UpgradeLevel& LevelAt(const Upgrade& upgrade, int level) {
    // Without this check an empty list would give last = -1, and std::clamp has undefined
    // behaviour when its upper bound is below its lower one.
    if (upgrade.Levels.empty()) throw std::out_of_range("The upgrade '" + upgrade.Id.ToString() + "' has no levels.");
    const int last = static_cast<int>(upgrade.Levels.size()) - 1;
    // With three levels, level 3 gives index 2 and level -1 gives index 0, so callers may pass
    // level + 1 without a check of their own.
    return upgrade.Levels[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// Rows describe a level by its first buff alone; a level without buffs counts as 0, which GetValue
// then writes with three digits.
double FirstAdd(const UpgradeLevel& level) { return level.Buffs.empty() ? 0.0 : level.Buffs.front().Add; }
}  // namespace

// ---- presenter

UpgradePanelPresenter::UpgradePanelPresenter() {
    // The rows are pointers to the database's own records, as OnBack stores them, so those records
    // must stay in place while the rows are in use.
    std::vector<const Upgrade*> rows;
    rows.reserve(16);
    Upgrades.SetValue(std::move(rows));
}

void UpgradePanelPresenter::Dispose() {
    Structure.Dispose();
    HasUpgrade.Dispose();
    Currency.Dispose();
    MaxLevel.Dispose();
    Upgrades.Dispose();
    Redraw.Dispose();
}

// ---- model

std::string UpgradeModel::Text(const LocalizationId& id) const {
    // Without a localization service the id itself is shown, so a row still has some text.
    return _s.Localization ? _s.Localization->Get(id) : id.ToString();
}

void UpgradeModel::Click() {
    if (_s.Sound) _s.Sound->PlayUiClick();
}

// Keeps a plain pointer to the list so that a purchase can redraw the rows in place; it is null
// until the panel first opens. The mediator gets the model as its data provider, so the model must
// outlive it.
std::unique_ptr<UpgradeScrollRectMediator> UpgradeModel::GetMediator(UpgradeDrawerBehaviourFactory factory,
                                                                     UpgradePooledScrollRectBehaviour& list) {
    _list = &list;
    return std::make_unique<UpgradeScrollRectMediator>(_s.Presenter, std::move(factory), *this);
}

void UpgradeModel::Open() {
    // Must come before OnBack, which reads the house level from the entity stored here.
    _s.Presenter->Structure.SetValue(GameExtensions::GetStructure(*_s.Game, House()));
    OnBack();
}

// Rebuilds the rows from the database and the player's current levels, then publishes everything
// the window draws. It also runs after an upgrade's last level is bought, which is how a finished
// row leaves the list.
void UpgradeModel::OnBack() {
    UpgradePanelPresenter& p = *_s.Presenter;
    std::vector<const Upgrade*> rows = p.Upgrades.Value();
    rows.clear();
    const int houseLevel = _s.Game->Get<ManufactureLevel>(p.Structure.Value()).Value;
    auto open = [this](const Upgrade& u) {
        // An upgrade with three levels is open at levels 0 and 1 and finished at 2. Ruling out
        // empty lists here also makes the later Levels.front() calls valid.
        return !u.Levels.empty() && _s.Characteristics->GetUpgradeLevel(u.Id) < static_cast<int>(u.Levels.size()) - 1;
    };
    // Rows whose first level the house already passed come first; the others follow. The split reads
    // the first level's requirement, not that of the level the row sells.
    bool closed = false;
    for (const Upgrade& upgrade : _s.Database->Upgrades) {
        if (!open(upgrade)) continue;
        // The comparison is strict: at house level 2, a first requirement of 1 goes in the leading
        // group and one of 2 in the trailing group.
        if (upgrade.Levels.front().Requirement < houseLevel)
            rows.push_back(&upgrade);
        else
            closed = true;
    }
    // This condition is the exact opposite of the first pass's, so no open upgrade is lost or
    // listed twice, and both groups keep the database's order.
    if (closed)
        for (const Upgrade& upgrade : _s.Database->Upgrades)
            if (open(upgrade) && upgrade.Levels.front().Requirement >= houseLevel) rows.push_back(&upgrade);
    // The order matters: RefreshData reads the rows back from the presenter, and the Redraw fired
    // at the end makes the list ask for the data RefreshData built.
    p.Upgrades.SetValue(std::move(rows));
    RefreshData();
    // Without the rule service the house is shown as having no upgrade ready.
    p.HasUpgrade.SetValue(_s.Upgrade && _s.Upgrade->IsAvailableAndAffordable(p.Structure.Value()));
    p.Redraw.Fire();
}

void UpgradeModel::OnClose() {
    Click();
    if (_s.Windows) Ecs::Game::GameScope::Run(_s.Windows->Back());
}

void UpgradeModel::OnUpgrade() {
    Click();
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "UpgradeStructure");
    _s.Input->Add(request, House());
    // The request lives in the input world and the house in the game world, so the request carries
    // a reference made by the game world rather than the bare entity.
    _s.Input->Add(request, _s.Game->Reference(_s.Presenter->Structure.Value()));
}

// Looks at the first buff, the same one FirstAdd reads, so the format fits the number. The current
// level decides for both values, so the next one is written in the same form.
UpgradeModel::EDigitsDescriptionType UpgradeModel::GetDigitsDescriptionType(const Upgrade& upgrade, int level) {
    const UpgradeLevel& current = LevelAt(upgrade, level);
    if (current.Buffs.empty()) return EDigitsDescriptionType::Number;
    const ECharacteristic type = current.Buffs.front().Type;
    return type == ECharacteristic::CooldownReduction || type == ECharacteristic::ProductionCooldownReduction
               ? EDigitsDescriptionType::Percent
               : EDigitsDescriptionType::Number;
}

std::pair<std::string, std::string> UpgradeModel::GetValue(EDigitsDescriptionType type, double current, double next) {
    // Both results go through the one shared builder. Braces evaluate left to right, and each
    // write takes its text out before the next one clears the builder.
    StringFast& builder = StringFast::Shared();
    auto write = [&builder](double value, int digits, const char* unit) {
        builder.Clear();
        builder.Append(value, digits).Append(unit);
        return builder.ToStringAndClear();
    };
    // A stored fraction is scaled before it is written: 0.125 becomes 12.5 with one digit and a
    // percent sign.
    if (type == EDigitsDescriptionType::Percent) return {write(current * 100.0, 1, "%"), write(next * 100.0, 1, "%")};
    // The threshold is the single-precision 0.01, as the values are written in single precision.
    const double small = static_cast<double>(0.01f);
    // One small value widens both, so the pair lines up: 0.005 and 0.02 both get three digits, 0.5
    // and 0.75 both get two.
    const int digits = current < small || next < small ? 3 : 2;
    return {write(current, digits, ""), write(next, digits, "")};
}

std::string UpgradeModel::GetUpgradeText(bool isNeedUpgrade, int requirement) const {
    // The text is built only for a blocked row, since Activate writes it only in that case.
    if (!isNeedUpgrade) return {};
    // The requirement is counted from 0 but shown counted from 1: a stored 2 is displayed as 3.
    return StringExtensions::FormatFrom(Text(LocalizationId::Create("Window", "Manufacture", "Upgrade")),
                                        {std::to_string(requirement + 1)});
}

// Takes a snapshot of everything a row shows, so drawing needs no further lookups. It goes stale
// when a level, the house or the storage changes, and RefreshData must then run.
UpgradeDrawerData UpgradeModel::MakeData(int index) const {
    const Upgrade& upgrade = _s.Presenter->GetUpgradeAt(index);
    const Entity house = GameExtensions::GetHouse();
    const int level = _s.Characteristics->GetUpgradeLevel(upgrade.Id);
    const int last = static_cast<int>(upgrade.Levels.size()) - 1;
    const UpgradeLevel& current = LevelAt(upgrade, level);
    // At the last level this is the current level again. That happens right after the final
    // purchase, when the data is rebuilt while the row is still listed.
    const UpgradeLevel& next = LevelAt(upgrade, std::min(level + 1, last));
    UpgradeDrawerData data;
    data.Index = index;
    data.Id = upgrade.Id;
    // The level being sold decides, not the upgrade's first one: a house at 2 satisfies a
    // requirement of 2 and is blocked by 3.
    data.IsNeedUpgrade = _s.Game->Get<ManufactureLevel>(house).Value < next.Requirement;
    const auto [now, then] = GetValue(GetDigitsDescriptionType(upgrade, level), FirstAdd(current), FirstAdd(next));
    data.Description =
        StringExtensions::FormatFrom(Text(GameExtensions::Localization(upgrade.Id, "Description")), {now, then});
    data.Name = Text(GameExtensions::Localization(upgrade.Id));
    data.NeedUpgradeText = GetUpgradeText(data.IsNeedUpgrade, next.Requirement);
    // This is the last index, not the number of levels: five levels give a maximum of 4.
    data.MaximumLevel = last;
    data.CurrentLevel = level;
    data.Price = next.Price;
    data.HasEnoughCurrency = _s.Shop->HasEnoughCurrency(next.Price);
    return data;
}

// Rebuilds every row and not just one, because a purchase spends items that other rows may be
// priced in. Element i always describes the presenter's row i, so code that replaces the rows must
// call this before drawing, as OnBack does.
void UpgradeModel::RefreshData() {
    const int count = static_cast<int>(_s.Presenter->Upgrades.Value().size());
    _data.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) _data[static_cast<std::size_t>(i)] = MakeData(i);
}

// The returned reference points into _data, which the next RefreshData overwrites and may move, so
// callers should use it at once and not keep it.
const UpgradeDrawerData& UpgradeModel::GetData(int index) {
    if (index < 0 || index >= static_cast<int>(_s.Presenter->Upgrades.Value().size()))
        throw std::out_of_range("No upgrade row " + std::to_string(index));
    // The rows changed without a rebuild of their data (a caller set them itself).
    if (_data.size() != _s.Presenter->Upgrades.Value().size()) RefreshData();
    return _data[static_cast<std::size_t>(index)];
}

// Decides from the live levels rather than the row's snapshot. A finished upgrade does nothing, a
// house that is too low opens the structure window, and otherwise the shop is asked to sell the
// next level.
void UpgradeModel::OnClicked(int index) {
    Click();
    const Upgrade& upgrade = _s.Presenter->GetUpgradeAt(index);
    const int level = _s.Characteristics->GetUpgradeLevel(upgrade.Id);
    // With five levels and the player at 4, 5 >= 5 ends the click here; past this check the index
    // level + 1 is valid.
    if (level + 1 >= static_cast<int>(upgrade.Levels.size())) return;
    const UpgradeLevel& next = upgrade.Levels[static_cast<std::size_t>(level + 1)];
    if (_s.Game->Get<ManufactureLevel>(_s.Presenter->Structure.Value()).Value < next.Requirement) {
        OnUpgrade();
        return;
    }
    // The row index travels through the shop and is turned back into an upgrade on completion, so
    // the rows must keep their order until the result arrives. The callback also captures the
    // model by plain pointer.
    _s.Shop->Purchase<int>(next.Price, index, [this](const int& row, EPurchaseState state, Bag bag) {
        OnCompletePurchase(row, state, std::move(bag));
    });
}

// Only NotEnoughCurrency takes the failure path; any other state is handled as a finished
// purchase, which matters when a value is added to EPurchaseState.
void UpgradeModel::OnCompletePurchase(int index, EPurchaseState state, Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        CantPurchase(std::move(bag));
        return;
    }
    const Upgrade& upgrade = _s.Presenter->GetUpgradeAt(index);
    const int level = _s.Characteristics->GetUpgradeLevel(upgrade.Id);
    // The new level is stored before the data is rebuilt and the data before the rows are redrawn;
    // in another order the rows would show the old level and price.
    _s.Characteristics->SetUpgradeLevel(upgrade.Id, level + 1);
    _s.Characteristics->Reset();
    RefreshData();
    // Redraws the rows in place through RedrawElement, so they keep their objects and click
    // handlers.
    if (_list) _list->UpdateActiveElements();
    // Each purchase is counted twice, once for this upgrade and once for player upgrades as a
    // whole.
    GameExtensions::Increment(*_s.Statistics, upgrade.Id, 1.0);
    _s.Statistics->Increment(Tolvar::Statistics::StatisticsId::Create("Upgrade", "Player"), 1.0);
    RedrawCurrency();
    if (_s.Progress) _s.Progress->PlayerUpgrade(upgrade.Id, level + 1);
    // Here level is still the one before the purchase. With five levels, buying from 3 to 4 gives
    // 3 + 2 >= 5, so the rows are rebuilt without this upgrade.
    if (level + 2 >= static_cast<int>(upgrade.Levels.size())) OnBack();
}

void UpgradeModel::CantPurchase(Bag bag) {
    if (_s.Input == nullptr) return;
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(*_s.Input, "NotEnoughResources");
    // The bag from the failed purchase goes along with the request, for the popup to use.
    _s.Input->Add(request, std::move(bag));
}

// The header lists what the rows' prices need: each row's next level, always a level of the upgrade,
// where the house level used as an index could point past an upgrade's last level.
void UpgradeModel::GetAllCurrenciesFromRecipes() {
    // Collects each item once, in the order it first appears, so two rows priced in the same item
    // give one header entry. The linear search suits the short lists involved.
    _currency.clear();
    for (const Upgrade* upgrade : _s.Presenter->Upgrades.Value()) {
        const int level = _s.Characteristics->GetUpgradeLevel(upgrade->Id);
        for (const Price& price : LevelAt(*upgrade, level + 1).Price)
            if (std::find(_currency.begin(), _currency.end(), price.Id) == _currency.end())
                _currency.push_back(price.Id);
    }
}

void UpgradeModel::RedrawCurrency() {
    GetAllCurrenciesFromRecipes();
    // The whole storage is counted, as the forge and the workshop count it.
    std::vector<Price> counts = _s.Presenter->Currency.Value();
    counts.clear();
    // Price serves here as a plain pair of id and amount: the quantity is what the storage holds,
    // not what something costs.
    for (const ItemId& id : _currency) counts.push_back({id, static_cast<double>(_s.Shop->Count(id))});
    _s.Presenter->Currency.SetValue(std::move(counts));
}

void UpgradeModel::RedrawHeader() {
    const Entity house = _s.Presenter->Structure.Value();
    const Structure& record = _s.Database->GetStructure(_s.Game->Get<StructureId>(house));
    // Levels are indices, so a record with four levels is at its maximum at level 3. The panel
    // hides its upgrade button when this is true.
    _s.Presenter->MaxLevel.SetValue(_s.Game->Get<Level>(house).Value + 1 >= static_cast<int>(record.Levels.size()));
}

// ---- row view

namespace {
using Platform::Ui::Label;

void WriteText(const Platform::Weak<Label>& label, std::string_view text) {
    // Skips a label that is unset or gone, and leaves one alone that already shows the text.
    if (Label* l = label.Get(); l != nullptr && l->GetText() != text) l->SetText(text);
}

template <class T>
void Show(const Platform::Weak<T>& component, bool active) {
    if (T* c = component.Get()) {
        // A GameObject is switched directly and a component through the object that owns it. The
        // constexpr test drops the branch that does not fit, so each type needs only its own call.
        if constexpr (std::is_same_v<T, Platform::GameObject>)
            c->SetActive(active);
        else
            c->GetGameObject().SetActive(active);
    }
}
}  // namespace

// Draws one row from its data. Rows are pooled and also redrawn in place, so whatever one path
// switches off another has to switch back on.
void UpgradeDrawerBehaviour::Activate(const UpgradeDrawerData& data) {
    // Set before any early return, so a click on a reused row reports its new index and not the
    // one it had before.
    _index = data.Index;
    // Reached when the last level has just been bought and the row is still on screen: the button
    // goes and the texts stay until OnBack rebuilds the rows.
    if (data.MaximumLevel == data.CurrentLevel) {
        Show(_button, false);
        if (auto* button = _button.Get()) button->SetInteractable(false);
        Show(_blockedButtonBackground, false);
        return;
    }
    Show(_notBlockedHeader, true);
    Show(_blockedHeader, false);
    WriteText(_name, data.Name);
    WriteText(_description, data.Description);
    SetIcon(data);
    // Clears the state a previous blocked upgrade may have left; the blocked branch below switches
    // it on again.
    Show(_blocked, false);
    GetGameObject().SetActive(true);
    if (Label* levels = _levels.Get()) {
        StringFast& builder = StringFast::Shared();
        builder.Clear();
        builder.Append(data.CurrentLevel).Append('/').Append(data.MaximumLevel);
        int length = 0;
        const std::span<char> text = builder.ToCharArrayAndClear(length);
        levels->SetCharArray(text.data(), length);
    }
    RedrawPrice(data);
    // The main button stops responding, but the blocked control has the same click handler, so
    // pressing it leads the model to open the structure window.
    if (data.IsNeedUpgrade) {
        if (auto* button = _button.Get()) button->SetInteractable(false);
        Show(_blocked, true);
        WriteText(_blockedLabel, data.NeedUpgradeText);
        return;
    }
    Show(_button, true);
    // A price the player cannot pay does not disable the button. Only the background from
    // RedrawPrice marks it, and the click still reaches the shop, which ends in the
    // NotEnoughResources popup.
    if (auto* button = _button.Get()) button->SetInteractable(true);
}

void UpgradeDrawerBehaviour::SetIcon(const UpgradeDrawerData& data) {
    Platform::Ui::Image* image = _icon.Get();
    if (image == nullptr) return;
    const IIconsDatabase* icons = Ui::Common::AuthoredIcons::Find(_icons);
    const Icon* icon = nullptr;
    const bool found = icons && icons->TryGetIcon(Convert<IconId>(data.Id), icon) && icon;
    // Without an icon the sprite is cleared, so a reused row does not keep the picture of the
    // upgrade it showed before.
    const std::string_view sprite = found ? std::string_view(icon->Image) : std::string_view();
    if (image->GetSprite() != sprite) image->SetSprite(sprite);
}

void UpgradeDrawerBehaviour::RedrawPrice(const UpgradeDrawerData& data) {
    Show(_blockedButtonBackground, !data.HasEnoughCurrency);
    const IIconsDatabase* icons = Ui::Common::AuthoredIcons::Find(_icons);
    for (std::size_t i = 0; i < _price.size(); ++i) {
        Ui::Common::PriceDrawerBehaviour* slot = _price[i].Get();
        if (slot == nullptr) continue;
        // The number of slots is fixed by the view, so those past the price's items are switched
        // off: two items in three slots hide the third.
        if (i >= data.Price.size()) {
            slot->GetGameObject().SetActive(false);
            continue;
        }
        const Price& price = data.Price[i];
        const Icon* icon = nullptr;
        const bool found = icons && icons->TryGetIcon(Convert<IconId>(price.Id), icon) && icon;
        StringFast& builder = StringFast::Shared();
        // The builder is shared with other text code, so it is cleared before each amount.
        builder.Clear();
        builder.Price(price.Quantity);
        int length = 0;
        const std::span<char> text = builder.ToCharArrayAndClear(length);
        slot->Set(found ? std::string_view(icon->Image) : std::string_view(), text.data(), length);
    }
}

// Connects both buttons to the same handler. Each call adds listeners, so it must be matched by
// Unsubscribe before the row is used again, or one click would be reported twice.
void UpgradeDrawerBehaviour::Subscribe(IUpgradeDrawerDataProvider& provider) {
    _onClick = &provider;
    if (auto* button = _button.Get()) button->onClick.AddListener([this] { OnClicked(); });
    if (auto* blocked = _blocked.Get()) blocked->onClick.AddListener([this] { OnClicked(); });
}

void UpgradeDrawerBehaviour::Unsubscribe() {
    if (auto* button = _button.Get()) button->onClick.RemoveAllListeners();
    if (auto* blocked = _blocked.Get()) blocked->onClick.RemoveAllListeners();
    _onClick = nullptr;
}

void UpgradeDrawerBehaviour::OnClicked() {
    if (_onClick) _onClick->OnClicked(_index);
}

// Points a cloned row's references at the clone's own children; otherwise a copy would draw into
// the row it was made from. A new reference field has to be added both here and in
// RegisterComponents.
void UpgradeDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    using Platform::RemapReference;
    RemapReference(_icon, map);
    for (auto* label : {&_name, &_description, &_levels, &_blockedLabel, &_blockedHeaderLabel})
        RemapReference(*label, map);
    RemapReference(_blockedButtonBackground, map);
    RemapReference(_button, map);
    RemapReference(_blocked, map);
    for (auto& slot : _price) RemapReference(slot, map);
    RemapReference(_notBlockedHeader, map);
    RemapReference(_blockedHeader, map);
}

// ---- list

void UpgradePooledScrollRectBehaviour::UpdateContent(int& lastElementsCulledAbove) {
    // The base goes first because it may add or reorder rows; the arrow is then moved behind them
    // in sibling order, which draws it on top.
    RowListBehaviour::UpdateContent(lastElementsCulledAbove);
    if (Platform::Transform* arrow = TutorialArrow.Get()) {
        const Platform::Transform* parent = arrow->GetParent();
        if (parent != nullptr && arrow->GetSiblingIndex() != parent->GetChildCount() - 1) arrow->SetAsLastSibling();
    }
}

// Moves the tutorial arrow to the height of the row with this index and returns its object. It
// returns null when a part is missing, and hides the arrow when the row is not currently in the
// list.
Platform::GameObject* UpgradePooledScrollRectBehaviour::TutorialArrowObject(int index) {
    Platform::Transform* arrow = TutorialArrow.Get();
    Platform::Transform* content = Parts.Container.Get();
    if (arrow == nullptr || content == nullptr) return nullptr;
    auto* arrowRect = arrow->GetGameObject().GetComponent<Platform::Ui::RectTransform>();
    const Platform::Ui::RectTransform* rowRect = nullptr;
    for (int i = 0; i < content->GetChildCount() && rowRect == nullptr; ++i) {
        Platform::Transform& child = content->GetChild(i);
        const auto* row = child.GetGameObject().GetComponent<UpgradeDrawerBehaviour>();
        // A row can keep an old index while it is inactive, so only an active one counts as a
        // match.
        if (row != nullptr && row->Index() == index && child.GetGameObject().IsActiveSelf())
            rowRect = child.GetGameObject().GetComponent<Platform::Ui::RectTransform>();
    }
    if (rowRect == nullptr || arrowRect == nullptr) {
        arrow->GetGameObject().SetActive(false);
        return nullptr;
    }
    // Both lie in the content's space: only the height moves, so the arrow keeps its side of the rows.
    const Platform::Vector2 size = rowRect->GetSize();
    // Converts a pivot position to the rectangle's middle, so differing pivots do not matter: for
    // a height of 100, pivot 0 adds 50, pivot 1 subtracts 50 and pivot 0.5 changes nothing.
    const float rowMiddle = rowRect->GetTransform().GetLocalPosition().y + (0.5f - rowRect->GetPivot().y) * size.y;
    const float arrowMiddle = arrow->GetLocalPosition().y + (0.5f - arrowRect->GetPivot().y) * arrowRect->GetSize().y;
    // Differences of up to half a unit are ignored, so the arrow is not rewritten for rounding
    // noise.
    if (std::abs(rowMiddle - arrowMiddle) > 0.5f) {
        const Platform::Vector2 at = arrowRect->GetAnchoredPosition();
        // Shifts by the difference of the middles: a row at -150 and an arrow at -100 move the
        // arrow by -50, whatever its anchors are.
        arrowRect->SetAnchoredPosition({at.x, at.y + rowMiddle - arrowMiddle});
    }
    if (arrow->GetSiblingIndex() != content->GetChildCount() - 1) arrow->SetAsLastSibling();
    return &arrow->GetGameObject();
}

void UpgradePooledScrollRectBehaviour::RemapClonedReferences(const CloneMap& map) {
    RowListBehaviour::RemapClonedReferences(map);
    Platform::RemapReference(TutorialArrow, map);
}

using Drawer = Tolvar::PooledScrollList::IElementDrawer<Upgrade>;

Drawer* UpgradeScrollRectMediator::GetElement(int index) {
    // Null means that no parked row is left, and only then is a new one created.
    UpgradeDrawerBehaviour* row = _rewardsPool.Take();
    if (row == nullptr) row = &_factory.Create();
    row->SetParent(_factory.Parent.Require(), index);
    // Activate sets the row's index before Subscribe connects the buttons, so no click can be
    // reported under an old index.
    row->Activate(_provider->GetData(index));
    row->Subscribe(*_provider);
    return row;
}

// Undoes GetElement. Listeners are removed before the row is parked, because the next GetElement
// subscribes it afresh. The cast relies on the list handing back only rows that came from
// GetElement.
void UpgradeScrollRectMediator::ReturnElement(int, Drawer* drawer) {
    auto* row = static_cast<UpgradeDrawerBehaviour*>(drawer);
    row->SetParent(_factory.NullParent.Require(), 0);
    row->Deactivate();
    row->Unsubscribe();
    _rewardsPool.Park(row);
}

void UpgradeScrollRectMediator::RedrawElement(Drawer& drawer, int index) {
    // Leaves the parent and the listeners alone, since the row stays in use.
    static_cast<UpgradeDrawerBehaviour&>(drawer).Activate(_provider->GetData(index));
}

// ---- panel

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowEvent;

UpgradePanel::UpgradePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<UpgradeModel> model,
                           std::shared_ptr<UpgradePanelPresenter> presenter,
                           std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Upgrade", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)) {}

void UpgradePanel::Bindings() {
    UpgradePanelPresenter& p = *_presenter;
    auto bind = [this](auto& property, auto callback) { Hold(property.Subscribe(callback)); };
    using Self = UpgradePanel;
    // These bindings need only the window's children. The list's own reaction to Redraw is added
    // in Open, once the list has been found.
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnRedrawCurrencyStep>(this));
    bind(p.Redraw, Callback<void()>::Bind<&Self::OnRedrawHeaderStep>(this));
    bind(p.Currency, Callback<void(const std::vector<Price>&)>::Bind<&Self::OnRedrawCurrency>(this));
    bind(p.HasUpgrade, Callback<void(const bool&)>::Bind<&Self::OnHasUpgrade>(this));
    bind(p.MaxLevel, Callback<void(const bool&)>::Bind<&Self::OnMaxLevel>(this));
}

void UpgradePanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    Bindings();
}

void UpgradePanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    Hold(bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&UpgradePanel::OnBack>(this)));
}

void UpgradePanel::Open(const Ecs::Entity& request) {
    // The list is found and wired once, on the first opening; later openings only refresh its
    // rows.
    if (!_initialized) {
        const Ecs::Entity elements = WindowPanels::Child(*this, "Elements");
        _list = Ecs::Quendle::QuendleResources::GetBehaviour<UpgradePooledScrollRectBehaviour>(elements);
        if (_list == nullptr)
            throw std::logic_error("The upgrade window's child 'Elements' has no UpgradePooledScrollRectBehaviour.");
        _mediator = _model->GetMediator(UpgradeDrawerBehaviourFactory(elements), *_list);
        _list->Initialize(*_mediator);
        _list->FullRefresh();
        Hold(_presenter->Redraw.Subscribe(Callback<void()>::Bind<&UpgradePanel::OnFullRefresh>(this)));
        // Set last, so an opening that throws above tries the whole setup again the next time.
        _initialized = true;
    }
    _request = request;
    // Runs after the setup because it fires Redraw, and the list must already be listening to show
    // the new rows.
    _model->Open();
}

void UpgradePanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // The handlers hold a plain pointer to the model, which the panel's own shared pointer keeps
    // alive. A name bound here needs its counterpart in Unsubscribe.
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
    WindowPanels::Bind(*this, "Upgrade", [m = _model.get()] { m->OnUpgrade(); });
}

void UpgradePanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
    WindowPanels::Unbind(*this, "Upgrade");
}

void UpgradePanel::OnFullRefresh() {
    if (_list) _list->FullRefresh();
}

void UpgradePanel::OnRedrawCurrency(const std::vector<Price>& prices) {
    // A view without the currency child simply shows no amounts.
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Currency"))
        drawer->Initialize(std::span<const Price>(prices));
}

void UpgradePanel::OnHasUpgrade(const bool& value) { WindowPanels::SetChildActive(*this, "HasUpgrade", value); }

// Inverted on purpose: the button is visible only while the house can still gain a level.
void UpgradePanel::OnMaxLevel(const bool& value) { WindowPanels::SetChildActive(*this, "Upgrade", !value); }

// ---- grass

void GrassGeneratorBehaviour::Generate() {
    // Removes the earlier instances first, so generating again replaces the grass instead of
    // piling it up. Instances already gone are skipped.
    for (auto& grass : _grass)
        if (Platform::GameObject* instance = grass.Get()) instance->Destroy();
    _grass.clear();
    Platform::Transform& self = GetTransform();
    const Platform::Vector3 at = self.GetPosition();
    // Snaps the object itself to whole units, so the blades line up with a unit grid. In the
    // default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const Platform::Vector3 p(std::nearbyint(at.x), std::nearbyint(at.y), std::nearbyint(at.z));
    self.SetPosition(p);
    const Platform::Vector3 c(_collider.x + _collider.width * 0.5f, 0.0f, _collider.y + _collider.height * 0.5f);
    // Places one blade per started unit: a width of 2.5 gives columns 0, 1 and 2, and a width of 0
    // gives none. The rectangle's height runs along z. With the rectangle at the origin, sized 4
    // by 2, and the object at (10, 0, 5), blades run from (8, 0, 4) to (11, 0, 5).
    for (int i = 0; static_cast<float>(i) < _collider.width; ++i)
        for (int j = 0; static_cast<float>(j) < _collider.height; ++j)
            Create(p - c + Platform::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(j)));
}

void GrassGeneratorBehaviour::Create(Platform::Vector3 position) {
    Platform::Random& random = Platform::Random::Shared();
    // Turns only about the vertical axis, so the blades stay upright.
    const Platform::Quaternion rotation = _rotation
                                              ? Platform::Quaternion::Euler({0.0f, random.Range(-180.0f, 180.0f), 0.0f})
                                              : Platform::Quaternion::Identity();
    Platform::GameObject& instance = Platform::Instantiate(_prefab.Require(), &GetTransform());
    instance.GetTransform().SetPositionAndRotation(position, rotation);
    // One factor serves all three axes, so a blade shrinks to as little as 0.6 without being
    // distorted.
    const float s = _scale ? random.Range(0.6f, 1.0f) : 1.0f;
    instance.GetTransform().SetLocalScale({s, s, s});
    // Remembered so that the next Generate can destroy it.
    _grass.push_back(Platform::Weak<Platform::GameObject>::From(&instance));
}

void GrassGeneratorBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_prefab, map);
    for (auto& grass : _grass) Platform::RemapReference(grass, map);
}

// ---- composition

void Register(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // The panel listens to the properties the model writes, so both must be given the same
    // presenter.
    builder.Register<UpgradePanelPresenter>().AsSelf();
    Ext::RegisterPanel<UpgradePanel, UpgradeModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<UpgradePanel>> loader, Resolver& r) {
            return std::make_shared<UpgradePanel>(loader, r.Resolve<UpgradeModel>(), r.Resolve<UpgradePanelPresenter>(),
                                                  r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            UpgradeModel::Services s;
            s.Windows = r.Resolve<Ecs::Quendle::ArchWindowsController>();
            s.Presenter = r.Resolve<UpgradePanelPresenter>();
            s.Database = r.Resolve<GameDatabase>();
            s.Characteristics = r.Resolve<PlayerCharacteristics>();
            s.Shop = r.Resolve<InventoryShop>();
            s.Statistics = r.Resolve<Tolvar::Statistics::IStatistics>();
            // The model keeps plain pointers to the worlds inside these contexts, so the contexts
            // must outlive it.
            s.Game = &r.Resolve<Ecs::Game::GameContext>()->World;
            s.Input = &r.Resolve<Ecs::Input::InputContext>()->World;
            s.Upgrade = r.Resolve<UpgradeStructureWindow::UpgradeStructure>();
            // These three are optional: Text, Click and OnCompletePurchase each check for null.
            // The services fetched with Resolve are required.
            s.Localization = r.Owner().TryResolve<Tolvar::Localization::ILocalization>();
            s.Sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            s.Progress = r.Owner().TryResolve<Ecs::Game::Analytics::IProgressAnalytics>();
            return std::make_shared<UpgradeModel>(std::move(s));
        });
    Ext::RegisterWindow<UpgradeWindow>(builder, "Upgrade");
}

void RegisterComponents(Platform::ComponentRegistry& registry) {
    using namespace Ui::ViewFields;
    namespace Fields = Platform::Fields;
    registry.Register<UpgradeDrawerBehaviour>(
        "UpgradeDrawerBehaviour",
        [](UpgradeDrawerBehaviour& row, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadReference(f, "icon", row._icon, ctx);
            ReadReference(f, "name", row._name, ctx);
            ReadReference(f, "description", row._description, ctx);
            ReadReference(f, "levels", row._levels, ctx);
            ReadReference(f, "blockedLabel", row._blockedLabel, ctx);
            ReadObject(f, "blockedButtonBackground", row._blockedButtonBackground, ctx);
            ReadReference(f, "button", row._button, ctx);
            ReadReference(f, "blocked", row._blocked, ctx);
            ReadReferences(f, "price", row._price, ctx);
            // A view that leaves out this field keeps the value the row already has.
            row._icons = Fields::GetString(f, "icons", row._icons, ctx);
            ReadObject(f, "notBlockedHeader", row._notBlockedHeader, ctx);
            ReadObject(f, "blockedHeader", row._blockedHeader, ctx);
            ReadReference(f, "blockedHeaderLabel", row._blockedHeaderLabel, ctx);
        });
    registry.Register<UpgradePooledScrollRectBehaviour>(
        "UpgradePooledScrollRectBehaviour",
        [](UpgradePooledScrollRectBehaviour& list, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadRowList(list, f, ctx);
            ReadTransform(f, "tutorialArrow", list.TutorialArrow, ctx);
        });
    registry.Register<GrassGeneratorBehaviour>(
        "GrassGeneratorBehaviour",
        [](GrassGeneratorBehaviour& grass, const Platform::Json& f, Platform::DocumentContext& ctx) {
            ReadObject(f, "prefab", grass._prefab, ctx);
            // A missing position or size falls back to a default vector; with a zero size Generate
            // creates nothing.
            const Platform::Vector2 at = Fields::GetVector2(f, "position", {}, ctx);
            const Platform::Vector2 size = Fields::GetVector2(f, "size", {}, ctx);
            grass._collider = Platform::Rect(at, size);
            grass._scale = Fields::GetBool(f, "scale", false, ctx);
            grass._rotation = Fields::GetBool(f, "rotation", false, ctx);
        });
}

}  // namespace Ui::UpgradeWindow
