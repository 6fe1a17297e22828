/*
 * Fills the shop's row views from values handed in by callers and passes button clicks back with a
 * product id. The bundle and premium drawers each hold one product and are filled by chained
 * setters after Begin, while a shelf passes the same kind of calls to whichever of its product
 * slots is open. Numbers go through one shared text builder that is emptied on every write, so
 * each text must be written before the next is built. Views are held by weak references, and most
 * writes simply do nothing when the target is gone. Cloned drawers remap those references and drop
 * their click action, and the registration at the end binds the fields to view documents.
 */
#include "ui/offers/ShopDrawers.hpp"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "ui/windows/ViewFields.hpp"

namespace Ui::ShopWindow {

using Ecs::Game::IconId;
using Tolvar::Text::StringFast;

namespace {

// The builder is emptied before the label is checked, so a label that is gone does not leave its
// text behind in the shared builder for the next writer.
void Write(const Platform::Weak<Platform::Ui::Label>& label, StringFast& builder) {
    int length = 0;
    const std::span<char> text = builder.ToCharArrayAndClear(length);
    if (auto* l = label.Get()) l->SetCharArray(text.data(), length);
}

void Write(const Platform::Weak<Platform::Ui::Label>& label, std::string_view text) {
    if (auto* l = label.Get()) l->SetText(text);
}

void SetActive(const Platform::Weak<Platform::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// For components, the game object they sit on is switched, not the component itself.
template <class T>
void SetActive(const Platform::Weak<T>& component, bool active) {
    if (auto* c = component.Get()) c->GetGameObject().SetActive(active);
}

// Being noreturn, it can close the SetFlag methods without a return value after their switch. The
// exception carries the flag as its number.
[[noreturn]] void BadFlag(EOfferFlag flag) {
    throw Tolvar::Extensions::ArgumentOutOfRangeException("recordFlag", std::to_string(static_cast<int>(flag)));
}

// The result can be null, so callers test it and leave the icon as it is when no database is
// found.
const Ecs::Game::IIconsDatabase* Icons(const std::string& address) { return Ui::Common::AuthoredIcons::Find(address); }

// Below 0.01 a previous price is no price.
constexpr double NoPrevious = 0.01;

}  // namespace

// ---------------------------------------------------------------- clicks

void ProductClick::Subscribe(Platform::Ui::Button* button, ClickAction action) {
    // There is one action but possibly several listeners: a second Subscribe without Unsubscribe
    // replaces the action and makes one press run the new one twice.
    _onClick = std::move(action);
    // The listener keeps a pointer to this object, so the ProductClick must neither move nor be
    // destroyed while the button can still fire.
    if (button) button->onClick.AddListener([this] { Click(); });
}

void ProductClick::Unsubscribe(Platform::Ui::Button* button) {
    _onClick = nullptr;
    // Clears the whole button, including listeners that other code added to it.
    if (button) button->onClick.RemoveAllListeners();
}

void ProductClick::Click() const {
    // The id is read at the moment of the click, so a reused drawer reports the product of its
    // latest Begin. Without an action the click does nothing.
    if (_onClick) _onClick(Id);
}

// Only the action goes; the button's listeners and the id stay as they are.
void ProductClick::Forget() { _onClick = nullptr; }

void AShopBehaviour::SetParent(Platform::Transform& parent, int index) {
    GetTransform().SetParent(&parent, false);
    if (index >= 0)
        GetTransform().SetSiblingIndex(index);
    else
        GetTransform().SetAsLastSibling();
}

// ---------------------------------------------------------------- header

void ShopHeaderRowBehaviour::Activate(const ShopRow& row) {
    // The text is set before the object is switched on, so a reused row does not appear with its
    // former header.
    SetText(row.Header.ToString());
    GetGameObject().SetActive(true);
}

void ShopHeaderRowBehaviour::SetText(std::string_view text) { Write(_label, text); }

void ShopHeaderRowBehaviour::RemapClonedReferences(const CloneMap& map) { Platform::RemapReference(_label, map); }

// ---------------------------------------------------------------- bundle

void ShopBundleDrawerBehaviour::Activate(const ShopRow&) { GetGameObject().SetActive(true); }

// Only the id changes here. Whatever the other setters showed for an earlier product stays until
// they are called again, so a reused drawer needs the full chain.
ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::Begin(const ProductId& id) {
    _click.Id = id;
    return *this;
}

ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetHeader(std::string_view text) {
    Write(_headerLabel, text);
    return *this;
}

ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetBenifits(std::string_view text) {
    Write(_benifitLabel, text);
    return *this;
}

ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetDuration(float seconds) {
    SetActive(_durationContainer, seconds > 0.0f);
    _countdown = seconds;
    // No whole second is ever -1 here, so the Update below writes the label even when the new time
    // rounds to the same second as the old one.
    _countdownInt = -1;
    Update();
    return *this;
}

// Runs per frame and once from SetDuration. Time is subtracted first and the label written only if
// the rounded second differs from the last one shown.
void ShopBundleDrawerBehaviour::Update() {
    // A finished or never started countdown costs nothing further, and a SetDuration of zero or
    // less stops here too.
    if (_countdown <= 0.0f) return;
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    // Without a running player loop the countdown stands still, but the label can still get its
    // first text.
    _countdown -= loop ? loop->Time().DeltaTime : 0.0f;
    if (_countdown < 0.0f) return;
    // Rounding up shows a started second in full: 4.98 down to 4.01 all read as 5, and 0.3 still
    // reads as 1.
    const int whole = static_cast<int>(std::ceil(_countdown));
    if (whole == _countdownInt) return;
    _countdownInt = whole;
    int length = 0;
    const std::span<char> text =
        Tolvar::DateAndTime::TimeFormatExtensions::AsTime(whole, Tolvar::DateAndTime::ETimeFormat::Digital, length);
    if (auto* label = _durationLabel.Get()) label->SetCharArray(text.data(), length);
    // Brings the timer back if something hid it while time remains; this is checked only when the
    // shown second changes.
    if (auto* container = _durationContainer.Get(); container && !container->IsActiveSelf()) container->SetActive(true);
}

ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetIcon(const IconId& icon) {
    const Ecs::Game::IIconsDatabase* icons = Icons(_iconsAddress);
    if (auto* image = _icon.Get(); image && icons) image->SetSprite(icons->GetIcon(icon).Image);
    return *this;
}

// None ignores the text and leaves the old one on the hidden label. Any other unlisted value
// throws before the view is touched.
ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetFlag(EOfferFlag flag, std::string_view text) {
    switch (flag) {
        case EOfferFlag::Sale:
            Write(_flagLabel, text);
            SetActive(_flagContainer, true);
            return *this;
        case EOfferFlag::None:
            SetActive(_flagContainer, false);
            return *this;
    }
    BadFlag(flag);
}

ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetPrice(const IconId& icon, double price, double previous) {
    if (auto* image = _priceIcon.Get()) {
        const bool shown = icon != IconId::None();
        // The database is asked only for a real icon id, since None stands for "no icon" and is
        // handled by hiding the image.
        if (shown) {
            const Ecs::Game::IIconsDatabase* icons = Icons(_iconsAddress);
            if (icons) image->SetSprite(icons->GetIcon(icon).Image);
        }
        image->GetGameObject().SetActive(shown);
    }
    // This write empties the shared builder, which is why the previous price can be built in it
    // right after without the two texts running together.
    Write(_priceLabel, StringFast::Shared().A(price, 2));
    // A previous price of 0 hides the label, 0.01 or 4.99 shows it. When hidden, its old text is
    // left in place.
    const bool hasPrevious = previous >= NoPrevious;
    if (hasPrevious) Write(_priceLabelPrevious, StringFast::Shared().A(previous, 2));
    SetActive(_priceLabelPrevious, hasPrevious);
    return *this;
}

ShopBundleDrawerBehaviour& ShopBundleDrawerBehaviour::SetReward(const std::vector<Ecs::Game::Price>& rewards) {
    const Ecs::Game::IIconsDatabase* icons = Icons(_iconsAddress);
    for (std::size_t i = 0; i < _reward.size(); ++i) {
        Ui::Common::PriceDrawerBehaviour* slot = _reward[i].Get();
        // A missing slot still uses up its index: if slot 1 is gone, reward 1 is not shown and
        // reward 2 still goes to slot 2.
        if (slot == nullptr) continue;
        if (i >= rewards.size()) {
            slot->GetGameObject().SetActive(false);
            continue;
        }
        // Rewards name an item, so the item id is converted to the icon id the database is keyed
        // by.
        if (icons) slot->SetIcon(*icons, Ecs::Game::Convert<IconId>(rewards[i].Id));
        slot->SetText(StringFast::Shared().A(rewards[i].Quantity, 2));
    }
    return *this;
}

// With the button gone the action is still stored, so a direct call to Click keeps working.
void ShopBundleDrawerBehaviour::Subscribe(ClickAction action) { _click.Subscribe(_button.Get(), std::move(action)); }
void ShopBundleDrawerBehaviour::Unsubscribe() { _click.Unsubscribe(_button.Get()); }

// Points the copy's references at its own children. A new weak reference member has to be added
// here as well, or the copy would go on using the object its source refers to.
void ShopBundleDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto* label :
         {&_headerLabel, &_durationLabel, &_flagLabel, &_benifitLabel, &_priceLabel, &_priceLabelPrevious})
        Platform::RemapReference(*label, map);
    Platform::RemapReference(_durationContainer, map);
    Platform::RemapReference(_flagContainer, map);
    for (auto& slot : _reward) Platform::RemapReference(slot, map);
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_priceIcon, map);
    Platform::RemapReference(_button, map);
    // The action was copied along with the drawer, so it is dropped here and the copy stays silent
    // until its own Subscribe.
    _click.Forget();
}

// ---------------------------------------------------------------- premium

void ShopPremiumDrawerBehaviour::Activate(const ShopRow&) { GetGameObject().SetActive(true); }

ShopPremiumDrawerBehaviour& ShopPremiumDrawerBehaviour::Begin(const ProductId& id) {
    _click.Id = id;
    return *this;
}

ShopPremiumDrawerBehaviour& ShopPremiumDrawerBehaviour::SetHeader(std::string_view text) {
    Write(_headerLabel, text);
    return *this;
}

ShopPremiumDrawerBehaviour& ShopPremiumDrawerBehaviour::SetDescription(std::string_view text, int index) {
    // With three labels, indexes 0 to 2 are written; -1 and 3 are both ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < _labels.size())
        Write(_labels[static_cast<std::size_t>(index)], text);
    return *this;
}

// The price arrives as finished text, so unlike the bundle's price it needs no number formatting
// and never touches the shared builder.
ShopPremiumDrawerBehaviour& ShopPremiumDrawerBehaviour::SetPrice(const IconId&, std::string_view price, double) {
    Write(_priceLabel, price);
    return *this;
}

void ShopPremiumDrawerBehaviour::Subscribe(ClickAction action) { _click.Subscribe(_button.Get(), std::move(action)); }
void ShopPremiumDrawerBehaviour::Unsubscribe() { _click.Unsubscribe(_button.Get()); }

void ShopPremiumDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_headerLabel, map);
    Platform::RemapReference(_priceLabel, map);
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_button, map);
    // The description lines are a list, so each entry is remapped on its own.
    for (auto& label : _labels) Platform::RemapReference(label, map);
    _click.Forget();
}

// ---------------------------------------------------------------- product

void ProductDrawerBehaviour::SetLabel(std::string_view text) { Write(_label, text); }

// The badge object and its label are separate: the text is written first and the parent shown
// after it, so an old text does not appear.
void ProductDrawerBehaviour::SetFlag(EOfferFlag flag, std::string_view text) {
    switch (flag) {
        case EOfferFlag::Sale:
            Write(_flagLabel, text);
            SetActive(_flagParent, true);
            return;
        case EOfferFlag::None:
            SetActive(_flagParent, false);
            return;
    }
    BadFlag(flag);
}

void ProductDrawerBehaviour::Subscribe(ClickAction action) { _click.Subscribe(_button.Get(), std::move(action)); }
void ProductDrawerBehaviour::Unsubscribe() { _click.Unsubscribe(_button.Get()); }

void ProductDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    // The icon and quantity are inherited, so the base remaps its own references; the lines below
    // cover just what this class adds.
    PriceDrawerBehaviour::RemapClonedReferences(map);
    Platform::RemapReference(_flagParent, map);
    Platform::RemapReference(_flagLabel, map);
    Platform::RemapReference(_label, map);
    Platform::RemapReference(Price, map);
    Platform::RemapReference(Previous, map);
    Platform::RemapReference(_button, map);
    _click.Forget();
}

// ---------------------------------------------------------------- shelf

void ShopRowBehaviour::Activate(const ShopRow&) { GetGameObject().SetActive(true); }

// Must run before a shelf is filled again. Besides hiding the slots it removes their old
// listeners, so the Subscribe of the next fill leaves one listener per button and not two.
ShopRowBehaviour& ShopRowBehaviour::Clear() {
    for (const auto& slot : _drawers)
        if (ProductDrawerBehaviour* drawer = slot.Get()) {
            drawer->Unsubscribe();
            drawer->GetGameObject().SetActive(false);
        }
    // Also abandons a slot that was begun but not flushed, so a fill that broke off halfway does
    // not block the next Begin.
    _current = nullptr;
    _currentIndex = 0;
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::Begin(const ProductId& id) {
    // Products are filled one at a time: each Begin has to be closed by Flush, or dropped by
    // Clear, before the next one.
    if (_current != nullptr) throw std::logic_error("");
    // The index moves only in Flush, so on a shelf of three the fourth Begin throws here and
    // leaves the three filled slots as they are.
    if (static_cast<std::size_t>(_currentIndex) >= _drawers.size())
        throw std::out_of_range("The shelf has " + std::to_string(_drawers.size()) + " product slots.");
    _current = &_drawers[static_cast<std::size_t>(_currentIndex)].Require();
    _current->SetProductId(id);
    return *this;
}

// The setters reach their slot through this check, so calling one before Begin or after Flush
// throws instead of writing into a neighbouring product.
ProductDrawerBehaviour& ShopRowBehaviour::Open() const {
    if (_current == nullptr) throw std::logic_error("No product slot is open.");
    return *_current;
}

ShopRowBehaviour& ShopRowBehaviour::SetIcon(const IconId& icon) {
    if (const Ecs::Game::IIconsDatabase* icons = Icons(_iconsAddress)) Open().SetIcon(*icons, icon);
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::SetQuantity(int quantity) {
    // The drawer's inherited text is the quantity; the product's name has its own label, written
    // by SetLabel.
    Open().SetText(StringFast::Shared().A(static_cast<double>(quantity), 2));
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::Subscribe(ClickAction action) {
    Open().Subscribe(std::move(action));
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::SetLabel(std::string_view text) {
    Open().SetLabel(text);
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::SetFlag(EOfferFlag flag) {
    // The shelf's badge text is fixed, whereas the bundle takes its text from the caller. For None
    // the text is not used.
    Open().SetFlag(flag, "Sale");
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::SetPrice(const IconId& icon, double price, double previous) {
    ProductDrawerBehaviour& slot = Open();
    // The price is a second price drawer nested in the slot, with an icon and text apart from the
    // product's own icon and quantity.
    if (Ui::Common::PriceDrawerBehaviour* drawer = slot.Price.Get()) {
        if (const Ecs::Game::IIconsDatabase* icons = Icons(_iconsAddress)) drawer->SetIcon(*icons, icon);
        drawer->SetText(StringFast::Shared().Price(price));
    }
    // Same threshold as the bundle: a previous price below 0.01 hides the label.
    const bool hasPrevious = previous >= NoPrevious;
    if (hasPrevious) Write(slot.Previous, StringFast::Shared().Price(previous));
    SetActive(slot.Previous, hasPrevious);
    return *this;
}

ShopRowBehaviour& ShopRowBehaviour::Flush() {
    // The slot is shown only now, after its fields were filled, so a half-filled product does not
    // appear. With no slot open this throws before the index can move.
    Open().GetGameObject().SetActive(true);
    _current = nullptr;
    ++_currentIndex;
    return *this;
}

void ShopRowBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto& slot : _drawers) Platform::RemapReference(slot, map);
    // This is a plain pointer that the remapping does not cover; kept, it would let the copy write
    // into a slot of the shelf it was cloned from. The copy therefore starts at its first slot.
    _current = nullptr;
    _currentIndex = 0;
}

// The templates and both row parents are all references into the scene, so they are remapped
// together when the panel is cloned.
void ShopScrollRectBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(HeaderPrefab, map);
    Platform::RemapReference(BundlePrefab, map);
    Platform::RemapReference(PremiumPrefab, map);
    Platform::RemapReference(Row, map);
    Platform::RemapReference(Container, map);
    Platform::RemapReference(NullContainer, map);
}

// ---------------------------------------------------------------- view documents

namespace {
using Platform::DocumentContext;
using Platform::Json;
namespace Fields = Platform::Fields;

using Platform::Fields::Need;
using Ui::ViewFields::ReadObject;
using Ui::ViewFields::ReadReference;
using Ui::ViewFields::ReadReferences;
using Ui::ViewFields::ReadTransform;
}  // namespace

// Ties each drawer to the type name used in view documents and reads its fields. The names repeat
// what TypeName returns, so a rename has to be made in both places and in the documents.
void RegisterShopDrawerComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ShopHeaderRowBehaviour>("ShopHeaderRowBehaviour",
                                              [](ShopHeaderRowBehaviour& d, const Json& f, DocumentContext& ctx) {
                                                  ReadReference(f, "label", d._label, ctx);
                                              });
    registry.Register<ShopBundleDrawerBehaviour>(
        "ShopBundleDrawerBehaviour", [](ShopBundleDrawerBehaviour& d, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "header", d._headerLabel, ctx);
            ReadReference(f, "duration", d._durationLabel, ctx);
            ReadObject(f, "durationContainer", d._durationContainer, ctx);
            ReadObject(f, "flagContainer", d._flagContainer, ctx);
            ReadReference(f, "flag", d._flagLabel, ctx);
            ReadReferences(f, "reward", d._reward, ctx);
            // The key has to stay spelled exactly like this, because view documents are matched by
            // it.
            ReadReference(f, "benifit", d._benifitLabel, ctx);
            ReadReference(f, "icon", d._icon, ctx);
            ReadReference(f, "priceIcon", d._priceIcon, ctx);
            ReadReference(f, "price", d._priceLabel, ctx);
            ReadReference(f, "pricePrevious", d._priceLabelPrevious, ctx);
            ReadReference(f, "button", d._button, ctx);
            // A document that names no icons database gets the default name, the same one the
            // member starts with.
            d._iconsAddress = Fields::GetString(f, "icons", "IconsDatabase", ctx);
        });
    registry.Register<ShopPremiumDrawerBehaviour>(
        "ShopPremiumDrawerBehaviour", [](ShopPremiumDrawerBehaviour& d, const Json& f, DocumentContext& ctx) {
            ReadReference(f, "header", d._headerLabel, ctx);
            ReadReference(f, "icon", d._icon, ctx);
            ReadReference(f, "price", d._priceLabel, ctx);
            ReadReference(f, "button", d._button, ctx);
            ReadReferences(f, "labels", d._labels, ctx);
        });
    registry.Register<ProductDrawerBehaviour>("ProductDrawerBehaviour",
                                              [](ProductDrawerBehaviour& d, const Json& f, DocumentContext& ctx) {
                                                  // Icon and quantity are members inherited from the
                                                  // price drawer, read here together with the
                                                  // product's own fields.
                                                  ReadReference(f, "icon", d._icon, ctx);
                                                  ReadReference(f, "quantity", d._quantity, ctx);
                                                  ReadObject(f, "flagParent", d._flagParent, ctx);
                                                  ReadReference(f, "flag", d._flagLabel, ctx);
                                                  ReadReference(f, "label", d._label, ctx);
                                                  // Here the key refers to a nested price drawer,
                                                  // while in the bundle and premium views it refers to
                                                  // a plain label.
                                                  ReadReference(f, "price", d.Price, ctx);
                                                  ReadReference(f, "previous", d.Previous, ctx);
                                                  ReadReference(f, "button", d._button, ctx);
                                              });
    registry.Register<ShopRowBehaviour>("ShopRowBehaviour",
                                        [](ShopRowBehaviour& d, const Json& f, DocumentContext& ctx) {
                                            ReadReferences(f, "drawers", d._drawers, ctx);
                                            d._iconsAddress = Fields::GetString(f, "icons", "IconsDatabase", ctx);
                                        });
    registry.Register<ShopScrollRectBehaviour>("ShopScrollRectBehaviour",
                                               [](ShopScrollRectBehaviour& d, const Json& f, DocumentContext& ctx) {
                                                   ReadReference(f, "headerPrefab", d.HeaderPrefab, ctx);
                                                   ReadReference(f, "bundlePrefab", d.BundlePrefab, ctx);
                                                   ReadReference(f, "premiumPrefab", d.PremiumPrefab, ctx);
                                                   ReadReference(f, "row", d.Row, ctx);
                                                   // The two parents are the only fields in this
                                                   // function marked as required: shown rows go under
                                                   // one and idle rows under the other.
                                                   ReadTransform(f, "container", d.Container, ctx, Need::Required);
                                                   ReadTransform(f, "nullContainer", d.NullContainer, ctx,
                                                                 Need::Required);
                                               });
}

}  // namespace Ui::ShopWindow
