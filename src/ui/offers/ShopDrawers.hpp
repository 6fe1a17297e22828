#pragma once
// The scene-side drawers of the shop's rows: a header, the running bundle offer with its countdown, the
// premium pack, and a shelf of products (each a product drawer). They show what the row processors
// give them and report clicks with the product's id; they know nothing of the catalogue or of
// purchases. Numbers and the countdown are written from the shared StringFast as character arrays; the
// countdown rewrites its label only when the whole second changes. Authored on the shop's views, never
// made by the container. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/IconsDatabase.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphics.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::ShopWindow {

using Tolvar::Trade::EOfferFlag;
using Tolvar::Trade::EShopRowType;
using Tolvar::Trade::ProductId;
using Tolvar::Trade::ShopRow;
using ClickAction = std::function<void(const ProductId&)>;

// The buy button of a drawer: one more listener per Subscribe, all of them dropped by Unsubscribe.
class ProductClick {
public:
    void Subscribe(Platform::Ui::Button* button, ClickAction action);
    void Unsubscribe(Platform::Ui::Button* button);
    void Click() const;
    // A cloned drawer starts without listeners of its own.
    void Forget();

    ProductId Id;

private:
    ClickAction _onClick;
};

class AShopBehaviour : public Platform::Behaviour {
public:
    virtual EShopRowType Type() const = 0;
    virtual void Activate(const ShopRow& row) = 0;
    // Moves the drawer under `parent` without keeping its world position; a negative index makes it the
    // last child.
    void SetParent(Platform::Transform& parent, int index);
};

class ShopHeaderRowBehaviour final : public AShopBehaviour {
public:
    std::string TypeName() const override { return "ShopHeaderRowBehaviour"; }
    EShopRowType Type() const override { return EShopRowType::Header; }
    // The header's id text, which the header processor then replaces with its localized text.
    void Activate(const ShopRow& row) override;
    void SetText(std::string_view text);
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Label> _label;
};

class ShopBundleDrawerBehaviour final : public AShopBehaviour {
public:
    std::string TypeName() const override { return "ShopBundleDrawerBehaviour"; }
    EShopRowType Type() const override { return EShopRowType::OfferBundle; }
    void Activate(const ShopRow& row) override;

    ShopBundleDrawerBehaviour& Begin(const ProductId& id);
    ShopBundleDrawerBehaviour& SetHeader(std::string_view text);
    ShopBundleDrawerBehaviour& SetBenifits(std::string_view text);
    // The timer shows while seconds are left; the per-frame step runs once at once.
    ShopBundleDrawerBehaviour& SetDuration(float seconds);
    // The icons database's error for an unknown id.
    ShopBundleDrawerBehaviour& SetIcon(const Ecs::Game::IconId& icon);
    // ArgumentOutOfRangeException ("recordFlag") for a value other than None or Sale.
    ShopBundleDrawerBehaviour& SetFlag(EOfferFlag flag, std::string_view text);
    // The previous price shows from 0.01 on; IconId None hides the price icon.
    ShopBundleDrawerBehaviour& SetPrice(const Ecs::Game::IconId& icon, double price, double previous);
    // Slot i shows reward i; slots past the rewards hide, rewards past the slots are not shown.
    ShopBundleDrawerBehaviour& SetReward(const std::vector<Ecs::Game::Price>& rewards);
    void Subscribe(ClickAction action);
    void Unsubscribe();
    void Click() const { _click.Click(); }

    // The countdown (the per-frame step while the drawer is active).
    void Update() override;
    float Countdown() const { return _countdown; }
    const ProductId& Product() const { return _click.Id; }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Label> _headerLabel, _durationLabel, _flagLabel, _benifitLabel, _priceLabel,
        _priceLabelPrevious;
    Platform::Weak<Platform::GameObject> _durationContainer, _flagContainer;
    std::vector<Platform::Weak<Ui::Common::PriceDrawerBehaviour>> _reward;
    Platform::Weak<Platform::Ui::Image> _icon, _priceIcon;
    Platform::Weak<Platform::Ui::Button> _button;
    std::string _iconsAddress = "IconsDatabase";

private:
    float _countdown = 0.0f;
    int _countdownInt = -1;
    ProductClick _click;
};

class ShopPremiumDrawerBehaviour final : public AShopBehaviour {
public:
    std::string TypeName() const override { return "ShopPremiumDrawerBehaviour"; }
    EShopRowType Type() const override { return EShopRowType::PremiumBundle; }
    void Activate(const ShopRow& row) override;

    ShopPremiumDrawerBehaviour& Begin(const ProductId& id);
    ShopPremiumDrawerBehaviour& SetHeader(std::string_view text);
    // A line past the view's lines is ignored.
    ShopPremiumDrawerBehaviour& SetDescription(std::string_view text, int index);
    // The price text only: the icon and the previous price are not shown.
    ShopPremiumDrawerBehaviour& SetPrice(const Ecs::Game::IconId& icon, std::string_view price, double previous);
    void Subscribe(ClickAction action);
    void Unsubscribe();
    void Click() const { _click.Click(); }
    const ProductId& Product() const { return _click.Id; }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Label> _headerLabel, _priceLabel;
    Platform::Weak<Platform::Ui::Image> _icon;
    Platform::Weak<Platform::Ui::Button> _button;
    std::vector<Platform::Weak<Platform::Ui::Label>> _labels;

private:
    ProductClick _click;
};

// One product of a shelf: its own icon and quantity (the price drawer it extends), a name, a badge, the
// price, the previous price and the buy button.
class ProductDrawerBehaviour final : public Ui::Common::PriceDrawerBehaviour {
public:
    std::string TypeName() const override { return "ProductDrawerBehaviour"; }
    void SetProductId(const ProductId& id) { _click.Id = id; }
    const ProductId& Product() const { return _click.Id; }
    void SetLabel(std::string_view text);
    // ArgumentOutOfRangeException ("recordFlag") for a value other than None or Sale.
    void SetFlag(EOfferFlag flag, std::string_view text);
    void Subscribe(ClickAction action);
    void Unsubscribe();
    void Click() const { _click.Click(); }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::GameObject> _flagParent;
    Platform::Weak<Platform::Ui::Label> _flagLabel, _label;
    Platform::Weak<Ui::Common::PriceDrawerBehaviour> Price;
    Platform::Weak<Platform::Ui::Label> Previous;
    Platform::Weak<Platform::Ui::Button> _button;

private:
    ProductClick _click;
};

// A shelf: filled from its first product slot in the cycle Clear, then per product Begin ... Flush.
class ShopRowBehaviour final : public AShopBehaviour {
public:
    std::string TypeName() const override { return "ShopRowBehaviour"; }
    EShopRowType Type() const override { return EShopRowType::Row; }
    void Activate(const ShopRow& row) override;

    // Every slot unsubscribed and hidden; the next Begin fills the first.
    ShopRowBehaviour& Clear();
    // std::logic_error without a message while a slot is open; std::out_of_range past the last slot.
    ShopRowBehaviour& Begin(const ProductId& id);
    ShopRowBehaviour& SetIcon(const Ecs::Game::IconId& icon);
    ShopRowBehaviour& SetQuantity(int quantity);
    ShopRowBehaviour& Subscribe(ClickAction action);
    ShopRowBehaviour& SetLabel(std::string_view text);
    ShopRowBehaviour& SetFlag(EOfferFlag flag);
    ShopRowBehaviour& SetPrice(const Ecs::Game::IconId& icon, double price, double previous);
    ShopRowBehaviour& Flush();

    const std::vector<Platform::Weak<ProductDrawerBehaviour>>& Slots() const { return _drawers; }
    void RemapClonedReferences(const CloneMap& map) override;

    std::vector<Platform::Weak<ProductDrawerBehaviour>> _drawers;
    std::string _iconsAddress = "IconsDatabase";

private:
    ProductDrawerBehaviour& Open() const;

    int _currentIndex = 0;
    ProductDrawerBehaviour* _current = nullptr;
};

// On the shop panel's widget "Elements": the four row templates, the parent of shown rows and the
// hidden parent of idle ones.
class ShopScrollRectBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ShopScrollRectBehaviour"; }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<ShopHeaderRowBehaviour> HeaderPrefab;
    Platform::Weak<ShopBundleDrawerBehaviour> BundlePrefab;
    Platform::Weak<ShopPremiumDrawerBehaviour> PremiumPrefab;
    Platform::Weak<ShopRowBehaviour> Row;
    Platform::Weak<Platform::Transform> Container;
    Platform::Weak<Platform::Transform> NullContainer;
};

void RegisterShopDrawerComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::ShopWindow
