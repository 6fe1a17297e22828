/*
 * Fills price rows with icon, amount and rarity marks, and keeps a pooled list of them in step
 * with a price list or an inventory. Redraw returns the rows shown before, takes rows from the
 * pool again and has GetPrice write each amount, through the provider if one is set. Amounts are
 * built in the shared StringFast, so a span taken from it must be used before the next text is
 * built. For an inventory, Update compares the cells with the snapshot in _items and redraws only
 * on a difference.
 */
#include "ui/hud/PriceDrawers.hpp"

#include <map>
#include <string>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/IconsDatabase.hpp"
#include "inventory/EGrade.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ui::Common {

using Platform::Weak;
using Tolvar::Text::StringFast;

namespace {
int CurrentFrame() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? loop->Time().FrameCount : 0;
}

// The table holds bare pointers, so a database must be withdrawn with a null Set before it is
// destroyed. The transparent comparison lets Find search by string_view without building a string.
struct AuthoredIconTable {
    std::map<std::string, const IIconsDatabase*, std::less<>> ByAddress;
};
std::map<std::string, const IIconsDatabase*, std::less<>>& IconTable() {
    return Ecs::Game::GameState::Of<AuthoredIconTable>().ByAddress;
}

// The "Tool" mark icon of one grade text.
const Icon& MarkIcon(const IIconsDatabase& icons, std::string_view grade) {
    return icons.GetIcon(IconId::Create("Tool", grade));
}
}  // namespace

// ---------------------------------------------------------------- price drawer

void PriceDrawerBehaviour::SetSprite(Platform::Ui::Image& image, std::string_view sprite) {
    // Equal names are not written again: the sprite text is copied only when it changes.
    if (image.GetSprite() != sprite) image.SetSprite(sprite);
}

void PriceDrawerBehaviour::ShowIcon() {
    if (Platform::Ui::Image* icon = _icon.Get()) icon->SetEnabled(true);
}

void PriceDrawerBehaviour::Set(std::string_view icon, const char* value, int length) {
    // Each handle is looked up once: a scrolled list sets every visible drawer.
    Platform::Ui::Image* image = _icon.Get();
    if (image != nullptr) SetSprite(*image, icon);
    // A length of 0 leaves the amount as it is, which SetIcon relies on when it passes a null
    // text.
    if (length > 0)
        if (Platform::Ui::Label* label = _quantity.Get()) label->SetCharArray(value, length);
    // A row without rarity hides the marks that an earlier use may have left visible.
    if (Platform::GameObject* parent = _rarityParent.Get()) parent->SetActive(false);
    // Undoes an earlier NoIcon.
    if (image != nullptr) image->SetEnabled(true);
    GetGameObject().SetActive(true);
}

// A negative count hides the marks, while 0 shows them all empty. With three marks and a count of
// 2, the first two get rarityIcon and the third emptyIcon.
void PriceDrawerBehaviour::Set(std::string_view icon, const char* value, int length, std::string_view rarityIcon,
                               std::string_view emptyIcon, int count) {
    if (Platform::Ui::Image* image = _icon.Get()) SetSprite(*image, icon);
    if (length > 0)
        if (Platform::Ui::Label* label = _quantity.Get()) label->SetCharArray(value, length);
    if (Platform::GameObject* parent = _rarityParent.Get()) parent->SetActive(count >= 0);
    if (count >= 0)
        for (std::size_t i = 0; i < _rarity.size(); ++i)
            if (Platform::Ui::Image* mark = _rarity[i].Get())
                SetSprite(*mark, static_cast<int>(i) < count ? rarityIcon : emptyIcon);
    GetGameObject().SetActive(true);
    ShowIcon();
}

void PriceDrawerBehaviour::SetText(const char* value, int length) {
    if (Platform::Ui::Label* label = _quantity.Get()) {
        // Unlike Set, an empty text here blanks the label.
        if (length < 1)
            label->SetText("");
        else
            label->SetCharArray(value, length);
    }
    GetGameObject().SetActive(true);
}

void PriceDrawerBehaviour::SetText(StringFast& builder) {
    int length = 0;
    const std::span<char> chars = builder.ToCharArrayAndClear(length);
    SetText(chars.data(), length);
}

// An unknown id changes nothing: the drawer keeps the icon it had.
void PriceDrawerBehaviour::SetIcon(const IIconsDatabase& icons, const IconId& iconId) {
    const Icon* icon = nullptr;
    if (icons.TryGetIcon(iconId, icon) && icon != nullptr) SetIcon(icons, *icon);
}

void PriceDrawerBehaviour::SetIcon(const IIconsDatabase& icons, const Icon& icon) {
    // The icon's dynamic type decides whether marks appear. The grade picks which mark icon is
    // used, and the level how many marks are filled.
    const auto* rarity = dynamic_cast<const Ecs::Game::IconWithRarity*>(&icon);
    if (rarity == nullptr) {
        Set(icon.Image, nullptr, 0);
        return;
    }
    const Icon& filled = MarkIcon(
        icons, _forcedRarity ? std::string_view("7") : Tolvar::Hoardwell::EGradeExtensions::ToIntString(rarity->Grade));
    const Icon& empty = MarkIcon(icons, _forcedRarity ? "6" : "0");
    Set(icon.Image, nullptr, 0, filled.Image, empty.Image, rarity->Level);
}

void PriceDrawerBehaviour::NoIcon() {
    if (Platform::Ui::Image* icon = _icon.Get()) icon->SetEnabled(false);
}

// Without the remapping a copied row would write into the template's widgets.
void PriceDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_quantity, map);
    Platform::RemapReference(_rarityParent, map);
    for (auto& mark : _rarity) Platform::RemapReference(mark, map);
}

// The comparison includes the rarity itself, so 0 enables one mark and 2 enables three; -1 enables
// none. This differs from the count that Set takes.
void ForgeItemDrawerBehaviour::SetRarity(int rarity, const Icon& enabledIcon, const Icon& disabledIcon) {
    for (std::size_t i = 0; i < _rarity.size(); ++i)
        if (Platform::Ui::Image* mark = _rarity[i].Get())
            SetSprite(*mark, static_cast<int>(i) <= rarity ? enabledIcon.Image : disabledIcon.Image);
}

// ---------------------------------------------------------------- providers

void BaseInventoryVsPriceProvider::GetPrice(const Price& price, std::span<char>& quantity, int& length) {
    // Without a base container the held amount stays 0, so a positive price shows as short.
    std::int32_t held = 0;
    if (const auto& base = Ecs::Game::GameResources::BaseContainer())
        held = _stackManipulator->Count(base->View(), price.Id);
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    AppendHeldOfNeeded(builder, held, price.Quantity);
    quantity = builder.ToCharArrayAndClear(length);
}

// Holding 3 of 10 writes the 3 inside the ShortColour tag and then "/10"; holding 10 of 10 writes
// both plainly, since equal is enough.
void AppendHeldOfNeeded(StringFast& builder, double held, double needed) {
    if (held < needed)
        builder.Append(ShortColour).Price(held).Append("</color>");
    else
        builder.Price(held);
    builder.Append('/').Price(needed);
}

// ---------------------------------------------------------------- currency drawer

CurrencyDrawerBehaviour::CurrencyDrawerBehaviour(const CurrencyDrawerBehaviour& other)
    : Platform::Behaviour(other),
      _icons(other._icons),
      _iconsAddress(other._iconsAddress),
      _poolParts(other._poolParts) {}

// The copy constructor leaves out the pool and the shown rows, so only the authored parts need
// remapping; a copy makes its own pool at its first Initialize.
void CurrencyDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    if (_poolParts) _poolParts->RemapClonedReferences(map);
}

const IIconsDatabase& CurrencyDrawerBehaviour::Icons() const {
    if (_icons != nullptr) return *_icons;
    if (const IIconsDatabase* found = AuthoredIcons::Find(_iconsAddress)) return *found;
    throw std::logic_error("CurrencyDrawerBehaviour on '" + GetGameObject().GetName() + "' has no icons database '" +
                           _iconsAddress + "'");
}

// Redraw uses _pool unchecked, so every Initialize comes through here first. Later calls keep the
// existing pool.
void CurrencyDrawerBehaviour::EnsurePool() {
    if (_pool) return;
    if (!_poolParts)
        throw std::logic_error("CurrencyDrawerBehaviour on '" + GetGameObject().GetName() + "' has no pool");
    _pool = std::make_unique<Ecs::Quendle::WidgetPool>(*_poolParts);
}

// Only stores the address, so the container must outlive its use here. Rows appear with the first
// Update that finds a difference.
void CurrencyDrawerBehaviour::Initialize(InventoryContainer& inventory) {
    EnsurePool();
    _inventory = &inventory;
}

// A provider set earlier stays in use for these prices.
void CurrencyDrawerBehaviour::Initialize(std::span<const Price> price) {
    EnsurePool();
    _items.clear();
    Redraw(price);
}

// A missing price list just removes the rows, and a null provider brings back the plain quantity.
void CurrencyDrawerBehaviour::Initialize(std::optional<std::span<const Price>> price,
                                         std::shared_ptr<IPriceProvider> provider) {
    EnsurePool();
    _provider = std::move(provider);
    _items.clear();
    Redraw(price);
}

void CurrencyDrawerBehaviour::GetPrice(const Price& price, std::span<char>& quantity, int& length) {
    if (_provider) {
        _provider->GetPrice(price, quantity, length);
        return;
    }
    StringFast& builder = StringFast::Shared();
    builder.Clear();
    builder.Price(price.Quantity);
    quantity = builder.ToCharArrayAndClear(length);
}

void CurrencyDrawerBehaviour::Redraw(const std::optional<std::span<const Price>>& price) {
    // Rows go back before new ones are taken, so the pool can hand the same objects out again.
    for (const auto& drawer : _reserved)
        if (PriceDrawerBehaviour* shown = drawer.Get()) _pool->Return(shown->GetGameObject());
    _reserved.clear();
    if (!price) return;
    const IIconsDatabase& icons = Icons();
    for (const Price& entry : *price) {
        // An empty id ends the list, whereas an id without an icon skips only its own entry: A,
        // None, B draws A alone.
        if (entry.Id == ItemId::None()) break;
        const Icon* icon = nullptr;
        if (!icons.TryGetIcon(Ecs::Game::Convert<IconId>(entry.Id), icon) || icon == nullptr) continue;
        Platform::GameObject& object = _pool->Get();
        // The pool may hand rows out in another order; moving each to the end makes the layout
        // follow the price list.
        object.GetTransform().SetAsLastSibling();
        auto* drawer = object.GetComponent<PriceDrawerBehaviour>();
        if (drawer == nullptr)
            throw std::logic_error("the drawer template of '" + GetGameObject().GetName() +
                                   "' has no PriceDrawerBehaviour");
        std::span<char> text;
        int length = 0;
        GetPrice(entry, text, length);
        // Uses the text before the next entry's GetPrice rewrites the shared buffer.
        drawer->Set(icon->Image, text.data(), length);
        _reserved.push_back(Weak<PriceDrawerBehaviour>::From(drawer));
        if (_punchies != nullptr && _punchies->contains(entry.Id)) {
            Platform::Transform& transform = object.GetTransform();
            // A reused row may still be in the middle of a punch. Resetting the scale and killing
            // its tweens makes the new punch start from full size instead of adding to the old
            // one.
            transform.SetLocalScale({1.0f, 1.0f, 1.0f});
            if (Platform::Tweening::TweenRunner* tweens = Platform::Tweening::TweenRunner::Current()) {
                tweens->KillTarget(&transform);
                // The row can be destroyed while the tween runs, so the callbacks hold it weakly.
                Weak<Platform::GameObject> target = Weak<Platform::GameObject>::From(&object);
                tweens
                    ->Punch(
                        [target] {
                            Platform::GameObject* o = target.Get();
                            return o ? o->GetTransform().GetLocalScale() : Platform::Vector3{1.0f, 1.0f, 1.0f};
                        },
                        [target](Platform::Vector3 scale) {
                            if (Platform::GameObject* o = target.Get()) o->GetTransform().SetLocalScale(scale);
                        },
                        {0.125f, 0.125f, 0.125f}, 0.33f, 10.0f, true)
                    .SetTarget(&transform);
            }
        }
    }
    // Cleared after the whole list, so an item is punched in one redraw only; ids that matched no
    // row are dropped as well.
    if (_punchies != nullptr) _punchies->clear();
}

bool CurrencyDrawerBehaviour::IsContainerChanged() {
    const int frame = CurrentFrame();
    // Limits the comparison, not just the redraw: after a check in frame 10, frames 11 and 12
    // report no change and frame 13 compares again.
    if (_redrawedAt >= 0 && frame - _redrawedAt < 3) return false;
    _redrawedAt = frame;
    // Counts the filled cells, so moving an item across empty cells is no change, but swapping two
    // different items is.
    std::size_t k = 0;
    for (const auto& cell : _inventory->Cells) {
        const auto& item = cell ? cell->Item() : nullptr;
        if (!item) continue;
        if (k >= _items.size() || static_cast<std::int32_t>(_items[k].Quantity) != cell->Quantity() ||
            _items[k].Id != item->ItemId)
            return true;
        ++k;
    }
    // Snapshot entries left over mean items are gone: three remembered against two filled cells is
    // a change.
    return _items.size() > k;
}

// Must skip empty cells and keep the order exactly as IsContainerChanged does, or an unchanged
// inventory would be redrawn at every check.
void CurrencyDrawerBehaviour::Refill() {
    _items.clear();
    for (const auto& cell : _inventory->Cells) {
        const auto& item = cell ? cell->Item() : nullptr;
        if (item) _items.push_back(Price{item->ItemId, static_cast<double>(cell->Quantity())});
    }
}

void CurrencyDrawerBehaviour::Update() {
    if (_inventory == nullptr || !IsContainerChanged()) return;
    // The snapshot is renewed first because Redraw draws from it.
    Refill();
    Redraw(std::span<const Price>(_items));
}

// ---------------------------------------------------------------- icons by address

void AuthoredIcons::Set(std::string_view address, const IIconsDatabase* icons) {
    auto& table = IconTable();
    // A null database withdraws the address; withdrawing an unknown one does nothing.
    if (icons == nullptr) {
        if (auto it = table.find(address); it != table.end()) table.erase(it);
        return;
    }
    table.insert_or_assign(std::string(address), icons);
}

// An entry in the table takes precedence over the game's own icons. The result does not keep the
// database alive, so the callers here look it up again for each use.
const IIconsDatabase* AuthoredIcons::Find(std::string_view address) {
    const auto& table = IconTable();
    if (auto it = table.find(address); it != table.end()) return it->second;
    // The game data's icons, while a game scope publishes them.
    if (address == "IconsDatabase") return Ecs::Game::GameDependencies::Icons().get();
    return nullptr;
}

}  // namespace Ui::Common
