// The shared drawers of prices, rewards and bags: one icon with its quantity text and rarity marks, a
// pooled row of them that shows a price list or follows an inventory container, and the provider that
// shows what the base storage holds against what is needed.
//
// The drawers are view components of authored views; their images, labels, templates and icons come
// from the view, nothing from the service container. Quantity texts are written as character arrays
// from the shared StringFast builder. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/world/IconsDatabase.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/QuestData.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"

namespace Tolvar::Text {
class StringFast;
}

namespace Ui::Common {

using Ecs::Game::Icon;
using Ecs::Game::IconId;
using Ecs::Game::IIconsDatabase;
using Ecs::Game::InventoryContainer;
using Ecs::Game::ItemId;
using Ecs::Game::Price;

class PriceDrawerBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "PriceDrawerBehaviour"; }

    // Sprite and text; `length` <= 0 keeps the label's text. Hides the rarity marks.
    void Set(std::string_view icon, const char* value, int length);
    // The same, then `count` >= 0 shows the marks, the first `count` with `rarityIcon`, the others
    // with `emptyIcon`; a negative `count` hides them.
    void Set(std::string_view icon, const char* value, int length, std::string_view rarityIcon,
             std::string_view emptyIcon, int count);
    // `length` < 1 writes "".
    void SetText(const char* value, int length);
    // Takes the builder's text and clears it.
    void SetText(Tolvar::Text::StringFast& builder);
    // An id the database lacks changes nothing.
    void SetIcon(const IIconsDatabase& icons, const IconId& iconId);
    // Rarity icons fill their marks by grade and level; the "Tool" mark icons must exist.
    void SetIcon(const IIconsDatabase& icons, const Icon& icon);
    void NoIcon();
    // Marks from here on use the forced sprites; never cleared.
    void SetForcedRarity() { _forcedRarity = true; }
    bool ForcedRarity() const { return _forcedRarity; }

    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Image> _icon;
    Platform::Weak<Platform::Ui::Label> _quantity;
    Platform::Weak<Platform::GameObject> _rarityParent;
    std::vector<Platform::Weak<Platform::Ui::Image>> _rarity;

protected:
    static void SetSprite(Platform::Ui::Image& image, std::string_view sprite);
    void ShowIcon();

private:
    bool _forcedRarity = false;
};

// The forge's variant: marks by an explicit rarity.
class ForgeItemDrawerBehaviour final : public PriceDrawerBehaviour {
public:
    std::string TypeName() const override { return "ForgeItemDrawerBehaviour"; }
    // Mark i shows `enabledIcon` when i <= `rarity`, `disabledIcon` otherwise; the marks' parent is left
    // as it is.
    void SetRarity(int rarity, const Icon& enabledIcon, const Icon& disabledIcon);
};

// Every cost a player reads, in one order: "held/needed", the held part in the warning colour while
// it falls short.
void AppendHeldOfNeeded(Tolvar::Text::StringFast& builder, double held, double needed);
inline constexpr const char* ShortColour = "<color=#FF5A4A>";

// Writes the quantity text of one price drawer. The span stays valid until the next text of the same
// length is taken from a StringFast.
class IPriceProvider {
public:
    virtual ~IPriceProvider() = default;
    virtual void GetPrice(const Price& price, std::span<char>& quantity, int& length) = 0;
};

// "held/needed", the held quantity counted over the base storage's cells (0 without a base storage).
class BaseInventoryVsPriceProvider final : public IPriceProvider {
public:
    explicit BaseInventoryVsPriceProvider(std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator)
        : _stackManipulator(std::move(stackManipulator)) {}
    void GetPrice(const Price& price, std::span<char>& quantity, int& length) override;

private:
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> _stackManipulator;
};

// A row of price drawers taken from a widget pool: fed price lists by its owner, or bound to an
// inventory container that it follows by itself (checked at most every third frame). Binding is never
// undone.
class CurrencyDrawerBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CurrencyDrawerBehaviour"; }
    CurrencyDrawerBehaviour() = default;
    CurrencyDrawerBehaviour(const CurrencyDrawerBehaviour& other);

    // Follows `inventory` from the next container check on; the container must outlive the drawer or
    // the next binding.
    void Initialize(InventoryContainer& inventory);
    // Redraws from `price`; an empty list returns every drawer to the pool.
    void Initialize(std::span<const Price> price);
    // Keeps `provider` for every later redraw, then redraws from `price`; with no list it only returns
    // the drawers to the pool (the punch set stays).
    void Initialize(std::optional<std::span<const Price>> price, std::shared_ptr<IPriceProvider> provider);
    // The drawers of these items are punched at the next redraw, which empties the set; the set is the
    // caller's and must outlive the drawer.
    void PunchItems(std::unordered_set<ItemId>* itemsToPunch) { _punchies = itemsToPunch; }
    void GetPrice(const Price& price, std::span<char>& quantity, int& length);

    void Update() override;
    void RemapClonedReferences(const CloneMap& map) override;

    // Authored: the icons (by address when no database is given) and the pool's template, container
    // and parking parent.
    const IIconsDatabase* _icons = nullptr;
    std::string _iconsAddress = "IconsDatabase";
    std::optional<Ecs::Quendle::FactoryWidgetPart> _poolParts;

    // The drawers now shown, in display order.
    const std::vector<Platform::Weak<PriceDrawerBehaviour>>& Reserved() const { return _reserved; }
    const std::vector<Price>& Items() const { return _items; }
    InventoryContainer* Inventory() const { return _inventory; }

private:
    void EnsurePool();
    void Redraw(const std::optional<std::span<const Price>>& price);
    bool IsContainerChanged();
    void Refill();
    const IIconsDatabase& Icons() const;

    std::vector<Platform::Weak<PriceDrawerBehaviour>> _reserved;
    std::vector<Price> _items;
    int _redrawedAt = -1;
    std::unique_ptr<Ecs::Quendle::WidgetPool> _pool;
    InventoryContainer* _inventory = nullptr;
    std::shared_ptr<IPriceProvider> _provider;
    std::unordered_set<ItemId>* _punchies = nullptr;
};

// The icon databases views name by address, set for the game scope; "IconsDatabase", unless set here,
// is the game data's (GameDependencies::Icons()) while a game scope runs. Views read before their database is there find it
// at their first draw.
class AuthoredIcons {
public:
    static void Set(std::string_view address, const IIconsDatabase* icons);
    // nullptr when none is set.
    static const IIconsDatabase* Find(std::string_view address);
};

}  // namespace Ui::Common
